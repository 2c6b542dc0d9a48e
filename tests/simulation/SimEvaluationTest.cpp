// The evaluation of the simulated sets of machine II: energy balance, the
// sliding window, the utilisation of machine II, the quality counts, sets
// without a simulated row, and the re-evaluation after changed settings.
#include "simulation/SimEvaluation.h"

#include <QFile>
#include <cmath>
#include <set>
#include <vector>

#include "computation/MachineFormulas.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "evaluation/Evaluation.h"
#include "machine/MachineTestUtil.h"
#include "simulation/PageEvaluation.h"
#include "simulation/Simulation.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace sim_evaluation_test_file {

namespace {

// One simulated set: P1, M and Pmech; the rest near machine II's rated point.
struct Sim {
  double P1;
  double M;
  double Pmech;
  double U = 400;
  double f = 50;
};

class SimEvaluationTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("SIMEVAL.MDB"));
    s.iNetConfIndex = 2;
    s.Interval = 1;
    s.bASMSim = true;
    s.MachineII = ExampleMotor();
    s.MachineII.M = 26.5;
    s.MachineII.Mkipp_Mn = 2.5;
    s.MachineII.Polpaarzahl = 2;
    settings().setTWindowSelection(0);
    settings().setTWindowSize(0);
    settings().setCycles(1);
    settings().setEnergyCosts(0, 0.2);
    settings().setEnergyCosts(1, 0.1);
  }
  clsProgSettings& settings() { return *St().ProgramSettings; }

  // A project of configuration 2 with one measured set (t = i - 1 s, the
  // same M, U and f) per simulated set, and the simulated rows except those
  // whose set numbers are in `missing`.
  void makeProject(const std::vector<Sim>& sims, const std::set<int32_t>& missing = {}) {
    auto& s = St();
    QFile::remove(s.ProjectPath);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (size_t i = 0; i < sims.size(); ++i) {
      SetRecord r;
      r.U_sum = sims[i].U;
      r.f_sum = sims[i].f;
      r.M = sims[i].M;
      r.t = double(i);
      s.SetViewState.SetBuffer = r;
      const int32_t n = static_cast<int32_t>(i + 1);
      ASSERT_TRUE(AppendEditedSet(n));
      ASSERT_TRUE(UpdateSet(n));
    }
    ASSERT_TRUE(CreateSimulatedTable());
    ASSERT_TRUE(OpenSimulatedRecordset());
    for (size_t i = 0; i < sims.size(); ++i) {
      const int32_t n = static_cast<int32_t>(i + 1);
      if (missing.count(n)) continue;
      SetRecord r;
      r.U_sum = sims[i].U;
      r.f_sum = sims[i].f;
      r.M = sims[i].M;
      r.P_sum = sims[i].P1;
      r.Pmech = sims[i].Pmech;
      r.n = 1440;
      r.eta = sims[i].P1 > 0 && sims[i].Pmech > 0 ? sims[i].Pmech / sims[i].P1 : 0;
      r.Method = QStringLiteral("P");
      s.SimulatedSet = r;
      ASSERT_TRUE(AppendSimulatedSet(n));
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = static_cast<int32_t>(sims.size());
  }
  static double losses(const Sim& x) { return std::fabs(std::fabs(x.P1) - std::fabs(x.Pmech)); }
  const ExtremeTable& rms() { return St().SimWindowExtremes[0]; }
  const ExtremeTable& avg() { return St().SimWindowExtremes[1]; }
  const EnergyBalanceRow& row(int r) { return St().SimEnergyBalance[size_t(r)]; }
  const CharacteristicValue& cv(int r) { return St().SimCharacteristicValues[size_t(r)]; }
};

