// The evaluation over all sets: extremes, sliding window, energy balance,
// quality counts, what it does with sets it cannot read, and how it keeps the
// window quiet while it runs.
#include "evaluation/Evaluation.h"

#include <QFile>
#include <cmath>
#include <vector>

#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "core/NoWindowUi.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace evaluation_test_file {

namespace {

// Stands in for the window while a pass runs and only records: it counts the progress calls and
// keeps the arguments of the lock calls in order. With alreadyLocked set, it answers as if a
// caller had locked the menus before the pass began.
struct EvalUiRecorder : NoWindowUi {
  int begins = 0, sets = 0, ends = 0;
  std::vector<bool> locks;  // the argument of every LockMainMenus call
  bool alreadyLocked = false;
  void ProgressBegin() override { ++begins; }
  void ProgressSet(int, const QString&) override { ++sets; }
  void ProgressEnd() override { ++ends; }
  void LockMainMenus(bool restore) override { locks.push_back(restore); }
  bool MainMenusLocked() const override { return alreadyLocked; }
};

// The tests write their sets into a real project file with makeProject, run EvaluateAllSets and
// read the results from the shared state behind St(). Input that must differ from what was stored,
// such as a broken set or another Interval, is therefore changed between these two calls.
class EvaluationTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("EVAL.MDB"));
    s.Interval = 1;
    // These follow InitDefaults, which sets a window of 15 minutes. Size 0 gives a window of one
    // set, so a test that says nothing about the window gets per-set extremes.
    settings().setTWindowSelection(0);
    settings().setTWindowSize(0);
  }
  void TearDown() override {
    // A recorder is a local of the test body and is already destroyed when TearDown runs, so the
    // bridge must not point at it any longer when the base class cleans up.
    SetUiBridge(nullptr);
    KorvTest::TearDown();
  }
  clsProgSettings& settings() { return *St().ProgramSettings; }

  // A project of configuration conf holding the sets as given (set i + 1 =
  // sets[i]); every column the configuration stores is written.
  void makeProject(int conf, const std::vector<SetRecord>& sets, const QString& file = QString()) {
    // The configuration is set before the database is created and filled, because the stored
    // columns depend on it. A failed ASSERT in here ends only this helper; the calling test goes
    // on.
    auto& s = St();
    s.iNetConfIndex = static_cast<int16_t>(conf);
    // Without a file name the path already in the state is used again, and the file there is
    // replaced. Tests that build several projects pass a name for each.
    if (!file.isEmpty()) s.ProjectPath = file;
    QFile::remove(s.ProjectPath);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    {
      // One transaction covers all sets, so that a project of 3601 sets is committed once. The
      // inner block ends it before the database is closed.
      db::Transaction all(*s.ProjectDb);
      for (size_t i = 0; i < sets.size(); ++i) {
        // The two store calls get only the set number; the values reach them through SetBuffer.
        // The row is appended first and then updated, and numbers start at 1 while the vector
        // starts at 0.
        s.SetViewState.SetBuffer = sets[i];
        const int32_t n = static_cast<int32_t>(i + 1);
        ASSERT_TRUE(AppendEditedSet(n));
        ASSERT_TRUE(UpdateSet(n));
      }
      ASSERT_TRUE(all.commit());
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = static_cast<int32_t>(sets.size());
  }
  // Sets with the given "P sum" and "U sum" = 10 * P, "I sum" = P / 100.
  static std::vector<SetRecord> powers(const std::vector<double>& P) {
    std::vector<SetRecord> out;
    for (size_t i = 0; i < P.size(); ++i) {
      SetRecord r;
      r.P_sum = P[i];
      r.U_sum = 10 * P[i];
      r.I_sum = P[i] / 100;
      // The times are one second apart whatever Interval says. Tests with Interval = 2 still
      // expect two seconds per set, so their window lengths and energies rest on Interval and not
      // on t.
      r.t = double(i);
      r.Edit = 0;
      out.push_back(r);
    }
    return out;
  }
  // Empties a value every set must have, which makes the set unreadable but keeps its row. The
  // numbers of the sets after it do not move.
  void breakSet(int32_t set) {
    ASSERT_TRUE(OpenProjectDbChecked());
    ASSERT_TRUE(St().ProjectDb->execute(
        QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = NULL WHERE \"Set\" = ?"), {set}));
    CloseProjectDbChecked();
  }
};

