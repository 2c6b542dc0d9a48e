// Page 4's start button runs a real measurement against the simulated ISKRA
// instrument, on the system's clocks and the page's own 50 ms timer, and the
// sets land in the project.
#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <vector>

#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "instruments/InstrumentTable.h"

#include "core/Start.h"
#include "instruments/IskraFixture.h"
#include "measurement/OnlinePageRunRig.h"
#include "measurement/OnlineRun.h"
#include "core/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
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

  // Sample k is due (k - 1) - 0.0275 s after the start; the series stops at
  // the first tick at or after the whole second start + 5 s (both taken to
  // their second), 4 to 5 s after the start. A tick reads a sample that is
  // due before it looks at the stop, so the five samples due before the stop
  // are always read, and a sixth only when the stopping tick came at or
  // after its due time; the end of the series, noted after that tick's
  // sample, tells whether it did.
  const auto& info = s.ProjectFileInfo;
  const double ran = (info.MeasureEnd - info.MeasureStart) * 86400.0;
  const int32_t n = CountSets();
  if (ran < 5.0 - DueMargin)
    EXPECT_EQ(n, 5) << ran;
  else
    EXPECT_TRUE(n == 5 || n == 6) << n << " " << ran;
  EXPECT_EQ(page.Online->Run().SamplesRead(), n);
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
  // The duration shown is the whole seconds from the start to the end: the
  // 5 s of the series, or more when the stopping tick came in a later second.
  const int64_t took = ScheduleSeconds(info.MeasureStart, info.MeasureEnd);
  EXPECT_GE(took, 5);
  EXPECT_EQ(info.MeasureDurationText, FormatSeconds(double(took), false));
}

// The simulated ISKRA noting when each reading of the recorder wiring
// begins (its first request asks value register 16), on the clock the run
// notes its start on.
class TimedIskra : public IskraResponder {
 public:
  std::vector<vb::Date> readingStarts;
  QByteArray Answer(const QByteArray& request) override {
    if (request.size() == 5 && request[1] == 'M' && uint8_t(request[2]) == 16) readingStarts.push_back(vb::Now());
    return IskraResponder::Answer(request);
  }
};

// The recorder wiring reads 13 values, which takes longer than a second. At
// the smallest interval offered for it every reading starts on its grid and
// every set of the series is stored; a project saved with a shorter interval
// (1 s) runs at the smallest one instead.
TEST_F(OnlineRunEndToEndTest, RecorderWiringKeepsItsGridAtTheSmallestOfferedInterval) {
  auto& s = St();
  sim = std::make_unique<SimInstrument>(std::make_unique<TimedIskra>());
  ASSERT_TRUE(sim->IsValid());
  sim->MapComPort(3);
  PrepareRun({StartManual, StopDuration, 0, 0, 9}, "230.0 V", "  5.0 A", " 50.0 Hz", QStringLiteral("CONF0.MDB"));
  // The recorder's configuration, and a project made for it.
  s.iNetConfIndex = 3;
  s.MeasurementDevice = QString::fromUtf16(DevNameIskra_1bRec);
  BuildColumnList();
  s.ProjectPath = path(QStringLiteral("REC1B.MDB"));
  ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
  GetDeviceWiringInfo(s.MeasurementDevice);
  ASSERT_EQ(s.MinInterval, 2);
  // The project holds 1 s from before: the page raises it to the smallest
  // interval offered.
  s.Interval = 1;

  FormF4 page;
  page.InitPage(1);
  ASSERT_EQ(s.Interval, s.MinInterval);
  const double interval = s.Interval;
  page.cmdSTART->click();
  ASSERT_TRUE(page.Timer1->isActive());
  RunEventsWhile([&] { return page.Timer1->isActive(); });
  ASSERT_FALSE(page.Timer1->isActive());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  std::vector<vb::Date> starts;
  sim->WithResponder([&](SimResponder& r) { starts = static_cast<TimedIskra&>(r).readingStarts; });
  const auto& info = s.ProjectFileInfo;
  const auto& o = s.OnlineSampleState;
  // One reading for each point of the grid from the start to the stop after
  // 9 s (a further one only when the stopping tick came at or after its due
  // time), each one a set.
  const int onGrid = int(std::floor(8.99 / interval)) + 1;
  const int n = int(starts.size());
  const double ran = (info.MeasureEnd - info.MeasureStart) * 86400.0;
  if (ran < onGrid * interval - DueMargin)
    EXPECT_EQ(n, onGrid) << ran;
  else
    EXPECT_TRUE(n == onGrid || n == onGrid + 1) << n << " " << ran;
  EXPECT_EQ(page.Online->Run().SamplesRead(), n);
  ASSERT_EQ(CountSets(), n);
  // The due time moved by exactly one interval per reading, whenever the
  // reading came: the grid does not drift (the sums of whole seconds are
  // exact in single precision).
  EXPECT_EQ(o.LastSampleTimer, float(double(o.StartTimer) + (n - 1) * interval));
  // No reading began before its point of the grid (taken from the start the
  // run noted, less the margin by which a sample may come early and the
  // precision of the run's clock and dates).
  for (int k = 0; k < n; ++k) {
    const double early = (starts[size_t(k)] - info.MeasureStart) * 86400.0 - k * interval;
    EXPECT_GT(early, -0.06) << "reading " << k;
  }
  ASSERT_TRUE(OpenProjectDbChecked());
  for (int32_t i = 1; i <= n; ++i) {
    ASSERT_TRUE(ReadSet(i)) << i;
    EXPECT_EQ(s.SetViewState.SetBuffer.t, double(i - 1) * interval);
  }
  CloseProjectDbChecked();
}

}  // namespace

}  // namespace online_run_end_to_end_test_file
