// The online no-load measurement against the simulated YOKOGAWA WT130 on a
// pseudo-terminal, timed by a clock the test moves: readings, the stability
// test, the end rules, cancel and the due-time grid.
#include <QDateTime>
#include <vector>

#include "core/LangText.h"
#include "instruments/DeviceOperations.h"
#include "machine/NoLoadRun.h"
#include "measurement/OnlineRunSupport.h"
#include "support/SimDriverRig.h"
#include "support/SimWt130.h"

// This file's names, kept apart from those of the other test files.
namespace no_load_run_test_file {

namespace {

const QString kWt130 = QStringLiteral("YOKOGAWA WT130 1Ø2W");

class FieldRecorder : public NoLoadView {
 public:
  void SetTimerEnabled(bool enabled) override { timer = enabled; }
  void ShowFields(const NoLoadTexts& texts) override { shown.push_back(texts); }
  bool timer = false;
  std::vector<NoLoadTexts> shown;
};

NoLoadTexts All(const QString& text) { return {text, text, text, text}; }

class NoLoadRunTest : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<Wt130Responder>(), kWt130);
    auto& s = St();
    s.Interval = 1;
    s.TransPrim[0] = s.TransPrim[1] = 1;
    s.TransSec[0] = s.TransSec[1] = 1;
    // The self-test has set the port up and identified the instrument.
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
    s.OnlineSampleState.DeviceIdentified = true;
    Meter([](Wt130Responder& m) {
      m.voltage = 230.46;
      m.current = 1.2346;
      m.frequency = 49.987;
      m.power = 100;
    });
  }
  template <class F>
  void Meter(F f) {
    Device<Wt130Responder>(f);
  }
  // Data requests the instrument received: the readings taken.
  int Readings() const {
    int n = 0;
    for (const QByteArray& r : sim->Requests()) n += r == "OD\r\n";
    return n;
  }
  void Start() {
    run.StartCancelClicked();
    ASSERT_TRUE(run.Active());
  }
  // 50 ms ticks until the next reading has been taken (with this power) or
  // the run has ended; the monotonic time of that reading.
  double Reading(double power) {
    Meter([power](Wt130Responder& m) { m.power = power; });
    const int n = Readings();
    for (int i = 0; i < 400 && run.Active() && Readings() == n; ++i) {
      clock.Advance(0.05);
      run.Tick();
    }
    EXPECT_EQ(Readings(), n + 1);
    return clock.Monotonic();
  }
  void Readings(const std::vector<double>& powers) {
    for (double p : powers) Reading(p);
  }
  bool PortClosed() const { return !port.IsOpen() && port.events.contains(QStringLiteral("close")); }

  BridgeRecorder bridge;
  TestClock clock{QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0))};
  FieldRecorder view;
  NoLoadDeviceInstrument instrument;
  NoLoadRun run{clock, instrument, view};
};

TEST_F(NoLoadRunTest, SevenStableReadingsGiveTheirMeans) {
  const double start = clock.Monotonic();
  Start();
  EXPECT_TRUE(view.timer);
  EXPECT_EQ(bridge.captions[10], LT(u"CommonWords", 2));
  EXPECT_EQ(run.Fields(), All(QStringLiteral("-")));
  // The first reading one interval after the start, not before.
  for (int i = 0; i < 19; ++i) {
    clock.Advance(0.05);
    run.Tick();
  }
  EXPECT_EQ(Readings(), 0);
  EXPECT_DOUBLE_EQ(Reading(100) - start, 1.0);
  EXPECT_EQ(run.Fields(), (NoLoadTexts{"0,1", "230,46", "1,235", "49,99"}));
  Readings({100, 106, 100, 100, 100});
  EXPECT_TRUE(run.Active());
  EXPECT_DOUBLE_EQ(Reading(100) - start, 7.0);

  EXPECT_FALSE(run.Active());
  EXPECT_FALSE(view.timer);
  // Mean 100,857 W: 106 lies within 5 % of itself from it, 100 too.
  EXPECT_EQ(run.Fields(), (NoLoadTexts{"0,101", "230,46", "1,235", "49,99"}));
  EXPECT_EQ(view.shown.back(), run.Fields());
  EXPECT_NEAR(St().NoLoadTable[0][0], 706.0 / 7.0, 1e-9);
  EXPECT_EQ(St().NoLoadSampleCount, 7);
  EXPECT_TRUE(PortClosed());
  EXPECT_EQ(bridge.captions[10], QStringLiteral("Leerlaufdaten ermitteln"));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // No further reading.
  clock.Advance(5);
  run.Tick();
  EXPECT_EQ(Readings(), 7);
}