TEST_F(EvaluationTest, OneSetGivesItsOwnValuesAndNoEnergy) {
  SetRecord r;
  r.U_sum = 401;
  r.I_sum = -8.5;
  r.f_sum = 50;
  r.P_sum = 4800;
  r.Q_sum = -3300;
  r.S_sum = 5825;
  r.cosphi_sum = 0.82;
  r.phi_sum = -34.5;
  r.n = 1440;
  r.M = 26.5;
  r.Pmech = 4000;
  r.eta = 0.83;
  r.Wp = 12;
  r.Wq = -7;
  // Configuration 2 is used because it stores the machine columns n, M, Pmech and eta as well.
  makeProject(2, {r});
  EvaluateAllSets();
  const auto& s = St();
  EXPECT_EQ(s.EvaluationValid, 1);
  const std::pair<int, double> global[] = {{0, 401}, {1, -8.5},  {2, 50},   {3, 4800},  {4, 5825},
                                           {5, -3300}, {6, 0.82}, {7, 1440}, {8, 26.5}, {9, 4000},
                                           {10, 0.83}, {11, -34.5}, {12, 12}, {13, -7}};
  for (const auto& [q, v] : global) {
    SCOPED_TRACE(q);
    EXPECT_EQ(s.GlobalExtremes.Min[q].Value, v);
    EXPECT_EQ(s.GlobalExtremes.Max[q].Value, v);
    EXPECT_EQ(s.GlobalExtremes.Min[q].Set, 1);
    EXPECT_EQ(s.GlobalExtremes.Max[q].Set, 1);
    if (q <= 11) {  // the window quantities 0..11 are the same "sum" values
      // The RMS of a single value is its magnitude, while the mean keeps the sign: I = -8.5 gives
      // 8.5 here and -8.5 in the averages.
      EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Max[q].Value, std::fabs(v));
      EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Min[q].Value, std::fabs(v));
      EXPECT_DOUBLE_EQ(s.WindowAvgExtremes.Max[q].Value, v);
      EXPECT_EQ(s.WindowAvgExtremes.Max[q].Set, 1);
    }
  }
  for (int row = 0; row < EnergyBalanceRows; ++row) {
    EXPECT_EQ(s.EnergyBalance[row].Pos, 0) << row;
    EXPECT_EQ(s.EnergyBalance[row].Neg, 0) << row;
    EXPECT_EQ(s.EnergyBalance[row].Total, 0) << row;
  }
  EXPECT_EQ(s.WindowSetCount, 1);
  EXPECT_EQ(s.SetViewState.CorrectedSetCount, 0);
}

TEST_F(EvaluationTest, WindowOfTenSecondsAtTwoSecondsHoldsSixSets) {
  // Set 1 stands out: the window of sets 2..7, compared first at set 7, no
  // longer holds it.
  St().Interval = 2;
  // 10 s at 2 s per set are five steps, and both ends belong to the window: 10 / 2 + 1 = 6 sets.
  settings().setTWindowSize(10);
  makeProject(0, powers({10, 1, 1, 1, 1, 1, 1}));
  EvaluateAllSets();
  const auto& s = St();
  EXPECT_EQ(s.TimeWindow, 10);
  EXPECT_EQ(s.WindowSetCount, 6);
  const auto& avg = s.WindowAvgExtremes;
  // (10 + 5 * 1) / 6 = 2.5. A window that is still filling is not compared: otherwise set 1 alone
  // would give a maximum of 10.
  EXPECT_DOUBLE_EQ(avg.Max[3].Value, 15.0 / 6);  // sets 1..6 while the window fills
  EXPECT_EQ(avg.Max[3].Set, 6);
  EXPECT_DOUBLE_EQ(avg.Min[3].Value, 1.0);  // sets 2..7
  EXPECT_EQ(avg.Min[3].Set, 7);
  EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Min[3].Value, 1.0);
  // The squares of sets 1..6 add up to 100 + 5 * 1 = 105.
  EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Max[3].Value, std::sqrt(105.0 / 6));
}

