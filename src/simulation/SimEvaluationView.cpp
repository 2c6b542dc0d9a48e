/*
 * Puts the stored results of both machines side by side in two tables, without evaluating anything
 * itself. Each data row reads the same row index from the measured results and from their
 * simulated counterpart, so the left and right value groups describe the same quantity. Labels are
 * taken once per row and serve both machines. The cells of a row must match the captions and the
 * width list in number: eight for energy and costs, ten for utilisation.
 */
#include "simulation/SimEvaluationView.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"

namespace {

ResultCell Cell(const QString& s) { return ResultCell{s, 0}; }

// The energy rows of the comparison: electrical and mechanical energy and
// the efficiency (rows 0, 4 and 5 of the balance).
std::vector<EnergyRowSpec> ComparedEnergyRows() {
  // Filtering the shared specifications keeps their order, labels and number formats.
  std::vector<EnergyRowSpec> rows;
  for (const EnergyRowSpec& r : EnergyRowSpecs(2))
    if (r.row == 0 || r.row == 4 || r.row == 5) rows.push_back(r);
  return rows;
}

// The offset selects the block of the balance while labels and formats stay those of the base row:
// 0 reads rows 0, 4 and 5, 8 reads rows 8, 12 and 13.
void AddComparedEnergyRows(ResultTableBuilder& b, int offset) {
  const auto& s = St();
  for (const EnergyRowSpec& rule : ComparedEnergyRows()) {
    const EnergyBalanceRow& m1 = s.EnergyBalance[size_t(rule.row + offset)];
    const EnergyBalanceRow& m2 = s.SimEnergyBalance[size_t(rule.row + offset)];
    b.data({Cell(rule.label), Cell(rule.direction), Cell(EnergyRowValueText(m1.Pos, rule)),
            Cell(EnergyRowValueText(m1.Neg, rule)), Cell(EnergyRowValueText(m1.Total, rule)),
            Cell(EnergyRowValueText(m2.Pos, rule)), Cell(EnergyRowValueText(m2.Neg, rule)),
            Cell(EnergyRowValueText(m2.Total, rule))});
  }
}

void AddComparedCostRows(ResultTableBuilder& b, int row) {
  const auto& s = St();
  // The cost captions go in as a data row because the table's own captions name energies. The
  // first two cells stay empty; k = 1, for example, fills cells 3 and 6.
  std::vector<ResultCell> head(8);
  for (int k = 0; k < 3; ++k) head[size_t(2 + k)].text = head[size_t(5 + k)].text = LT(u"CostHeadings", k);
  b.data(head);
  const EnergyBalanceRow& m1 = s.EnergyBalance[size_t(row)];
  const EnergyBalanceRow& m2 = s.SimEnergyBalance[size_t(row)];
  b.data({Cell(LT(u"ResultLabels", u"Wel")), Cell(LT(u"ResultLabels", u"MG")), Cell(EnergyCostText(m1.Pos)),
          Cell(EnergyCostText(m1.Neg)), Cell(EnergyCostText(m1.Total)), Cell(EnergyCostText(m2.Pos)),
          Cell(EnergyCostText(m2.Neg)), Cell(EnergyCostText(m2.Total))});
}

}  // namespace

QString SimEvaluationMachineLabel(int machine) {
  const auto& s = St();
  const MachineData& m = machine == 0 ? s.MachineI : s.MachineII;
  // 5500 W becomes 5.5 kW. A missing power stays nullopt, since reading an empty optional would be
  // undefined.
  const std::optional<double> kw = m.Pmech ? std::optional<double>(*m.Pmech / 1000.0) : std::nullopt;
  return LT(u"EvaluationTexts", machine == 0 ? 36 : 37) + QStringLiteral("   ") + RoundByFactorText(kw, 1000) +
         QStringLiteral(" kW    ") + RoundByFactorText(m.n, 1) + QStringLiteral(" rpm");
}

ResultTable SimEnergyComparisonTable() {
  QStringList captions{LT(u"EnergyHeadings", 1), QString()};
  for (int machine = 0; machine < 2; ++machine)
    for (int k = 2; k <= 4; ++k) captions << LT(u"EnergyHeadings", k);
  ResultTableBuilder b(captions, {1100, 400, 1418, 1418, 1418, 1418, 1418, 1418});
  b.title(LT(u"CycleEnergyHeadings", 0));
  AddComparedEnergyRows(b, 0);
  b.title(LT(u"CycleEnergyHeadings", 1));
  AddComparedCostRows(b, 6);
  b.title(WithCycleCount(LT(u"CycleEnergyHeadings", 2)));
  AddComparedEnergyRows(b, 8);
  b.title(WithCycleCount(LT(u"CycleEnergyHeadings", 3)));
  AddComparedCostRows(b, 14);
  return b.take();
}

ResultTable SimUtilisationComparisonTable() {
  const auto& s = St();
  QStringList captions{LT(u"UtilisationHeadings", 1), QString()};
  for (int machine = 0; machine < 2; ++machine)
    for (int k : {2, 3, 4, 6}) captions << LT(u"UtilisationHeadings", k);
  ResultTableBuilder b(captions, {1100, 400, 1150, 1500, 1000, 750, 1150, 1500, 1000, 750});
  for (int block = 0; block < 3; ++block) {
    b.title(LT(u"TorqueHeadings", block));
    // One set count per block serves both machines, and UtilisationBlockRows is asked once, so a
    // row it leaves out is missing on both sides.
    const double count = UtilisationWindowSets(block);
    for (int row : UtilisationBlockRows(block)) {
      if (row == 1 || row == 6) continue;  // the current: not simulated
      const UtilisationRowTexts m1 = UtilisationRow(s.CharacteristicValues[size_t(row)], row, count);
      const UtilisationRowTexts m2 = UtilisationRow(s.SimCharacteristicValues[size_t(row)], row, count);
      b.data({Cell(m1.primed ? m1.symbol + u'\'' : m1.symbol), Cell(m1.qualifier), Cell(m1.value), Cell(m1.ratio),
              Cell(m1.sets), m1.suitability, Cell(m2.value), Cell(m2.ratio), Cell(m2.sets), m2.suitability});
    }
  }
  return b.take();
}
