// Every command that writes sets or project keys does so in a unit of work.
// When the unit cannot begin (another program holds the file for writing and
// the program's wait for it gives up), the command writes nothing, also
// though the other program lets go right then and every statement after the
// refused begin would go through, and it tells the user once. Each command
// is called through the function its button, menu or page calls, once with
// the hold and once without it, which shows that it would have written.
#include <QFile>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ProjectFiles.h"
#include "computation/MachineModel.h"
#include "core/Start.h"
#include "machine/MachineTestUtil.h"
#include "measurement/NetConfiguration.h"
#include "measurement/OnlineSeams.h"
#include "measurement/ValueEditor.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "store/SetEditing.h"
#include "support/RefusedBegin.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace refused_begin_test_file {

namespace {

constexpr int kSets = 6;

struct Command {
  const char* name;
  int conf;
  int sets;  // stored before the command runs
  // Sets the program up for the command (after the project was made).
  std::function<void()> prepare;
  // The command, as its button, menu or page calls it.
  std::function<void()> run;
  // What the program keeps when the command could not write (may be empty).
  std::function<void()> afterRefusal;
};

std::ostream& operator<<(std::ostream& os, const Command& c) { return os << c.name; }

// The reports of a command: the boxes that are no question.
int Reports(const MessageBoxRecorder& boxes) {
  int n = 0;
  for (const MessageBoxRequest& r : boxes.shown)
    n += r.buttons != MsgButtons::YesNo && r.buttons != MsgButtons::YesNoCancel;
  return n;
}

SetRecord ReadStoredSet(int n) {
  SetRecord out;
  if (OpenProjectDbChecked() && ReadSet(n)) out = St().SetViewState.SetBuffer;
  CloseProjectDbChecked();
  return out;
}

class RefusedBeginTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    for (bool& b : St().NetConfAvailable) b = true;
    NewProjectData();
    St().ProjectPath = path(QStringLiteral("R.MDB"));
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDb();
    KorvTest::TearDown();
  }
  // A project of configuration conf with its keys and sets 1..count, one
  // second apart, measured (Edit 0); P sum grows with the square of the set
  // number, so that an interpolation changes it.
  void makeProject(int conf, int count) {
    auto& s = St();
    QFile::remove(s.ProjectPath);
    s.iNetConfIndex = static_cast<int16_t>(conf);
    s.Interval = 1;
    if (conf == 2 || conf == 5) {
      s.MachineI = ExampleMotor();
      ComputeAsmModel();
      ASSERT_TRUE(s.MachineUsable);
    }
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    SaveProjectSettings();
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    SetRecord& b = s.SetViewState.SetBuffer;
    for (int n = 1; n <= count; ++n) {
      b = SetRecord{};
      b.t = n - 1;
      b.U_sum = 400 + n;
      b.I_sum = 8.5;
      b.f_sum = 50;
      b.P_sum = 4000 + 10.0 * n * n;
      b.phi_sum = 30;
      ASSERT_TRUE(AppendEditedSet(n));
      ASSERT_TRUE(UpdateSet(n));
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = count;
    s.ProjectFlags.ProjectOpen = true;
    s.ProjectFlags.ProjectModified = false;
    boxes.clear();
  }
};

class RefusedBeginCommandTest : public RefusedBeginTest, public ::testing::WithParamInterface<Command> {};

auto Block(int index, int first, int length) {
  return [=] { RunBlockCommand(index, {first, length}); };
}

const Command kCommands[] = {
    // Page 5, the value editor.
    {"NewDefaultSet", 0, 0, {}, [] { AppendDefaultSet(); }, {}},
    {"DuplicateBlock", 0, kSets, {}, Block(0, 2, 2), {}},
    {"DeleteBlock", 0, kSets, {}, Block(1, 2, 2), {}},
    {"DeleteBlockOfARecording", 4, kSets, {}, Block(1, 2, 2), {}},
    {"InterpolateBlock", 0, kSets, {}, Block(2, 3, 2), {}},
    {"NewInterval",
     0,
     kSets,
     {},
     [] {
       QString text = QStringLiteral("2");
       TakeIntervalEntry(text);
     },
     [] { EXPECT_EQ(St().Interval, 1); }},
    {"SetTimes", 0, kSets, [] { St().Interval = 2; }, [] { RecalcSetTimes(); }, {}},
    {"CellEdit",
     0,
     kSets,
     [] {
       // The cell's set, as the double-click reads it.
       St().SetViewState.CurrentSet = 2;
       St().SetViewState.SetBuffer = ReadStoredSet(2);
     },
     [] {
       // As the Enter button: one action.
       const db::ActionWaitScope action;
       if (TakeEditEntry(0, QStringLiteral("240"))) StoreEditedSet();
     },
     {}},
    {"MethodChange", 2, kSets, {}, [] { ChangeCalcMethod(1 - St().iCalcMethod); }, {}},
    // Leaving page 5 after a change recomputes the energies.
    {"EnergiesPass",
     0,
     kSets,
     {},
     [] {
       const db::ActionWaitScope action;
       RecalcEnergiesAllSets();
     },
     {}},
    // The project keys.
    {"KeySave",
     0,
     kSets,
     [] {
       St().ProjectInfo.ProjectName += QStringLiteral(" (neu)");  // a key the file does not hold yet
       St().ProjectFlags.ProjectModified = true;
     },
     [] { SaveProjectSettings(); },
     [] { EXPECT_TRUE(St().ProjectFlags.ProjectModified); }},
    // The online page: a sample, the drop of the measured values, the sets
    // deleted after a series was copied.
    {"SampleAppend",
     0,
     kSets,
     [] {
       auto& o = St().OnlineSampleState;
       o.SampleCount = kSets + 1;
       o.SampleStatus = QStringLiteral("NNNN");
       o.SampleBuffer.U_sum = 400;
       o.SampleBuffer.I_sum = 8;
       o.SampleBuffer.f_sum = 50;
       o.SampleBuffer.P_sum = 4000;
       o.SampleBuffer.t = kSets;
     },
     [] { ProjectOnlineStore().AppendSample(); },
     {}},
    {"DropMeasuredValues",
     0,
     kSets,
     [] { St().bASMSim = true; },
     [] { ProjectOnlineStore().DropMeasuredValues(); },
     [] { EXPECT_TRUE(St().bASMSim); }},
    {"DeleteAllSets", 0, kSets, {}, [] { ProjectOnlineStore().DeleteAllSets(); }, {}},
    // The configuration page: the value tables of another configuration.
    {"ConfigurationChange",
     0,
     kSets,
     {},
     [] { ChangeNetConfiguration(3); },
     [] { EXPECT_EQ(St().iNetConfIndex, 0); }},
};