TEST_F(EvaluationTest, WindowOfZeroGivesPerSetExtremesAndTiesKeepTheEarlierSet) {
  // With windows of one set, -5 counts as 5 in the RMS table, so the minimum there is 3 at set 1,
  // yet it is the minimum of the averages. The two sevens check that an equal value does not
  // replace the earlier set.
  makeProject(0, powers({3, -5, 7, 7}));
  EvaluateAllSets();
  const auto& s = St();
  EXPECT_EQ(s.WindowSetCount, 1);
  EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Min[3].Value, 3);
  EXPECT_EQ(s.WindowRmsExtremes.Min[3].Set, 1);
  EXPECT_DOUBLE_EQ(s.WindowRmsExtremes.Max[3].Value, 7);
  EXPECT_EQ(s.WindowRmsExtremes.Max[3].Set, 3);
  EXPECT_DOUBLE_EQ(s.WindowAvgExtremes.Min[3].Value, -5);
  EXPECT_EQ(s.WindowAvgExtremes.Min[3].Set, 2);
  EXPECT_EQ(s.WindowAvgExtremes.Max[3].Set, 3);
  EXPECT_EQ(s.GlobalExtremes.Max[3].Set, 3);
  EXPECT_EQ(s.GlobalExtremes.Min[3].Set, 2);
}

TEST_F(EvaluationTest, EnergiesCountEverySetButTheFirstByTheSignOfItsPower) {
  St().Interval = 2;
  makeProject(0, powers({5, 0, -2, 3}));
  EvaluateAllSets();
  const auto& e = St().EnergyBalance;
  EXPECT_DOUBLE_EQ(e[0].Pos, 6);  // set 4 only: set 1 adds nothing
  EXPECT_DOUBLE_EQ(e[0].Neg, -4);
  EXPECT_DOUBLE_EQ(e[0].Total, 2);  // P = 0 of set 2 counts in Total only
  // Row 2 follows the current, which is P / 100: 0.03 * 2 s for set 4 and -0.02 * 2 s for set 3.
  EXPECT_DOUBLE_EQ(e[2].Pos, 0.06);
  EXPECT_DOUBLE_EQ(e[2].Neg, -0.04);
}

TEST_F(EvaluationTest, AnHourOfOneKilowattCostsTheTariffAndScalesWithTheCycles) {
  settings().setEnergyCosts(0, 0.15);
  settings().setCycles(10);
  // The first set adds no energy, so an hour at one second needs 3601 sets: 3600 * 1 s * 1000 W =
  // 3600000 Ws, which is 1 kWh.
  makeProject(0, std::vector<SetRecord>(powers(std::vector<double>(3601, 1000))));
  EvaluateAllSets();
  const auto& e = St().EnergyBalance;
  EXPECT_DOUBLE_EQ(e[0].Pos, 3600000);
  EXPECT_DOUBLE_EQ(e[6].Pos, 0.15);
  EXPECT_DOUBLE_EQ(e[6].Total, 0.15);
  EXPECT_EQ(e[6].Neg, 0);
  // Rows 8 and 14 are rows 0 and 6 times the 10 cycles: 36000000 Ws and a cost of 1.5.
  EXPECT_DOUBLE_EQ(e[14].Pos, 1.5);
  EXPECT_DOUBLE_EQ(e[8].Pos, 36000000);
}

TEST_F(EvaluationTest, ConfigurationsWithoutAMachineLeaveUtilisationAndQualityAtZero) {
  for (int conf : {0, 1, 3, 4, 6}) {
    SCOPED_TRACE(conf);
    std::vector<SetRecord> sets = powers({100, 200});
    makeProject(conf, sets, path(QStringLiteral("C%1.MDB").arg(conf)));
    // What the buffer holds beside the configuration's columns must not count.
    St().SetViewState.SetBuffer.M = 50;
    // The buffer is filled after makeProject, which uses it for writing and would overwrite these
    // values.
    St().SetViewState.SetBuffer.Pmech = 4000;
    St().MachineI.Pmech = 4000;
    EvaluateAllSets();
    for (const CharacteristicValue& row : St().CharacteristicValues) {
      EXPECT_EQ(row.Value, 0);
      EXPECT_EQ(row.Set, 0);
      EXPECT_FALSE(row.Ratio);
    }
    for (int32_t c : St().QualityCounts) EXPECT_EQ(c, 0);
  }
}

