/*
 * Turns power readings into running energy totals held in the shared ProgramState. Stored sets and
 * online samples take separate entry points, but both put the energy of a step into
 * EnergyIncrements and let AddIncrements add it to EnergyAccumulators. Counter readings bypass the
 * totals and are only compared with CounterBase. A new stored series needs ResetEnergyAccumulators
 * first, because LastSetTime carries over from step to step.
 */
#include "computation/Energies.h"

#include "core/ProgramState.h"

void ResetEnergyAccumulators() {
  ProgramState& st = St();
  st.EnergyAccumulators = EnergyAccumulatorsRec{};
  st.LastSetTime = 0;
  st.ErrorCounters.DbErrorCount = 0;
}

namespace {
void AddIncrements() {
  ProgramState& st = St();
  EnergyAccumulatorsRec& acc = st.EnergyAccumulators;
  const double dWp = st.EnergyIncrements.dWp;
  // Negative steps keep their sign, so Wp stays the sum of both parts: from zero, steps of 5 and
  // -2 give Wp_plus 5, Wp_minus -2 and Wp 3.
  if (dWp < 0)
    acc.Wp_minus += dWp;
  else
    acc.Wp_plus += dWp;
  acc.Wp += dWp;
  acc.Wq += st.EnergyIncrements.dWq;
}
}  // namespace

void AccumulateEnergy(double P, double Q, double t) {
  ProgramState& st = St();
  const double dt = t - static_cast<double>(st.LastSetTime);
  st.EnergyIncrements.dWp = dt * P;
  st.EnergyIncrements.dWq = dt * Q;
  st.LastSetTime = static_cast<float>(t);
  AddIncrements();
}

bool StatusMatches(const QString& status, const QString& pattern) {
  if (status.size() != pattern.size()) return false;
  for (qsizetype i = 0; i < pattern.size(); ++i)
    if (pattern[i] != u'?' && pattern[i] != status[i]) return false;
  return true;
}

void AccumulateEnergyFromSampled() {
  ProgramState& st = St();
  st.ErrorCounters.DbErrorCount = 0;
  const OnlineSampleStateRec& os = st.OnlineSampleState;
  const double s = (os.SampleCount > 1) ? 1.0 : (os.SampleCount == 1 ? 0.0 : -1.0);
  if (StatusMatches(os.SampleStatus, QStringLiteral("NNN?")))
    st.EnergyIncrements.dWq = st.Interval * os.SampleBuffer.Q_sum * s;
  if (StatusMatches(os.SampleStatus, QStringLiteral("??N?")))
    st.EnergyIncrements.dWp = os.SampleBuffer.P_sum * st.Interval * s;
  AddIncrements();
}

void ComputeRelativeEnergies() {
  ProgramState& st = St();
  SetRecord& b = st.OnlineSampleState.SampleBuffer;
  const double readings[6] = {b.Wp_abs, b.Wp_plus_abs, b.Wp_minus_abs, b.Wq_abs, b.Wq_plus_abs, b.Wq_minus_abs};
  // The base has to be stored before the subtraction below, so that the first sample yields 0.
  if (st.OnlineSampleState.SampleCount == 1)
    for (int i = 0; i < 6; ++i) st.CounterBase[i] = readings[i];
  double* rel[6] = {&b.Wp_rel, &b.Wp_plus_rel, &b.Wp_minus_rel, &b.Wq_rel, &b.Wq_plus_rel, &b.Wq_minus_rel};
  for (int i = 0; i < 6; ++i) *rel[i] = readings[i] - st.CounterBase[i];
}
