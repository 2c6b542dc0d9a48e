// The project keys that describe the sets reach the file with the sets, in
// the same unit of work: resampling (interval and term), the block commands
// and a cell edit (term), the method's pass (iCalcMethod); a crash at any
// step leaves old sets with old keys or new sets with new keys.
#include <QFile>
#include <string>
#include <vector>

#include "computation/MachineModel.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/Start.h"
#include "machine/MachineTestUtil.h"
#include "measurement/OnlineSeams.h"
#include "measurement/ValueEditor.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "store/SetEditing.h"
#include "support/CrashRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace keys_with_sets_test_file {

namespace {

// What the file says about its sets.
struct FileState {
  int sets = -1;
  double interval = 0;
  QString term;
  int method = -1;
  bool operator==(const FileState& o) const {
    return sets == o.sets && interval == o.interval && term == o.term && method == o.method;
  }
};

void PrintTo(const FileState& f, std::ostream* os) {
  *os << f.sets << " sets, interval " << f.interval << ", term " << f.term.toStdString() << ", method "
      << f.method;
}

class KeysWithSetsTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    for (bool& b : St().NetConfAvailable) b = true;
    NewProjectData();
    St().ProjectPath = path(QStringLiteral("K.MDB"));
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDb();
    KorvTest::TearDown();
  }
  // count sets step seconds apart, and the keys the file holds for them:
  // that interval, the term "gemessen" (as a recorder's run leaves it) and
  // the method 0.
  void makeProject(int conf, int count, double step) {
    auto& s = St();
    QFile::remove(s.ProjectPath);
    s.iNetConfIndex = static_cast<int16_t>(conf);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    SetRecord& b = s.SetViewState.SetBuffer;
    for (int n = 1; n <= count; ++n) {
      b.t = (n - 1) * step;
      b.U_sum = 400;
      b.I_sum = 8.5;
      b.f_sum = 50;
      b.P_sum = 4000 + 10 * n;
      b.phi_sum = 30;
      ASSERT_TRUE(AppendEditedSet(n));
    }
    s.Interval = step;
    s.ProjectFileInfo.MeasureDurationText = QStringLiteral("gemessen");
    s.iCalcMethod = 0;
    ASSERT_TRUE(WriteProjectKeys({QStringLiteral("Measurement Interval"), QStringLiteral("Measurement Term"),
                                  QStringLiteral("iCalcMethod")}));
    CloseProjectDbChecked();
    s.SetViewState.SetCount = count;
    boxes.clear();
  }
  FileState fileState() {
    FileState f;
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    if (!d) return f;
    auto one = [&](const QString& sql) {
      auto q = d->prepareUncached(sql);
      return q && q->next() ? q->value(0) : QVariant();
    };
    f.sets = one(QStringLiteral("SELECT COUNT(*) FROM \"SampledValues\"")).toInt();
    f.interval = one(QStringLiteral("SELECT \"Decimal\" FROM \"Overview\" WHERE \"Name\" = 'Measurement Interval'"))
                     .toDouble();
    f.term = one(QStringLiteral("SELECT \"Text\" FROM \"Overview\" WHERE \"Name\" = 'Measurement Term'")).toString();
    f.method = one(QStringLiteral("SELECT \"Number\" FROM \"Settings\" WHERE \"Name\" = 'iCalcMethod'")).toInt();
    return f;
  }
  void execute(const QString& sql) {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->execute(sql)) << d->errorText().toStdString();
  }
  static QString term(int count, double interval) { return FormatSeconds((count - 1) * interval, false); }
};

}  // namespace

TEST_F(KeysWithSetsTest, CommandsOnSetsStoreTheKeysTheyChange) {
  struct Case {
    const char* name;
    int conf;
    std::function<bool()> run;
    FileState after;  // of 10 sets 2 s apart, keys 2 s, "gemessen", method 0
  };
  auto block = [](int index, int first, int length) {
    return [=] { return RunBlockCommand(index, {first, length}); };
  };
  const std::vector<Case> cases = {
      {"resampling at 4 s", 0,
       [this] {
         boxes.answer(MsgResult::Yes);  // the question before the sets are replaced
         QString text = QStringLiteral("4");
         return TakeIntervalEntry(text) == IntervalChange::Changed && St().Interval == 4;
       },
       {5, 4, term(5, 4), 0}},
      {"duplicating two sets", 0, block(0, 3, 2), {12, 2, term(12, 2), 0}},
      {"deleting two sets", 1, block(1, 3, 2), {8, 2, term(8, 2), 0}},
      {"interpolating", 6, block(2, 4, 2), {10, 2, term(10, 2), 0}},
      // A recorder's term is the measured one: its sets change without it.
      {"deleting from a recording", 4, block(1, 3, 2), {8, 2, QStringLiteral("gemessen"), 0}},
      {"editing a cell",
       0,
       [] {
         St().SetViewState.CurrentSet = 3;
         return TakeEditEntry(0, QStringLiteral("410")) && (StoreEditedSet(), true);
       },
       {10, 2, term(10, 2), 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeProject(c.conf, 10, 2);
    if (std::string(c.name) == "editing a cell") {
      ASSERT_TRUE(OpenProjectDbChecked() && ReadSet(3));
      CloseProjectDbChecked();
    }
    EXPECT_TRUE(c.run());
    EXPECT_EQ(boxes.shown.size(), c.after.interval == 4 ? 1u : 0u) << boxes.lastText().toStdString();
    // Nothing saved the project settings: the file holds the keys anyway.
    EXPECT_EQ(fileState(), c.after);
    EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, c.after.term);
  }
}

TEST_F(KeysWithSetsTest, MethodPassStoresTheMethodWithTheSets) {
  auto& s = St();
  makeProject(2, 3, 1);
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(s.MachineUsable);
  EXPECT_TRUE(ChangeCalcMethod(1));
  EXPECT_EQ(fileState(), (FileState{3, 1, QStringLiteral("gemessen"), 1}));
  ASSERT_TRUE(OpenProjectDbChecked() && ReadSet(2));
  CloseProjectDbChecked();
  EXPECT_EQ(s.SetViewState.SetBuffer.Method, QStringLiteral("P"));

  // A key that cannot be written takes the pass back: the sets keep the
  // method the file names.
  execute(QStringLiteral("CREATE TRIGGER Fault BEFORE UPDATE ON \"Settings\" BEGIN "
                         "SELECT RAISE(ABORT, 'Testfehler'); END"));
  boxes.clear();
  s.iCalcMethod = 0;
  RecalcMechanicalAllSets({QStringLiteral("iCalcMethod")});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("Testfehler"))) << boxes.lastText().toStdString();
  EXPECT_EQ(fileState().method, 1);
  ASSERT_TRUE(OpenProjectDbChecked() && ReadSet(2));
  CloseProjectDbChecked();
  EXPECT_EQ(s.SetViewState.SetBuffer.Method, QStringLiteral("P"));
}

