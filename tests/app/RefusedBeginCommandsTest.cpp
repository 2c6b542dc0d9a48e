// Commands whose unit of work cannot begin: another program holds the file
// for writing and lets go just as the program's wait for it gives up, so
// that every statement after the refused begin would succeed. Each command
// must then write nothing (the file holds what it held), tell once that the
// file is locked, and leave no half-made file behind: the end of a series of
// a schedule with its dated copy, the conversion of an old project file, the
// simulation of machine II, and the writing of a machine row into the
// project and into the motor database. Each is run through the function its
// page, menu or button calls; the waits run on the program's clock for tests.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "app/ProjectFiles.h"
#include "computation/MachineFormulas.h"
#include "computation/MachineModel.h"
#include "core/FileCopy.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/TimeSchedule.h"
#include "machine/MachineFields.h"
#include "machine/MachinePage.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "measurement/OnlineRun.h"
#include "measurement/OnlineRunSupport.h"
#include "measurement/OnlineSeams.h"
#include "platform/Database.h"
#include "simulation/MachineChoice.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/OldProjectImport.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "support/OldProjectWriter.h"
#include "support/RefusedBegin.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace refused_begin_commands_test_file {

namespace {

// The one message of a write that another program's hold refused.
QString LockedWrite(const QString& file) {
  return QStringLiteral("Kann Datei nicht schreiben!\r") + file +
         QStringLiteral("\rDie Datei ist durch ein anderes Programm gesperrt.");
}

// The other program's hold, begun at the moment the test chooses, and the
// file as it was then.
struct HoldFromHere {
  void Begin(const QString& file) {
    before = StateOfFile(file);
    hold = std::make_unique<HoldUntilRefused>(file);
    EXPECT_TRUE(hold->Held()) << file.toStdString();
  }
  // The program waited for the file once, gave up once, and the other
  // program then let go.
  void ExpectOneRefusedWait() const {
    ASSERT_TRUE(hold);
    EXPECT_GE(hold->Waits(), 1);
    EXPECT_EQ(hold->Refusals(), 1);
  }
  std::unique_ptr<HoldUntilRefused> hold;
  FileState before;
};

// ---- the end of a series of a schedule with several series ----------------

// Where the other program takes the project at the end of the first series:
// before the settings are saved, before the dated copy, before the sets are
// deleted.
enum class HoldAt { Settings, Copy, Clear };

// The program's store of the online run; the other program takes the project
// right before the chosen step.
class HeldAtStepStore : public ProjectOnlineStore {
 public:
  explicit HeldAtStepStore(HoldAt at) : at_(at) {}
  bool SaveSettings() override {
    if (at_ == HoldAt::Settings) held.Begin(St().ProjectPath);
    return ProjectOnlineStore::SaveSettings();
  }
  bool CopyAtScheduleEnd() override {
    if (at_ == HoldAt::Copy) held.Begin(St().ProjectPath);
    return ProjectOnlineStore::CopyAtScheduleEnd();
  }
  bool DeleteAllSets() override {
    if (at_ == HoldAt::Clear) held.Begin(St().ProjectPath);
    return ProjectOnlineStore::DeleteAllSets();
  }
  HoldFromHere held;