TEST_F(EvaluationTest, MachineConfigurationCountsQualityAndSumsTheRun) {
  auto& s = St();
  s.MachineI.U = 400;
  s.MachineI.f = 50;
  s.MachineI.I = 10;
  s.MachineI.Pmech = 4000;
  s.AsmResults.Pelec_n = 5000;
  std::vector<SetRecord> sets = powers({1000, 1000, 1000, 1000});
  for (int i = 0; i < 4; ++i) {
    // (430 - 400) / 400 = 7.5 %. Only set 3 deviates; the edited set is set 2, so the quality
    // counts and the count of corrected sets cannot be mistaken for each other.
    sets[i].U_sum = i == 2 ? 430 : 400;  // 7.5 % off: class 2
    sets[i].f_sum = 50;
    sets[i].I_sum = i + 1;
    sets[i].n = 1450;
    sets[i].Edit = i == 1 ? 255 : 0;
  }
  makeProject(2, sets);
  EvaluateAllSets();
  // RMS of the currents 1, 2, 3 and 4: (1 + 4 + 9 + 16) / 4 = 7.5, whose root is about 2.74.
  EXPECT_NEAR(s.CharacteristicValues[6].Value, std::sqrt(30.0 / 4), 1E-12);
  EXPECT_EQ(s.CharacteristicValues[6].Set, 4);
  // The three sets of class 1 include the edited one: a corrected set is evaluated like the
  // others.
  EXPECT_EQ(s.QualityCounts[1], 3);
  EXPECT_EQ(s.QualityCounts[2], 1);
  EXPECT_EQ(s.SetViewState.CorrectedSetCount, 1);
}

TEST_F(EvaluationTest, ProgressOnlyAboveOneHundredSetsAndMenusLockedForThePass) {
  // The two counts lie on either side of the limit: 100 sets run without progress, 101 with it.
  for (int count : {100, 101}) {
    SCOPED_TRACE(count);
    makeProject(0, powers(std::vector<double>(count, 10)), path(QStringLiteral("N%1.MDB").arg(count)));
    EvalUiRecorder ui;
    SetUiBridge(&ui);
    EvaluateAllSets();
    SetUiBridge(nullptr);
    EXPECT_EQ(ui.begins, count > 100 ? 1 : 0);
    EXPECT_EQ(ui.ends, ui.begins);
    EXPECT_EQ(ui.sets > 0, count > 100);
    // One call locks the menus at the start and one with restore = true releases them at the end.
    // The order matters, hence the list instead of a count.
    EXPECT_EQ(ui.locks, (std::vector<bool>{false, true}));
  }
  // A lock that is already there stays as it is.
  EvalUiRecorder ui;
  ui.alreadyLocked = true;
  SetUiBridge(&ui);
  EvaluateAllSets();
  // A pass that finds the menus locked must not unlock them either, as that would end the caller's
  // lock too early.
  EXPECT_TRUE(ui.locks.empty());
}