TEST_F(SimEvaluationTest, OneSetCountsNoEnergyAndIsItsOwnWindow) {
  const Sim x{4800, 26, 3900};
  makeProject({x});
  EvaluateSimulatedValues();
  for (int r = 0; r < SimEnergyBalanceRows; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(row(r).Pos, 0);
    EXPECT_EQ(row(r).Neg, 0);
    EXPECT_EQ(row(r).Total, 0);
  }
  const std::pair<int, double> entries[] = {{3, x.P1}, {8, x.M}, {9, x.Pmech}};
  for (const auto& [k, v] : entries) {
    SCOPED_TRACE(k);
    for (const ExtremeRecord& e : {rms().Min[k], rms().Max[k]}) {
      EXPECT_DOUBLE_EQ(e.Value, v);
      EXPECT_EQ(e.Set, 1);
    }
    EXPECT_DOUBLE_EQ(avg().Min[k].Value, v);
    EXPECT_DOUBLE_EQ(avg().Max[k].Value, v);
  }
  EXPECT_DOUBLE_EQ(avg().Max[SimWindowLosses].Value, losses(x));
  EXPECT_DOUBLE_EQ(cv(7).Value, 26);
  EXPECT_EQ(cv(7).Set, 1);
  EXPECT_DOUBLE_EQ(cv(10).Value, losses(x));
  EXPECT_EQ(St().SimEvaluatedSetCount, 1);
}

TEST_F(SimEvaluationTest, NoMoreSetsThanTheWindowGiveOneWindowLabelledWithTheLastSet) {
  settings().setTWindowSize(10);  // 11 sets at 1 s
  const std::vector<Sim> sims = {{1000, 10, 800}, {-2000, -20, -2400}, {3000, 30, 2700}};
  makeProject(sims);
  EvaluateSimulatedValues();
  const double rmsM = std::sqrt((100.0 + 400 + 900) / 3);
  const double avgM = (10.0 - 20 + 30) / 3;
  const double avgLoss = (200.0 + 400 + 300) / 3;
  for (const ExtremeRecord& e : {rms().Min[8], rms().Max[8]}) {
    EXPECT_DOUBLE_EQ(e.Value, rmsM);
    EXPECT_EQ(e.Set, 3);
  }
  for (const ExtremeRecord& e : {avg().Min[8], avg().Max[8]}) {
    EXPECT_DOUBLE_EQ(e.Value, avgM);
    EXPECT_EQ(e.Set, 3);
  }
  EXPECT_DOUBLE_EQ(avg().Max[SimWindowLosses].Value, avgLoss);
  // Over the whole run the same values.
  EXPECT_DOUBLE_EQ(cv(2).Value, rmsM);
  EXPECT_DOUBLE_EQ(cv(7).Value, rmsM);
  EXPECT_EQ(cv(7).Set, 3);
  EXPECT_DOUBLE_EQ(cv(5).Value, avgLoss);
  EXPECT_DOUBLE_EQ(cv(10).Value, avgLoss);
  // Entries the simulation does not feed stay 0.
  for (int k : {0, 1, 2, 4, 5, 6, 7, 10, 11, 12, 13}) EXPECT_EQ(avg().Max[k].Value, 0) << k;
}

TEST_F(SimEvaluationTest, SlidingWindowDropsTheSetThatLeavesIt) {
  settings().setTWindowSize(1);  // 2 sets at 1 s
  // Torques 10, 20, 50, 0: windows {10, 20} at set 2, {20, 50} at 3, {50, 0} at 4.
  makeProject({{100, 10, 90}, {200, 20, 190}, {500, 50, 490}, {50, 0, 0}});
  EvaluateSimulatedValues();
  EXPECT_DOUBLE_EQ(avg().Min[8].Value, 15);
  EXPECT_EQ(avg().Min[8].Set, 2);
  EXPECT_DOUBLE_EQ(avg().Max[8].Value, 35);
  EXPECT_EQ(avg().Max[8].Set, 3);
  EXPECT_DOUBLE_EQ(rms().Max[8].Value, std::sqrt((400.0 + 2500) / 2));
  EXPECT_EQ(rms().Max[8].Set, 3);
  EXPECT_DOUBLE_EQ(cv(2).Value, rms().Max[8].Value);
  EXPECT_EQ(cv(2).Set, 3);
  // Row 4: the torque of row 2 at machine II's rated speed.
  EXPECT_DOUBLE_EQ(cv(4).Value, cv(2).Value * asmf::kPi * 1440 / 30);
  EXPECT_EQ(cv(4).Set, 3);
}

