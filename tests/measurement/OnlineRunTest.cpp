// The online measurement run on a test clock with 50 ms ticks: the first
// sample in the starting tick, the fixed grid of due times, catching up
// after a stall, midnight, steps of the wall clock, the start trigger,
// invalid samples, the end of a series and of the run, several series with
// a dated copy between them, and the failures that end a run.
#include <QDir>
#include <QFile>
#include <memory>

#include "core/Common.h"
#include "core/Start.h"
#include "instruments/DeviceOperations.h"
#include "instruments/IskraFixture.h"
#include "measurement/OnlineRun.h"
#include "measurement/OnlineRunSupport.h"
#include "core/TimeSchedule.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"

// This file's names, kept apart from those of the other test files.
namespace online_run_test_file {

namespace {

const QDateTime kTen(QDate(2026, 12, 14), QTime(10, 0, 0));

// What a run needs besides its seams, and a tick loop that notes in which
// tick each sample was read.
struct RunDriver {
  RunDriver(OnlineClock& clock, OnlineInstrument& instrument, OnlineStore& store, OnlinePageView& view)
      : run(clock, instrument, store, view) {}
  // n ticks 50 ms apart (fewer when the run ends).
  void Ticks(TestClock& clock, int n) {
    for (int i = 0; i < n && run.Active(); ++i) {
      clock.Advance(0.05);
      ++tick;
      const int64_t before = run.SamplesRead();
      run.Tick();
      if (run.SamplesRead() != before) readAt.push_back(tick);
    }
  }
  OnlineRun run;
  int tick = 0;
  std::vector<int> readAt;
};

void CommonRunState() {
  auto& s = St();
  s.Interval = 1;
  s.TransPrim[0] = s.TransPrim[1] = 1;
  s.TransSec[0] = s.TransSec[1] = 1;
  s.StartTrigger[0] = s.StartTrigger[1] = 0;
  s.SetViewState.VisibleRows[0] = 5;
  s.TimeSchedule = std::make_unique<clsTimeSchedule>();
}

// ---- against the simulated ISKRA recorder and a project file --------------

class OnlineRunIskraTest : public IskraSimTest {
 protected:
  void SetUp() override {
    IskraSimTest::SetUp();
    auto& s = St();
    for (bool& b : s.NetConfAvailable) b = true;
    NewProjectData();
    PrepareInstrumentState(QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"), 3);
    s.iNetConfIndex = 0;
    CommonRunState();
    SetValue(16, "230.0 V");
    SetValue(13, "  5.0 A");
    SetValue(28, " 50.0 Hz");
    SetValue(32, "  0.0  ");
    s.ProjectPath = path(QStringLiteral("RUN.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  }
  void TearDown() override {
    driver.reset();
    IskraSimTest::TearDown();
  }
  void Start(const QDateTime& at = kTen) {
    clock = std::make_unique<TestClock>(at);
    driver = std::make_unique<RunDriver>(*clock, instrument, store, view);
    driver->run.StartStopClicked();
    ASSERT_TRUE(driver->run.Active());
  }
  void Ticks(int n) { driver->Ticks(*clock, n); }
  // Number and t of every set of the project at file (or the open one).
  std::vector<std::pair<int32_t, double>> Sets(const QString& file = QString()) {
    auto& s = St();
    const QString keep = s.ProjectPath;
    if (!file.isEmpty()) s.ProjectPath = file;
    std::vector<std::pair<int32_t, double>> out;
    const int32_t n = CountSets();
    if (n > 0 && OpenProjectDbChecked()) {
      for (int32_t i = 1; i <= n; ++i)
        if (ReadSet(i)) out.push_back({i, s.SetViewState.SetBuffer.t});
      CloseProjectDbChecked();
    }
    s.ProjectPath = keep;
    return out;
  }
  static std::vector<std::pair<int32_t, double>> Grid(int n, double firstT = 0) {
    std::vector<std::pair<int32_t, double>> out;
    for (int i = 1; i <= n; ++i) out.push_back({i, firstT + (i - 1)});
    return out;
  }

  DeviceInstrument instrument;
  ProjectOnlineStore store;
  ViewRecorder view;
  BridgeRecorder bridge;
  std::unique_ptr<TestClock> clock;
  std::unique_ptr<RunDriver> driver;
};

TEST_F(OnlineRunIskraTest, FirstSampleInTheStartingTickThenOnTheFixedGrid) {
  Start();
  Ticks(1);
  EXPECT_TRUE(driver->run.Measuring());
  EXPECT_EQ(bridge.captions[4], QStringLiteral("Messung STOP"));
  // With Interval 1 s sample k is due from (k - 1) - 0.0275 s on: the first
  // tick at or after it is tick 1 + 20 (k - 1).
  Ticks(100);
  EXPECT_EQ(driver->readAt, (std::vector<int>{1, 21, 41, 61, 81, 101}));
  EXPECT_EQ(Sets(), Grid(6));
  EXPECT_EQ(view.elapsed, QStringLiteral("00:00:05"));
  const auto& o = St().OnlineSampleState;
  EXPECT_EQ(o.DayCount, 0);
  EXPECT_EQ(double(float(o.LastSampleTimer)), o.LastSampleTimer);
  EXPECT_EQ(St().ErrorCounters.RetryCounter, 5);
  // The values are the instrument's.
  ASSERT_TRUE(OpenProjectDbChecked());
  ASSERT_TRUE(ReadSet(6));
  CloseProjectDbChecked();
  EXPECT_DOUBLE_EQ(St().SetViewState.SetBuffer.U_sum, 230.0);
  EXPECT_DOUBLE_EQ(St().SetViewState.SetBuffer.I_sum, 5.0);
  EXPECT_EQ(St().SetViewState.SetBuffer.Edit, 0);
  EXPECT_EQ(St().SetViewState.SetCount, 6);
  driver->run.StartStopClicked();
  EXPECT_FALSE(driver->run.Active());
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(OnlineRunIskraTest, StallIsMadeUpOnePerTickWithConsecutiveSets) {
  Start();
  Ticks(41);  // samples 1..3
  clock->Advance(3.2);
  Ticks(16);
  // Samples 4, 5 and 6 are due after the stall: taken in the next three
  // ticks; sample 7 is back on the grid, at 6 s after the start.
  EXPECT_EQ(driver->readAt, (std::vector<int>{1, 21, 41, 42, 43, 44, 57}));
  EXPECT_EQ(Sets(), Grid(7));
}

TEST_F(OnlineRunIskraTest, RunThroughMidnightKeepsTheGrid) {
  Start(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 57)));
  Ticks(100);
  EXPECT_EQ(driver->readAt, (std::vector<int>{1, 21, 41, 61, 81}));
  EXPECT_EQ(Sets(), Grid(5));
  EXPECT_EQ(St().OnlineSampleState.DayCount, 1);
  EXPECT_EQ(view.elapsed, QStringLiteral("00:00:04"));
}

TEST_F(OnlineRunIskraTest, FirstSampleBelowTheTriggerRearmsTheSeries) {
  St().StartTrigger[0] = 100;
  SetValue(16, " 50.0 V");
  Start();
  Ticks(21);  // two samples below the trigger
  EXPECT_TRUE(driver->run.Active());
  EXPECT_TRUE(Sets().empty());
  EXPECT_EQ(bridge.leds[40], LedRed);
  // The start moves to the tick of the last re-arming.
  EXPECT_EQ(vb::ToDateTime(St().ProjectFileInfo.MeasureStart), clock->Wall());
  SetValue(16, "100.0 V");  // equal to the level: passes
  Ticks(20);
  EXPECT_EQ(driver->readAt, (std::vector<int>{1, 21, 41}));
  EXPECT_EQ(Sets(), Grid(1, 1.0));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OnlineRunIskraTest, FourInvalidSamplesAreDroppedTheFifthEndsTheRun) {
  Start();
  Ticks(1);  // set 1
  SetValue(28, "1500.0 Hz");
  Ticks(80);  // samples 2..5 invalid
  EXPECT_EQ(St().OnlineSampleState.SampleCount, 1);
  EXPECT_EQ(St().ErrorCounters.RetryCounter, 1);
  SetValue(28, " 50.0 Hz");
  Ticks(20);  // valid: set 2, t shows the gap
  EXPECT_EQ(Sets(), (std::vector<std::pair<int32_t, double>>{{1, 0.0}, {2, 5.0}}));
  EXPECT_EQ(St().ErrorCounters.RetryCounter, 5);
  EXPECT_TRUE(boxes.shown.empty());
  SetValue(28, "1500.0 Hz");
  Ticks(100);
  EXPECT_FALSE(driver->run.Active());
  EXPECT_EQ(driver->readAt.size(), 11u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Abbruch der Messung durch 5 ungültige\rin Folge gesendete Messwerte"));
  EXPECT_EQ(St().OnlineSampleState.SampleCount, 2);
  EXPECT_EQ(Sets().size(), 2u);
  EXPECT_FALSE(port.IsOpen());
}

// Two timed series: each is copied under its start time and the project is
// emptied after it; the second numbers its sets from 1 again.
TEST_F(OnlineRunIskraTest, TwoTimedSeriesEachLiveInTheirOwnCopy) {
  const auto at = [](int s) { return vb::FromDateTime(kTen.addSecs(s)); };
  St().TimeSchedule->Series = {{StartTimed, StopTimed, at(2), at(5), 0}, {StartTimed, StopTimed, at(8), at(10), 0}};
  Start();
  Ticks(1);
  EXPECT_EQ(bridge.captions[4], QStringLiteral("Auto-START in: 00:00:02"));
  EXPECT_FALSE(driver->run.Measuring());
  Ticks(399);
  EXPECT_FALSE(driver->run.Active());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // Starts at 2 s and 8 s; each series reads once more in its stop tick.
  EXPECT_EQ(driver->readAt, (std::vector<int>{40, 60, 80, 100, 160, 180, 200}));
  EXPECT_TRUE(Sets().empty());
  EXPECT_EQ(view.clears, 2);
  const QString first = path(QStringLiteral("RUN 14-12-2026 10-00-02.MDB"));
  const QString second = path(QStringLiteral("RUN 14-12-2026 10-00-08.MDB"));
  EXPECT_EQ(Sets(first), Grid(4));
  EXPECT_EQ(Sets(second), Grid(3));
  // Each copy is a project of its own, with the settings it was recorded with.
  for (const QString& copy : {first, second}) {
    St().Interval = 0;
    LoadProject(copy);
    EXPECT_FALSE(St().OperationFailed) << copy.toStdString();
    EXPECT_EQ(St().Interval, 1.0);
    EXPECT_EQ(St().MeasurementDevice, QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"));
  }
}

TEST_F(OnlineRunIskraTest, FailedCopyKeepsTheSetsAndStops) {
  const auto at = [](int s) { return vb::FromDateTime(kTen.addSecs(s)); };
  St().TimeSchedule->Series = {{StartTimed, StopTimed, at(1), at(3), 0}, {StartTimed, StopTimed, at(8), at(10), 0}};
  // The copy's name is taken by a folder: the copy cannot be written.
  ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("RUN 14-12-2026 10-00-01.MDB")));
  Start();
  Ticks(100);
  EXPECT_FALSE(driver->run.Active());
  EXPECT_EQ(Sets(), Grid(3));
  ASSERT_FALSE(boxes.shown.empty());
  EXPECT_EQ(boxes.lastText(), LT(u"OnlineTexts", u"CopyFailed"));
  EXPECT_FALSE(port.IsOpen());
}

// ---- with an instrument and a store that answer at once -------------------

class OnlineRunStubTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    CommonRunState();
  }
  void Start(const QDateTime& at = kTen) {
    clock = std::make_unique<TestClock>(at);
    driver = std::make_unique<RunDriver>(*clock, instrument, store, view);
    driver->run.StartStopClicked();
    ASSERT_TRUE(driver->run.Active());
  }
  void Ticks(int n) { driver->Ticks(*clock, n); }

  StubInstrument instrument;
  StubStore store;
  ViewRecorder view;
  BridgeRecorder bridge;
  std::unique_ptr<TestClock> clock;
  std::unique_ptr<RunDriver> driver;
};

TEST_F(OnlineRunStubTest, WallClockStepsChangeNoDueTime) {
  Start();
  Ticks(21);
  clock->StepWall(-3600);
  Ticks(40);
  clock->StepWall(3600);
  Ticks(40);
  clock->StepWall(3600);
  Ticks(20);
  EXPECT_EQ(driver->readAt, (std::vector<int>{1, 21, 41, 61, 81, 101, 121}));
  ASSERT_EQ(store.sets.size(), 7u);
  for (size_t i = 0; i < store.sets.size(); ++i) {
    EXPECT_EQ(store.sets[i].number, int32_t(i + 1));
    EXPECT_EQ(store.sets[i].t, double(i));
  }
  EXPECT_EQ(St().OnlineSampleState.DayCount, 0);
  EXPECT_EQ(view.elapsed, QStringLiteral("00:00:06"));
}

TEST_F(OnlineRunStubTest, ElapsedTimeCountsPastOneDay) {
  St().Interval = 3600;
  Start(QDateTime(QDate(2026, 12, 14), QTime(23, 0, 0)));
  Ticks(1);
  // The ticks between the due times change nothing; only the due ticks run.
  for (int h = 1; h <= 25; ++h) {
    clock->Advance(3600 - 0.05);
    Ticks(1);
  }
  ASSERT_EQ(store.sets.size(), 26u);
  EXPECT_EQ(store.sets.back().t, 25 * 3600.0);
  EXPECT_EQ(St().OnlineSampleState.DayCount, 2);
  EXPECT_EQ(view.elapsed, QStringLiteral("25:00:00"));
}

TEST_F(OnlineRunStubTest, ManualStartWithDurationEndsAfterIt) {
  St().TimeSchedule->Series = {{StartManual, StopDuration, 0, 0, 10}};
  Start();
  Ticks(400);
  EXPECT_FALSE(driver->run.Active());
  // Started at 10:00:00.050, stopped in the tick of 10:00:10.000.
  EXPECT_EQ(driver->tick, 200);
  EXPECT_EQ(store.sets.size(), 10u);
  EXPECT_EQ(St().ProjectFileInfo.MeasureDurationText, QStringLiteral("00:00:10"));
  EXPECT_EQ(instrument.stops, 1);
  EXPECT_EQ(store.copies, 0);
}

TEST_F(OnlineRunStubTest, FailedStartEndsTheTick) {
  instrument.failOn = CmdStartMeasurement;
  Start();
  Ticks(5);
  EXPECT_FALSE(driver->run.Active());
  EXPECT_EQ(instrument.Count(CmdMeasure), 0);
  EXPECT_TRUE(store.sets.empty());
  EXPECT_EQ(instrument.stops, 1);
  EXPECT_FALSE(view.timerEnabled);
}

TEST_F(OnlineRunStubTest, FailedAppendEndsTheRun) {
  store.failAppend = true;
  Start();
  Ticks(60);
  EXPECT_FALSE(driver->run.Active());
  EXPECT_EQ(instrument.Count(CmdMeasure), 1);
  EXPECT_EQ(instrument.stops, 1);
}

TEST_F(OnlineRunStubTest, TickDuringAnExchangeIsSkipped) {
  Start();
  instrument.duringMeasure = [this] { driver->run.Tick(); };
  Ticks(21);
  EXPECT_EQ(instrument.Count(CmdMeasure), 2);
  EXPECT_EQ(driver->run.SkippedTicks(), 2);
  EXPECT_EQ(store.sets.size(), 2u);
}

}  // namespace

}  // namespace online_run_test_file