TEST_F(EvaluationTest, UnreadableSetIsSkippedAndTheResultIsThatOfTheOtherSets) {
  // Window of 3 sets, so that the unreadable set lies inside windows.
  settings().setTWindowSize(2);
  St().MachineI.U = 400;
  St().MachineI.Pmech = 4000;
  St().MachineI.I = 10;
  St().MachineI.M = 26;
  St().MachineUsable = true;
  // 7777 is the largest power and belongs to the set that is broken later, so counting it anywhere
  // would show in the maxima and energies.
  std::vector<SetRecord> all = powers({900, 3000, 1500, 7777, 400, 2500, 1200});
  for (size_t i = 0; i < all.size(); ++i) {
    all[i].M = all[i].P_sum / 100;
    all[i].Pmech = all[i].P_sum * 0.8;
    all[i].f_sum = 50;
  }
  std::vector<SetRecord> without = all;
  without.erase(without.begin() + 3);
  makeProject(2, without, path(QStringLiteral("WITHOUT.MDB")));
  EvaluateAllSets();
  // A copy, since the second pass writes its results into the same state.
  const EvaluationVars expected = St();
  ASSERT_EQ(expected.EvaluationValid, 1);

  makeProject(2, all, path(QStringLiteral("ALL.MDB")));
  breakSet(4);
  // If the pass went on with the buffer after the failed read, set 3 would count twice and the
  // energies would be 1500 too high.
  St().SetViewState.SetBuffer = all[2];  // what a failed read would leave
  EvaluateAllSets();
  const auto& s = St();
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_EQ(s.SkippedSetCount, 1);
  EXPECT_EQ(s.EvaluatedSetCount, 6);
  ASSERT_EQ(boxes.shown.size(), 1u);  // the store's read warning, once
  EXPECT_TRUE(boxes.shown[0].text.startsWith(LT(u"FileMessages", 5)));
  // Set numbers after the unreadable set are one higher.
  auto same = [](const ExtremeRecord& a, const ExtremeRecord& b) {
    // The smallest power, 400, is set 4 in the project without the gap and set 5 in the full one;
    // the largest, 3000, is set 2 in both.
    return a.Value == b.Value && a.Set == (b.Set >= 4 ? b.Set + 1 : b.Set);
  };
  for (int q = 0; q < QuantityCount; ++q) {
    EXPECT_TRUE(same(s.GlobalExtremes.Min[q], expected.GlobalExtremes.Min[q])) << q;
    EXPECT_TRUE(same(s.GlobalExtremes.Max[q], expected.GlobalExtremes.Max[q])) << q;
  }
  // A window must hold three readable sets, reaching across the gap. The smallest mean power is
  // (400 + 2500 + 1200) / 3, about 1367; a window that counted the broken set as a place would
  // hold only 1500 and 400 and give 950.
  for (int k = 0; k < WindowQuantityCount; ++k) {
    for (auto [t, e] : {std::pair{&s.WindowRmsExtremes, &expected.WindowRmsExtremes},
                        std::pair{&s.WindowAvgExtremes, &expected.WindowAvgExtremes}}) {
      EXPECT_NEAR(t->Min[k].Value, e->Min[k].Value, 1E-9) << k;
      EXPECT_NEAR(t->Max[k].Value, e->Max[k].Value, 1E-9) << k;
      EXPECT_EQ(t->Max[k].Set, e->Max[k].Set >= 4 ? e->Max[k].Set + 1 : e->Max[k].Set) << k;
    }
  }
  for (int row = 0; row < EnergyBalanceRows; ++row) {
    // The gap is not filled with energy: the set after it counts one interval, so the positive sum
    // stays 3000 + 1500 + 400 + 2500 + 1200 = 8600 Ws.
    EXPECT_DOUBLE_EQ(s.EnergyBalance[row].Pos, expected.EnergyBalance[row].Pos) << row;
    EXPECT_DOUBLE_EQ(s.EnergyBalance[row].Neg, expected.EnergyBalance[row].Neg) << row;
  }
  for (int row = 0; row < CharacteristicRows; ++row) {
    EXPECT_NEAR(s.CharacteristicValues[row].Value, expected.CharacteristicValues[row].Value, 1E-9) << row;
    EXPECT_EQ(s.CharacteristicValues[row].Quality, expected.CharacteristicValues[row].Quality) << row;
  }
  EXPECT_EQ(s.QualityCounts, expected.QualityCounts);
}