 private:
  HoldAt at_;
};

class SeriesEndTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.iNetConfIndex = 0;
    s.Interval = 1;
    s.TransPrim[0] = s.TransPrim[1] = 1;
    s.TransSec[0] = s.TransSec[1] = 1;
    s.StartTrigger[0] = s.StartTrigger[1] = 0;
    s.SetViewState.VisibleRows[0] = 5;
    s.ProjectPath = path(QStringLiteral("RUN.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    SaveProjectSettings();
    s.TimeSchedule = std::make_unique<clsTimeSchedule>();
    const auto at = [](int sec) { return vb::FromDateTime(kTen.addSecs(sec)); };
    s.TimeSchedule->Series = {{StartTimed, StopTimed, at(1), at(3), 0},
                              {StartTimed, StopTimed, at(8), at(10), 0}};
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
  int32_t SetsIn(const QString& file) {
    const QString keep = St().ProjectPath;
    St().ProjectPath = file;
    const int32_t n = CountSets();
    St().ProjectPath = keep;
    return n;
  }

  static inline const QDateTime kTen{QDate(2026, 12, 14), QTime(10, 0, 0)};
  StubInstrument instrument;
  ViewRecorder view;
  BridgeRecorder bridge;
};

// The first series (1 s to 3 s) records three sets and ends; the other
// program holds the project from the chosen step on. The run stops with the
// store's one message that the file is locked and its own word on what
// became of the series; the project holds what it held when the hold began
// (its sets among it), and the dated copy is there whole when it was made
// before the hold and else not at all, not even as a temporary copy.
TEST_F(SeriesEndTest, AStepWhoseUnitCannotBeginWritesNothingAndStopsTheRun) {
  const struct {
    HoldAt at;
    const char* name;
    bool copyMade;
  } cases[] = {{HoldAt::Settings, "settings", false},
               {HoldAt::Copy, "dated copy", false},
               {HoldAt::Clear, "deleting the sets", true}};
  const QString project = St().ProjectPath;
  const QString copy = path(QStringLiteral("RUN 14-12-2026 10-00-01.MDB"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    St().ErrorCounters.DbErrorCount = 0;
    QFile::remove(copy);
    {
      // A project without sets, the schedule at its start.
      ASSERT_TRUE(OpenProjectDbChecked());
      ASSERT_TRUE(DeleteAllValues());
      CloseProjectDbChecked();
      St().TimeSchedule->CurrentSet = 0;
    }
    HeldAtStepStore store(c.at);
    TestClock clock(kTen);
    OnlineRun run(clock, instrument, store, view);
    run.StartStopClicked();
    ASSERT_TRUE(run.Active());
    for (int i = 0; i < 200 && run.Active(); ++i) {
      clock.Advance(0.05);
      run.Tick();
    }
    EXPECT_FALSE(run.Active());
    ASSERT_NO_FATAL_FAILURE(store.held.ExpectOneRefusedWait());
    EXPECT_TRUE(StateOfFile(project) == store.held.before) << "the project was written";
    EXPECT_EQ(SetsIn(project), 3);
    ASSERT_EQ(boxes.shown.size(), 2u) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.shown[0].text.toStdString(), LockedWrite(project).toStdString());
    EXPECT_EQ(boxes.lastText(), LT(u"OnlineTexts", c.at == HoldAt::Clear ? u"ClearFailed" : u"CopyFailed"));
    EXPECT_EQ(QFile::exists(copy), c.copyMade);
    if (c.copyMade) {
      EXPECT_EQ(SetsIn(copy), 3);
    }
    EXPECT_FALSE(QFile::exists(PartFileName(copy)));
  }
}

// The store's dated copy on its own, with measurement keys that the project
// does not hold yet (at the end of a series the settings saved just before
// have put the same keys there): no key is written, no copy made, and the
// store says once that the file is locked.
TEST_F(SeriesEndTest, TheDatedCopyWhoseUnitCannotBeginWritesNoKeyAndMakesNoCopy) {
  auto& s = St();
  const QString project = s.ProjectPath;
  const QString copy = path(QStringLiteral("RUN 14-12-2026 10-00-01.MDB"));
  s.TimeSchedule->CurrentSet = 0;
  s.ProjectFileInfo.MeasureStart = vb::FromDateTime(kTen.addSecs(1));
  s.ProjectFileInfo.MeasureEnd = vb::FromDateTime(kTen.addSecs(3));
  s.ProjectFileInfo.MeasureDurationText = QStringLiteral("00:00:02");
  s.MeasurementDeviceID = QStringLiteral("G230");
  HoldFromHere held;
  held.Begin(project);
  EXPECT_FALSE(CopyProjectAtScheduleEnd());
  ASSERT_NO_FATAL_FAILURE(held.ExpectOneRefusedWait());
  EXPECT_TRUE(StateOfFile(project) == held.before) << "the project was written";
  ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
  EXPECT_EQ(boxes.lastText().toStdString(), LockedWrite(project).toStdString());
  EXPECT_FALSE(QFile::exists(copy));
  EXPECT_FALSE(QFile::exists(PartFileName(copy)));
  EXPECT_FALSE(s.ProjectDb);
}

// ---- the conversion of an old project file ---------------------------------

// The program's import, with the other program holding the new project from
// the moment it exists, and the new project as the import left it.
struct ImportUnderHold {
  HoldFromHere held;
  FileState after;
};
ImportUnderHold& UnderHold() {
  static ImportUnderHold state;
  return state;
}
void ImportWhileHeld(const QString& source) {
  // The new project, made under its temporary name beside the target.
  const QString file = St().ProjectPath;
  UnderHold().held.Begin(file);
  ImportOldProject(source);
  UnderHold().after = StateOfFile(file);
}

class ConversionTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    UnderHold() = {};
  }
  void TearDown() override {
    UnderHold() = {};
    KorvTest::TearDown();
  }
};

