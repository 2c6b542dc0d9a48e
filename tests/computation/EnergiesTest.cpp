/*
 * Exercises the energy sums and the relative energy counters through the shared program state.
 * Power samples are either put into the sample buffer and added with the nominal interval, or
 * passed directly with a time, and the signed, positive and negative sums are compared after each
 * step. Absolute counter readings are turned into differences from a base taken at sample 1. Both
 * paths keep state between calls, so the order of samples and resets matters.
 */
#include "computation/Energies.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace energies_test_file {

namespace {

class EnergiesTest : public KorvTest {
 protected:
  OnlineSampleStateRec& os() { return St().OnlineSampleState; }
  const EnergyAccumulatorsRec& acc() { return St().EnergyAccumulators; }
  // AccumulateEnergyFromSampled takes no arguments, so count, status letters and powers must be in
  // the state before the call.
  void sample(int count, double P, double Q, const char* status = "NNNN") {
    os().SampleCount = count;
    os().SampleStatus = QString::fromLatin1(status);
    os().SampleBuffer.P_sum = P;
    os().SampleBuffer.Q_sum = Q;
    AccumulateEnergyFromSampled();
  }
};

// Sample 1 adds nothing, then each adds 1000 * 2 = 2000. The error count is set to 3 each time to
// show that a sample clears it.
TEST_F(EnergiesTest, OnlineSeriesAddsPowerTimesNominalInterval) {
  St().Interval = 2;
  ResetEnergyAccumulators();
  const double expected[] = {0, 2000, 4000};
  for (int i = 1; i <= 3; ++i) {
    St().ErrorCounters.DbErrorCount = 3;
    sample(i, 1000, 100);
    EXPECT_EQ(acc().Wp, expected[i - 1]);
    EXPECT_EQ(acc().Wp_plus, expected[i - 1]);
    EXPECT_EQ(acc().Wp_minus, 0);
    EXPECT_EQ(acc().Wq, expected[i - 1] / 10);
    EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
  }
  // Adds -500 * 2 = -1000: the signed sum falls to 3000 while the positive sum stays at 4000.
  sample(4, -500, 0);
  EXPECT_EQ(acc().Wp, 3000);
  EXPECT_EQ(acc().Wp_plus, 4000);
  EXPECT_EQ(acc().Wp_minus, -1000);
}

TEST_F(EnergiesTest, InvalidLettersKeepThePreviousIncrement) {
  St().Interval = 1;
  ResetEnergyAccumulators();
  sample(1, 100, 10);
  sample(2, 100, 10);            // dWp 100, dWq 10
  sample(3, 999, 999, "NNEN");   // power invalid: both increments repeat
  EXPECT_EQ(acc().Wp, 200);
  EXPECT_EQ(acc().Wq, 20);
  sample(4, 50, 999, "ENNN");    // voltage invalid: only the active one is new
  EXPECT_EQ(acc().Wp, 250);
  EXPECT_EQ(acc().Wq, 30);
}

TEST_F(EnergiesTest, StoredTimesIntegrateBackwardFromZero) {
  ResetEnergyAccumulators();
  // Each power covers the time since the previous set: 200 * 1 = 200, then 200 + 300 * 1 = 500.
  const double t[] = {0, 1, 2}, P[] = {100, 200, 300}, Wp[] = {0, 200, 500};
  for (int i = 0; i < 3; ++i) {
    AccumulateEnergy(P[i], -P[i], t[i]);
    EXPECT_EQ(acc().Wp, Wp[i]);
    EXPECT_EQ(acc().Wp_plus, Wp[i]);
    EXPECT_EQ(acc().Wq, -Wp[i]);
  }
  // A reset starts again from t = 0.
  ResetEnergyAccumulators();
  EXPECT_EQ(St().LastSetTime, 0.0f);
  AccumulateEnergy(-10, 0, 5);
  EXPECT_EQ(acc().Wp, -50);
  EXPECT_EQ(acc().Wp_minus, -50);
  EXPECT_EQ(acc().Wp_plus, 0);
}

TEST_F(EnergiesTest, RelativeCountersStartAtZeroForEachSeries) {
  SetRecord& b = os().SampleBuffer;
  // The six counters differ by 1, so a difference taken against the wrong base would not give 0 or
  // 30.
  auto reading = [&](double base) {
    b.Wp_abs = base; b.Wp_plus_abs = base + 1; b.Wp_minus_abs = base + 2;
    b.Wq_abs = base + 3; b.Wq_plus_abs = base + 4; b.Wq_minus_abs = base + 5;
  };
  reading(100);
  os().SampleCount = 1;
  ComputeRelativeEnergies();
  for (double v : {b.Wp_rel, b.Wp_plus_rel, b.Wp_minus_rel, b.Wq_rel, b.Wq_plus_rel, b.Wq_minus_rel}) EXPECT_EQ(v, 0);
  reading(130);
  os().SampleCount = 2;
  ComputeRelativeEnergies();
  for (double v : {b.Wp_rel, b.Wp_plus_rel, b.Wp_minus_rel, b.Wq_rel, b.Wq_plus_rel, b.Wq_minus_rel}) EXPECT_EQ(v, 30);
  // A reset of the accumulators leaves the base alone; a new series replaces it.
  ResetEnergyAccumulators();
  EXPECT_EQ(St().CounterBase[0], 100);
  reading(500);
  os().SampleCount = 1;
  ComputeRelativeEnergies();
  EXPECT_EQ(b.Wq_minus_rel, 0);
  EXPECT_EQ(St().CounterBase[5], 505);
}

}  // namespace

}  // namespace energies_test_file
