// One online sample from the simulated instrument into a project: read with
// command 5, stored as set 1 and read back.
#include "instruments/IskraFixture.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

// This file's names, kept apart from those of the other test files.
namespace iskra_end_to_end_test_file {

namespace {

TEST_F(IskraSimTest, SampleIsStoredAsSetOne) {
  SetValue(16, "230.0 V");
  SetValue(13, "  5.0 A");
  SetValue(28, " 50.0 Hz");
  SetValue(32, "  0.0  ");
  auto& s = St();
  s.iNetConfIndex = 0;
  s.Interval = 1;
  s.ProjectPath = path(QStringLiteral("E2E.MDB"));
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));

  OpenPort();
  s.OnlineSampleState.SampleCount = 1;
  s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
  ASSERT_TRUE(RunDeviceCommand(CmdMeasure)) << ErrorText().toStdString();
  ASSERT_EQ(s.OnlineSampleState.SampleStatus, QStringLiteral("NNNN"));
  ASSERT_TRUE(RunDeviceCommand(CmdClosePort));

  ASSERT_TRUE(OpenProjectDbChecked());
  ASSERT_TRUE(OpenValuesRecordset());
  ASSERT_TRUE(AppendSampleSet());
  ASSERT_TRUE(CloseProjectDbChecked());
  EXPECT_EQ(s.ErrorCounters.DbErrorCount, 0);
  EXPECT_TRUE(boxes.shown.empty());

  s.SetViewState.SetBuffer = SetRecord();
  ASSERT_TRUE(OpenProjectDbChecked());
  ASSERT_TRUE(ReadSet(1));
  ASSERT_TRUE(CloseProjectDbChecked());
  const SetRecord& set = s.SetViewState.SetBuffer;
  EXPECT_DOUBLE_EQ(set.U_sum, 230.0);
  EXPECT_DOUBLE_EQ(set.I_sum, 5.0);
  EXPECT_DOUBLE_EQ(set.f_sum, 50.0);
  EXPECT_DOUBLE_EQ(set.P_sum, 1150.0);
  EXPECT_EQ(set.Edit, 0);
}

}  // namespace

}  // namespace iskra_end_to_end_test_file