TEST_F(EvaluationTest, LongWindowReadsTheLeavingSetAgainWithTheSameResult) {
  settings().setTWindowSize(3);
  St().MachineI.Pmech = 4000;
  std::vector<SetRecord> sets = powers({900, 3000, 1500, 7777, 400, 2500, 1200, 10, 5000});
  for (SetRecord& r : sets) {
    r.M = r.P_sum / 100;
    r.Pmech = r.P_sum * 0.8;
  }
  makeProject(2, sets);
  // Set 5 lies in the middle, so its turn to leave the window comes while the pass is still
  // running.
  breakSet(5);
  EvaluateAllSets();
  const EvaluationVars kept = St();
  St().WindowBufferLimit = 2;  // the window of 4 sets no longer fits
  // Drops the warning of the first pass, so that the count below belongs to the second pass alone.
  boxes.clear();
  EvaluateAllSets();
  const auto& s = St();
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_EQ(boxes.shown.size(), 1u);  // the unreadable set is not read twice
  for (int k = 0; k < WindowQuantityCount; ++k)
    for (auto [t, e] : {std::pair{&s.WindowRmsExtremes, &kept.WindowRmsExtremes},
                        std::pair{&s.WindowAvgExtremes, &kept.WindowAvgExtremes}}) {
      EXPECT_DOUBLE_EQ(t->Min[k].Value, e->Min[k].Value) << k;
      EXPECT_DOUBLE_EQ(t->Max[k].Value, e->Max[k].Value) << k;
      EXPECT_EQ(t->Min[k].Set, e->Min[k].Set) << k;
      EXPECT_EQ(t->Max[k].Set, e->Max[k].Set) << k;
    }
}

TEST_F(EvaluationTest, IntervalOfZeroGivesNoWindowAndNoValidResult) {
  makeProject(0, powers({10, 20, 30}));
  St().Interval = 0;
  // Starts as valid, so that the 0 below can only come from the pass itself.
  St().EvaluationValid = 1;
  EvaluateAllSets();
  const auto& s = St();
  EXPECT_EQ(s.EvaluationValid, 0);
  EXPECT_EQ(s.WindowSetCount, 0);
  for (int k = 0; k < WindowQuantityCount; ++k) {
    EXPECT_EQ(s.WindowRmsExtremes.Max[k].Value, 0);
    // A mean over a window of no sets would be 0 / 0, which is not a number; the tables must stay
    // at zero instead.
    EXPECT_FALSE(std::isnan(s.WindowAvgExtremes.Max[k].Value));
  }
  EXPECT_EQ(s.GlobalExtremes.Max[3].Value, 30);  // the rest is evaluated
}

TEST_F(EvaluationTest, PassThatCannotOpenTheProjectLeavesTheResultInvalid) {
  makeProject(0, powers({10}));
  St().EvaluationValid = 1;
  // No file of this name was created, so opening fails. The earlier valid flag must not survive,
  // and the user gets one message.
  St().ProjectPath = path(QStringLiteral("GONE.MDB"));
  EvaluateAllSets();
  EXPECT_EQ(St().EvaluationValid, 0);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// The pages that show results evaluate when they open; the others do not.
// Page 8 leaves it to its set-up, whose pass reads the curves as well.
struct RecordingHost : PageHost {
  std::vector<int32_t> validAtSetUp;
  // Notes the flag at the moment of set-up, which shows whether the evaluation ran before it; the
  // state after ShowCurrentPage would not tell.
  void SetUpPage(int) override { validAtSetUp.push_back(St().EvaluationValid); }
  void AddDeviceIdLabel(int) override {}
  void ShowPage(int) override {}
  void UnloadPage(int) override {}
  void StopTimer(int) override {}
  void RefreshPage(int) override {}
  bool EngineMenuEnabled() const override { return false; }
};

TEST_F(EvaluationTest, PagesWithResultsEvaluateBeforeTheirSetUp) {
  makeProject(0, powers({10, 20}));
  St().ProjectFlags.ProjectOpen = true;
  RecordingHost host;
  SetPageHost(&host);
  for (int page : {5, 6, 8, 9}) {
    // Reset for each page, otherwise the pass of page 6 would still make the result valid for page
    // 8.
    St().EvaluationValid = 0;
    St().ProjectFlags.WizardPage = static_cast<int16_t>(page);
    ShowCurrentPage();
  }
  SetPageHost(nullptr);
  // In the order of the loop: pages 6 and 9 find a valid result, pages 5 and 8 do not.
  EXPECT_EQ(host.validAtSetUp, (std::vector<int32_t>{0, 1, 0, 1}));
  EXPECT_EQ(St().SetViewState.SetCount, 2);
}

}  // namespace

}  // namespace evaluation_test_file
