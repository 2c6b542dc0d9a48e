// The evaluation of the simulated sets of machine II, in the same way as the
// measured sets are evaluated for the project machine: energy balance with
// costs and cycles, the sliding time window, the utilisation of machine II
// against its rated values, and the count of sets per value-quality class.
#include "simulation/SimEvaluation.h"

#include <cmath>
#include <deque>
#include <optional>

#include "computation/MachineFormulas.h"
#include "computation/ValueQuality.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "evaluation/Evaluation.h"
#include "evaluation/Utilisation.h"
#include "simulation/Simulation.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"

namespace {

// What a simulated set brings into the window: P1, M, Pmech and its losses.
struct SimWindowValues {
  double P1 = 0;
  double M = 0;
  double Pmech = 0;
  double Losses = 0;
};

void AddToSimWindowSums(const SimWindowValues& v, double sign) {
  auto& sums = St().SimWindowSums;
  sums.SumSq[3] += sign * v.P1 * v.P1;
  sums.SumSq[8] += sign * v.M * v.M;
  sums.SumSq[9] += sign * v.Pmech * v.Pmech;
  sums.Sum[3] += sign * v.P1;
  sums.Sum[8] += sign * v.M;
  sums.Sum[9] += sign * v.Pmech;
  sums.Sum[SimWindowLosses] += sign * v.Losses;
}

SimWindowValues SimValuesOf(const SetRecord& r) {
  return {r.P_sum, r.M, r.Pmech, St().SimPointTerms.PLoss};
}

void ClearSimResults() {
  auto& st = St();
  st.SimEnergyBalance.fill(EnergyBalanceRow{});
  st.SimCharacteristicValues.fill(CharacteristicValue{});
  for (ExtremeTable& t : st.SimWindowExtremes) t.Clear(SimWindowQuantityCount);
  st.SimWindowSums = SimWindowSumsRec{};
  st.SimQualityCounts.fill(0);
  st.SimEvaluatedSetCount = 0;
  st.SimSkippedSetCount = 0;
}

// Energy rows 0 and 4 of one set: P1 > 0 into Pos, P1 < 0 into Neg, always
// into Total.
void AddSimEnergies(const SetRecord& r) {
  auto& rows = St().SimEnergyBalance;
  const double P1 = r.P_sum;
  for (auto [row, value] : {std::pair{0, P1}, std::pair{4, r.Pmech}}) {
    if (P1 > 0) rows[size_t(row)].Pos += value;
    if (P1 < 0) rows[size_t(row)].Neg += value;
    rows[size_t(row)].Total += value;
  }
}

}  // namespace

void UpdateSimWindowSums(const SetRecord& r, bool add) { AddToSimWindowSums(SimValuesOf(r), add ? 1.0 : -1.0); }

void TakeLargerMagnitudeExtremeSim(int row, int quantity, const ExtremeTable& table) {
  TakeLargerMagnitudeExtreme(St().SimCharacteristicValues[size_t(row)], quantity, table);
}

void PowerFromTorqueSim(int row, int sourceRow) {
  auto& rows = St().SimCharacteristicValues;
  PowerFromTorque(rows[size_t(row)], rows[size_t(sourceRow)], UsableRated(St().MachineII.n));
}

void ComputeSimCharacteristicValues(const ExtremeTable& torqueExtremes) {
  auto& st = St();
  auto& rows = st.SimCharacteristicValues;
  const double count = st.SimEvaluatedSetCount == 0 ? 1E-10 : double(st.SimEvaluatedSetCount);
  const ExtremeTable& rms = st.SimWindowExtremes[0];
  const ExtremeTable& avg = st.SimWindowExtremes[1];
  TakeLargerMagnitudeExtremeSim(0, 8, torqueExtremes);
  TakeLargerMagnitudeExtremeSim(2, 8, rms);
  TakeLargerMagnitudeExtremeSim(3, 9, rms);
  PowerFromTorqueSim(4, 2);
  TakeLargerMagnitudeExtremeSim(5, SimWindowLosses, avg);
  for (size_t r : {7u, 8u}) {
    rows[r].Value = std::sqrt(std::fabs(rows[r].Value) / count);
    rows[r].Set = count;
  }
  PowerFromTorqueSim(9, 7);
  rows[10].Value /= count;
  rows[10].Set = count;

  const MachineData& m = st.MachineII;
  if (!m.Pmech) {
    for (size_t r = 0; r <= 10; ++r) RateCharacteristic(rows[r], std::nullopt, QString());
    return;
  }
  // Rated values that are missing or 0 give no ratio and class "-": a machine
  // without a rated torque has neither a breakdown torque nor a torque ratio.
  const std::optional<double> torque = UsableRated(m.M);
  const std::optional<double> breakdown = m.Mkipp_Mn && torque ? UsableRated(*m.Mkipp_Mn * *torque) : std::nullopt;
  const std::optional<double> power = UsableRated(m.Pmech);
  const std::optional<double> losses =
      UsableRated(asmf::DifferenceMagnitude(asmf::CalcElecPower(m), *m.Pmech));
  const QString extreme = QStringLiteral("Extrem");
  RateCharacteristic(rows[0], breakdown, QStringLiteral("Mmax"));
  for (size_t r : {2u, 7u}) RateCharacteristic(rows[r], torque, extreme);
  for (size_t r : {3u, 4u, 8u, 9u}) RateCharacteristic(rows[r], power, extreme);
  for (size_t r : {5u, 10u}) RateCharacteristic(rows[r], losses, extreme);
}