TEST_F(NoLoadRunTest, ReadingsBeyondFivePercentEndWithMessage7) {
  Start();
  Readings({100, 100, 100, 90, 100, 100});
  EXPECT_TRUE(run.Active());
  EXPECT_EQ(run.Fields()[0], QStringLiteral("0,1"));
  Reading(100);
  // Mean 98,571 W: |98,571 - 90| > 4,5.
  EXPECT_FALSE(run.Active());
  EXPECT_EQ(run.Fields(), All(QString()));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"AsmErrorMessages", 7));
  EXPECT_TRUE(PortClosed());
  EXPECT_EQ(bridge.captions[10], QStringLiteral("Leerlaufdaten ermitteln"));
}

TEST_F(NoLoadRunTest, StabilityIsRelativeToEachReading) {
  auto& t = St().NoLoadTable;
  auto fill = [&](int col, std::vector<double> v) {
    for (int k = 1; k <= 7; ++k) t[k][col] = v[size_t(k - 1)];
  };
  const struct {
    std::vector<double> column;
    bool stable;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, true},            // a reading of 0 passes when the mean is 0
      {{0, 1, 1, 1, 1, 1, 1}, false},           // ... and only then
      {{100, 100, 100, 100, 100, 100, 106}, true},
      {{100, 100, 100, 100, 100, 100, 90}, false},
      // Mean 104,14: 5 % of 99 (4,95) is too little, 5 % of the mean would do.
      {{99, 105, 105, 105, 105, 105, 105}, false},
  };
  for (const auto& c : cases) {
    for (int col = 0; col < 4; ++col) fill(col, {1, 1, 1, 1, 1, 1, 1});
    fill(2, c.column);
    EXPECT_EQ(NoLoadReadingsStable(), c.stable) << c.column.back();
  }
}

TEST_F(NoLoadRunTest, NegativePowerIsShownAsDashAndNotCounted) {
  Start();
  Reading(100);
  EXPECT_EQ(St().NoLoadSampleCount, 1);
  Reading(-5);
  EXPECT_TRUE(run.Active());
  EXPECT_EQ(run.Fields(), All(QStringLiteral("-")));
  EXPECT_EQ(St().NoLoadSampleCount, 1);
  // The next valid reading is the second one counted.
  Reading(100);
  EXPECT_EQ(St().NoLoadSampleCount, 2);
  EXPECT_EQ(run.Fields()[0], QStringLiteral("0,1"));
}

TEST_F(NoLoadRunTest, TheThirteenthInvalidReadingEndsWithMessage6) {
  // Invalid from the start, or after valid readings: the 13th reading taken
  // decides.
  for (int valid : {0, 3}) {
    SCOPED_TRACE(valid);
    boxes.clear();
    Start();
    for (int i = 0; i < valid; ++i) Reading(100);
    for (int i = valid; i < 12; ++i) Reading(-1);
    EXPECT_TRUE(run.Active());
    EXPECT_EQ(run.Fields(), All(QStringLiteral("-")));
    EXPECT_TRUE(boxes.shown.empty());
    Reading(-1);
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(run.Fields(), All(QString()));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), LT(u"AsmErrorMessages", 6));
    EXPECT_TRUE(PortClosed());
    sim->ClearLog();
  }
}

TEST_F(NoLoadRunTest, SilentInstrumentEndsAfterItsThirteenthReading) {
  Start();
  Reading(100);
  sim->SetFault(SimFault::Silent);
  for (int i = 1; i < 12; ++i) Reading(100);
  // The driver gives no reply as an invalid reading.
  EXPECT_TRUE(run.Active());
  EXPECT_EQ(run.Fields(), All(QStringLiteral("-")));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  Reading(100);
  EXPECT_FALSE(run.Active());
  EXPECT_EQ(run.Fields(), All(QString()));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"AsmErrorMessages", 6));
  EXPECT_TRUE(PortClosed());
  EXPECT_EQ(St().OnlineSampleState.SampleCount, 13);
}

