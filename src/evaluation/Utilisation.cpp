/*
 * Condenses a measurement into rows that each hold a value, its ratio to a rated value, a colour
 * and a quality label. ComputeCharacteristicValues first fills the rows in the shared program
 * state, from the extreme tables and from sums already lying in rows 6, 7, 8 and 10, and only then
 * rates them. Those sums are overwritten by their results, so each run needs fresh ones.
 */
#include "evaluation/Utilisation.h"

#include <cmath>
#include <optional>

#include "computation/MachineFormulas.h"
#include "computation/ValueQuality.h"
#include "core/ProgramState.h"

std::optional<double> UsableRated(std::optional<double> rated) {
  if (!rated || *rated == 0 || !std::isfinite(*rated)) return std::nullopt;
  return rated;
}

void RateCharacteristic(CharacteristicValue& row, std::optional<double> rated, const QString& rule) {
  if (!rated) {
    row.Ratio.reset();
    row.Colour = AssessValueQuality(0, QString(), QStringLiteral("-"), true);
  } else {
    row.Ratio = std::fabs(row.Value / *rated);
    row.Colour = AssessValueQuality(*row.Ratio, QString(), rule, true);
  }
  // The label belongs to the class just assessed, so it is fetched before another row is assessed.
  row.Quality = St().QualityText;
}

void TakeLargerMagnitudeExtreme(CharacteristicValue& r, int quantity, const ExtremeTable& table) {
  const ExtremeRecord& mn = table.Min[quantity];
  const ExtremeRecord& mx = table.Max[quantity];
  // With a minimum of -120 and a maximum of 90 the row gets 120 and the set of the minimum.
  const ExtremeRecord& larger = std::fabs(mn.Value) <= std::fabs(mx.Value) ? mx : mn;
  r.Value = std::fabs(larger.Value);
  r.Set = larger.Set;
}

void TakeLargerMagnitudeExtreme(int row, int quantity, const ExtremeTable& table) {
  TakeLargerMagnitudeExtreme(St().CharacteristicValues[row], quantity, table);
}

void PowerFromTorque(CharacteristicValue& r, const CharacteristicValue& src, std::optional<double> ratedSpeed) {
  if (!ratedSpeed) {
    r.Value = 0;
    return;
  }
  // A torque of 100 at 1500 rpm gives 100 * 1500 * pi / 30, about 15708.
  r.Value = src.Value * *ratedSpeed * asmf::kPi / 30;
  r.Set = src.Set;
}

void PowerFromTorque(int row, int sourceRow) {
  auto& rows = St().CharacteristicValues;
  PowerFromTorque(rows[row], rows[sourceRow], St().MachineI.n);
}

void ComputeCharacteristicValues() {
  auto& st = St();
  auto& rows = st.CharacteristicValues;
  const double count = st.EvaluatedSetCount == 0 ? 1E-10 : double(st.EvaluatedSetCount);
  TakeLargerMagnitudeExtreme(0, 8, st.GlobalExtremes);
  TakeLargerMagnitudeExtreme(1, 1, st.WindowRmsExtremes);
  TakeLargerMagnitudeExtreme(2, 8, st.WindowRmsExtremes);
  TakeLargerMagnitudeExtreme(3, 9, st.WindowRmsExtremes);
  PowerFromTorque(4, 2);
  TakeLargerMagnitudeExtreme(5, WindowLosses, st.WindowAvgExtremes);
  for (int r : {6, 7, 8}) {
    rows[r].Value = std::sqrt(std::fabs(rows[r].Value) / count);
    rows[r].Set = count;
  }
  // Has to follow the loop: until then row 7 holds a sum and not the rms torque.
  PowerFromTorque(9, 7);
  rows[10].Value /= count;
  rows[10].Set = count;

  const MachineData& m = st.MachineI;
  if (!m.Pmech) {
    for (CharacteristicValue& row : rows) RateCharacteristic(row, std::nullopt, QString());
    return;
  }
  const std::optional<double> breakdown =
      m.Mkipp_Mn ? UsableRated(st.AsmResults.Kippmoment) : std::nullopt;
  const std::optional<double> current = UsableRated(m.I);
  const std::optional<double> torque = UsableRated(m.M);
  const std::optional<double> power = UsableRated(m.Pmech);
  const std::optional<double> losses = UsableRated(asmf::DifferenceMagnitude(st.AsmResults.Pelec_n, *m.Pmech));
  const QString extreme = QStringLiteral("Extrem");
  RateCharacteristic(rows[0], breakdown, QStringLiteral("Mmax"));
  const std::optional<double> rated[] = {current, torque, power, power, losses};
  // (r - 1) % 5 gives rows 6 to 10 the rated values of rows 1 to 5: row 9 gives 8 % 5 = 3, the
  // power.
  for (int r = 1; r <= 10; ++r) RateCharacteristic(rows[r], rated[(r - 1) % 5], extreme);
}