void FinishSimEvaluation(double windowSetCount, const ExtremeTable& torqueExtremes) {
  auto& st = St();
  FinishWindowTables(st.SimWindowExtremes[0], st.SimWindowExtremes[1], windowSetCount);
  // Rows 0..15 follow the measured balance; the reactive rows stay 0.
  FinishEnergyBalance(st.SimEnergyBalance.data(), true);
  ComputeSimCharacteristicValues(torqueExtremes);
}

void EvaluateSimulatedValues() {
  auto& st = St();
  if (!st.bASMSim) return;
  ClearSimResults();
  st.SimEvaluationValid = 0;
  ComputeTimeWindow();
  const int32_t count = st.SetViewState.SetCount;
  const double length = WindowLengthInSets();
  // The load torque of a simulated set is the measured one, so its extremes
  // are those of the measured sets; taken here they always belong to the
  // simulated sets being evaluated.
  ExtremeTable torque;
  torque.Clear(9);
  // The sets now in the window, oldest first. A set without a simulated row
  // is left out and the window holds the last `length` sets that have one.
  std::deque<SimWindowValues> window;
  double windowSetCount = 0;
  bool complete = true;
  {
    ProgressScope progress;
    if (!OpenProjectDbChecked()) {
      FinishSimEvaluation(0, torque);
      return;
    }
    SimulatedReadScope reading;
    // The pass's own record: SimulatedSet stays what the simulation tab shows.
    SetRecord simulated;
    auto& ext = st.SimWindowExtremes;
    int lastPercent = -1;
    for (int32_t i = 1; i <= count; ++i) {
      const double fraction = double(i) / count;
      if (ProgressBarValue(fraction) != lastPercent) {
        lastPercent = ProgressBarValue(fraction);
        progress.set(fraction);
      }
      const SimulatedRead read = ReadSimulatedSet(i, simulated);
      if (read != SimulatedRead::Read) {
        // A failed read has shown its message; the sets after it would fail
        // the same way, so the evaluation ends with the sets read so far.
        ++st.SimSkippedSetCount;
        if (read == SimulatedRead::Failed) {
          st.SimSkippedSetCount += count - i;
          complete = false;
          break;
        }
        continue;
      }
      const SetRecord& r = simulated;
      const int32_t n = ++st.SimEvaluatedSetCount;
      if (n > 1) AddSimEnergies(r);  // the first set's power is never counted
      if (n == 1)
        torque.Min[8] = torque.Max[8] = {r.M, i};
      else
        UpdateExtremes(r.M, 8, i, torque);
      auto& rows = st.SimCharacteristicValues;
      rows[7].Value += r.M * r.M;
      rows[8].Value += r.Pmech * r.Pmech;
      st.SimPointTerms.PLoss = asmf::DifferenceMagnitude(r.P_sum, r.Pmech);
      rows[10].Value += st.SimPointTerms.PLoss;
      st.SimQualityCounts[size_t(AssessSetQuality(r, QStringLiteral("SIM")))] += 1;
      if (length <= 0) continue;
      UpdateSimWindowSums(r, true);
      window.push_back(SimValuesOf(r));
      windowSetCount += 1;
      if (windowSetCount <= length) {
        // The window is still filling: its results are those of all sets so far.
        for (int k = 0; k < SimWindowQuantityCount; ++k) {
          ext[0].Min[k] = ext[0].Max[k] = {st.SimWindowSums.SumSq[size_t(k)], i};
          ext[1].Min[k] = ext[1].Max[k] = {st.SimWindowSums.Sum[size_t(k)], i};
        }
        continue;
      }
      // The oldest set leaves the window.
      windowSetCount -= 1;
      AddToSimWindowSums(window.front(), -1);
      window.pop_front();
      for (int k = 0; k < SimWindowQuantityCount; ++k) {
        UpdateExtremes(st.SimWindowSums.SumSq[size_t(k)], k, i, ext[0]);
        UpdateExtremes(st.SimWindowSums.Sum[size_t(k)], k, i, ext[1]);
      }
    }
  }
  CloseProjectDbChecked();
  FinishSimEvaluation(windowSetCount, torque);
  // As for the measured sets: results without a usable window, or of a pass
  // cut short by a failed read, are made again the next time.
  if (complete && length > 0) {
    st.SimEvaluationValid = 1;
    st.SimEvaluationSetCount = count;
  }
}

void EvaluateSimulatedValuesWhenStale() {
  const auto& st = St();
  if (!st.bASMSim) return;
  if (st.SimEvaluationValid != 0 && st.SimEvaluationSetCount == st.SetViewState.SetCount) return;
  EvaluateSimulatedValues();
}