// The old file with sets (stored in one unit with the value tables made anew
// for them) and one without (the empty value tables made anew for the
// configuration read): the import writes nothing into the new project, the
// store tells once under the target's name that the file is locked, and the
// conversion leaves no new project at all and the older file at the target
// as it was.
TEST_F(ConversionTest, AnImportWhoseUnitCannotBeginLeavesNoHalfProject) {
  std::vector<oldqor::OldSet> sets(5);
  for (size_t i = 0; i < sets.size(); ++i) {
    sets[i].U = 400;
    sets[i].I = 8;
    sets[i].f = 50;
    sets[i].P = 4000;
    sets[i].t = static_cast<float>(i);
  }
  const struct {
    const char* name;
    bool withSets;
  } cases[] = {{"with sets", true}, {"without sets", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    UnderHold() = {};
    oldqor::OldProjectWriter w;
    w.version().text(oldqor::FieldId("F1", 0), QStringLiteral("Altes Projekt"));
    if (c.withSets) w.body(sets, false);
    const QString source = path(QStringLiteral("OLD.QOR"));
    ASSERT_TRUE(w.save(source));
    const QString target = path(QStringLiteral("OLD.MDB"));
    {
      QFile f(target);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("an older project");
    }
    St().ProjectPath = target;
    EXPECT_EQ(ConvertOldProject(source, target, &ImportWhileHeld), ConversionResult::Failed);
    ASSERT_NO_FATAL_FAILURE(UnderHold().held.ExpectOneRefusedWait());
    EXPECT_TRUE(UnderHold().after == UnderHold().held.before) << "the import wrote into the new project";
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.lastText().toStdString(), LockedWrite(target).toStdString());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("an older project"));
    EXPECT_FALSE(QFile::exists(PartFileName(target)));
    EXPECT_FALSE(QFile::exists(PartFileName(target) + QStringLiteral("-journal")));
    EXPECT_EQ(St().ProjectPath, target);
  }
}

// ---- the simulation of machine II ------------------------------------------

// Motor, 2 pole pairs, rated data with its torque.
MachineData MotorII() {
  MachineData m = ExampleMotor();
  m.Polpaarzahl = 2;
  m.M = 60.0 * 4000 / (2 * asmf::kPi * 1440);
  return m;
}

class SimulationUnderHoldTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto& s = St();
    s.SetViewState.ProgressThreshold = 100;
    s.iNetConfIndex = 2;
    s.ProjectPath = path(QStringLiteral("P.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    const double Mn = *MotorII().M;
    const std::array<double, 4> points[] = {{2, 400, 50, Mn}, {5, 400, 50, 0.5 * Mn}, {7, 380, 49, -Mn}};
    int32_t number = 0;
    for (const auto& [t, U, f, M] : points) {
      SetRecord& b = s.SetViewState.SetBuffer;
      b.t = t;
      b.U_sum = U;
      b.f_sum = f;
      b.M = M;
      ASSERT_TRUE(AppendEditedSet(++number));
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = number;
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDb();
    MachineTest::TearDown();
  }
};

// The run of the machine just chosen, over a project that holds the table of
// the run before: the table is neither dropped nor rebuilt, the store says
// once that the file is locked, and the evaluation after it finds the table
// of the run before.
TEST_F(SimulationUnderHoldTest, ARunWhoseUnitCannotBeginKeepsTheTableOfTheRunBefore) {
  auto& s = St();
  s.MachineII = MotorII();
  s.bASMSim = true;
  RunChosenSimulation();
  ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // Another machine II: its run would change every row.
  s.MachineII.Hersteller = QStringLiteral("Vergleich");
  s.MachineII.n = 1460;
  HoldFromHere held;
  held.Begin(s.ProjectPath);
  RunChosenSimulation();
  ASSERT_NO_FATAL_FAILURE(held.ExpectOneRefusedWait());
  EXPECT_TRUE(StateOfFile(s.ProjectPath) == held.before) << "the run wrote into the project";
  ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
  EXPECT_EQ(boxes.lastText().toStdString(), LockedWrite(s.ProjectPath).toStdString());
  EXPECT_FALSE(s.ProjectDb);
}

// ---- a machine row: into the project, into the motor database --------------

class MachineRowUnderHoldTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto& s = St();
    s.MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(motorrig::FillMotorDb(s.MotorDbPath, 3));
    s.iNetConfIndex = 2;
    s.ProjectPath = path(QStringLiteral("P.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
    s.MachineI = ExampleMotor();
    ComputeAsmModel();
    ASSERT_TRUE(s.MachineUsable);
  }
  void TearDown() override {
    CloseMotorDb();
    if (St().ProjectDb) CloseProjectDb();
    MachineTest::TearDown();
  }
  bool ProjectHasMachineTable() {
    auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
    return d && d->tableExists(QStringLiteral("Motor"));
  }
};

// Leaving the machine page stores the project's machine: into a project
// whose table of machines is still to be made, and over a row of another
// machine. The project stays as it was (no table, or the old row), the
// store says once that the file is locked, and the sets are not computed
// anew for a machine that was not stored.
TEST_F(MachineRowUnderHoldTest, LeavingThePageWithAUnitThatCannotBeginKeepsTheProjectsMachine) {
  auto& s = St();
  for (const bool rowBefore : {false, true}) {
    SCOPED_TRACE(rowBefore ? "over another machine" : "into a new table");
    if (rowBefore) {
      LeaveMachinePage();
      ASSERT_TRUE(ProjectHasMachineTable());
      s.MachineI.Hersteller = QStringLiteral("Beispiel, neu bewickelt");
    }
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    HoldFromHere held;
    held.Begin(s.ProjectPath);
    LeaveMachinePage();
    ASSERT_NO_FATAL_FAILURE(held.ExpectOneRefusedWait());
    EXPECT_TRUE(StateOfFile(s.ProjectPath) == held.before) << "the project was written";
    EXPECT_EQ(ProjectHasMachineTable(), rowBefore);
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.lastText().toStdString(), LockedWrite(s.ProjectPath).toStdString());
    EXPECT_FALSE(s.ProjectDb);
    boxes.clear();
  }
}

