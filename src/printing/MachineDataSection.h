#pragma once
// The machine data section of the evaluation report: the record of the
// project machine (maker, rated data, no-load data, further
// characteristics), and the texts its value cells are written with, which the
// two-machine section shares.
#include <QString>
#include <optional>

#include "machine/MachineData.h"
#include "printing/ReportPrinter.h"

// One machine value as printed: "-" while MachineUsable is False or the value
// is missing; otherwise RoundByFactor(value / divisor, factor) as locale text,
// one blank and the unit (the blank also stands before an empty unit).
QString FormatRecordValue(std::optional<double> value, const QString& unit, double divisor, double factor);

// The connection cell: "-" while MachineUsable is False or the connection is
// missing or empty; "Stern" for "Y", "Dreieck" for any other text.
QString MachineConnectionText(const MachineData& m);
// The insulation class cell: "-" while MachineUsable is False or the class is
// missing; otherwise the class as stored.
QString MachineInsulationClassText(const MachineData& m);
// The friction cell: "-" while MachineUsable is False; otherwise "Ja" or
// "Nein".
QString MachineFrictionText(const MachineData& m);

// The section of MachineI with its bar at y (x 20..190): maker line, rated
// data beside the no-load data, further characteristics. Rows follow the
// 8 pt line height; the section always ends at y + 89.5, where it leaves
// CurrentY.
void PrintMotorData(ReportPrinter& p, double y);
