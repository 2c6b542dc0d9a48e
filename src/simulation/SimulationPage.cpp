#include "simulation/SimulationPage.h"

#include <algorithm>

#include "computation/ValueQuality.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "measurement/OnlineGridF4.h"
#include "store/SetGridPaging.h"

namespace {

// One value column: quantity index, the set's value, rounding step, divisor,
// prefixed form.
struct SimColumn {
  int quantity;
  double SetRecord::*field;
  double factor;
  double divisor;
  bool si;
};

// Columns 1 to 7 (before the time), then 9 to 17 (after it); grid 1 ends
// after the three energies.
constexpr SimColumn kBeforeTime[] = {
    {0, &SetRecord::U_sum, 1000, 1, true},  {2, &SetRecord::f_sum, 100, 1, false},
    {8, &SetRecord::M, 100, 1, false},      {3, &SetRecord::P_sum, 1000, 1, true},
    {7, &SetRecord::n, 1, 1, false},        {9, &SetRecord::Pmech, 1000, 1, true},
    {10, &SetRecord::eta, 100, 1, false},
};
constexpr SimColumn kAfterTime[] = {
    {12, &SetRecord::Wp, 1000, 3600, true},       {14, &SetRecord::Wp_plus, 1000, 3600, true},
    {15, &SetRecord::Wp_minus, 1000, 3600, true}, {13, &SetRecord::Wq, 1000, 3600, true},
    {1, &SetRecord::I_sum, 1000, 1, true},        {11, &SetRecord::phi_sum, 100, 1, false},
    {6, &SetRecord::cosphi_sum, 100, 1, false},   {5, &SetRecord::Q_sum, 1000, 1, true},
    {4, &SetRecord::S_sum, 1000, 1, true},
};
constexpr size_t kSimulatedAfterTime = 3;  // the energies Wp, Wp+, Wp-

size_t AfterTimeCount(int index) { return index == 0 ? std::size(kAfterTime) : kSimulatedAfterTime; }

}  // namespace

QStringList SimGridHeaders(int index) {
  QStringList h{LT(u"CommonWords", 19)};
  for (const SimColumn& c : kBeforeTime) h << GridHeaderText(c.quantity);
  h << LT(u"SimulationTabLabels", u"Time");
  for (size_t k = 0; k < AfterTimeCount(index); ++k) h << GridHeaderText(kAfterTime[k].quantity);
  h << LT(u"CommonWords", 23);
  return h;
}

std::vector<SimGridCell> SimGridRowCells(int index, int32_t setNumber, const SetRecord& set) {
  auto& s = St();
  const QString context = index == 0 ? QString() : QStringLiteral("SIM");
  std::vector<SimGridCell> cells;
  // A simulated set is never marked edited.
  cells.push_back({SetNumberText(setNumber, index == 0 ? set.Edit : uint8_t(0)), 0, false});
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  auto value = [&](const SimColumn& c, bool bold) {
    const double v = set.*c.field;
    const int32_t colour = AssessValueQuality(v, QString::number(c.quantity), context, false);
    cells.push_back({GridNumberText(v, c.factor, c.divisor, c.si), colour, bold});
  };
  for (size_t k = 0; k < std::size(kBeforeTime); ++k) value(kBeforeTime[k], k < 3);
  cells.push_back({SetTimeText(set.t), 0, false});
  for (size_t k = 0; k < AfterTimeCount(index); ++k) value(kAfterTime[k], false);
  const int q = std::clamp<int>(s.SetQuality, 0, 3);
  cells.push_back({LT(u"QualityLabels", q), s.StateColours[q].toInt(), false});
  return cells;
}

std::vector<SimGridCell> SimGridEmptyRow(int index, int32_t setNumber) {
  std::vector<SimGridCell> cells(size_t(SimGridHeaders(index).size()));
  cells[0].text = QString::number(setNumber);
  for (size_t k = 1; k <= 3 && k < cells.size(); ++k) cells[k].bold = true;
  return cells;
}

MachineLabelTexts SimMachineLabelTexts(const MachineData& m) {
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
