// Machine II under the measured load: the model, one operating point and the
// run over all sets into the simulated-values table.
#include "simulation/Simulation.h"

#include <QFile>
#include <cmath>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "computation/MachineFormulas.h"
#include "core/Common.h"
#include "core/NoWindowUi.h"
#include "machine/MachineInfo.h"
#include "machine/MachineTestUtil.h"
#include "platform/Database.h"
#include "platform/VbRuntime.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"

// This file's names, kept apart from those of the other test files.
namespace simulation_run_test_file {

namespace {

// Motor, 2 pole pairs, rated data with its torque, no no-load data.
MachineData MotorII() {
  MachineData m = ExampleMotor();
  m.Polpaarzahl = 2;
  m.M = 60.0 * 4000 / (2 * asmf::kPi * 1440);
  return m;
}

// The same machine as a generator: negative Pmech, cosphi and torque, above
// synchronous speed.
MachineData GeneratorII() {
  MachineData m = MotorII();
  m.Pmech = -4000;
  m.cosphi = -0.65;  // delivers less than it takes in
  m.n = 1560;
  m.M = 60.0 * -4000 / (2 * asmf::kPi * 1560);
  return m;
}

class SimulationTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    St().SetViewState.ProgressThreshold = 100;
    St().ProjectPath = path(QStringLiteral("P.MDB"));
  }
  void TearDown() override {
    if (St().ProjectDb) CloseProjectDb();
    MachineTest::TearDown();
  }
  void useMachine(const MachineData& m) {
    St().MachineII = m;
    CalcSimMachineModel();
  }
  // A machine project with measured sets {t, U, f, M}.
  void makeSets(const std::vector<std::array<double, 4>>& sets, int conf = 2) {
    St().iNetConfIndex = static_cast<int16_t>(conf);
    ASSERT_TRUE(CreateProjectDb(St().ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    int32_t number = 0;
    for (const auto& [t, U, f, M] : sets) {
      SetRecord& b = St().SetViewState.SetBuffer;
      b.t = t;
      b.U_sum = U;
      b.f_sum = f;
      b.M = M;
      ASSERT_TRUE(AppendEditedSet(++number));
    }
    CloseProjectDbChecked();
    St().SetViewState.SetCount = number;
  }
  // The rows of SimulatedValues, -1 when the table is missing.
  int simulatedRows() {
    auto d = db::Database::open(St().ProjectPath);
    if (!d || !d->tableExists(QStringLiteral("SimulatedValues"))) return -1;
    auto q = d->prepareUncached(QStringLiteral("SELECT COUNT(*) FROM \"SimulatedValues\""));
    if (!q || !q->next()) return -1;
    return q->value(0).toInt();
  }
  std::vector<SetRecord> readSimulated(int count) {
    std::vector<SetRecord> out;
    EXPECT_TRUE(OpenProjectDbChecked());
    for (int s = 1; s <= count; ++s) {
      St().SimulatedSet = SetRecord();
      EXPECT_EQ(ReadSimulatedSet(s), SimulatedRead::Read) << s;
      out.push_back(St().SimulatedSet);
    }
    CloseProjectDbChecked();
    return out;
  }
};

TEST_F(SimulationTest, PointFormulasAtRatedNoLoadAndStandstill) {
  useMachine(MotorII());
  ASSERT_EQ(St().AsmErrorCount, 0);
  const MachineData& m = St().MachineII;
  const SimMachineModelRec& r = St().SimMachineModel;
  const SimPointTermsRec& t = St().SimPointTerms;
  const SetRecord& s = St().SimulatedSet;
  const double Mn = *m.M;
  EXPECT_DOUBLE_EQ(r.nSynRated, 1500);
  EXPECT_DOUBLE_EQ(r.SlipRated, 0.04);
  ASSERT_GT(r.P0Rated, 0);

  // Rated voltage, frequency and torque: the rated terms and the rated speed.
  SimulateOperatingPoint(Mn, 400, 50);
  EXPECT_NEAR(s.n, 1440, 1440 * 1e-9);
  EXPECT_NEAR(t.MRatedAtPoint, Mn, Mn * 1e-12);
  EXPECT_NEAR(t.SlipAtPoint, r.SlipRated, 1e-15);
  EXPECT_NEAR(s.Pmech, 4000, 4000 * 1e-9);
  EXPECT_GT(s.P_sum, s.Pmech);
  EXPECT_NEAR(s.eta, s.Pmech / s.P_sum, 1e-15);
  EXPECT_EQ(s.Method, u"P");
  EXPECT_EQ(s.U_sum, 400);
  EXPECT_EQ(s.f_sum, 50);
  EXPECT_EQ(s.M, Mn);

  struct Case {
    const char* what;
    double M, U, f;
    double n, P1;
  };
  const double kLoad = t.kLoad;
  const Case cases[] = {
      // f = 0: no speed, no mechanical power, no no-load loss.
      {"f 0", 10, 400, 0, 0, kLoad * 100},
      // M = 0: synchronous speed at the point's frequency, only no-load loss.
      {"M 0", 0, 360, 40, 1200, r.P0Rated * 0.81 * std::pow(0.8, 0.9)},
      {"M 0 rated", 0, 400, 50, 1500, r.P0Rated},
  };
  for (const Case& c : cases) {
    SimulateOperatingPoint(c.M, c.U, c.f);
    EXPECT_NEAR(s.n, c.n, 1e-9 * std::max(1.0, c.n)) << c.what;
    EXPECT_EQ(s.Pmech, 0) << c.what;
    EXPECT_NEAR(s.P_sum, c.P1, 1e-9 * std::fabs(c.P1)) << c.what;
    EXPECT_EQ(s.eta, 0) << c.what;
  }
  SimulateOperatingPoint(10, 400, 0);
  EXPECT_EQ(t.MRatedAtPoint, 0);
  EXPECT_EQ(t.SlipAtPoint, 0);
  EXPECT_EQ(t.P0AtPoint, 0);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimulationTest, GeneratorAtItsRatedPointDeliversPower) {
  useMachine(GeneratorII());
  ASSERT_EQ(St().AsmErrorCount, 0);
  const SimMachineModelRec& r = St().SimMachineModel;
  EXPECT_LT(r.PelRated, 0);
  EXPECT_EQ(r.PelRatedSigned, r.PelRated);
  SimulateOperatingPoint(*St().MachineII.M, 400, 50);
  const SetRecord& s = St().SimulatedSet;
  EXPECT_NEAR(s.n, 1560, 1560 * 1e-9);
  EXPECT_LT(s.Pmech, 0);
  EXPECT_LT(s.P_sum, 0);
  // The electrical power delivered is less than the mechanical power taken in.
  EXPECT_GT(s.P_sum, s.Pmech);
  EXPECT_NEAR(s.eta, s.P_sum / s.Pmech, 1e-15);
}

TEST_F(SimulationTest, ImplausibleSlipStopsTheSetUpAndLeavesSynchronousSpeed) {
  MachineData m = MotorII();
  m.n = 1500;  // rated speed equal to synchronous speed
  useMachine(m);
  EXPECT_EQ(St().AsmErrorCount, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains(u"Bemessungsdaten"));
  EXPECT_EQ(St().SimMachineModel.SlipRated, 0);
  SimulateOperatingPoint(*m.M, 400, 50);
  EXPECT_DOUBLE_EQ(St().SimulatedSet.n, 1500);
}

TEST_F(SimulationTest, RunStoresOneRowPerSetWithRunningEnergies) {
  // Motor and generator load in turn, so both energy directions occur.
  const double Mn = *MotorII().M;
  makeSets({{2, 400, 50, Mn}, {5, 400, 50, -Mn}, {6, 380, 49, 0.5 * Mn}, {9, 400, 50, -2 * Mn}});
  St().MachineII = MotorII();
  St().bASMSim = true;
  SimulateAllSets();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_FALSE(St().ProjectDb);
  ASSERT_EQ(simulatedRows(), 4);

  const std::vector<SetRecord> rows = readSimulated(4);
  const double t[] = {2, 5, 6, 9};
  double prevT = 0, Wp = 0;
  bool negative = false;
  for (size_t i = 0; i < rows.size(); ++i) {
    const SetRecord& r = rows[i];
    EXPECT_EQ(r.Method, u"P");
    EXPECT_EQ(r.t, t[i]);
    EXPECT_EQ(r.Wp, r.Wp_plus + r.Wp_minus) << i;
    Wp += r.P_sum * (t[i] - prevT);
    prevT = t[i];
    EXPECT_NEAR(r.Wp, Wp, 1e-9 * std::fabs(Wp)) << i;
    negative = negative || r.P_sum < 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_LT(rows.back().Wp_minus, 0);
  // The same point as the direct computation.
  SimulateOperatingPoint(Mn, 400, 50);
  EXPECT_EQ(rows[0].n, St().SimulatedSet.n);
  EXPECT_EQ(rows[0].Wp, 2 * St().SimulatedSet.P_sum);

  // A second run replaces the table.
  SimulateAllSets();
  EXPECT_EQ(simulatedRows(), 4);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimulationTest, RunWithoutSetsLeavesAnEmptyTable) {
  makeSets({});
  St().MachineII = MotorII();
  St().bASMSim = true;
  SimulateAllSets();
  EXPECT_EQ(simulatedRows(), 0);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SimulationTest, MachineWithoutTheDataTheModelNeedsIsRefused) {
  MachineData noTorque = MotorII();
  noTorque.M.reset();
  MachineData noLoadWithoutVoltage = MotorII();
  noLoadWithoutVoltage.Po = 150;
  noLoadWithoutVoltage.fo = 50;
  MachineData noLoadWithoutFrequency = MotorII();
  noLoadWithoutFrequency.Po = 150;
  noLoadWithoutFrequency.Uo = 400;
  makeSets({{1, 400, 50, 10}});
  for (const MachineData& m : {noTorque, noLoadWithoutVoltage, noLoadWithoutFrequency}) {
    boxes.clear();
    St().MachineII = m;
    St().bASMSim = true;
    SimulateAllSets();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), u"Bitte wählen Sie eine Maschine von der die Nenndaten bekannt sind!");
    EXPECT_EQ(simulatedRows(), -1);
  }
}

TEST_F(SimulationTest, FailedOpenStopsTheRunWithOneMessage) {
  St().MachineII = MotorII();
  St().bASMSim = true;
  St().SetViewState.SetCount = 5;  // the file is gone
  SimulateAllSets();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().startsWith(u"Kann Datei nicht öffnen!"));
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 1);
}

