// The value-quality class of a set: the worst class of its rated values.
#include <QString>

#include "computation/ValueQuality.h"
#include "core/ProgramState.h"
#include "machine/MachineTestUtil.h"

// This file's names, kept apart from those of the other test files.
namespace set_quality_test_file {

namespace {

class SetQualityTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    auto& s = St();
    s.iNetConfIndex = 2;
    s.MachineI = ExampleMotor();
    s.AsmResults.Pelec_n = 4800;
  }
  // A set at the rated point of the example motor.
  static SetRecord Rated() {
    SetRecord r;
    r.U_sum = 400;
    r.f_sum = 50;
    r.P_sum = 4000;
    r.n = 1440;
    r.M = 26;
    r.Pmech = 4000;
    r.eta = 0.83;
    return r;
  }
};

TEST_F(SetQualityTest, TheWorstRatedValueDecides) {
  struct Case {
    const char* what;
    double SetRecord::*field;
    double value;
    int16_t cls;
  } cases[] = {
      {"rated point", &SetRecord::U_sum, 400, 1},
      {"voltage 7.5 % high", &SetRecord::U_sum, 430, 2},
      {"frequency 6 % high", &SetRecord::f_sum, 53, 3},
      {"power 1.25 times rated", &SetRecord::P_sum, 6000, 2},
      {"efficiency above 1", &SetRecord::eta, 1.2, 3},
      {"speed above 6000", &SetRecord::n, 6100, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecord r = Rated();
    r.*c.field = c.value;
    St().SetQuality = 2;  // a class left from before counts for nothing
    EXPECT_EQ(AssessSetQuality(r, QString()), c.cls);
    EXPECT_EQ(St().SetQuality, c.cls);
  }
}

TEST_F(SetQualityTest, RatesAgainstTheMachineOfTheTag) {
  St().MachineII = ExampleMotor();
  St().MachineII.U = 230;
  EXPECT_EQ(AssessSetQuality(Rated(), QString()), 1);
  EXPECT_EQ(AssessSetQuality(Rated(), QStringLiteral("SIM")), 3);
  // Outside the machine configurations only the valid ranges count.
  St().iNetConfIndex = 0;
  EXPECT_EQ(AssessSetQuality(Rated(), QString()), 0);
}

}  // namespace

}  // namespace set_quality_test_file
