#include <cmath>

#include "computation/Energies.h"
#include "computation/SetValues.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace set_values_test_file {

namespace {

struct TriangleCase {
  const char* name;
  int16_t conf;
  double U, I, P, phiOld;
  double S, cosphi, Q, phi;
};

class PowerTriangleTest : public KorvTest, public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(PowerTriangleTest, GivesSQCosphiPhi) {
  const TriangleCase& c = GetParam();
  St().iNetConfIndex = c.conf;
  ComputePowerTriangle(c.U, c.I, c.P, c.phiOld);
  const PowerTriangleRec& r = St().PowerTriangle;
  EXPECT_NEAR(r.S, c.S, 0.01) << c.name;
  EXPECT_NEAR(r.cosphi, c.cosphi, 1e-5) << c.name;
  EXPECT_NEAR(r.Q, c.Q, 0.01) << c.name;
  EXPECT_NEAR(r.phi, c.phi, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowerTriangleTest,
    ::testing::Values(
        TriangleCase{"conf0", 0, 230, 10, 2000, 30, 2300, 0.869565, 1135.782, 29.5918},
        TriangleCase{"conf1_sqrt3", 1, 230, 10, 2000, 30, 3983.717, 0.502044, 3445.290, 59.8647},
        // Configuration 2 holds line values of a three-phase machine: sqrt(3) as well.
        TriangleCase{"conf2_sqrt3", 2, 230, 10, 2000, 30, 3983.717, 0.502044, 3445.290, 59.8647},
        TriangleCase{"conf2_machine_example", 2, 400, 8.5, 4828.96, 10, 5888.973, 0.82, 3370.630, 34.9152},
        // Configuration 5 takes line-to-line voltage and line current from its recorder.
        TriangleCase{"conf5_sqrt3", 5, 230, 10, 2000, 30, 3983.717, 0.502044, 3445.290, 59.8647},
        TriangleCase{"generator", 0, 230, 10, -2000, 30, 2300, -0.869565, 1135.782, 150.4082},
        TriangleCase{"generator_capacitive", 0, 230, 10, -2000, -30, 2300, -0.869565, -1135.782, -150.4082},
        TriangleCase{"capacitive", 0, 230, 10, 2000, -1, 2300, 0.869565, -1135.782, -29.5918},
        TriangleCase{"no_voltage", 0, 0, 10, 2000, 30, 0, 0, 0, 90},
        TriangleCase{"no_voltage_capacitive", 0, 0, 10, 2000, -30, 0, 0, 0, -90},
        TriangleCase{"P_above_S", 0, 230, 10, 2500, 30, 2300, 1.086957, 0, 0},
        TriangleCase{"P_above_S_negative", 0, 230, 10, -2500, 30, 2300, -1.086957, 0, 180}),
    [](const ::testing::TestParamInfo<TriangleCase>& i) { return std::string(i.param.name); });

// The factor follows what the configuration's instruments put into the sums;
// in configuration 4 the two recorders differ in their voltage.
class PowerTriangleFactorTest : public KorvTest {};

TEST_F(PowerTriangleFactorTest, FollowsConfigurationAndRecorderVoltage) {
  const double r3 = std::sqrt(3.0);
  struct Case {
    int16_t conf;
    const char16_t* device;
    double k;
  } cases[] = {
      {0, u"ISKRA MI71XX 1Ø2W (1b)", 1},
      {1, u"ISKRA MI71XX 3Ø3W (3u)", r3},
      {2, u"ISKRA MI71XX 3Ø4W (4u)", r3},
      {3, u"ISKRA MI71XX 1Ø2W (1b) Rec", 1},
      {4, u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", 3},
      {4, u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", r3},
      {5, u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", r3},
      {6, u"ISKRA MI71XX 3Ø4W U ", 1},
  };
  for (const Case& c : cases) {
    St().iNetConfIndex = c.conf;
    St().MeasurementDevice = QString::fromUtf16(c.device);
    EXPECT_DOUBLE_EQ(PowerTriangleFactor(), c.k) << c.conf << " " << St().MeasurementDevice.toStdString();
    ComputePowerTriangle(100, 2, 150, 10);
    EXPECT_DOUBLE_EQ(St().PowerTriangle.S, 200 * c.k) << c.conf;
  }
}

class SetValuesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().MethodCodes[0] = QStringLiteral("V");
    St().MethodCodes[1] = QStringLiteral("P");
  }
  SetRecord& buf() { return St().SetViewState.SetBuffer; }
};

TEST_F(SetValuesTest, RecalcPowerWritesTriangleAndMarksEdited) {
  St().iNetConfIndex = 0;
  buf().U_sum = 230; buf().I_sum = 10; buf().P_sum = 2000; buf().phi_sum = -5;
  buf().P_1 = 7; buf().Q_1 = 8; buf().Edit = 0;
  ComputeSetValues(true);
  EXPECT_NEAR(buf().S_sum, 2300, 1e-9);
  EXPECT_NEAR(buf().Q_sum, -1135.782, 1e-3);
  EXPECT_NEAR(buf().cosphi_sum, 0.869565, 1e-6);
  EXPECT_NEAR(buf().phi_sum, -29.5918, 1e-4);
  EXPECT_EQ(buf().P_1, 7);  // phases are never touched
  EXPECT_EQ(buf().Q_1, 8);
  EXPECT_EQ(buf().Edit, 255);
}

TEST_F(SetValuesTest, WithoutRecalcOnlyEditChanges) {
  St().iNetConfIndex = 2;
  St().MachineUsable = false;
  buf().U_sum = 230; buf().I_sum = 10; buf().P_sum = 2000;
  buf().S_sum = 1; buf().Q_sum = 2; buf().cosphi_sum = 3; buf().phi_sum = 4;
  buf().n = 1450; buf().M = 10; buf().Pmech = 1500; buf().eta = 0.8; buf().Method = QStringLiteral("V");
  buf().Edit = 0;
  St().iCalcMethod = 1;
  ComputeSetValues(false);
  EXPECT_EQ(buf().S_sum, 1);
  EXPECT_EQ(buf().Q_sum, 2);
  EXPECT_EQ(buf().cosphi_sum, 3);
  EXPECT_EQ(buf().phi_sum, 4);
  EXPECT_EQ(buf().n, 1450);
  EXPECT_EQ(buf().Method, QStringLiteral("V"));
  EXPECT_EQ(buf().Edit, 255);
}

TEST_F(SetValuesTest, MachineConfigurationTakesOperatingPointAndMethodLetter) {
  for (int16_t conf : {2, 5}) {
    St().iNetConfIndex = conf;
    St().MachineUsable = true;
    St().iCalcMethod = 1;
    buf().U_sum = 400; buf().I_sum = 8.5; buf().f_sum = 50; buf().P_sum = 4828.96; buf().phi_sum = 30;
    St().AsmOperatingPoint.n = -1;  // whatever the model computes replaces it
    buf().Method.clear();
    ComputeSetValues(true);
    EXPECT_EQ(buf().Method, QStringLiteral("P")) << conf;
    EXPECT_EQ(buf().n, St().AsmOperatingPoint.n) << conf;
    EXPECT_EQ(buf().M, St().AsmOperatingPoint.M) << conf;
    EXPECT_EQ(buf().Pmech, St().AsmOperatingPoint.Pmech) << conf;
    EXPECT_EQ(buf().eta, St().AsmOperatingPoint.eta) << conf;
    EXPECT_EQ(buf().Edit, 255);
  }
}

}  // namespace

}  // namespace set_values_test_file
