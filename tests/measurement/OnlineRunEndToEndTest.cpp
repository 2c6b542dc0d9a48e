// Page 4's start button runs a real measurement against the simulated ISKRA
// instrument, on the system's clocks and the page's own 50 ms timer, and the
// sets land in the project.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "core/Start.h"
#include "instruments/IskraFixture.h"
#include "measurement/OnlinePageRunRig.h"
#include "measurement/OnlineRun.h"
#include "measurement/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/OnlineRunF4.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

// This file's names, kept apart from those of the other test files.
namespace online_run_end_to_end_test_file {

namespace {

class OnlineRunEndToEndTest : public OnlinePageRunRig {};

TEST_F(OnlineRunEndToEndTest, StartButtonRecordsAManualSeriesWithADuration) {
  auto& s = St();
  PrepareRun({StartManual, StopDuration, 0, 0, 5}, "230.0 V", "  5.0 A", " 50.0 Hz", QStringLiteral("E2E.MDB"));

  FormF4 page;
  page.InitPage(1);
  page.cmdSTART->click();
  ASSERT_TRUE(page.Timer1->isActive());
  // The run ends by itself: the timer is stopped.
  RunEventsWhile([&] { return page.Timer1->isActive(); });
  ASSERT_FALSE(page.Timer1->isActive());
  EXPECT_FALSE(page.Online->Run().Active());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  // Sample k is read from (k - 1) - 0.0275 s after the start on; the series
  // stops at the first tick at or after the whole second start + 5 s (both
  // taken to their second). With the start at fraction p of its second the
  // stop comes 5 - p s after the start: five samples, and a sixth only when p
  // is below about 0.03 s plus one tick.
  const int64_t startMs = std::llround(s.ProjectFileInfo.MeasureStart * 86400000.0);
  const double fraction = double(startMs % 1000) / 1000.0;
  const int32_t n = CountSets();
  if (fraction >= 0.1)
    EXPECT_EQ(n, 5) << fraction;
  else
    EXPECT_TRUE(n == 5 || n == 6) << n << " " << fraction;
  ASSERT_TRUE(OpenProjectDbChecked());
  for (int32_t i = 1; i <= n; ++i) {
    ASSERT_TRUE(ReadSet(i)) << i;
    const SetRecord& set = s.SetViewState.SetBuffer;
    EXPECT_EQ(set.t, double(i - 1));
    EXPECT_DOUBLE_EQ(set.U_sum, 230.0);
    EXPECT_DOUBLE_EQ(set.I_sum, 5.0);
    EXPECT_DOUBLE_EQ(set.f_sum, 50.0);
    EXPECT_EQ(set.Edit, 0);
  }
  CloseProjectDbChecked();
  EXPECT_EQ(s.ProjectFileInfo.MeasureDurationText, QStringLiteral("00:00:05"));
}

}  // namespace

}  // namespace online_run_end_to_end_test_file