TEST_F(KeysWithSetsTest, FailedCommandKeepsTheTermItHad) {
  makeProject(0, 10, 2);
  execute(QStringLiteral("CREATE TRIGGER Fault BEFORE UPDATE ON \"Overview\" BEGIN "
                         "SELECT RAISE(ABORT, 'Testfehler'); END"));
  const FileState before = fileState();
  St().Interval = 4;
  EXPECT_FALSE(ResampleSets());
  EXPECT_EQ(fileState(), before);
  EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, QStringLiteral("gemessen"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Kann Datei nicht bearbeiten!\r")));
}

// Page 4's drop of the measured values ends the simulation: the flag goes
// into the file with the deletion, or nothing changes.
TEST_F(KeysWithSetsTest, DroppingTheMeasuredValuesStoresTheSimulationFlagWithThem) {
  auto& s = St();
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "refused" : "dropped");
    makeProject(2, 5, 1);
    execute(QStringLiteral("CREATE TABLE \"SimulatedValues\" (\"Set\" INTEGER)"));
    s.bASMSim = true;
    ASSERT_TRUE(OpenProjectDb() && WriteProjectKeys({QStringLiteral("bASMSim")}));
    CloseProjectDb();
    if (fails)
      execute(QStringLiteral("CREATE TRIGGER Fault BEFORE UPDATE ON \"Settings\" BEGIN "
                             "SELECT RAISE(ABORT, 'Testfehler'); END"));
    ProjectOnlineStore store;
    EXPECT_EQ(store.DropMeasuredValues(), !fails);
    EXPECT_EQ(s.bASMSim, fails);
    EXPECT_EQ(boxes.shown.size(), fails ? 1u : 0u) << boxes.lastText().toStdString();
    auto d = db::Database::open(s.ProjectPath, db::Database::Mode::ReadOnly);
    ASSERT_TRUE(d);
    auto flag = d->prepareUncached(QStringLiteral("SELECT \"Number\" FROM \"Settings\" WHERE \"Name\" = 'bASMSim'"));
    ASSERT_TRUE(flag && flag->next());
    EXPECT_EQ(flag->value(0).toInt(), fails ? -1 : 0);
    flag.reset();
    EXPECT_EQ(d->tableExists(QStringLiteral("SimulatedValues")), fails);
    d.reset();
    EXPECT_EQ(fileState().sets, fails ? 5 : 0);
    EXPECT_EQ(s.SetViewState.SetCount, fails ? 5 : 0);
  }
}

// A crash at every step of a resampling, the last one after the commit: the
// file is whole and its keys name the grid its sets lie on.
TEST_F(KeysWithSetsTest, KilledResamplingLeavesOldSetsAndKeysOrNewOnes) {
  const FileState before{10, 2, QStringLiteral("gemessen"), 0};
  const FileState after{5, 4, term(5, 4), 0};
  makeProject(0, 10, 2);
  St().Interval = 4;
  const std::vector<std::string> steps = crash_rig::RecordSteps([] { ASSERT_TRUE(ResampleSets()); });
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.back(), "edit-committed");
  for (size_t k = 1; k <= steps.size(); ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k) + ", " + steps[k - 1]);
    makeProject(0, 10, 2);
    ASSERT_EQ(fileState(), before);
    St().Interval = 4;
    ASSERT_TRUE(crash_rig::RunKilledAtStep(int(k), [] { ResampleSets(); }));
    EXPECT_EQ(crash_rig::ReadProject(St().ProjectPath).integrity.toStdString(), "ok");
    const FileState found = fileState();
    if (k == steps.size()) EXPECT_EQ(found, after);
    else EXPECT_TRUE(found == before || found == after) << testing::PrintToString(found);
  }
}

}  // namespace keys_with_sets_test_file
