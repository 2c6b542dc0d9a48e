/*
 * Draws four sections of the report as tables on a fixed millimetre grid: labels start at x 21 and
 * the last column ends at x 190. A section gets the y of its title bar from the caller, which has
 * already started the page, and fills downwards. Rows are placed at the printer's CurrentY and
 * leave it one line lower, so the order of the calls is the order on paper. Texts and numbers come
 * from the shared state behind St(), which is only read here. Closing rules and vertical lines of
 * the two value tables are drawn last, because their length depends on how many rows were printed.
 */
#include "printing/ReportSections.h"

#include <algorithm>

#include <cmath>
#include <optional>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "evaluation/ResultTables.h"
#include "printing/PrintPrimitives.h"
#include "printing/SectionLayout.h"
#include "store/SetAccess.h"

namespace {

using section::BlockHeading;
using section::Centred;
using section::HeaderBand;
using section::Height;
using section::kBarHeight;
using section::LineHeight;
using section::RightOf;
using section::Rule;
using section::Text;
using section::Width;

constexpr double kSetupCut = 40.5;  // every text of the measurement section

// The value column of two label rows: x plus the bold width of the wider
// label and one blank, so that no value touches its label. (A tab after the
// label would move on to the next tab stop, which depends on where the label
// ends; one blank is the same for both rows.)
double ValueColumn(ReportPrinter& p, const QString& first, const QString& second) {
  // 21 is the x at which both callers draw their labels. With bold widths of 30 and 24 mm, blank
  // included, both values start at x 51.
  return 21 + std::max(Width(p, first + u' ', true), Width(p, second + u' ', true));
}

using section::SymbolOf;

// ---- extreme values ----

constexpr double kExtremeColumns[] = {54, 88, 122, 156};
// Equals the spacing of the column starts, so the cells adjoin and the last one ends at 156 + 34 =
// 190. The heading width 136 in ExtremeBlock is four of these.
constexpr double kExtremeColumnWidth = 34;

// Prints a heading and one row per quantity of the current configuration, then repeats the mark,
// if there is one, in front of the rows.
void ExtremeBlock(ReportPrinter& p, const ExtremeTable& table, const QString& heading, bool window,
                  const QString& mark) {
  BlockHeading(p, heading, 54, 136, p.CurrentY);
  const double top = p.CurrentY;
  for (const ExtremeRowSpec& row : ExtremeRowSpecs(St().iNetConfIndex))
    PrintExtremeRow(p, table, int16_t(row.quantity), row.factor, 1, window, row.si);
  if (mark.isEmpty()) return;
  const double h = Height(p, mark, false);
  // The rows have already moved CurrentY, so the distance covered divided by the height of one
  // mark gives the number of marks: 42 mm at 3.5 mm each is 12. Rounding, not truncating, keeps a
  // tiny floating-point shortfall from losing the last one.
  const int n = h > 0 ? int(std::lround((p.CurrentY - top) / h)) : 0;
  // The mark ends 1 mm left of the vertical line at x 54, at the right edge of the symbol column.
  const double x = 54 - Width(p, mark, false) - 1;
  // Going back to the first row lets the marks run down beside the rows; each Text moves CurrentY
  // to the next one.
  p.CurrentY = top;
  for (int i = 0; i < n; ++i) Text(p, mark, x, p.CurrentY);
}

QString ExtremeSetText(int32_t set, bool window) {
  return window ? WindowRangeText(set) : QString::number(set);
}

// ---- energy balance ----

constexpr double kEnergyColumns[] = {62.5, 105, 147.5};
// Three adjoining columns again: 147.5 + 42.5 = 190.
constexpr double kEnergyColumnWidth = 42.5;

// The row number arrives as a double and is truncated to an index. An index outside the table
// gives a default-constructed row instead of an invalid access; that row is static, so the
// returned reference stays valid.
const EnergyBalanceRow& BalanceRow(double row) {
  static const EnergyBalanceRow none;
  const auto& b = St().EnergyBalance;
  const auto i = static_cast<long>(row);
  return i >= 0 && size_t(i) < b.size() ? b[size_t(i)] : none;
}

// The offset selects the half of the balance table: 0 for one cycle, 8 for the chosen number of
// cycles.
void EnergyBlock(ReportPrinter& p, int offset) {
  for (const EnergyRowSpec& r : EnergyRowSpecs(St().iNetConfIndex))
    PrintEnergyRows(p, r.label, r.direction, r.unit, r.row + offset, r.divisor, r.factor, r.kilo);
}

// Reads two table rows, the given one and the one after it, because PrintEnergyCostRows takes its
// second line from row + 1.
void CostBlock(ReportPrinter& p, int row) {
  const QString mg = LT(u"ResultLabels", u"MG");
  PrintEnergyCostRows(p, LT(u"ResultLabels", u"Wel"), mg, LT(u"ResultLabels", u"Wq"), LT(u"ResultLabels", u"LC"), row);
}

}  // namespace

