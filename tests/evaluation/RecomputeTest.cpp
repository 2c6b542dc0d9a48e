// The energy pass over all stored sets.
#include "evaluation/Recompute.h"

#include "core/LangText.h"
#include "core/UiBridge.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

namespace {

// Counts the calls the energy pass makes to the installed bridge, so a test can tell a pass that
// reported progress from one that stayed silent.
struct ProgressRecorder : UiBridge {
  int begins = 0, sets = 0, ends = 0;
  void ProgressBegin() override { ++begins; }
  void ProgressSet(int, const QString&) override { ++sets; }
  void ProgressEnd() override { ++ends; }
};

class RecalcEnergiesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetDefaultTexts();
    St().SetViewState.ProgressThreshold = 100;
    St().ProjectPath = path(QStringLiteral("P.MDB"));
  }
  void TearDown() override {
    // The bridge is a raw pointer to an object local to a test body, so none may stay installed
    // once that test has ended.
    SetUiBridge(nullptr);
    KorvTest::TearDown();
  }
  // Edited sets with the given numbers, t and P sum (Q sum = -P sum / 2).
  void makeSets(int conf, const std::vector<std::tuple<int, double, double>>& sets) {
    // The configuration index is set before the project file is created. Each set is then written
    // by filling the shared SetBuffer and appending it under its number, so gaps in the numbering
    // are possible.
    St().iNetConfIndex = static_cast<int16_t>(conf);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (const auto& [number, t, P] : sets) {
      St().SetViewState.SetBuffer.t = t;
      St().SetViewState.SetBuffer.P_sum = P;
      St().SetViewState.SetBuffer.Q_sum = -P / 2;
      ASSERT_TRUE(AppendEditedSet(number));
    }
    CloseProjectDbChecked();
  }
  // Opens and closes the project around each read and returns a copy of the shared SetBuffer,
  // which the next read overwrites. It uses EXPECT because ASSERT needs a function returning void.
  SetRecord read(int s) {
    EXPECT_TRUE(OpenProjectDbChecked());
    EXPECT_TRUE(ReadSet(s));
    CloseProjectDbChecked();
    return St().SetViewState.SetBuffer;
  }
};

TEST_F(RecalcEnergiesTest, EnergiesFollowTheStoredTimes) {
  for (int conf : {0, 1, 2}) {
    // All three configurations use the same path, so the previous file is deleted first.
    QFile::remove(St().ProjectPath);
    makeSets(conf, {{1, 0, 100}, {2, 1, 200}, {3, 2, 300}});
    RecalcEnergiesAllSets();
    // Each set adds its own power times the time since the set before: 0, then 200 W * 1 s = 200,
    // then 200 + 300 W * 1 s = 500.
    const double Wp[] = {0, 200, 500};
    for (int s = 1; s <= 3; ++s) {
      const SetRecord r = read(s);
      EXPECT_EQ(r.Wp, Wp[s - 1]) << conf;
      EXPECT_EQ(r.Wp_plus, Wp[s - 1]);
      EXPECT_EQ(r.Wp_minus, 0);
      EXPECT_EQ(r.Wq, -Wp[s - 1] / 2);
      EXPECT_EQ(r.Edit, 255);
    }
    EXPECT_EQ(St().SetViewState.SetCount, 3);
    EXPECT_EQ(St().EnergyAccumulators.Wp, 500);
    EXPECT_FALSE(St().ProjectDb);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(RecalcEnergiesTest, SetThatCannotBeReadIsSkipped) {
  // Numbers 1, 3, 4: the count is 3, number 2 does not exist.
  makeSets(0, {{1, 0, 100}, {3, 2, 300}, {4, 3, 400}});
  RecalcEnergiesAllSets();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(CountSets(), 3);  // no set was made under the missing number
  const SetRecord r = read(3);
  EXPECT_EQ(r.P_sum, 300);
  EXPECT_EQ(r.Wp, 600);  // 2 s since set 1 at 300 W; not set 1's values
}

TEST_F(RecalcEnergiesTest, NoSetsNoWork) {
  makeSets(0, {});
  // The 9 is a marker: finding it unchanged shows that the pass leaves the accumulators alone when
  // there are no sets.
  St().EnergyAccumulators.Wp = 9;
  RecalcEnergiesAllSets();
  EXPECT_EQ(St().EnergyAccumulators.Wp, 9);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RecalcEnergiesTest, ProgressOnlyAboveOneHundredSets) {
  // 100 equals the ProgressThreshold from SetUp and stays silent; 101 is the first count above it.
  for (int count : {100, 101}) {
    QFile::remove(St().ProjectPath);
    std::vector<std::tuple<int, double, double>> sets;
    for (int i = 1; i <= count; ++i) sets.emplace_back(i, i - 1, 10);
    makeSets(0, sets);
    ProgressRecorder ui;
    SetUiBridge(&ui);
    RecalcEnergiesAllSets();
    SetUiBridge(nullptr);
    EXPECT_EQ(ui.begins, count > 100 ? 1 : 0) << count;
    EXPECT_EQ(ui.ends, ui.begins) << count;
    EXPECT_EQ(read(count).Wp, 10.0 * (count - 1));
  }
}

}  // namespace
