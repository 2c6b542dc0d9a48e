#pragma once
// The evaluation export file: a tab-separated text in Windows-1252 with CR LF
// line ends that a spreadsheet opens directly. It holds, as ExportParts
// chooses, the value table of all sets (one header line, one line per set,
// two empty lines) and the evaluation (the project and machine block, then
// the result tables of extremes, energy and, in the machine configurations,
// utilisation).
//
// The header and the data lines follow one column list, the value table's
// ColumnOrder: the column of each quantity holds its value at full precision,
// divided as the value table divides it (energies in Wh and varh, all else in
// the unit of the quantity), and its header names that unit.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/state/SetRecord.h"

// The file name the save dialog proposes: the project file's name without
// its folder and cut before its first "." ("Motor.1.MDB" gives "Motor");
// "PROJECT1" when that leaves nothing.
QString DefaultExportFileName();
// The folder the save dialog starts in: the settings' export folder when it
// exists, else the user's documents folder.
QString DefaultExportFolder();
// Why path may not be written: the open project's file or the motor
// database (a German message naming the file); empty when it may.
QString RefusedExportTarget(const QString& path);

// The header line of the value part (without the line end): an empty caption
// for the set numbers, then the caption of each column, each followed by TAB.
QString ExportHeaderLine(const std::vector<int16_t>& codes);
// The data line of one set (without the line end): a blank and the set
// number, then TAB and the field of each column. Starts the set's quality
// class afresh; the "Modell" column shows the class of the values to its
// left.
QString ExportDataLine(int32_t set, const SetRecord& rec, const QString& timeText,
                       const std::vector<int16_t>& codes);
// The line of a set that could not be read: its number and empty fields.
QString ExportUnreadLine(int32_t set, const std::vector<int16_t>& codes);

// "-" for a missing value, else value / divisor rounded to 1/factor, a blank
// and the unit.
QString FormatScaledValueUnit(std::optional<double> value, const QString& unit, double divisor, double factor);

// Writes the whole file (replacing one that exists: the caller asks first).
// The evaluation part uses the current results; they are evaluated first when
// they are not valid. The file takes its place only when it is complete: a
// failure leaves an earlier file as it was and shows a warning with the
// reason. A character that Windows-1252 cannot hold is written as "?", and
// the user is told once. OperationFailed := !result.
bool ExportEvaluationText(const QString& path);
