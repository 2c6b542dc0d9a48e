#pragma once
// The machine data section of the evaluation report: the record of the
// project machine (maker, rated data, no-load data, further
// characteristics), and the texts its value cells are written with, which the
// two-machine section shares.
#include <QString>
#include <optional>
#include <vector>

#include "core/state/MachineData.h"
#include "printing/ReportPrinter.h"

// One machine value as printed: "-" while MachineUsable is False or the value
// is missing; otherwise RoundByFactor(value / divisor, factor) as locale text,
// one blank and the unit (the blank also stands before an empty unit).
QString FormatRecordValue(std::optional<double> value, const QString& unit, double divisor, double factor);

// The maker line: the maker text as stored, or "(keine Maschine gewählt)"
// while MachineUsable is False.
QString MachineMakerText(const MachineData& m);

// The connection cell: "-" while MachineUsable is False or the connection is
// missing or empty; "Stern" for "Y", "Dreieck" for any other text.
QString MachineConnectionText(const MachineData& m);
// The insulation class cell: "-" while MachineUsable is False or the class is
// missing; otherwise the class as stored.
QString MachineInsulationClassText(const MachineData& m);
// The friction cell: "-" while MachineUsable is False; otherwise "Ja" or
// "Nein".
QString MachineFrictionText(const MachineData& m);

// One row of a machine's data: the label with its colon and the value text.
struct MachineDataRow {
  QString label;
  QString value;
};
// The rows of a machine's rated data (pole pairs, Pmech in kW, U, M, n, I,
// eta, f, cosphi), of its no-load data (Po in kW, Uo, Io, fo) and of its
// further characteristics (connection, Rs, Mkipp/Mn, Tth in min, insulation
// class, weight, friction), in print order.
std::vector<MachineDataRow> MachineRatedRows(const MachineData& m);
std::vector<MachineDataRow> MachineNoLoadRows(const MachineData& m);
std::vector<MachineDataRow> MachineParamRows(const MachineData& m);

// A band heading with its colon in bold at (x, y), made to fit maxWidth
// (smaller, then shortened) when one is given, followed by one empty line, so
// that the band's first row lies two lines below the heading.
void PrintMachineBandHeading(ReportPrinter& p, const QString& text, double x, double y,
                             std::optional<double> maxWidth = std::nullopt);
// Rows from CurrentY down, one line each: the bold label at labelX made to
// fit 40.5 mm and the value at valueX, made to fit 40.5 mm when cutValues
// (a smaller size first, down to 6 pt on the row's baseline, "..." only when
// even that is too wide).
void PrintMachineRows(ReportPrinter& p, const std::vector<MachineDataRow>& rows, double labelX, double valueX,
                      bool cutValues);

// The section of MachineI with its bar at y (x 20..190): maker line, rated
// data beside the no-load data, further characteristics. Rows follow the
// 8 pt line height; the section always ends at y + 89.5, where it leaves
// CurrentY.
void PrintMotorData(ReportPrinter& p, double y);
