// Page 4's start button runs a real measurement against the simulated ISKRA
// instrument, on the system's clocks and the page's own 50 ms timer, and the
// sets land in the project.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <vector>

#include "core/ColumnOrder.h"
#include "instruments/DeviceNames.h"
#include "instruments/InstrumentTable.h"

#include "core/Start.h"
#include "instruments/IskraFixture.h"
#include "measurement/OnlinePageRunRig.h"
#include "measurement/OnlineRun.h"
#include "core/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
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

// The simulated ISKRA noting when each reading of the recorder wiring
// begins (its first request asks value register 16).
class TimedIskra : public IskraResponder {
 public:
  std::vector<double> readingStarts;  // seconds on the steady clock
  QByteArray Answer(const QByteArray& request) override {
    if (request.size() == 5 && request[1] == 'M' && uint8_t(request[2]) == 16)
      readingStarts.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    return IskraResponder::Answer(request);
  }
};

// The recorder wiring reads 13 values, which takes longer than a second. At
// the smallest interval offered for it every reading starts on its grid and
// every set of the series is stored; a project saved with a shorter interval
// runs at that one.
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

  std::vector<double> starts;
  sim->WithResponder([&](SimResponder& r) { starts = static_cast<TimedIskra&>(r).readingStarts; });
  // Readings on the grid from the start to the stop after 9 s.
  const int onGrid = int(std::floor(8.99 / interval)) + 1;
  ASSERT_EQ(int(starts.size()), onGrid);
  for (size_t k = 1; k < starts.size(); ++k) {
    const double late = (starts[k] - starts[0]) - double(k) * interval;
    EXPECT_GT(late, -0.06) << "reading " << k;
    EXPECT_LT(late, 0.5) << "reading " << k;
  }
  ASSERT_EQ(CountSets(), onGrid);
  ASSERT_TRUE(OpenProjectDbChecked());
  for (int32_t i = 1; i <= onGrid; ++i) {
    ASSERT_TRUE(ReadSet(i)) << i;
    EXPECT_EQ(s.SetViewState.SetBuffer.t, double(i - 1) * interval);
  }
  CloseProjectDbChecked();
}

}  // namespace

}  // namespace online_run_end_to_end_test_file
