#include "printing/MachineDataSection.h"

#include <vector>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "printing/PrintPrimitives.h"
#include "printing/SectionLayout.h"

namespace {

using section::kBarHeight;
using section::kBold;
using section::SymbolOf;
constexpr double kCut = 40.5;  // labels and the rated and no-load values

const QString kNone = QStringLiteral("-");

// Without a symbol set the unit is empty, and the value is still printed.
QString UnitOf(int q) { return St().SymbolSet ? St().SymbolSet->Unit(int16_t(q)) : QString(); }

void Bold(ReportPrinter& p, const QString& text, double x, double y) { PrinterText(p, text, x, y, kBold); }
void Regular(ReportPrinter& p, const QString& text, double x, double y) { PrinterText(p, text, x, y); }

}  // namespace

// The value is divided before it is rounded: 7500 with divisor 1000 goes to RoundByFactor as 7.5.
// A stored zero is a value and is printed as such; only a missing one gives "-".
QString FormatRecordValue(std::optional<double> value, const QString& unit, double divisor, double factor) {
  if (!St().MachineUsable || !value) return kNone;
  return NumberWithUnit(NumberToLocalText(RoundByFactor(*value / divisor, factor)), unit);
}

QString MachineMakerText(const MachineData& m) {
  return St().MachineUsable ? m.Hersteller : LT(u"PrintTexts", 12);
}

QString MachineConnectionText(const MachineData& m) {
  // The tests run left to right, so the connection is read only once it is known to exist. The
  // comparison below is exact: a lower-case "y" counts as other text and takes name 1.
  if (!St().MachineUsable || !m.Schaltungsart || m.Schaltungsart->isEmpty()) return kNone;
  return LT(u"ConnectionNames", *m.Schaltungsart == u"Y" ? 0 : 1);
}

// Unlike the connection, a class stored as empty text gives an empty cell, not "-".
QString MachineInsulationClassText(const MachineData& m) {
  if (!St().MachineUsable || !m.I_CL) return kNone;
  return *m.I_CL;
}

QString MachineFrictionText(const MachineData& m) {
  if (!St().MachineUsable) return kNone;
  return LT(u"CommonWords", m.Mreib ? u"14" : u"15");
}

void PrintMachineBandHeading(ReportPrinter& p, const QString& text, double x, double y,
                             std::optional<double> maxWidth) {
  // Both ways leave the 8 pt bold font set, since PrinterFittedText restores the full size after
  // shrinking. The empty line added below is therefore equally high, and the rows of neighbouring
  // bands stay level even when one heading was made smaller.
  if (maxWidth)
    PrinterFittedText(p, text + u':', x, y, *maxWidth, false, kBold);
  else
    Bold(p, text + u':', x, y);
  p.CurrentX = 0;
  p.CurrentY += p.dev.TextHeight(QString());
}

void PrintMachineRows(ReportPrinter& p, const std::vector<MachineDataRow>& rows, double labelX, double valueX,
                      bool cutValues) {
  for (const MachineDataRow& r : rows) {
    // Label and value share this y. Each of the two prints sets CurrentY to one line below it, so
    // the row moves down by one line, not two.
    const double y = p.CurrentY;
    PrinterFittedText(p, r.label, labelX, y, kCut, false, kBold);
    if (cutValues)
      PrinterFittedText(p, r.value, valueX, y, kCut, false);
    else
      Regular(p, r.value, valueX, y);
  }
}

std::vector<MachineDataRow> MachineRatedRows(const MachineData& m) {
  const QString noUnit;
  // The pole pairs are a plain number, not an optional one, so only MachineUsable can turn this
  // cell into "-".
  return {{LT(u"MachineTexts", 6) + u':', FormatRecordValue(double(m.Polpaarzahl), noUnit, 1, 1)},
          {SymbolOf(9) + u':', FormatRecordValue(m.Pmech, QStringLiteral("kW"), 1000, 1000)},
          {SymbolOf(0) + u':', FormatRecordValue(m.U, UnitOf(0), 1, 1000)},
          {SymbolOf(8) + u':', FormatRecordValue(m.M, UnitOf(8), 1, 100)},
          {SymbolOf(7) + u':', FormatRecordValue(m.n, UnitOf(7), 1, 1)},
          {SymbolOf(1) + u':', FormatRecordValue(m.I, UnitOf(1), 1, 1000)},
          {SymbolOf(10) + u':', FormatRecordValue(m.eta, UnitOf(10), 1, 100)},
          {SymbolOf(2) + u':', FormatRecordValue(m.f, UnitOf(2), 1, 100)},
          {SymbolOf(6) + u':', FormatRecordValue(m.cosphi, UnitOf(6), 1, 100)}};
}

