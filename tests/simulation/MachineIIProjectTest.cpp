// Machine II belongs to its project: stored with it as row 2 of its machines,
// back with the project and its simulated sets, and gone with a project that
// has none.
#include <QFile>

#include "computation/MachineFormulas.h"
#include "core/MessageText.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "simulation/MachineChoice.h"
#include "simulation/Simulation.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"

// This file's names, kept apart from those of the other test files.
namespace machine_i_i_project_test_file {

namespace {

MachineData Rated(const QString& name, double kw, double n) {
  MachineData m = ExampleMotor();
  m.Hersteller = name;
  m.Pmech = kw * 1000;
  m.I = kw * 2.2;
  m.n = n;
  m.Polpaarzahl = 2;
  m.M = 60.0 * kw * 1000 / (2 * asmf::kPi * n);
  return m;
}

class MachineIIProjectTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    for (bool& b : St().NetConfAvailable) b = true;
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
    ASSERT_NO_FATAL_FAILURE(motorrig::EmptyMotorDb(St().MotorDbPath));
    auto d = db::Database::open(St().MotorDbPath);
    MachineData first = Rated(QStringLiteral("Eins"), 4, 1440);
    MachineData second = Rated(QStringLiteral("Zwei"), 5.5, 1450);
    ASSERT_TRUE(WriteMotorRecord(*d, first, true, 1));
    ASSERT_TRUE(WriteMotorRecord(*d, second, true, 2));
    // As the choice dialog takes them: read from the motor database.
    ASSERT_TRUE(ReadMotorRecord(*d, machineI, 1));
    ASSERT_TRUE(ReadMotorRecord(*d, machineII, 2));
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDb();
    MachineTest::TearDown();
  }
  // A machine project with three sets and machine I as row 1.
  void newProject(const QString& name) {
    NewProjectData();
    St().iNetConfIndex = 2;
    St().ProjectPath = path(name);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (int s = 1; s <= 3; ++s) {
      SetRecord& b = St().SetViewState.SetBuffer;
      b.t = s;
      b.U_sum = 400;
      b.f_sum = 50;
      b.M = 10 * s;
      ASSERT_TRUE(AppendEditedSet(s));
    }
    CloseProjectDbChecked();
    St().SetViewState.SetCount = 3;
    ASSERT_TRUE(SaveMotorToProject(machineI, 1));
  }
  MachineData machineI, machineII;
};

TEST_F(MachineIIProjectTest, ChosenMachineComesBackWithItsProjectAndNotWithAnother) {
  // Project A: machine II chosen, simulated and saved.
  newProject(QStringLiteral("A.QOR"));
  St().MachineII = machineII;
  St().bASMSim = true;
  ASSERT_TRUE(SaveMotorToProject(machineII, 2));
  SimulateAllSets();
  SaveProjectSettings();
  ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  // Project B: no machine II.
  newProject(QStringLiteral("B.QOR"));
  St().bASMSim = false;
  SaveProjectSettings();

  St().MachineII = MachineData();
  LoadProject(path(QStringLiteral("A.QOR")));
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_TRUE(St().bASMSim);
  const MachineData& back = St().MachineII;
  EXPECT_EQ(back.set_ID, 2);
  EXPECT_EQ(back.Hersteller, u"Zwei");
  EXPECT_EQ(back.Pmech, machineII.Pmech);
  EXPECT_EQ(back.M, machineII.M);
  EXPECT_EQ(back.n, machineII.n);
  EXPECT_EQ(back.Polpaarzahl, 2);
  ASSERT_TRUE(OpenProjectDbChecked());
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(ReadSimulatedSet(s), SimulatedRead::Read) << s;
    EXPECT_EQ(St().SimulatedSet.M, 10 * s);
  }
  CloseProjectDbChecked();

  // A project opened next without row 2 has no machine II of its own and
  // takes none over.
  LoadProject(path(QStringLiteral("B.QOR")));
  ASSERT_FALSE(St().OperationFailed);
  EXPECT_FALSE(St().bASMSim);
  EXPECT_FALSE(St().MachineII.set_ID.has_value());
  EXPECT_FALSE(St().MachineII.Pmech.has_value());
  EXPECT_EQ(St().MachineI.Hersteller, u"Eins");
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// The project file takes no new machine row, as on a full disk: choosing
// machine II reports the failed write and leaves the project file closed,
// with machine I as it was and no row 2.
TEST_F(MachineIIProjectTest, FailedWriteOfTheChosenMachineIsReportedAndLeavesTheFileClosed) {
  newProject(QStringLiteral("FULL.QOR"));
  {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d->execute(QStringLiteral("CREATE TRIGGER \"full\" BEFORE INSERT ON \"Motor\" "
                                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")))
        << d->errorText().toStdString();
  }
  boxes.clear();
  St().ErrorCounters.DbErrorCount = 0;
  EXPECT_TRUE(TakeChosenMachine(2));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), FileFailureText(4, St().ProjectPath, QStringLiteral("database or disk is full")));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
  EXPECT_FALSE(St().ProjectDb);
  auto d = db::Database::open(St().ProjectPath, db::Database::Mode::ReadOnly);
  MachineData row;
  ASSERT_TRUE(ReadMotorRecord(*d, row, 2));
  EXPECT_FALSE(row.set_ID.has_value());
  ASSERT_TRUE(ReadMotorRecord(*d, row, 1));
  EXPECT_EQ(row.Hersteller, u"Eins");
}

}  // namespace

}  // namespace machine_i_i_project_test_file