TEST_F(SimEvaluationTest, EnergyBalanceSplitsBySignOfP1AndCountsCosts) {
  St().Interval = 2;
  // Set 1 is never counted; set 3 with P1 = 0 counts only in Total.
  makeProject({{9999, 50, 9000}, {3000, 15, 2500}, {0, 1, 40}, {-2000, -10, -2300}, {1000, 5, 900}});
  EvaluateSimulatedValues();
  EXPECT_DOUBLE_EQ(row(0).Pos, 2 * 4000.0);
  EXPECT_DOUBLE_EQ(row(0).Neg, 2 * -2000.0);
  EXPECT_DOUBLE_EQ(row(0).Total, 2 * 2000.0);
  EXPECT_DOUBLE_EQ(row(4).Pos, 2 * 3400.0);
  EXPECT_DOUBLE_EQ(row(4).Neg, 2 * -2300.0);
  EXPECT_DOUBLE_EQ(row(4).Total, 2 * 1140.0);
  for (int r : {1, 2, 3, 7}) EXPECT_EQ(row(r).Total, 0) << r;
  EXPECT_DOUBLE_EQ(row(5).Pos, 3400.0 / 4000);
  EXPECT_DOUBLE_EQ(row(5).Neg, 2000.0 / 2300);  // generator: P1 / Pmech
  // Delivered energy is paid for: a positive amount taken off the costs.
  EXPECT_DOUBLE_EQ(row(6).Pos, 8000.0 / 3600000 * 0.2);
  EXPECT_DOUBLE_EQ(row(6).Neg, 4000.0 / 3600000 * 0.1);
  EXPECT_DOUBLE_EQ(row(6).Total, row(6).Pos - row(6).Neg);
  // One cycle: rows 8..15 repeat rows 0..7, row 13 recomputed equals row 5.
  for (int r = 0; r <= 7; ++r) {
    SCOPED_TRACE(r);
    EXPECT_DOUBLE_EQ(row(r + 8).Pos, row(r).Pos);
    EXPECT_DOUBLE_EQ(row(r + 8).Neg, row(r).Neg);
    EXPECT_DOUBLE_EQ(row(r + 8).Total, row(r).Total);
  }
  settings().setCycles(3);
  EvaluateSimulatedValues();
  EXPECT_DOUBLE_EQ(row(8).Total, 3 * row(0).Total);
  EXPECT_DOUBLE_EQ(row(13).Pos, row(5).Pos);
}