// The no-load values borrow the units of voltage, current and frequency from the rated rows
// (quantities 0, 1 and 2), and Po is divided by 1000 like Pmech.
std::vector<MachineDataRow> MachineNoLoadRows(const MachineData& m) {
  return {{QStringLiteral("Po:"), FormatRecordValue(m.Po, QStringLiteral("kW"), 1000, 1000)},
          {QStringLiteral("Uo:"), FormatRecordValue(m.Uo, UnitOf(0), 1, 1000)},
          {QStringLiteral("Io:"), FormatRecordValue(m.Io, UnitOf(1), 1, 1000)},
          {QStringLiteral("fo:"), FormatRecordValue(m.fo, UnitOf(2), 1, 100)}};
}

// Tth is divided by 60 to give minutes, so a stored 900 is passed on as 15.
std::vector<MachineDataRow> MachineParamRows(const MachineData& m) {
  return {{LT(u"MachineParamLabels", 1) + u':', MachineConnectionText(m)},
          {LT(u"MachineParamLabels", 2) + u':', FormatRecordValue(m.Rs, QStringLiteral("Ohm"), 1, 100)},
          {LT(u"MachineParamLabels", 3) + u':', FormatRecordValue(m.Mkipp_Mn, QString(), 1, 100)},
          {LT(u"MachineParamLabels", 4) + u':', FormatRecordValue(m.Tth, QStringLiteral("min"), 60, 1)},
          {LT(u"MachineParamLabels", 5) + u':', MachineInsulationClassText(m)},
          {LT(u"MachineParamLabels", 6) + u':', FormatRecordValue(m.Masse, QStringLiteral("kg"), 1, 100)},
          {LT(u"MachineParamLabels", 7) + u':', MachineFrictionText(m)}};
}

void PrintMotorData(ReportPrinter& p, double y) {
  const MachineData& m = St().MachineI;
  const double y1 = y + kBarHeight;

  PrintSectionTitle(p, y, LT(u"PrintTexts", 11), false);

  // Maker.
  Bold(p, LT(u"MachineTexts", 16) + u':', 21, y1 + 1);
  Regular(p, MachineMakerText(m), 21, p.CurrentY);
  PrinterLine(p, 20, y1 + 10, 170, 0, 0);

  // Rated data on the left ...
  PrintMachineBandHeading(p, LT(u"MachineTexts", 3), 21, y1 + 11);
  // The heading, its empty line and nine rows take eleven lines, which must fit into the 38 mm
  // between y1 + 11 and the rule at y1 + 49; the rule does not move with the rows.
  PrintMachineRows(p, MachineRatedRows(m), 21, 62.5, true);
  PrinterLine(p, 105, y1 + 10, 0, 39, 0);

  // ... beside the no-load data on the right.
  PrintMachineBandHeading(p, LT(u"MachineTexts", 4), 106, y1 + 11, kCut);
  // Starts again at y1 + 11, so both headings and their first rows stand level.
  PrintMachineRows(p, MachineNoLoadRows(m), 106, 147.5, true);
  PrinterLine(p, 20, y1 + 49, 170, 0, 0);

  // Further characteristics.
  PrintMachineBandHeading(p, LT(u"MachineParamLabels", 0), 21, y1 + 50);
  // Nothing is printed to the right of this band, so the values keep their full size and length.
  PrintMachineRows(p, MachineParamRows(m), 21, 62.5, false);

  PrinterLine(p, 20, y1 + 83, 170, 0, 0);
  p.CurrentY = y1 + 83;
}
