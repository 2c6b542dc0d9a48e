/*
 * Draws the tables that compare two machines, each under a title bar and a two-column header band.
 * Machine I's figures come from the evaluated results in the program state, machine II's from
 * their simulated counterparts, and both pass through the same text functions so that the cells
 * match in form. The vertical position travels in the printer's CurrentY: a heading or row starts
 * there and leaves it lower for the next, so the order of calls is the order on paper. Each
 * section takes its top edge as y and ends by setting CurrentY to its lower edge.
 */
#include "printing/ComparisonSections.h"

#include <array>
#include <vector>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "printing/MachineDataSection.h"
#include "printing/PrintPrimitives.h"
#include "printing/SectionLayout.h"

namespace {

using section::BlockHeading;
using section::Centred;
using section::HeaderBand;
using section::kBarHeight;
using section::kLeft;
using section::LineHeight;
using section::RightOf;
using section::Rule;
using section::Text;

constexpr double kRight = 190;  // right edge of the frame

// The value tables of both comparisons: the names in x 20..41, machine I in
// x 41..115.5 and machine II in x 115.5..190.
constexpr double kNamesEnd = 41;
constexpr double kMachineII = 115.5;
constexpr double kMachineWidth = 74.5;

// Energy: (+), (-) and total per machine, six equal columns from x 41.
constexpr double kEnergyWidth = 149.0 / 6;
// Three columns make one machine's half: 3 * 149 / 6 = 74.5, so column 3 starts at 41 + 74.5 =
// 115.5, exactly on kMachineII. Entries 0 to 2 belong to machine I, 3 to 5 to machine II.
constexpr double kCompareEnergyColumns[] = {41,
                                     41 + kEnergyWidth,
                                     41 + 2 * kEnergyWidth,
                                     41 + 3 * kEnergyWidth,
                                     41 + 4 * kEnergyWidth,
                                     41 + 5 * kEnergyWidth};

// Utilisation: value, ratio, sets and suitability per machine, eight equal
// columns from x 41.
constexpr double kUseWidth = 18.625;
// Here four columns make a half: 4 * 18.625 = 74.5, so entry 4 starts at 115.5.
constexpr double kUseColumns[] = {41,
                                  41 + kUseWidth,
                                  41 + 2 * kUseWidth,
                                  41 + 3 * kUseWidth,
                                  41 + 4 * kUseWidth,
                                  41 + 5 * kUseWidth,
                                  41 + 6 * kUseWidth,
                                  41 + 7 * kUseWidth};

template <size_t N>
const EnergyBalanceRow& BalanceRow(const std::array<EnergyBalanceRow, N>& balance, double row) {
  static const EnergyBalanceRow none;
  const auto i = static_cast<long>(row);
  return i >= 0 && size_t(i) < N ? balance[size_t(i)] : none;
}

// The energy rows machine II is simulated with (Wel, Wmech and eta) for one
// cycle, moved by offset to the rows of the chosen cycles.
std::vector<EnergyRowSpec> ComparedEnergyRows(int offset) {
  std::vector<EnergyRowSpec> out;
  // The loop works on copies, and the test sees the row number before the shift: rows 0, 4 and 5
  // become 8, 12 and 13 with offset 8.
  for (EnergyRowSpec r : EnergyRowSpecs(2)) {
    if (r.row != 0 && r.row != 4 && r.row != 5) continue;
    r.row += offset;
    out.push_back(r);
  }
  return out;
}

// The utilisation rows of a block without the current: machine II has no
// simulated current.
std::vector<int> ComparedUtilisationRows(int block) {
  std::vector<int> out;
  for (int row : UtilisationBlockRows(block))
    if (row != 1 && row != 6) out.push_back(row);
  return out;
}

// The closing rule one empty line under the last row, the column rules of
// both machines from y0 down to it; returns its y.
double CloseComparisonTable(ReportPrinter& p, double y0) {
  // The end is worked out before any line is drawn, because PrinterLine moves CurrentY to the end
  // of its line.
  const double yEnd = p.CurrentY + LineHeight(p);
  Rule(p, yEnd);
  PrinterLine(p, kNamesEnd, y0, 0, yEnd - y0, 0);
  PrinterLine(p, kMachineII, y0, 0, yEnd - y0, 0);
  return yEnd;
}

}  // namespace

// ---- header band ----

void PrintCompareHeader(ReportPrinter& p, double y, double x1, double x2) {
  const QString captions[] = {LT(u"EvaluationTexts", 36), LT(u"EvaluationTexts", 37)};
  const double starts[] = {x1, x2};
  const double widths[] = {x2 - x1, kRight - x2};
  for (int i = 0; i < 2; ++i) {
    // The text height is needed to centre the caption vertically: half of what the bar leaves over
    // goes above it.
    const double h = section::Height(p, captions[i], true);
    Centred(p, captions[i], starts[i], widths[i], y + (kBarHeight - h) / 2, true);
  }
  Rule(p, y + kBarHeight);
  if (x1 > kLeft) PrinterLine(p, x1, y, 0, kBarHeight, 0);
  PrinterLine(p, x2, y, 0, kBarHeight, 0);
  p.CurrentY = static_cast<float>(y + kBarHeight);
}