TEST_F(SimEvaluationTest, EqualMagnitudesTakeTheSetOfTheMaximum) {
  struct Case {
    const char* what;
    double first, second;
    int32_t set;
  } cases[] = {{"maximum first", 12, -12, 1}, {"minimum first", -12, 12, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeProject({{500, c.first, 400}, {500, c.second, 400}});
    EvaluateSimulatedValues();
    EXPECT_DOUBLE_EQ(cv(0).Value, 12);
    EXPECT_EQ(cv(0).Set, c.set);
  }
}

TEST_F(SimEvaluationTest, QualityCountsSumToTheSetsEvaluated) {
  auto& s = St();
  // Classes by voltage and frequency against machine II: 400 V / 50 Hz gut,
  // 430 V mittel, 53 Hz schlecht.
  Sim good{3000, 20, 2600}, fair = good, poor = good;
  fair.U = 430;
  poor.f = 53;
  makeProject({good, fair, poor, good, poor, poor});
  EvaluateSimulatedValues();
  EXPECT_EQ(s.SimQualityCounts[1], 2);
  EXPECT_EQ(s.SimQualityCounts[2], 1);
  EXPECT_EQ(s.SimQualityCounts[3], 3);
  EXPECT_EQ(s.SimQualityCounts[0] + s.SimQualityCounts[1] + s.SimQualityCounts[2] + s.SimQualityCounts[3], 6);
  // A set without a simulated row is left out, not counted again.
  makeProject({good, fair, poor, good, poor, poor}, {2, 3});
  EvaluateSimulatedValues();
  EXPECT_EQ(s.SimQualityCounts[1], 2);
  EXPECT_EQ(s.SimQualityCounts[2], 0);
  EXPECT_EQ(s.SimQualityCounts[3], 2);
  EXPECT_EQ(s.SimEvaluatedSetCount, 4);
  EXPECT_EQ(s.SimSkippedSetCount, 2);
}

TEST_F(SimEvaluationTest, RatiosAgainstMachineIIAndMissingRatedValuesGiveADash) {
  auto& s = St();
  const std::vector<Sim> sims = {{4000, 20, 3500}, {4400, 30, 3800}};
  const QString dash = QStringLiteral("-");
  struct Case {
    const char* what;
    void (*change)(MachineData&);
    std::set<int> dashed;  // rows with no ratio and class "-"
  } cases[] = {
      {"full rated data", [](MachineData&) {}, {}},
      {"no rated torque", [](MachineData& m) { m.M.reset(); }, {0, 2, 7}},
      {"rated torque 0", [](MachineData& m) { m.M = 0; }, {0, 2, 7}},
      {"no breakdown ratio", [](MachineData& m) { m.Mkipp_Mn.reset(); }, {0}},
      {"no rated power", [](MachineData& m) { m.Pmech.reset(); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  makeProject(sims);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.MachineII = ExampleMotor();
    s.MachineII.M = 26.5;
    s.MachineII.Mkipp_Mn = 2.5;
    c.change(s.MachineII);
    EvaluateSimulatedValues();
    for (int r = 0; r <= 10; ++r) {
      SCOPED_TRACE(r);
      if (c.dashed.count(r)) {
        EXPECT_FALSE(cv(r).Ratio.has_value());
        EXPECT_EQ(cv(r).Quality, dash);
        EXPECT_EQ(cv(r).Colour, 0);
      } else if (r == 1 || r == 6) {  // no simulated current: left empty
        EXPECT_FALSE(cv(r).Ratio.has_value());
        EXPECT_TRUE(cv(r).Quality.isEmpty());
      } else {
        ASSERT_TRUE(cv(r).Ratio.has_value());
        EXPECT_NE(cv(r).Quality, dash);
      }
    }
  }
  // With full data: row 0 against 2.5 * 26.5 Nm, row 3 against 4 kW, row 10
  // against the rated losses sqrt(3) * 400 * 8.5 * 0.82 - 4000 W.
  s.MachineII = ExampleMotor();
  s.MachineII.M = 26.5;
  s.MachineII.Mkipp_Mn = 2.5;
  EvaluateSimulatedValues();
  EXPECT_DOUBLE_EQ(*cv(0).Ratio, 30 / (2.5 * 26.5));
  EXPECT_EQ(cv(0).Quality, QStringLiteral("gut"));
  EXPECT_DOUBLE_EQ(*cv(3).Ratio, cv(3).Value / 4000);
  const double ratedLosses = std::sqrt(3.0) * 400 * 8.5 * 0.82 - 4000;
  EXPECT_NEAR(*cv(10).Ratio, 550.0 / ratedLosses, 1E-12);
  EXPECT_EQ(cv(10).Quality, QStringLiteral("gut"));
  // Without a rated speed the powers at rated speed are 0.
  s.MachineII.n.reset();
  EvaluateSimulatedValues();
  EXPECT_EQ(cv(4).Value, 0);
  EXPECT_EQ(cv(9).Value, 0);
}

TEST_F(SimEvaluationTest, NewSettingsEvaluateBothMachines) {
  auto& s = St();
  makeProject({{100, 10, 90}, {200, 20, 190}, {500, 50, 490}});
  s.ProjectFlags.ProjectOpen = true;
  EvaluateBothMachines();
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_DOUBLE_EQ(avg().Max[8].Value, 50);  // windows of one set
  // A longer window from the options dialog reaches the simulated sets too.
  settings().setTWindowSize(10);
  EvaluateBothMachines();
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_DOUBLE_EQ(avg().Max[8].Value, 80.0 / 3);
  EXPECT_DOUBLE_EQ(s.WindowAvgExtremes.Max[8].Value, 80.0 / 3);
  // Without a comparison machine the simulated results are left alone.
  s.bASMSim = false;
  settings().setTWindowSize(0);
  EvaluateBothMachines();
  EXPECT_DOUBLE_EQ(avg().Max[8].Value, 80.0 / 3);
  EXPECT_DOUBLE_EQ(s.WindowAvgExtremes.Max[8].Value, 50);
}

}  // namespace

}  // namespace sim_evaluation_test_file
