/*
 * Builds captions and rows for the two set grids of the simulation tab. The two code tables fix
 * the column order, and SimGridHeaders and SimGridRowCells walk them in the same way, so a change
 * there moves captions and values together. Rating a value also changes the quality class of the
 * row, which the last cell shows. The paging functions work on slot 1 of the set view state.
 */
#include "simulation/SimulationPage.h"

#include <algorithm>

#include "computation/ValueQuality.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "measurement/GridRowCells.h"
#include "store/SetGridPaging.h"

namespace {

// The quantities of columns 1 to 7 (before the time), then of 9 to 17 (after
// it); grid 1 ends after the three energies.
constexpr int kBeforeTime[] = {0, 2, 8, 3, 7, 9, 10};
constexpr int kAfterTime[] = {12, 14, 15, 13, 1, 11, 6, 5, 4};
// Number, seven values, time, the nine values after it and the quality cell make 1 + 7 + 1 + 9 + 1
// = 19 columns, or 13 with these three.
constexpr size_t kSimulatedAfterTime = 3;  // the energies Wp, Wp+, Wp-

size_t AfterTimeCount(int index) { return index == 0 ? std::size(kAfterTime) : kSimulatedAfterTime; }

}  // namespace

QStringList SimGridHeaders(int index) {
  QStringList h{LT(u"CommonWords", 19)};
  for (int code : kBeforeTime) h << GridHeaderText(code);
  h << LT(u"SimulationTabLabels", u"Time");
  for (size_t k = 0; k < AfterTimeCount(index); ++k) h << GridHeaderText(kAfterTime[k]);
  h << LT(u"CommonWords", 23);
  return h;
}

SimGridCell SimValueCell(const SetRecord& set, int code, const QString& context, bool bold) {
  double v = 0;
  // An unknown quantity gives an empty cell and is not rated, so it leaves the row's class alone.
  if (!SetQuantityValue(set, code, v)) return {QString(), 0, bold};
  const ValueGridCell cell = RatedValueCell(v, code, context);
  return {cell.text, cell.colour, bold};
}

SimGridCell SimQualityCell() {
  const ValueGridCell cell = RowQualityCell();
  return {cell.text, cell.colour, false};
}

std::vector<SimGridCell> SimGridRowCells(int index, int32_t setNumber, const SetRecord& set) {
  const QString context = index == 0 ? QString() : QStringLiteral("SIM");
  std::vector<SimGridCell> cells;
  // A simulated set is never marked edited.
  cells.push_back({SetNumberText(setNumber, index == 0 ? set.Edit : uint8_t(0)), 0, false});
  // Has to run before the value cells, whose ratings raise the row's class; SimQualityCell shows
  // that class and so comes last.
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  for (size_t k = 0; k < std::size(kBeforeTime); ++k)
    cells.push_back(SimValueCell(set, kBeforeTime[k], context, k < 3));
  cells.push_back({SetTimeText(set.t), 0, false});
  for (size_t k = 0; k < AfterTimeCount(index); ++k)
    cells.push_back(SimValueCell(set, kAfterTime[k], context));
  cells.push_back(SimQualityCell());
  return cells;
}

std::vector<SimGridCell> SimGridEmptyRow(int index, int32_t setNumber) {
  std::vector<SimGridCell> cells(size_t(SimGridHeaders(index).size()));
  cells[0].text = QString::number(setNumber);
  // Columns 1 to 3 are bold here as in a filled row.
  for (size_t k = 1; k <= 3 && k < cells.size(); ++k) cells[k].bold = true;
  return cells;
}

MachineLabelTexts SimMachineLabelTexts(const MachineData& m) {
  // A missing power stays missing instead of becoming 0 kW.
  const std::optional<double> kw = m.Pmech ? std::optional<double>(*m.Pmech / 1000.0) : std::nullopt;
  return {m.Hersteller,
          RoundByFactorText(kw, 1000),
          RoundByFactorText(m.n, 1),
          RoundByFactorText(m.U, 1000),
          RoundByFactorText(m.I, 1000),
          RoundByFactorText(m.f, 100),
          RoundByFactorText(m.cosphi, 100)};
}

int SimGridCurrentRow(int rowCount) {
  const auto& v = St().SetViewState;
  // With first visible set 11, current set 13 gives row 3, as row 0 is the caption.
  const int32_t r = v.CurrentSet - v.FirstVisibleSet[1] + 1;
  return r >= 1 && rowCount > 1 && r <= GridRows(3) && r < rowCount ? int(r) : 0;
}

std::vector<int32_t> SimGridPageSets() {
  const auto& v = St().SetViewState;
  std::vector<int32_t> sets;
  const int32_t first = std::max(v.FirstVisibleSet[1], int32_t(1));
  const int32_t rows = GridRows(3);
  for (int32_t r = 0; first + r <= v.SetCount && r < rows; ++r) sets.push_back(first + r);
  return sets;
}