// ---- machine data ----

void PrintMachinesData(ReportPrinter& p, double y) {
  PrintSectionTitle(p, y, LT(u"PrintTexts", 11), false);
  PrintCompareHeader(p, y + kBarHeight, kLeft, 105);
  // The rules lie at fixed offsets and do not follow the row count. The rated block, for example,
  // has a heading, an empty line and nine rows, eleven lines that must fit between y + 24 and the
  // rule at y + 62. A new row in a list needs its band checked here and in PrintMotorData.
  for (double band : {23, 62, 85, 118}) Rule(p, y + band);
  // Starts under the title bar and header band, 2 * 6.5 = 13, and reaches the last rule at 13 +
  // 105 = 118.
  PrinterLine(p, 105, y + 13, 0, 105, 0);

  struct Column {
    const MachineData& m;
    double labelX;
    double valueX;
  };
  // In both halves the values start 41.5 mm right of the labels (62.5 - 21 and 147.5 - 106), which
  // leaves 1 mm free beside a label fitted to 40.5 mm.
  const Column columns[] = {{St().MachineI, 21, 62.5}, {St().MachineII, 106, 147.5}};
  for (const Column& c : columns) {
    Text(p, LT(u"MachineTexts", 16) + u':', c.labelX, y + 14, true);
    Text(p, MachineMakerText(c.m), c.labelX, p.CurrentY);

    PrintMachineBandHeading(p, LT(u"MachineTexts", 3), c.labelX, y + 24);
    // The rows start at the CurrentY left by the heading, so each heading must be printed directly
    // before its rows.
    PrintMachineRows(p, MachineRatedRows(c.m), c.labelX, c.valueX, true);

    PrintMachineBandHeading(p, LT(u"MachineTexts", 4), c.labelX, y + 63, 40.5);
    PrintMachineRows(p, MachineNoLoadRows(c.m), c.labelX, c.valueX, true);

    PrintMachineBandHeading(p, LT(u"MachineParamLabels", 0), c.labelX, y + 86);
    PrintMachineRows(p, MachineParamRows(c.m), c.labelX, c.valueX, false);
  }
  // The rows leave CurrentY under the last text of machine II, so it is set to the lower rule
  // here.
  p.CurrentY = y + 118;
}

// ---- energy comparison ----

void PrintSimEnergyRows(ReportPrinter& p, const EnergyRowSpec& row) {
  // Kept for the whole row, since printing a cell moves CurrentY.
  const double y = p.CurrentY;
  Text(p, row.label, 21, y);
  RightOf(p, row.direction, kNamesEnd, y);
  const EnergyBalanceRow& a = BalanceRow(St().EnergyBalance, row.row);
  const EnergyBalanceRow& b = BalanceRow(St().SimEnergyBalance, row.row);
  // The order must match kCompareEnergyColumns: three values of machine I, then the same three of
  // machine II.
  const double values[] = {a.Pos, a.Neg, a.Total, b.Pos, b.Neg, b.Total};
  for (int i = 0; i < 6; ++i) Centred(p, EnergyRowValueText(values[i], row), kCompareEnergyColumns[i], kEnergyWidth, y);
  p.CurrentY = y + LineHeight(p);
}

void PrintSimCostRows(ReportPrinter& p, const QString& name, const QString& direction, double row) {
  double y = p.CurrentY;
  // i % 3 repeats the three headings for machine II: columns 3, 4 and 5 take headings 0, 1 and 2.
  for (int i = 0; i < 6; ++i) Centred(p, LT(u"CostHeadings", i % 3), kCompareEnergyColumns[i], kEnergyWidth, y, true);
  // The cost row begins where the last heading left CurrentY; without this it would be printed
  // over the headings.
  y = p.CurrentY;
  Text(p, name, 21, y);
  RightOf(p, direction, kNamesEnd, y);
  const EnergyBalanceRow& a = BalanceRow(St().EnergyBalance, row);
  const EnergyBalanceRow& b = BalanceRow(St().SimEnergyBalance, row);
  const double costs[] = {a.Pos, a.Neg, a.Total, b.Pos, b.Neg, b.Total};
  for (int i = 0; i < 6; ++i) Centred(p, EnergyCostText(costs[i]), kCompareEnergyColumns[i], kEnergyWidth, y);
  p.CurrentY = y + LineHeight(p);
}