// ---- project overview ----

void PrintGeneralData(ReportPrinter& p, double y0) {
  const auto& s = St();
  // The three rules are fixed, whatever the length of the texts: a lies under the title bar, b 40
  // mm lower under the description and company, c another 10 mm lower under the dates.
  const double a = y0 + kBarHeight;
  const double b = a + 40;
  const double c = b + 10;
  PrintSectionTitle(p, y0, LT(u"PrintTexts", 6), false);

  // Left column: the description.
  Text(p, LT(u"ProjectInfoLabels", 11), 21, a + 1, true);
  // The label has moved CurrentY, so the height passed is what remains down to rule b, less 1 mm.
  // The width of 83 ends at x 104, 1 mm before the dividing line.
  PrintWrappedText(p, s.ProjectInfo.ProjectDescription, 21, p.CurrentY, 83.0, b - p.CurrentY - 1);
  PrinterLine(p, 105, a, 0, b - a, 0);

  // Right column: editor and company.
  Text(p, LT(u"ProjectInfoLabels", 4), 106, a + 1, true);
  Text(p, s.ProjectInfo.ProjectEditor, 106, p.CurrentY, false, 83.0);
  p.CurrentY += LineHeight(p);
  Text(p, LT(u"ProjectInfoLabels", 3), 106, p.CurrentY, true);
  PrintWrappedText(p, s.ProjectInfo.ProjectCompany, 106, p.CurrentY, 83.0, b - p.CurrentY - 1);
  Rule(p, b);

  // Dates.
  const QString created = LT(u"ProjectInfoLabels", 8);
  const QString printed = LT(u"PrintTexts", 2);
  const double x1 = ValueColumn(p, created, printed);
  Text(p, created, 21, b + 1, true);
  Text(p, DateTimeToText(s.ProjectInfo.ProjectCreated), x1, b + 1);
  // The second line starts where the first value ended. It is kept in y because printing the label
  // moves CurrentY before the value is placed.
  const double y = p.CurrentY;
  Text(p, printed, 21, y, true);
  // PrintReportJob sets PrintDate when the job starts, before any section is printed.
  Text(p, DateTimeToText(s.ProjectInfo.PrintDate), x1, y);
  Rule(p, c);

  // Network and instrument.
  const QString network = LT(u"PrintTexts", 9);
  const QString device = LT(u"WiringTexts", 2);
  const double x2 = ValueColumn(p, network, device);
  Text(p, network, 21, c + 1, true);
  Text(p, NetworkText(), x2, c + 1);
  const double y2 = p.CurrentY;
  Text(p, device + u':', 21, y2, true);
  Text(p, s.MeasurementDevice, x2, y2);

  // The same place as c + 10. A following section takes its y0 from CurrentY, so this value must
  // stay in step with the rule.
  Rule(p, y0 + 66.5);
  p.CurrentY = y0 + 66.5;
}

// ---- measurement set-up ----

void PrintMeasurementSetup(ReportPrinter& p, double y0) {
  const auto& s = St();
  const double a = y0 + kBarHeight;
  PrintSectionTitle(p, y0, LT(u"PrintTexts", 8), false);

  // Prints label and value pairs downwards from y. The value is drawn at the same y as its label,
  // and the next pair starts where the value ended; a pair of two empty strings leaves one line
  // blank.
  auto rows = [&p](double labelX, double valueX, double y, const std::vector<std::pair<QString, QString>>& list) {
    for (const auto& [label, value] : list) {
      if (!label.isEmpty() || !value.isEmpty()) {
        Text(p, label, labelX, y, true, kSetupCut);
        Text(p, value, valueX, y, false, kSetupCut);
        y = p.CurrentY;
      } else {
        y += LineHeight(p);
      }
    }
  };
  rows(21, 62.5, a + 1,
       {{LT(u"EvaluationTexts", 11), DateTimeToText(s.ProjectFileInfo.MeasureStart)},
        {LT(u"EvaluationTexts", 12), DateTimeToText(s.ProjectFileInfo.MeasureEnd)},
        {LT(u"EvaluationTexts", 13), s.ProjectFileInfo.MeasureDurationText},
        {LT(u"PrintTexts", 10), QString::number(s.SetViewState.SetCount)},
        {LT(u"CommonWords", 16) + QStringLiteral("[s]:"), NumberToLocalText(s.Interval)}});
  // The height of 19 is fixed, not measured from the rows, and must match the closing rule and the
  // final CurrentY below.
  PrinterLine(p, 105, a, 0, 19, 0);

  auto ratio = [&s](int i) {
    return NumberToLocalText(s.TransPrim[i]) + QStringLiteral(" / ") + NumberToLocalText(s.TransSec[i]);
  };
  // The empty pair puts the serial port on the fourth line, level with the set count on the left.
  const QString transformer = LT(u"TransformerTexts", 36) + u' ';
  rows(106, 147.5, a + 1,
       {{transformer + SymbolOf(0) + u':', ratio(0)},
        {transformer + SymbolOf(1) + u':', ratio(1)},
        {QString(), QString()},
        {LT(u"TransformerTexts", 32) + u':', QString::number(s.ComPort)}});

  Rule(p, a + 19);
  p.CurrentY = a + 19;
}