TEST_F(SimulationTest, RecalcRunsTheSimulationOnlyWhileMachineTwoIsChosen) {
  makeSets({{1, 400, 50, 10}, {2, 400, 50, 12}});
  St().MachineII = MotorII();
  St().bASMSim = false;
  RecalcSimulationIfPresent();
  EXPECT_EQ(simulatedRows(), -1);
  St().bASMSim = true;
  RecalcSimulationIfPresent();
  EXPECT_EQ(simulatedRows(), 2);
}

TEST_F(SimulationTest, InformationOnMachineTwoListsItsSimulationModel) {
  St().MachineII = MotorII();
  St().bASMSim = true;
  makeSets({{1, 400, 50, 10}});
  SimulateAllSets();
  const SimMachineModelRec& r = St().SimMachineModel;
  ASSERT_NE(r.kMachine, 0);
  auto kw = [](double w) { return NumberToLocalText(vb::RoundHalfEven(w / 1000, 3)); };
  const QStringList l = MachineInfoLines(6);
  ASSERT_EQ(l.size(), 23);
  EXPECT_EQ(l[3], "Pel = " + kw(r.PelRated) + " kW");
  // No no-load data: nothing between label and unit.
  EXPECT_EQ(l[12], u"P0 =  kW");
  EXPECT_EQ(l[17], "n syn = " + NumberToLocalText(1500) + " rpm");
  EXPECT_EQ(l[18], u"Schlupf = 4 %");
  EXPECT_EQ(l[19], "P0 regress = " + kw(r.P0Regress) + " kW");
  EXPECT_EQ(l[20], "P0 polynom = " + kw(r.P0Polynom) + "kW");
  EXPECT_EQ(l[21], "P0 rech = " + kw(r.P0Rated) + " kW");
  EXPECT_EQ(l[22], "k maschine = " + NumberToLocalText(vb::RoundHalfEven(r.kMachine, 3)));
  EXPECT_NE(l[19], u"P0 regress =  kW");
}

