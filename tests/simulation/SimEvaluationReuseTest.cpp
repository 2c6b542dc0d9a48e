// Opening the evaluation pages again with machine II: the simulated sets are
// evaluated once, and again only after something behind their results
// changed (the sets, either machine, the evaluation's settings, a new
// simulation run, the project opened anew).
#include <QFile>
#include <functional>
#include <memory>

#include "computation/MachineFormulas.h"
#include "computation/MachineModel.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "core/NoWindowUi.h"
#include "evaluation/EvaluationDialogs.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorBrowser.h"
#include "machine/MotorDbRig.h"
#include "platform/Database.h"
#include "printing/PrintSelection.h"
#include "simulation/MachineChoice.h"
#include "simulation/PageEvaluation.h"
#include "simulation/Simulation.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "store/SetEditing.h"

// This file's names, kept apart from those of the other test files.
namespace sim_evaluation_reuse_test_file {

namespace {

MachineData MotorII() {
  MachineData m = ExampleMotor();
  m.Polpaarzahl = 2;
  m.M = 60.0 * 4000 / (2 * asmf::kPi * 1440);
  m.Mkipp_Mn = 2.5;
  return m;
}

// Counts the passes over the sets: each one puts up the progress bar.
class CountingUi : public NoWindowUi {
 public:
  void ProgressBegin() override { ++passes; }
  int passes = 0;
};

// What the evaluation of the simulated sets leaves behind, for comparing two
// of them.
struct SimResults {
  double energy = 0, mechanical = 0, torqueRms = 0, losses = 0, windowP1 = 0;
  int32_t evaluated = 0, skipped = 0;
  std::array<int32_t, 4> quality{};
  bool operator==(const SimResults&) const = default;
};
SimResults Results() {
  const auto& s = St();
  return {s.SimEnergyBalance[0].Total,  s.SimEnergyBalance[4].Total,
          s.SimCharacteristicValues[7].Value, s.SimCharacteristicValues[10].Value,
          s.SimWindowExtremes[1].Max[3].Value, s.SimEvaluatedSetCount,
          s.SimSkippedSetCount,               s.SimQualityCounts};
}

class SimEvaluationReuseTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("REUSE.MDB"));
    s.iNetConfIndex = 2;
    s.Interval = 1;
    s.SetViewState.ProgressThreshold = 0;  // every pass shows its bar
    s.ProgramSettings->setTWindowSelection(0);
    s.ProgramSettings->setTWindowSize(3);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    const double Mn = *MotorII().M;
    const double load[] = {1, 0.5, 0.8, -0.6, 1.1, 0.3};
    int32_t n = 0;
    for (double k : load) {
      SetRecord& b = s.SetViewState.SetBuffer;
      b = SetRecord{};
      b.t = n;
      b.U_sum = 400;
      b.f_sum = 50;
      b.M = k * Mn;
      ASSERT_TRUE(AppendEditedSet(++n));
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = n;
    s.MachineII = MotorII();
    s.bASMSim = true;
    s.ProjectFlags.ProjectOpen = true;
    SimulateAllSets();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    SetUiBridge(&ui);
  }
  void TearDown() override {
    SetUiBridge(nullptr);
    MachineTest::TearDown();
  }
  // Every simulated power raised by 1 kW behind the program's back: an
  // evaluation that reads the sets sees it, results kept from before do not.
  void raiseSimulatedPower() {
    auto d = db::Database::open(St().ProjectPath);
    ASSERT_TRUE(d && d->execute(QStringLiteral("UPDATE \"SimulatedValues\" SET \"P sum\" = \"P sum\" + 1000")));
  }
  CountingUi ui;
};

TEST_F(SimEvaluationReuseTest, PagesOpenedAgainEvaluateNothingAndKeepTheResults) {
  EvaluateForPage(6);
  EXPECT_EQ(ui.passes, 2);  // both machines, once
  ASSERT_EQ(St().SimEvaluationValid, 1);
  const SimResults first = Results();
  ASSERT_EQ(first.evaluated, 6);

  raiseSimulatedPower();
  ui.passes = 0;
  EvaluateForPage(6);
  EvaluateForPage(8);
  EvaluateForPage(9);
  ASSERT_TRUE(PreparePrintPage());
  EXPECT_EQ(ui.passes, 0);
  EXPECT_TRUE(Results() == first);

  // The same results as an evaluation from scratch of the same sets.
  raiseSimulatedPower();  // twice: back to the stored values plus 2 kW
  auto d = db::Database::open(St().ProjectPath);
  ASSERT_TRUE(d && d->execute(QStringLiteral("UPDATE \"SimulatedValues\" SET \"P sum\" = \"P sum\" - 2000")));
  d.reset();
  EvaluateSimulatedValues();
  EXPECT_TRUE(Results() == first);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimEvaluationReuseTest, EachChangeBehindTheResultsEvaluatesAgain) {
  auto& s = St();
  const QString motorDb = path(QStringLiteral("MOTOR_DB.MDB"));
  ASSERT_NO_FATAL_FAILURE(motorrig::EmptyMotorDb(motorDb));
  const struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"set edited", [] {
         ASSERT_TRUE(OpenProjectDbChecked() && ReadSet(2));
         St().SetViewState.SetBuffer.U_sum = 390;
         ASSERT_TRUE(UpdateSet(2));
         CloseProjectDbChecked();
       }},
      {"sets re-timed", [] { ASSERT_TRUE(RecalcSetTimes()); }},
      {"set added", [] {
         ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && ReadSet(6));
         ASSERT_TRUE(AppendEditedSet(7));
         CloseProjectDbChecked();
       }},
      {"simulation run again", [] { SimulateAllSets(); }},
      {"machine II chosen", [&] {
         s.MotorDbPath = motorDb;
         MachineData m = MotorII();
         m.n = 1460;
         auto d = db::Database::open(motorDb);
         ASSERT_TRUE(d && WriteMotorRecord(*d, m, true));
         d.reset();
         ASSERT_TRUE(TakeChosenMachine(m.set_ID));
       }},
      {"machine I identified", [&] {
         s.MachineI = ExampleMotor();
         ComputeAsmModel();
       }},
      {"time window", [] {
         TimeWindowEntry e;
         e.time = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("2")};
         StoreTimeWindow(e);
       }},
      {"evaluation options", [] { StoreEvaluationOptions(CurrentEvaluationOptions()); }},
      {"project opened again", [&] {
         for (bool& offered : s.NetConfAvailable) offered = true;
         SaveProjectSettings();
         LoadProject(s.ProjectPath);  // machine II comes back from the file, chosen above
         ASSERT_FALSE(s.OperationFailed);
         s.ProjectFlags.ProjectOpen = true;
         ASSERT_TRUE(s.bASMSim);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EvaluateForPage(6);
    ASSERT_EQ(s.SimEvaluationValid, 1);
    c.change();
    // Whatever the change did to the results, only an evaluation that reads
    // the sets again sees the raised power.
    raiseSimulatedPower();
    ui.passes = 0;
    EvaluateForPage(9);
    EXPECT_GE(ui.passes, 1);
    EXPECT_EQ(s.SimEvaluationValid, 1);
    const SimResults reopened = Results();
    EvaluateSimulatedValues();
    EXPECT_TRUE(reopened == Results());
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
}

}  // namespace

}  // namespace sim_evaluation_reuse_test_file