// ---- extreme values ----

void PrintExtremeRow(ReportPrinter& p, const ExtremeTable& table, int16_t quantity, double factor, int16_t divisor,
                     bool window, bool useSI) {
  // Kept because every cell moves CurrentY, while all five belong on one line.
  const double y = p.CurrentY;
  const ExtremeRowSpec row{quantity, factor, useSI};
  // A quantity outside the list yields a default record, so no element beyond its end is read.
  auto record = [quantity](const std::vector<ExtremeRecord>& list) {
    return quantity >= 0 && size_t(quantity) < list.size() ? list[size_t(quantity)] : ExtremeRecord{};
  };
  // A divisor of 0 counts as 1, which leaves the values undivided.
  const double d = divisor != 0 ? divisor : 1;
  const ExtremeRecord mn = record(table.Min);
  const ExtremeRecord mx = record(table.Max);
  // A quantity the sets of the configuration do not hold prints no number.
  const bool stored = ConfigurationStoresQuantity(St().iNetConfIndex, quantity);
  const QString none = QStringLiteral("-");
  Text(p, SymbolOf(quantity), 21, y);
  Centred(p, stored ? ExtremeRowValueText(mn.Value / d, row) : none, kExtremeColumns[0], kExtremeColumnWidth, y);
  // A value that is no number belongs to no set.
  auto setText = [window, &none](const ExtremeRecord& r) {
    return std::isfinite(r.Value) ? ExtremeSetText(r.Set, window) : none;
  };
  Centred(p, stored ? setText(mn) : none, kExtremeColumns[1], kExtremeColumnWidth, y);
  Centred(p, stored ? ExtremeRowValueText(mx.Value / d, row) : none, kExtremeColumns[2], kExtremeColumnWidth, y);
  Centred(p, stored ? setText(mx) : none, kExtremeColumns[3], kExtremeColumnWidth, y);
  p.CurrentY = y + LineHeight(p);
}

void PrintExtremeValues(ReportPrinter& p, double y0) {
  const auto& s = St();
  const double a = y0 + kBarHeight;
  PrintSectionTitle(p, y0, LT(u"ExtremeHeadings", 0), false);

  // The height of the header band is used again for the time window line at the foot.
  const double band = HeaderBand(p, a, LT(u"ExtremeHeadings", 1),
             {LT(u"ExtremeHeadings", 3), LT(u"ExtremeHeadings", 2), LT(u"ExtremeHeadings", 4),
              LT(u"ExtremeHeadings", 2)},
             kExtremeColumns, kExtremeColumnWidth);
  // Only this block covers all sets, so it shows plain set numbers and has no mark; the next two
  // show window ranges.
  ExtremeBlock(p, s.GlobalExtremes, LT(u"MeanHeadings", 0), false, QString());
  ExtremeBlock(p, s.WindowRmsExtremes, LT(u"MeanHeadings", 1), true, LT(u"ResultLabels", u"rms"));
  ExtremeBlock(p, s.WindowAvgExtremes, LT(u"MeanHeadings", 2), true, LT(u"ResultLabels", u"avg"));

  const double y1 = p.CurrentY + LineHeight(p);
  Rule(p, y1);
  PrinterLine(p, 54, a, 0, y1 - a, 0);
  section::TimeWindowLine(p, y1, band);
}

// ---- energy balance ----