// The steps of a run as its progress shows them: the bar put up once the
// table has been made anew, one step after each set, the bar taken down once
// the run is stored. The child kills itself at step killAt.
class KillAtProgressStep : public NoWindowUi {
 public:
  explicit KillAtProgressStep(int killAt) : killAt_(killAt) {}
  void ProgressBegin() override { step(); }
  void ProgressSet(int, const QString&) override { step(); }
  void ProgressEnd() override { step(); }

 private:
  void step() {
    if (step_++ == killAt_) raise(SIGKILL);
  }
  int killAt_;
  int step_ = 0;
};

// Every row of SimulatedValues in set order, or {"no table"}; with the
// engine's check of the whole file.
struct FileState {
  QString integrity;
  QList<QVariantList> rows;
};
FileState ReadState(const QString& file) {
  FileState out;
  auto d = db::Database::open(file);
  if (!d) return out;
  auto check = d->prepareUncached(QStringLiteral("PRAGMA integrity_check"));
  if (check && check->next()) out.integrity = check->value(0).toString();
  if (!d->tableExists(QStringLiteral("SimulatedValues"))) {
    out.rows.append({QStringLiteral("no table")});
    return out;
  }
  auto q = d->prepareUncached(QStringLiteral("SELECT * FROM \"SimulatedValues\" ORDER BY \"Set\""));
  while (q && q->next()) out.rows.append(q->row());
  return out;
}

}  // namespace