// "Übernehmen" of a new machine (under the lowest free key) and of the shown
// machine edited (over its row): the motor database stays as it was and the
// write is reported once; the page stays in edit mode.
TEST_F(MachineRowUnderHoldTest, AcceptingAMachineWhoseUnitCannotBeginKeepsTheMotorDatabase) {
  auto& s = St();
  for (const bool asNew : {true, false}) {
    SCOPED_TRACE(asNew ? "new machine" : "edited machine");
    boxes.clear();
    {
      auto d = db::Database::open(s.MotorDbPath);
      ASSERT_TRUE(d && ReadMotorRecord(*d, s.MachineI, motorrig::KeyOf(2, 3)));
    }
    MachineFields fields;
    ShowMachineRecord(s.MachineI, fields);
    fields.txtComment = QStringLiteral("Motor 2 kW, geändert");
    const std::optional<int32_t> keyBefore = s.MachineI.set_ID;
    HoldFromHere held;
    held.Begin(s.MotorDbPath);
    EXPECT_EQ(ConfirmMachineRecord(fields, asNew), ConfirmOutcome::Failed);
    ASSERT_NO_FATAL_FAILURE(held.ExpectOneRefusedWait());
    EXPECT_TRUE(StateOfFile(s.MotorDbPath) == held.before) << "the motor database was written";
    EXPECT_EQ(motorrig::RowCount(s.MotorDbPath), 3);
    if (!asNew) {
      EXPECT_EQ(s.MachineI.set_ID, keyBefore);  // a new one's search left it without one
    }
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.lastText().toStdString(), LockedWrite(s.MotorDbPath).toStdString());
    EXPECT_FALSE(s.MotorDb);
  }
}

// Opening a project whose machine the motor database lacks, and answering
// Yes to taking it in: the motor database stays as it was and the failed
// write is reported once, after the question.
TEST_F(MachineRowUnderHoldTest, TakingAProjectsMachineInWhoseUnitCannotBeginKeepsTheMotorDatabase) {
  auto& s = St();
  for (bool& b : s.NetConfAvailable) b = true;
  s.Interval = 1;
  SaveProjectSettings();
  LeaveMachinePage();  // the project's machine, which the motor database does not hold
  ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  boxes.setDefault(MsgResult::Yes);
  HoldFromHere held;
  held.Begin(s.MotorDbPath);
  LoadProject(s.ProjectPath);
  EXPECT_FALSE(s.OperationFailed);
  ASSERT_NO_FATAL_FAILURE(held.ExpectOneRefusedWait());
  EXPECT_TRUE(StateOfFile(s.MotorDbPath) == held.before) << "the motor database was written";
  EXPECT_EQ(motorrig::RowCount(s.MotorDbPath), 3);
  EXPECT_FALSE(s.MachineI.set_ID.has_value());
  ASSERT_EQ(boxes.shown.size(), 2u) << boxes.lastText().toStdString();
  EXPECT_TRUE(boxes.shown[0].text.endsWith(LT(u"MotorDbMessages", 0))) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(boxes.lastText().toStdString(), LockedWrite(s.MotorDbPath).toStdString());
}

}  // namespace

}  // namespace refused_begin_commands_test_file