// A read the driver reports as failed counts for the end rule like an
// invalid reading; before the 13th it is skipped.
TEST_F(NoLoadRunTest, FailedReadsEndTheRunFromTheThirteenth) {
  StubInstrument stub;
  stub.U = 230;
  stub.I = 0.5;
  NoLoadRun stubRun(clock, stub, view);
  stubRun.StartCancelClicked();
  ASSERT_TRUE(stubRun.Active());
  auto tickUntilRead = [&] {
    const int n = stub.Count(CmdMeasure);
    for (int i = 0; i < 100 && stubRun.Active() && stub.Count(CmdMeasure) == n; ++i) {
      clock.Advance(0.05);
      stubRun.Tick();
    }
  };
  tickUntilRead();
  EXPECT_EQ(stubRun.Fields()[0], QStringLiteral("0,115"));
  stub.failOn = CmdMeasure;
  for (int i = 1; i < 12; ++i) tickUntilRead();
  EXPECT_TRUE(stubRun.Active());
  EXPECT_EQ(stubRun.Fields()[0], QStringLiteral("0,115"));
  EXPECT_TRUE(boxes.shown.empty());
  tickUntilRead();
  EXPECT_FALSE(stubRun.Active());
  EXPECT_EQ(stub.Count(CmdMeasure), 13);
  EXPECT_EQ(stub.stops, 1);
  EXPECT_EQ(stubRun.Fields(), All(QString()));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"AsmErrorMessages", 6));
}

TEST_F(NoLoadRunTest, CancelEmptiesTheFieldsAndClosesThePort) {
  Start();
  Readings({100, 100});
  EXPECT_TRUE(port.IsOpen());
  run.StartCancelClicked();
  EXPECT_FALSE(run.Active());
  EXPECT_FALSE(view.timer);
  EXPECT_EQ(run.Fields(), All(QString()));
  EXPECT_TRUE(PortClosed());
  EXPECT_EQ(bridge.captions[10], QStringLiteral("Leerlaufdaten ermitteln"));
  clock.Advance(3);
  run.Tick();
  EXPECT_EQ(Readings(), 2);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(NoLoadRunTest, DueTimesKeepTheirGridOverMidnightAndWallClockSteps) {
  clock = TestClock(QDateTime(QDate(2026, 3, 2), QTime(23, 59, 57, 500)));
  St().Interval = 2;
  const double start = clock.Monotonic();
  Start();
  std::vector<double> at;
  for (int i = 0; i < 3; ++i) at.push_back(Reading(100) - start);
  EXPECT_EQ(St().OnlineSampleState.DayCount, 1);
  // The wall clock is set back an hour: no burst, no gap.
  clock.StepWall(-3600);
  for (int i = 0; i < 3; ++i) at.push_back(Reading(100) - start);
  EXPECT_EQ(at, (std::vector<double>{2, 4, 6, 8, 10, 12}));
  EXPECT_EQ(St().OnlineSampleState.DayCount, 1);
}

TEST_F(NoLoadRunTest, PendingDatabaseErrorsKeepItFromStartingAndStopIt) {
  St().ErrorCounters.DbErrorCount = 1;
  run.StartCancelClicked();
  EXPECT_FALSE(run.Active());
  EXPECT_FALSE(port.events.contains(QStringLiteral("open")));
  EXPECT_EQ(run.Fields(), All(QStringLiteral("-")));
  EXPECT_EQ(bridge.captions[10], QStringLiteral("Leerlaufdaten ermitteln"));

  St().ErrorCounters.DbErrorCount = 0;
  Start();
  Reading(100);
  St().ErrorCounters.DbErrorCount = 1;
  Reading(100);
  EXPECT_FALSE(run.Active());
  EXPECT_TRUE(PortClosed());
  EXPECT_EQ(St().NoLoadSampleCount, 1);
}

}  // namespace

}  // namespace no_load_run_test_file