// A run killed at any step leaves a sound file with the simulation of the run
// before; once stored, the new one. Never an empty or half-filled table.
TEST_F(SimulationTest, KilledRebuildLeavesTheOldOrTheNewTable) {
  const double Mn = *MotorII().M;
  makeSets({{2, 400, 50, Mn}, {5, 400, 50, 0.8 * Mn}, {6, 380, 49, 0.5 * Mn}, {9, 400, 50, Mn}});
  const QString file = St().ProjectPath;
  St().bASMSim = true;
  St().MachineII = MotorII();
  SimulateAllSets();
  const FileState old = ReadState(file);
  ASSERT_EQ(old.rows.size(), 4);
  const QString pristine = path(QStringLiteral("pristine.MDB"));
  ASSERT_TRUE(QFile::copy(file, pristine));

  // The other machine's simulation, as an undisturbed run stores it.
  MachineData other = MotorII();
  other.n = 1460;
  other.Polpaarzahl = 2;
  St().MachineII = other;
  SimulateAllSets();
  const FileState fresh = ReadState(file);
  ASSERT_EQ(fresh.rows.size(), 4);
  ASSERT_NE(fresh.rows, old.rows);
  ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  St().SetViewState.ProgressThreshold = 0;  // the bar shows every set
  const int lastStep = 4;                   // begin, sets 1..3, end
  for (int killAt = 0; killAt <= lastStep; ++killAt) {
    SCOPED_TRACE(killAt);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(pristine, file));
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillAtProgressStep ui(killAt);
      SetUiBridge(&ui);
      SimulateAllSets();
      _exit(3);  // not killed: the step was never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended by itself";
    const FileState after = ReadState(file);
    EXPECT_EQ(after.integrity, u"ok");
    // Before the run is stored the old table stands, afterwards the new one.
    EXPECT_EQ(after.rows, killAt < lastStep ? old.rows : fresh.rows);
  }
}