void PrintEnergyRows(ReportPrinter& p, const QString& label, const QString& direction, const QString& unit,
                     double row, double divisor, double factor, bool kilo) {
  const double y = p.CurrentY;
  Text(p, label, 21, y);
  RightOf(p, direction, kEnergyColumns[0], y);
  const EnergyBalanceRow& r = BalanceRow(row);
  const double values[] = {r.Pos, r.Neg, r.Total};
  for (int i = 0; i < 3; ++i) {
    // The divisor is applied before formatting, with 0 counting as 1: 500 with divisor 1000 goes
    // on as 0.5, to which the formatter then applies factor and kilo.
    double v = values[i] / (divisor != 0 ? divisor : 1);
    Centred(p, FormatValueWithUnit(v, unit, factor, kilo), kEnergyColumns[i], kEnergyColumnWidth, y);
  }
  p.CurrentY = y + LineHeight(p);
}

void PrintEnergyCostRows(ReportPrinter& p, const QString& label1, const QString& direction1, const QString& label2,
                         const QString& direction2, double row) {
  double y = p.CurrentY;
  for (int i = 0; i < 3; ++i) Centred(p, LT(u"CostHeadings", i), kEnergyColumns[i], kEnergyColumnWidth, y, true);
  y = p.CurrentY;
  Text(p, label1, 21, y);
  RightOf(p, direction1, kEnergyColumns[0], y);
  const EnergyBalanceRow& r = BalanceRow(row);
  const double costs[] = {r.Pos, r.Neg, r.Total};
  for (int i = 0; i < 3; ++i) Centred(p, EnergyCostText(costs[i]), kEnergyColumns[i], kEnergyColumnWidth, y);
  y = p.CurrentY;
  Text(p, label2, 21, y);
  RightOf(p, direction2, kEnergyColumns[0], y);
  // The second line has a single cost, taken from Pos of the next table row: for row 6 that is row
  // 7.
  Centred(p, EnergyCostText(BalanceRow(row + 1).Pos), kEnergyColumns[0], kEnergyColumnWidth, y);
  p.CurrentY = y + LineHeight(p);
}

void PrintEnergyBalance(ReportPrinter& p, double y0) {
  const double a = y0 + kBarHeight;
  PrintSectionTitle(p, y0, LT(u"EnergyHeadings", 0), false);

  const double band = HeaderBand(p, a, LT(u"EnergyHeadings", 1),
             {LT(u"EnergyHeadings", 2), LT(u"EnergyHeadings", 3), LT(u"EnergyHeadings", 4)}, kEnergyColumns,
             kEnergyColumnWidth);

  constexpr double kHeadX = 62.5;
  constexpr double kHeadWidth = 127.5;
  BlockHeading(p, LT(u"CycleEnergyHeadings", 0), kHeadX, kHeadWidth, p.CurrentY);
  // Both halves of the table have the same layout, 8 rows apart: costs are in rows 6 and 7 for one
  // cycle, in 14 and 15 for several. The offsets here must match the way EnergyBalance is filled.
  EnergyBlock(p, 0);
  BlockHeading(p, LT(u"CycleEnergyHeadings", 1), kHeadX, kHeadWidth, p.CurrentY);
  CostBlock(p, 6);
  BlockHeading(p, WithCycleCount(LT(u"CycleEnergyHeadings", 2)), kHeadX, kHeadWidth, p.CurrentY);
  EnergyBlock(p, 8);
  BlockHeading(p, WithCycleCount(LT(u"CycleEnergyHeadings", 3)), kHeadX, kHeadWidth, p.CurrentY);
  CostBlock(p, 14);

  const double y1 = p.CurrentY + LineHeight(p);
  Rule(p, y1);
  PrinterLine(p, kHeadX, a, 0, y1 - a, 0);

  // The tariffs at the foot.
  using section::TariffEntry;
  using section::TariffPriceText;
  const QString perKwh = QStringLiteral("/kWh");
  // Each entry returns the x from which the next one is placed, 2 mm further on, so the three
  // tariffs follow one another whatever their text widths.
  double x = TariffEntry(p, LT(u"TariffLabels", 0) + QStringLiteral(" (Wel): "), TariffPriceText(0, perKwh), 21, 0,
                         y1, band);
  x = TariffEntry(p, LT(u"TariffLabels", 1) + QStringLiteral(" (Wel): "), TariffPriceText(1, perKwh), x + 2, 1, y1,
                  band);
  TariffEntry(p, LT(u"TariffLabels", 0) + QStringLiteral(" (Wq): "), TariffPriceText(2, QStringLiteral("/kvarh")),
              x + 2, 1, y1, band);
  Rule(p, y1 + band);
}
