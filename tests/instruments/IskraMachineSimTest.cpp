// The simulated ISKRA MI71XX on the supply of the demo's loaded machine, as
// korvelta_simtool serves it, read by the program's own drivers in every
// ISKRA wiring that a measurement configuration offers: each reading holds
// the machine's operating point, non-zero and consistent in itself.
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DeviceNames.h"
#include "core/Start.h"
#include "instruments/InstrumentTable.h"
#include "instruments/iskra/IskraProtocol.h"
#include "support/DemoProject.h"
#include "support/SimDriverRig.h"

// This file's names, kept apart from those of the other test files.
namespace iskra_machine_sim_test_file {

namespace {

enum class Routine { SinglePhase, ThreePhase, SingleRecorder, RecorderLN, RecorderLL, Voltages, Unknown };

Routine RoutineOf(const QString& name) {
  const std::pair<const char16_t*, Routine> routines[] = {
      {DevNameIskra_1b, Routine::SinglePhase},      {DevNameIskra_3b, Routine::ThreePhase},
      {DevNameIskra_4b, Routine::ThreePhase},       {DevNameIskra_3u, Routine::ThreePhase},
      {DevNameIskra_4u, Routine::ThreePhase},       {DevNameIskra_1bRec, Routine::SingleRecorder},
      {DevNameIskra_4uRecLN, Routine::RecorderLN},  {DevNameIskra_4uRecLL, Routine::RecorderLL},
      {DevNameIskra_VoltageOnly, Routine::Voltages}};
  for (const auto& [n, r] : routines)
    if (name == QString::fromUtf16(n)) return r;
  return Routine::Unknown;
}

// a within rel (a fraction) of b.
::testing::AssertionResult Near(double a, double b, double rel) {
  if (std::fabs(a - b) <= rel * std::fabs(b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is not within " << rel * 100 << " % of " << b;
}

class IskraMachineSimTest : public DriverRigTest {
 protected:
  void SetUp() override {
    DriverRigTest::SetUp();
    InitDefaults();
    NewProjectData();
    // The serve command's cycle; here its light load, rated load and
    // overload, in this order, and round again.
    std::vector<SetRecord> sets;
    ASSERT_EQ(DemoLoadCycle(140, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"), &sets),
              QString());
    ASSERT_EQ(sets.size(), 140u);
    for (int k : {10, 70, 90})
      cycle.push_back({sets[k - 1].U_sum, sets[k - 1].f_sum, sets[k - 1].P_sum, sets[k - 1].Q_sum});
    // The answers are on the line before each wait (the port is in lockstep
    // with the simulator): the waits can be short.
    port.factor = 0.01;
    port.minimum = 0.002;
  }

  // Checks one sample of the routine against the point the instrument
  // answered from.
  void CheckSample(Routine routine, const MachinePoint& p) {
    const SetRecord& b = Sample();
    const double sqrt3 = std::sqrt(3.0);
    const double phaseVoltage = p.U_LL / sqrt3;
    const double phaseCurrent = std::hypot(p.P, p.Q) / 3 / phaseVoltage;
    EXPECT_EQ(Status(), QStringLiteral("NNNN"));
    EXPECT_NEAR(b.f_sum, p.f, 0.006);
    EXPECT_GT(b.f_sum, 49.9);
    EXPECT_LT(b.f_sum, 50.1);
    auto checkPowers = [&](double P, double Q, double S, double cosphi, double phi) {
      EXPECT_GT(P, 0);
      EXPECT_GT(Q, 0);  // the machine takes reactive power
      EXPECT_LE(P, S);
      EXPECT_TRUE(Near(S * S, P * P + Q * Q, 0.005));
      EXPECT_TRUE(Near(P, S * cosphi, 0.005));
      EXPECT_NEAR(cosphi, std::cos(phi * M_PI / 180), 0.001);
    };
    auto checkEnergies = [&] {
      EXPECT_GE(b.Wp_plus_abs, lastActiveEnergy);
      EXPECT_EQ(b.Wp_minus_abs, 0);
      EXPECT_DOUBLE_EQ(b.Wp_abs, b.Wp_plus_abs - b.Wp_minus_abs);
      EXPECT_GE(b.Wq_plus_abs, 0);
      lastActiveEnergy = b.Wp_plus_abs;
    };
    switch (routine) {
      case Routine::SinglePhase:
      case Routine::SingleRecorder:
        // Phase 1 of the machine.
        EXPECT_TRUE(Near(b.U_sum, phaseVoltage, 0.006));
        EXPECT_TRUE(Near(b.I_sum, phaseCurrent, 0.02));
        EXPECT_TRUE(Near(b.P_sum, p.P / 3, 0.02));
        checkPowers(b.P_sum, b.Q_sum, b.S_sum, b.cosphi_sum, b.phi_sum);
        EXPECT_TRUE(Near(b.S_sum, b.U_sum * b.I_sum, 0.003));
        if (routine == Routine::SingleRecorder) {
          EXPECT_TRUE(Near(b.I_N, b.I_sum, 0.001));  // the neutral carries the phase current
          checkEnergies();
        }
        break;
      case Routine::ThreePhase:
        // Balanced wirings take phase 1 for all three, a percent off the sums.
        EXPECT_TRUE(Near(b.U_sum, p.U_LL, 0.006));
        EXPECT_TRUE(Near(b.I_sum, phaseCurrent, 0.02));
        EXPECT_TRUE(Near(b.P_sum, p.P, 0.02));
        checkPowers(b.P_sum, b.Q_sum, b.S_sum, b.cosphi_sum, b.phi_sum);
        break;
      case Routine::RecorderLN:
      case Routine::RecorderLL: {
        const bool lineToLine = routine == Routine::RecorderLL;
        const double U[3] = {b.U_1, b.U_2, b.U_3}, I[3] = {b.I_1, b.I_2, b.I_3};
        const double P[3] = {b.P_1, b.P_2, b.P_3}, Q[3] = {b.Q_1, b.Q_2, b.Q_3}, S[3] = {b.S_1, b.S_2, b.S_3};
        const double cosphi[3] = {b.cosphi_1, b.cosphi_2, b.cosphi_3}, phi[3] = {b.phi_1, b.phi_2, b.phi_3};
        for (int k = 0; k < 3; ++k) {
          SCOPED_TRACE(testing::Message() << "phase " << k + 1);
          EXPECT_TRUE(Near(U[k], lineToLine ? p.U_LL : phaseVoltage, 0.01));
          EXPECT_TRUE(Near(I[k], phaseCurrent, 0.03));
          checkPowers(P[k], Q[k], S[k], cosphi[k], phi[k]);
          // The phase's apparent power is its voltage to the neutral times its current.
          EXPECT_TRUE(Near(S[k], (lineToLine ? b.U_sum / sqrt3 : U[k]) * I[k], lineToLine ? 0.01 : 0.003));
        }
        // All phases measured: not quite balanced, as a real net.
        EXPECT_FALSE(U[0] == U[1] && U[1] == U[2]);
        EXPECT_NEAR(b.U_sum, (U[0] + U[1] + U[2]) / 3, 0.1);
        EXPECT_NEAR(b.I_sum, (I[0] + I[1] + I[2]) / 3, 0.002);
        EXPECT_GT(b.I_N, 0);
        EXPECT_LT(b.I_N, 0.1 * b.I_sum);
        EXPECT_NEAR(b.P_sum, P[0] + P[1] + P[2], 2.0);
        EXPECT_NEAR(b.Q_sum, Q[0] + Q[1] + Q[2], 2.0);
        EXPECT_TRUE(Near(b.P_sum, p.P, 0.002));
        checkPowers(b.P_sum, b.Q_sum, b.S_sum, b.cosphi_sum, b.phi_sum);
        EXPECT_TRUE(Near(b.S_sum, sqrt3 * (lineToLine ? b.U_sum : sqrt3 * b.U_sum) * b.I_sum, 0.005));
        checkEnergies();
        break;
      }
      case Routine::Voltages:
        // The line-to-line voltages of the balanced wiring 4b.
        for (double u : {b.U_1, b.U_2, b.U_3}) EXPECT_TRUE(Near(u, p.U_LL, 0.006));
        EXPECT_NEAR(b.U_sum, (b.U_1 + b.U_2 + b.U_3) / 3, 0.1);
        break;
      case Routine::Unknown:
        break;
    }
  }

  std::vector<MachinePoint> cycle;
  double lastActiveEnergy = 0;
};

TEST_F(IskraMachineSimTest, EveryOfferedWiringReadsTheLoadedMachine) {
  QSet<QString> tried;
  for (int conf = 0; conf <= 6; ++conf) {
    for (const QString& name : DevicesForConfiguration(conf)) {
      if (!name.startsWith(u"ISKRA")) continue;
      SCOPED_TRACE(testing::Message() << "configuration " << conf << ", " << name.toStdString());
      const Routine routine = RoutineOf(name);
      ASSERT_NE(routine, Routine::Unknown) << "an ISKRA wiring this test does not know";
      tried.insert(name);
      port.inner.Close();
      StartRig(std::make_unique<MachineIskra>(cycle), name);
      St().iNetConfIndex = int16_t(conf);
      Sample() = SetRecord();
      lastActiveEnergy = 0;
      // The self-diagnosis sets the instrument's wiring.
      OpenPort();
      ASSERT_TRUE(RunDeviceCommand(CmdIdentify)) << Error().toStdString();
      ASSERT_TRUE(RunDeviceCommand(CmdConfigure)) << Error().toStdString();

      std::vector<double> active, voltage;
      for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(testing::Message() << "sample " << n);
        ASSERT_TRUE(Measure()) << Error().toStdString();
        MachinePoint p;
        int samples = 0;
        Device<MachineIskra>([&](MachineIskra& d) {
          p = d.Point();
          samples = d.Samples();
        });
        // One point of the cycle per sample, round again after the last.
        EXPECT_EQ(samples, n);
        EXPECT_EQ(p.P, cycle[size_t(n - 1) % cycle.size()].P);
        CheckSample(routine, p);
        active.push_back(Sample().P_sum);
        voltage.push_back(Sample().U_sum);
      }
      if (routine != Routine::Voltages) {
        // Light load, rated load, overload, and light load again.
        EXPECT_LT(active[0], active[1]);
        EXPECT_LT(active[1], active[2]);
        EXPECT_DOUBLE_EQ(active[3], active[0]);
      }
      EXPECT_DOUBLE_EQ(voltage[3], voltage[0]);
    }
  }
  EXPECT_EQ(tried.size(), 9);
}

}  // namespace

}  // namespace iskra_machine_sim_test_file