// The rows a run stores, value for value, as the writer before the prepared
// append stored them for the same sets and machine: motor and generator
// load, part and overload, a standstill set without voltage and frequency.
TEST_F(SimulationTest, RunStoresTheRowsBitForBit) {
  MachineData m = MotorII();
  m.Po = 180;
  m.Uo = 400;
  m.fo = 50;
  const double Mn = *m.M;
  makeSets({{0, 400, 50, Mn}, {1, 398.5, 49.9, -0.7 * Mn}, {3, 380, 48, 0.25 * Mn},
            {4, 402, 50.1, 1.3 * Mn}, {7, 0, 0, 0}, {8, 410, 51, -1.1 * Mn}});
  St().MachineII = m;
  St().bASMSim = true;
  SimulateAllSets();
  ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // U sum, f sum, P sum, n, M, Pmech, eta, Wp, Wp+, Wp-.
  const double want[6][10] = {
      {0x1.9p+8, 0x1.9p+5, 0x1.2c835cb2d9913p+12, 0x1.68p+10, 0x1.a869c644967cp+4, 0x1.f400000000001p+11,
       0x1.a9f028d9c8721p-1, 0x0p+0, 0x0p+0, 0x0p+0},
      {0x1.8e8p+8, 0x1.8f33333333333p+5, -0x1.3620700101afp+11, 0x1.80c973a310032p+10, -0x1.2916d7966956cp+4,
       -0x1.7619306cc1585p+11, 0x1.a87262f157e7ep-1, -0x1.3620700101afp+11, 0x0p+0, -0x1.3620700101afp+11},
      {0x1.7cp+8, 0x1.8p+5, 0x1.27509a5dbd6ep+10, 0x1.642baedfce139p+10, 0x1.a869c644967cp+2, 0x1.eeae72e181c5ep+9,
       0x1.acd33f99311afp-1, -0x1.d9fab468882p+6, 0x1.27509a5dbd6ep+11, -0x1.3620700101afp+11},
      {0x1.92p+8, 0x1.90ccccccccccdp+5, 0x1.8ffa84d0d4da8p+12, 0x1.645dc22d40ca8p+10, 0x1.13de5a7961d0ap+5,
       0x1.41b832daa19a6p+12, 0x1.9bd2b28d5a247p-1, 0x1.889299ff32bap+12, 0x1.11d168ffd9c8cp+13,
       -0x1.3620700101afp+11},
      {0, 0, 0, 0, 0, 0, 0, 0x1.889299ff32bap+12, 0x1.11d168ffd9c8cp+13, -0x1.3620700101afp+11},
      {0x1.9ap+8, 0x1.98p+5, -0x1.e3d57b17b12bcp+11, 0x1.8ed6e4088d78cp+10, -0x1.d2dac07ea5887p+4,
       -0x1.30ab438688836p+12, 0x1.968b5ef52ba0ep-1, 0x1.2d4fb8e6b4484p+11, 0x1.11d168ffd9c8cp+13,
       -0x1.8cfaf58c596d6p+12},
  };
  const FileState stored = ReadState(St().ProjectPath);
  ASSERT_EQ(stored.rows.size(), 6);
  for (int r = 0; r < 6; ++r) {
    SCOPED_TRACE(r + 1);
    const QVariantList& row = stored.rows[r];
    ASSERT_EQ(row.size(), 12);
    EXPECT_EQ(row[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(row[0].toLongLong(), r + 1);
    EXPECT_EQ(row[8], QVariant(QStringLiteral("P")));
    for (int c = 0; c < 10; ++c) {
      const QVariant& v = row[c < 7 ? c + 1 : c + 2];
      EXPECT_EQ(v.typeId(), QMetaType::Double) << c;
      EXPECT_EQ(v.toDouble(), want[r][c]) << c;
    }
  }
}

}  // namespace simulation_run_test_file