void PrintSimEnergyBalance(ReportPrinter& p, double y) {
  PrintSectionTitle(p, y, LT(u"EnergyHeadings", 0), false);
  PrintCompareHeader(p, y + kBarHeight, kNamesEnd, kMachineII);

  // The table proper begins below two bars, the section title and the machine captions.
  const double y0 = y + 2 * kBarHeight;
  const QString plus = LT(u"EnergyHeadings", 2), minus = LT(u"EnergyHeadings", 3), total = LT(u"EnergyHeadings", 4);
  // The height of the column headings is kept, as the tariff line at the foot is given the same
  // height.
  const double band =
      HeaderBand(p, y0, LT(u"EnergyHeadings", 1), {plus, minus, total, plus, minus, total}, kCompareEnergyColumns,
                 kEnergyWidth);

  auto heading = [&](const QString& text) {
    BlockHeading(p, text, {kNamesEnd, kMachineII}, kMachineWidth, p.CurrentY);
  };
  auto energyBlock = [&](int offset) {
    for (const EnergyRowSpec& r : ComparedEnergyRows(offset)) PrintSimEnergyRows(p, r);
  };
  const QString wel = LT(u"ResultLabels", u"Wel");
  const QString mg = LT(u"ResultLabels", u"MG");
  // Two pairs of blocks, energy then cost. The second pair uses the rows eight further on: energy
  // rows 0, 4, 5 become 8, 12, 13 and cost row 6 becomes 14.
  heading(LT(u"CycleEnergyHeadings", 0));
  energyBlock(0);
  heading(LT(u"CycleEnergyHeadings", 1));
  PrintSimCostRows(p, wel, mg, 6);
  heading(WithCycleCount(LT(u"CycleEnergyHeadings", 2)));
  energyBlock(8);
  heading(WithCycleCount(LT(u"CycleEnergyHeadings", 3)));
  PrintSimCostRows(p, wel, mg, 14);

  const double yEnd = CloseComparisonTable(p, y0);

  // The tariffs of the active energy at the foot.
  const QString perKwh = QStringLiteral("/kWh");
  const QString suffix = QStringLiteral(" (Wel): ");
  // The returned x places the second tariff, which starts 2 mm further right, so a longer first
  // entry pushes it along.
  const double x = section::TariffEntry(p, LT(u"TariffLabels", 0) + suffix, section::TariffPriceText(0, perKwh), 21,
                                        0, yEnd, band);
  section::TariffEntry(p, LT(u"TariffLabels", 1) + suffix, section::TariffPriceText(1, perKwh), x + 2, 1, yEnd, band);
  Rule(p, yEnd + band);
  p.CurrentY = yEnd + band;
}

// ---- utilisation comparison ----

void PrintSimCharacteristicRow(ReportPrinter& p, int row, double count) {
  // An unknown row prints nothing and leaves CurrentY alone; the test must come before the arrays
  // are indexed.
  if (row < 0 || row >= CharacteristicRows) return;
  const double y = p.CurrentY;
  const auto& s = St();
  const UtilisationRowTexts machines[] = {UtilisationRow(s.CharacteristicValues[size_t(row)], row, count),
                                          UtilisationRow(s.SimCharacteristicValues[size_t(row)], row, count)};
  // Symbol and qualifier are printed once for both machines, taken from machine I's texts.
  const UtilisationRowTexts& t = machines[0];
  Text(p, t.primed ? t.symbol + u'\'' : t.symbol, 21, y);
  if (!t.qualifier.isEmpty()) RightOf(p, t.qualifier, kNamesEnd, y);
  for (int m = 0; m < 2; ++m) {
    // Points at the machine's first column: for m = 1 that is kUseColumns[4] at x 115.5, so c[0]
    // to c[3] are its four cells.
    const double* c = kUseColumns + 4 * m;
    Centred(p, machines[m].value, c[0], kUseWidth, y);
    // A ratio too wide for its narrow column even in small print leaves out
    // the rated value it refers to, which the row names.
    const UtilisationRowTexts& u = machines[m];
    Centred(p, section::FitsColumn(p, u.ratio, kUseWidth) ? u.ratio : u.ratioShort, c[1], kUseWidth, y);
    Centred(p, machines[m].sets, c[2], kUseWidth, y);
    Centred(p, machines[m].suitability.text, c[3], kUseWidth, y, false, machines[m].suitability.colour);
  }
  p.CurrentY = y + LineHeight(p);
}

void PrintSimCharacteristicValues(ReportPrinter& p, double y) {
  PrintSectionTitle(p, y, LT(u"UtilisationHeadings", 0), false);
  PrintCompareHeader(p, y + kBarHeight, kNamesEnd, kMachineII);

  const double y0 = y + 2 * kBarHeight;
  const QString value = LT(u"UtilisationHeadings", 2), ratio = LT(u"UtilisationHeadings", 3),
                sets = LT(u"UtilisationHeadings", 4), fit = LT(u"UtilisationHeadings", 6);
  const double band = HeaderBand(p, y0, LT(u"UtilisationHeadings", 1),
                                 {value, ratio, sets, fit, value, ratio, sets, fit}, kUseColumns, kUseWidth);
  // Each block takes its rows and its number of sets by the same block index, so heading, rows and
  // count stay matched.
  for (int block = 0; block < 3; ++block) {
    BlockHeading(p, LT(u"TorqueHeadings", block), {kNamesEnd, kMachineII}, kMachineWidth, p.CurrentY);
    for (int row : ComparedUtilisationRows(block)) PrintSimCharacteristicRow(p, row, UtilisationWindowSets(block));
  }
  const double yEnd = CloseComparisonTable(p, y0);
  section::TimeWindowLine(p, yEnd, band);
  p.CurrentY = yEnd + band;
}