TEST_P(RefusedBeginCommandTest, CommandWhoseUnitCannotBeginWritesNothingAndTellsOnce) {
  const Command& c = GetParam();
  const QString file = St().ProjectPath;
  makeProject(c.conf, c.sets);
  if (c.prepare) c.prepare();
  const FileState before = StateOfFile(file);
  boxes.setDefault(MsgResult::Yes);  // a question before the command is answered Yes
  {
    HoldUntilRefused hold(file);
    ASSERT_TRUE(hold.Held());
    c.run();
    // The command came to its unit, waited once and was refused.
    EXPECT_TRUE(hold.LetGo());
    EXPECT_EQ(hold.Waits(), 1);
    EXPECT_EQ(hold.Refusals(), 1);
  }
  EXPECT_FALSE(St().ProjectDb);
  EXPECT_TRUE(StateOfFile(file) == before) << "the file was written";
  EXPECT_EQ(Reports(boxes), 1) << boxes.lastText().toStdString();
  if (c.afterRefusal) c.afterRefusal();

  // Nobody holds the file: the same command writes it.
  makeProject(c.conf, c.sets);
  if (c.prepare) c.prepare();
  const FileState made = StateOfFile(file);
  c.run();
  EXPECT_FALSE(StateOfFile(file) == made) << "the command does not write";
  EXPECT_EQ(Reports(boxes), 0) << boxes.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedBeginCommandTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

// A new project over an existing file: the new file is put in its place and
// the keys go into it in a unit of their own. When that unit cannot begin,
// the file holds the empty tables it was made with, and one message says so.
TEST_F(RefusedBeginTest, NewProjectWhoseKeysCannotBeginKeepsItsEmptyTables) {
  const QString file = St().ProjectPath;
  const auto keys = [&file] {
    auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
    auto q = d ? d->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM \"Settings\"")) : nullptr;
    return q && q->next() ? q->value(0).toInt() : -1;
  };
  makeProject(0, kSets);
  NewProjectData();
  {
    HoldUntilRefused hold(file, "folder-flushed");
    EXPECT_TRUE(CreateNewProject(file));
    ASSERT_TRUE(hold.Held());
    EXPECT_EQ(hold.Refusals(), 1);
    EXPECT_TRUE(StateOfFile(file) == hold.StateWhenHeld()) << "the file was written";
  }
  EXPECT_EQ(keys(), 0);
  EXPECT_EQ(Reports(boxes), 1) << boxes.lastText().toStdString();

  // Nobody holds the file: the new project gets its keys.
  boxes.clear();
  EXPECT_TRUE(CreateNewProject(file));
  EXPECT_GT(keys(), 0);
  EXPECT_EQ(Reports(boxes), 0) << boxes.lastText().toStdString();
}

// The sets deleted after a series was copied: the value tables and the
// simulated table go in one unit of work. A deletion that fails half-way
// (here the second table refuses) leaves every set, and says so once.
TEST_F(RefusedBeginTest, SetsDeletedAfterASeriesGoTogetherOrNotAtAll) {
  const QString file = St().ProjectPath;
  makeProject(0, kSets);
  {
    auto d = db::Database::open(file);
    ASSERT_TRUE(d && d->execute(QStringLiteral("CREATE TRIGGER Fault BEFORE DELETE ON \"ComputedValues\" BEGIN "
                                               "SELECT RAISE(ABORT, 'Testfehler'); END")));
  }
  const FileState before = StateOfFile(file);
  EXPECT_FALSE(ProjectOnlineStore().DeleteAllSets());
  EXPECT_TRUE(StateOfFile(file) == before) << "the file was written";
  ASSERT_EQ(Reports(boxes), 1);
  EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("Testfehler"))) << boxes.lastText().toStdString();
  EXPECT_EQ(St().SetViewState.SetCount, kSets);
}

}  // namespace

}  // namespace refused_begin_test_file
