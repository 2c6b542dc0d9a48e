// The schedule control of the online measurement: the next series, start
// and stop tests in whole seconds, the countdown caption and the stop moment.
#include <gtest/gtest.h>

#include "core/Common.h"
#include "core/LangText.h"
#include "measurement/OnlineRun.h"
#include "measurement/TimeManaging.h"
#include "core/TimeSchedule.h"
#include "measurement/OnlineRunSupport.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace schedule_control_test_file {

namespace {

// Drives the schedule control and the start button against a clock that moves when a test advances
// it, with recorders in place of the page and the instrument. A test writes series straight into
// the shared program state, advances the clock and asks the control what is due; the answers show
// up as return values, as StopMoment and as what view, bridge and the message boxes recorded.
// OnlineRun objects are built in the tests that press the button and read the same schedule. The
// last test turns the series into grid texts and needs no clock.
class ScheduleControlTest : public KorvTest {
 protected:
  void SetUp() override {
    // The base set-up comes first; the new schedule then holds one series with manual start and
    // manual stop.
    KorvTest::SetUp();
    St().TimeSchedule = std::make_unique<clsTimeSchedule>();
  }
  clsTimeSchedule& schedule() { return *St().TimeSchedule; }
  // Counts from the clock's present time, so the same argument gives a later moment once the clock
  // has advanced.
  vb::Date In(double seconds) { return AddSeconds(clock.Now(), seconds); }

  // Starts 0.4 s into a second, so that a test in whole seconds and one on the exact moment give
  // different answers.
  TestClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0, 400))};
  ViewRecorder view;
  StubStore store;
  BridgeRecorder bridge;
  // Built from the three members above and so declared after them: members are initialised in the
  // order of declaration.
  ScheduleControl control{clock, view, store};
};

TEST_F(ScheduleControlTest, CountdownCaptionShowsTheWholeSecondsToTheStart) {
  schedule().Series = {{StartTimed, StopTimed, In(5), In(65), 0}};
  // The start lies at 10:00:05.400 and the clock at 10:00:00.400, which leaves 5 seconds.
  EXPECT_EQ(control.AutoStartCountdownCaption(), QStringLiteral("Auto-START in: 00:00:05"));
  control.ShowAutoStartCountdown();
  EXPECT_EQ(bridge.captions[4], QStringLiteral("Auto-START in: 00:00:05"));
  clock.Advance(0.6);  // into the next second
  EXPECT_EQ(control.AutoStartCountdownCaption(), QStringLiteral("Auto-START in: 00:00:04"));
  // A manual start leaves the caption alone.
  schedule().Series = {ScheduleSeries()};
  // Emptied so that the check below sees a caption written by the next call and not the earlier
  // one.
  bridge.captions.clear();
  control.ShowAutoStartCountdown();
  EXPECT_TRUE(bridge.captions.empty());
}

TEST_F(ScheduleControlTest, StartIsDueFromItsSecondOn) {
  // The exact start is 10:00:01.400, yet it is due 0.4 s earlier, as its second begins.
  schedule().Series = {{StartTimed, StopManual, In(1), 0, 0}};
  EXPECT_FALSE(control.IsStartDue());
  clock.Advance(0.6);  // 10:00:01.000: the start second has come
  EXPECT_TRUE(control.IsStartDue());
  schedule().Series = {ScheduleSeries()};
  EXPECT_TRUE(control.IsStartDue());
}

TEST_F(ScheduleControlTest, ArmStopTimeByModes) {
  const vb::Date stop = In(3600);
  struct Case {
    uint8_t start, stop;
    vb::Date expected;
  };
  // A value that no case computes: finding it again proves that ArmStopTime did not write.
  const vb::Date unchanged = 123.0;
  // A timed start takes the stored stop even in duration mode, so the 10 s go unused there. A
  // manual start has no stored stop to rely on and counts the 10 s from now.
  const Case cases[] = {{StartTimed, StopTimed, stop},     {StartTimed, StopDuration, stop},
                        {StartTimed, StopManual, unchanged}, {StartManual, StopTimed, stop},
                        {StartManual, StopDuration, In(10)}, {StartManual, StopManual, unchanged}};
  for (const Case& c : cases) {
    // The trace shows the start mode in the tens and the stop mode in the ones.
    SCOPED_TRACE(int(c.start) * 10 + c.stop);
    schedule().Series = {{c.start, c.stop, In(0), stop, 10}};
    control.StopMoment = unchanged;
    control.ArmStopTime();
    EXPECT_DOUBLE_EQ(control.StopMoment, c.expected);
  }
}

TEST_F(ScheduleControlTest, StopIsDueAtTheStopSecond) {
  schedule().Series = {{StartManual, StopDuration, 0, 0, 2}};
  control.ArmStopTime();  // 10:00:02.400
  clock.Advance(1.5);     // 10:00:01.900
  EXPECT_FALSE(control.IsStopDue());
  // IsStopDue also sets the icon, as a side effect of being asked.
  EXPECT_TRUE(view.timerIcon);
  clock.Advance(0.1);  // 10:00:02.000: the stop second
  EXPECT_TRUE(control.IsStopDue());
  // A manual stop is never due and hides the icon.
  schedule().Series = {ScheduleSeries()};
  EXPECT_FALSE(control.IsStopDue());
  EXPECT_FALSE(view.timerIcon);
}

