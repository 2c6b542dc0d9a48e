// Sets of the three-phase ISKRA recorder, stored as the online measurement
// stores them and recomputed as an edited set: the power triangle of the
// sums gives back the instrument's apparent power and power factor.
#include <QFile>

#include "computation/SetValues.h"
#include "instruments/IskraFixture.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

// This file's names, kept apart from those of the other test files.
namespace iskra_recorder_sets_test_file {

namespace {

struct RecorderCase {
  int16_t conf;
  const char16_t* device;
  int voltageRegister;        // overall voltage and the three phases
  const char* voltageText;    // as the instrument sends it
};

TEST_F(IskraSimTest, RecomputedRecorderSetKeepsTheInstrumentsApparentPower) {
  // A symmetric load: 230 V line to neutral (398.37 V line to line), 10 A in
  // each line (30 A overall), 30 degrees, so 6900 VA and 5975.58 W in all.
  for (int r = 16; r <= 19; ++r) SetValue(r, "230.00 V");
  for (int r = 40; r <= 43; ++r) SetValue(r, "398.37 V");
  SetValue(12, " 30.00 A");
  for (int r = 13; r <= 15; ++r) SetValue(r, " 10.00 A");
  SetValue(28, " 50.00 Hz");
  SetValue(4, "5975.58 W");
  for (int r = 5; r <= 7; ++r) SetValue(r, "1991.86 W");
  SetValue(8, "3450.00 var L");
  for (int r = 9; r <= 11; ++r) SetValue(r, "1150.00 var L");
  SetValue(20, "6900.0 VA");
  for (int r = 21; r <= 23; ++r) SetValue(r, "2300.0 VA");
  for (int r = 32; r <= 35; ++r) SetValue(r, " 30.0  ");
  for (int r = 24; r <= 27; ++r) SetValue(r, "0.866025");

  const RecorderCase cases[] = {
      {4, u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", 16, "230.00"},
      {4, u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", 40, "398.37"},
      {5, u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", 40, "398.37"},
  };
  auto& s = St();
  s.MethodCodes[0] = QStringLiteral("V");
  s.MethodCodes[1] = QStringLiteral("P");
  s.MachineUsable = false;
  s.Interval = 4;
  s.TransRatio[0] = 20;  // external transformers scale the sums alike
  s.TransRatio[1] = 40;
  OpenPort();
  int project = 0;
  for (const RecorderCase& c : cases) {
    const std::string what = QString::fromUtf16(c.device).toStdString() + " conf " + std::to_string(c.conf);
    s.iNetConfIndex = c.conf;
    s.MeasurementDevice = QString::fromUtf16(c.device);
    s.ProjectPath = path(QStringLiteral("REC%1.MDB").arg(++project));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath)) << what;

    // One sample through the dispatcher, stored as the online page stores it.
    s.OnlineSampleState.SampleCount = 1;
    s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    ASSERT_TRUE(RunDeviceCommand(CmdMeasure)) << what << ErrorText().toStdString();
    ASSERT_EQ(s.OnlineSampleState.SampleStatus, QStringLiteral("NNNN")) << what;
    ASSERT_DOUBLE_EQ(Sample().U_sum, QByteArray(c.voltageText).toDouble() * 20) << what;
    ASSERT_DOUBLE_EQ(Sample().I_sum, 10.0 * 40) << what;
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && AppendSampleSet()) << what;
    ASSERT_TRUE(CloseProjectDbChecked()) << what;

    s.SetViewState.SetBuffer = SetRecord();
    ASSERT_TRUE(OpenProjectDbChecked());
    ASSERT_TRUE(ReadSet(1)) << what;
    ASSERT_TRUE(CloseProjectDbChecked());
    SetRecord& set = s.SetViewState.SetBuffer;
    const SetRecord stored = set;
    ASSERT_DOUBLE_EQ(stored.S_sum, 6900.0 * 800) << what;

    ComputeSetValues(true);
    EXPECT_NEAR(set.S_sum, stored.S_sum, 1E-5 * stored.S_sum) << what;
    EXPECT_NEAR(set.cosphi_sum, stored.cosphi_sum, 1E-5) << what;
    EXPECT_LE(set.cosphi_sum, 1.0) << what;
    EXPECT_NEAR(set.phi_sum, stored.phi_sum, 1E-3) << what;
    EXPECT_NEAR(set.Q_sum, stored.Q_sum, 1E-4 * stored.S_sum) << what;
    EXPECT_EQ(set.P_sum, stored.P_sum) << what;
  }
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

}  // namespace iskra_recorder_sets_test_file