TEST_F(ScheduleControlTest, NextValidSetIsHighlightedOrNoneIsShown) {
  schedule().Series = {{StartTimed, StopTimed, In(-100), In(-50), 0}, {StartTimed, StopTimed, In(50), In(100), 0}};
  EXPECT_TRUE(control.SelectNextValidSet());
  // CurrentSet counts series from 0, the highlighted row counts from 1 below the heading, so
  // series 1 is row 2.
  EXPECT_EQ(schedule().CurrentSet, 1);
  EXPECT_EQ(view.highlightedRow, 2);
  EXPECT_TRUE(view.timerIcon);
  clock.Advance(200);
  EXPECT_FALSE(control.SelectNextValidSet());
  // With both series past, the current set stays where it was; row 0 stands for no highlight.
  EXPECT_EQ(schedule().CurrentSet, 1);
  EXPECT_EQ(view.highlightedRow, 0);
  EXPECT_FALSE(view.timerIcon);
  EXPECT_TRUE(control.HasSeveralSets());
  EXPECT_FALSE(control.IsManualStartWithDuration());
}

// The start button: a timed start in the past is refused with its message; a
// start in the current second is accepted.
TEST_F(ScheduleControlTest, StartButtonRefusesAStartTimeInThePast) {
  StubInstrument instrument;
  OnlineRun run(clock, instrument, store, view);
  // The stop is still ahead, so the series counts as valid and the refusal comes from its start at
  // 09:59:59.400.
  schedule().Series = {{StartTimed, StopTimed, In(-1), In(100), 0}};
  run.StartStopClicked();
  EXPECT_FALSE(run.Active());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Startzeitpunkt liegt in Vergangenheit"));
  EXPECT_EQ(boxes.shown.back().buttons, MsgButtons::Ok);

  boxes.clear();
  schedule().Series = {{StartTimed, StopTimed, In(-0.4), In(100), 0}};  // 10:00:00.000
  run.StartStopClicked();
  EXPECT_TRUE(run.Active());
  EXPECT_TRUE(view.timerEnabled);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  // Pressed again: the run stops.
  run.StartStopClicked();
  EXPECT_FALSE(run.Active());
  EXPECT_EQ(instrument.stops, 1);
}

TEST_F(ScheduleControlTest, StartButtonDoesNothingWithoutAValidSeries) {
  StubInstrument instrument;
  OnlineRun run(clock, instrument, store, view);
  // Here the stop is past as well: no series is selected, and the click ends without a message.
  schedule().Series = {{StartTimed, StopTimed, In(-100), In(-50), 0}};
  run.StartStopClicked();
  EXPECT_FALSE(run.Active());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ScheduleControlTest, ZeroSecondaryTransformerValueCountsAsOne) {
  StubInstrument instrument;
  OnlineRun run(clock, instrument, store, view);
  auto& s = St();
  s.TransPrim[0] = 400;
  s.TransSec[0] = 0;
  s.TransPrim[1] = 100;
  s.TransSec[1] = 5;
  run.StartStopClicked();
  // 400 / 0 is taken as 400 / 1, while 100 / 5 gives 20. The ratios are worked out by the click
  // that starts the run.
  EXPECT_DOUBLE_EQ(s.TransRatio[0], 400.0);
  EXPECT_DOUBLE_EQ(s.TransRatio[1], 20.0);
}

}  // namespace

namespace {

TEST_F(ScheduleControlTest, ScheduleGridTexts) {
  const auto heads = TimeGridHeadings();
  EXPECT_EQ(heads[1], QStringLiteral("Startzeit"));
  EXPECT_EQ(heads[3], QStringLiteral("Dauer"));
  auto rows = TimeGridRows(schedule());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (TimeGridRow{"1", "Manuell", "Manuell", ""}));
  const vb::Date start = vb::FromDateTime(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
  schedule().Series = {{StartTimed, StopDuration, start, AddSeconds(start, 1800), 1800},
                       {StartManual, StopDuration, 0, 0, 90},
                       {StartManual, StopTimed, 0, AddSeconds(start, 7200), 0}};
  rows = TimeGridRows(schedule());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][1], DateTimeToText(start));
  EXPECT_EQ(rows[0][2], DateTimeToText(AddSeconds(start, 1800)));
  EXPECT_EQ(rows[0][3], QStringLiteral("00:30:00"));
  // With a manual start the stop of a duration is not known yet, so its cell stays blank; 90 s
  // read 00:01:30.
  EXPECT_EQ(rows[1], (TimeGridRow{"2", "Manuell", "", "00:01:30"}));
  // The other way round, a fixed stop after a manual start leaves the duration blank.
  EXPECT_EQ(rows[2], (TimeGridRow{"3", "Manuell", DateTimeToText(AddSeconds(start, 7200)), ""}));
}

}  // namespace

}  // namespace schedule_control_test_file
