// The schedule of measurement series: order, overlaps in whole seconds,
// replacement, deletion and the choice of the next series.
#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

#include "core/TimeSchedule.h"

// This file's names, kept apart from those of the other test files.
namespace time_schedule_test_file {

namespace {

// Builds a time on one fixed day, so two results compare by their clock time alone; the optional
// milliseconds place a time inside a second. The day is the unit of vb::Date, so adding 1 gives
// the same clock time on the next day.
vb::Date At(int h, int m, int s, int ms = 0) {
  return vb::FromDateTime(QDateTime(QDate(2026, 12, 14), QTime(h, m, s, ms)));
}

// A series with fixed start and stop times. Its Term is 0, which Describe prints as the last
// number.
ScheduleSeries Timed(vb::Date start, vb::Date stop) { return {StartTimed, StopTimed, start, stop, 0}; }

// "start mode/stop mode hh:mm:ss-hh:mm:ss" per series, the current one marked "*".
QStringList Describe(const clsTimeSchedule& t) {
  QStringList out;
  for (int i = 0; i < t.Count(); ++i) {
    // A date of 0 means that no time is set and prints as "0", not as a clock time. Milliseconds
    // are dropped, so a stop at 09:00:00.500 prints as 09:00:00.
    auto text = [](vb::Date d) { return d == 0 ? QStringLiteral("0") : vb::ToDateTime(d).toString(u"HH:mm:ss"); };
    out << QStringLiteral("%1%2/%3 %4-%5 %6")
               .arg(i == t.CurrentSet ? u"*" : u"")
               .arg(t.StartMode(i))
               .arg(t.StopMode(i))
               .arg(text(t.StartTime(i)), text(t.StopTime(i)))
               .arg(t.Term(i));
  }
  return out;
}

// The default series is the manual one with a Term of 1 and no times. It counts as valid at noon
// although both its times are 0.
TEST(TimeScheduleTest, FreshScheduleHoldsOneManualSeries) {
  clsTimeSchedule t;
  EXPECT_EQ(Describe(t), QStringList{"*0/0 0-0 1"});
  EXPECT_EQ(t.NextValidIndex(At(12, 0, 0)), 0);
}

TEST(TimeScheduleTest, WholeSecondDifferences) {
  // The fraction is cut from both times before they are subtracted; the difference itself is not
  // rounded. So 999 ms within one second give 0, while the single millisecond from 09:00:00.999 to
  // 09:00:01 gives 1.
  EXPECT_EQ(ScheduleSeconds(At(9, 0, 0), At(9, 0, 0, 999)), 0);
  EXPECT_EQ(ScheduleSeconds(At(9, 0, 0, 999), At(9, 0, 1)), 1);
  EXPECT_EQ(ScheduleSeconds(At(9, 0, 1), At(9, 0, 0, 999)), -1);
  // Adding 1 makes this the midnight after 23:59:59, so the difference runs across the change of
  // day.
  EXPECT_EQ(ScheduleSeconds(At(23, 59, 59), At(0, 0, 0) + 1), 1);
}

// One call of Add on a prepared list, with the result and the list expected afterwards.
struct AddCase {
  const char* name;
  std::vector<ScheduleSeries> before;
  int32_t current;
  // Without a value the series is inserted as a new one; with a value it replaces the series at
  // that index.
  std::optional<int32_t> index;
  ScheduleSeries add;
  // Conflict, StartPos and StopPos. When the series fits, both positions are the index it ends up
  // at, which also becomes the current one. An overlap gives differing positions: 10:00-12:30 in
  // place of series 1 starts at position 1 but reaches 2, where 12:00-13:00 lies.
  clsTimeSchedule::AddResult result;
  QStringList after;
};

TEST(TimeScheduleTest, AddKeepsTheListOrderedAndFreeOfOverlaps) {
  const ScheduleSeries manual;
  // Bounds are compared in whole seconds and may not share one: a stop at 09:00:00.500 blocks a
  // start at 09:00:00, a stop at 08:59:59 does not. In the refused replacement the series stay as
  // they were, yet the current mark moves from 0 to the index that was to be replaced.
  const std::vector<AddCase> cases = {
      {"between two timed series", {Timed(At(8, 0, 0), At(9, 0, 0)), Timed(At(12, 0, 0), At(13, 0, 0))}, 0,
       std::nullopt, Timed(At(10, 0, 0), At(11, 0, 0)), {false, 1, 1},
       {"1/1 08:00:00-09:00:00 0", "*1/1 10:00:00-11:00:00 0", "1/1 12:00:00-13:00:00 0"}},
      {"start at the stop second of the previous series", {Timed(At(8, 0, 0), At(9, 0, 0))}, 0, std::nullopt,
       Timed(At(9, 0, 0), At(10, 0, 0)), {true, 0, 1}, {"*1/1 08:00:00-09:00:00 0"}},
      {"start in the same second as the previous stop", {Timed(At(8, 0, 0), At(9, 0, 0, 500))}, 0, std::nullopt,
       Timed(At(9, 0, 0), At(10, 0, 0)), {true, 0, 1}, {"*1/1 08:00:00-09:00:00 0"}},
      {"start one second after the previous stop", {Timed(At(8, 0, 0), At(8, 59, 59))}, 0, std::nullopt,
       Timed(At(9, 0, 0), At(10, 0, 0)), {false, 1, 1},
       {"1/1 08:00:00-08:59:59 0", "*1/1 09:00:00-10:00:00 0"}},
      {"timed series into the default schedule", {manual}, 0, std::nullopt, Timed(At(9, 0, 0), At(10, 0, 0)),
       {true, 0, 1}, {"*0/0 0-0 1"}},
      {"the single series is replaced unchecked", {manual}, 0, 0, Timed(At(9, 0, 0), At(10, 0, 0)), {false, 0, 0},
       {"*1/1 09:00:00-10:00:00 0"}},
      {"reversed times are exchanged", {Timed(At(8, 0, 0), At(9, 0, 0))}, 0, std::nullopt,
       Timed(At(11, 0, 0), At(10, 0, 0)), {false, 1, 1},
       {"1/1 08:00:00-09:00:00 0", "*1/1 10:00:00-11:00:00 0"}},
      {"overlapping replacement leaves the list unchanged",
       {Timed(At(8, 0, 0), At(9, 0, 0)), Timed(At(10, 0, 0), At(11, 0, 0)), Timed(At(12, 0, 0), At(13, 0, 0))}, 0,
       1, Timed(At(10, 0, 0), At(12, 30, 0)), {true, 1, 2},
       {"1/1 08:00:00-09:00:00 0", "*1/1 10:00:00-11:00:00 0", "1/1 12:00:00-13:00:00 0"}},
      {"replacement that fits moves the series", {Timed(At(8, 0, 0), At(9, 0, 0)), Timed(At(10, 0, 0), At(11, 0, 0))},
       1, 0, Timed(At(12, 0, 0), At(13, 0, 0)), {false, 1, 1},
       {"1/1 10:00:00-11:00:00 0", "*1/1 12:00:00-13:00:00 0"}},
      {"a manual start goes first", {Timed(At(10, 0, 0), At(11, 0, 0))}, 0, std::nullopt,
       ScheduleSeries{StartManual, StopTimed, 0, At(9, 0, 0), 0}, {false, 0, 0},
       {"*0/1 0-09:00:00 0", "1/1 10:00:00-11:00:00 0"}},
      {"a manual start with a duration stops nowhere", {Timed(At(10, 0, 0), At(11, 0, 0))}, 0, std::nullopt,
       ScheduleSeries{StartManual, StopDuration, 0, 0, 60}, {true, 0, 1}, {"*1/1 10:00:00-11:00:00 0"}},
      {"an index outside the list changes nothing", {Timed(At(8, 0, 0), At(9, 0, 0))}, 0, 3,
       Timed(At(10, 0, 0), At(11, 0, 0)), {true, 0, 0}, {"*1/1 08:00:00-09:00:00 0"}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    clsTimeSchedule t;
    // The list is set directly, so the starting state does not depend on the checks in Add.
    t.Series = c.before;
    t.CurrentSet = c.current;
    const auto r = t.Add(c.index, c.add.StartMode, c.add.StopMode, c.add.StartTime, c.add.StopTime, c.add.Term);
    EXPECT_EQ(r.Conflict, c.result.Conflict);
    EXPECT_EQ(r.StartPos, c.result.StartPos);
    EXPECT_EQ(r.StopPos, c.result.StopPos);
    EXPECT_EQ(Describe(t), c.after);
  }
}

// Copies added in one go land exactly where adding them one at a time puts
// them, and stop at the same conflict.
TEST(TimeScheduleTest, ShiftedCopiesMatchAddingThemOneAtATime) {
  // Times in the cases are minutes from 08:00, so t(-30) is 07:30 and t(240) is 12:00.
  const vb::Date h8 = At(8, 0, 0);
  auto t = [&](double minutes) { return AddSeconds(h8, minutes * 60); };
  auto timed = [&](double from, double to) { return Timed(t(from), t(to)); };
  const ScheduleSeries manualStop{StartTimed, StopManual, t(240), 0, 0};
  const ScheduleSeries manualStart{StartManual, StopTimed, 0, t(-30), 0};
  // The stop time has to agree with the Term: 20 minutes are 1200 s.
  const ScheduleSeries duration{StartTimed, StopDuration, t(0), t(20), 1200};
  struct CopyCase {
    const char* name;
    std::vector<ScheduleSeries> before;
    int32_t index;
    int64_t period;  // seconds
    int64_t count;
  };
  // With a period of 3600 s the source 0-30 gives copies at 60-90, 120-150 and so on. A series at
  // 130-140 lets the first copy in and stops the second. A period equal to the duration already
  // fails at the first copy, which would start in the second the source stops.
  const std::vector<CopyCase> cases = {
      {"alone", {timed(0, 30)}, 0, 3600, 5},
      {"a later series after all copies", {timed(0, 30), timed(600, 660)}, 0, 3600, 5},
      {"a later series in the way", {timed(0, 30), timed(130, 140)}, 0, 3600, 5},
      {"a later series just after the last copy", {timed(0, 30), timed(271, 280)}, 0, 3600, 5},
      {"series before the source", {timed(-120, -60), timed(0, 30)}, 1, 3600, 3},
      {"a period shorter than the duration", {timed(0, 30)}, 0, 1200, 3},
      {"a period of the duration", {timed(0, 30)}, 0, 1800, 3},
      {"a period of nothing", {timed(0, 30)}, 0, 0, 1},
      {"an open series later", {timed(0, 30), manualStop}, 0, 3600, 6},
      {"a manual start first", {manualStart, timed(0, 30)}, 1, 3600, 4},
      {"a duration", {duration, timed(300, 330)}, 0, 1800, 8},
      {"a series later out of order", {timed(0, 30), timed(600, 610), timed(150, 160)}, 0, 3600, 5},
      {"copies between two series", {timed(-60, -50), timed(0, 30), timed(100000, 100010)}, 1, 3600, 400},
      {"no copies", {timed(0, 30)}, 0, 3600, 0},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    clsTimeSchedule expected;
    expected.Series = c.before;
    expected.CurrentSet = c.index;
    // Stays at its defaults unless a copy conflicts. The positions of successful single additions
    // are not kept, so AddShiftedCopies must return the default positions when all copies fit.
    clsTimeSchedule::AddResult expectedResult;
    int64_t expectedAdded = 0;
    const ScheduleSeries source = c.before[size_t(c.index)];
    for (int64_t k = 1; k <= c.count; ++k) {
      // The shift is counted from the source, not from the copy before: copy 3 at a period of 3600
      // s lies 10800 s later.
      const double shift = double(k * c.period);
      const auto r = expected.Add(std::nullopt, source.StartMode, source.StopMode, AddSeconds(source.StartTime, shift),
                                  AddSeconds(source.StopTime, shift), source.Term);
      if (r.Conflict) {
        expectedResult = r;
        break;
      }
      ++expectedAdded;
    }
    clsTimeSchedule actual;
    actual.Series = c.before;
    actual.CurrentSet = c.index;
    // No valid count is -1, so a call that leaves the value unset fails the comparison, even in
    // the case without copies.
    int64_t added = -1;
    const auto r = actual.AddShiftedCopies(c.index, c.period, c.count, added);
    EXPECT_EQ(added, expectedAdded);
    EXPECT_EQ(r.Conflict, expectedResult.Conflict);
    EXPECT_EQ(r.StartPos, expectedResult.StartPos);
    EXPECT_EQ(r.StopPos, expectedResult.StopPos);
    EXPECT_FALSE(r.Full);
    // The text includes the "*" mark, so this also compares which series is current at the end.
    EXPECT_EQ(Describe(actual), Describe(expected));
  }
}

TEST(TimeScheduleTest, TheScheduleHoldsAtMostItsBoundOfSeries) {
  const vb::Date h8 = At(8, 0, 0);
  clsTimeSchedule t;
  // The series lasts 1 s. A period of 2 s is the shortest that fits, because a copy may not start
  // in the second its predecessor stops.
  t.Series = {Timed(h8, AddSeconds(h8, 1))};
  // Copies beyond the bound are refused as a whole.
  int64_t added = -1;
  // With the source already in the list, this count would make one series more than the bound.
  auto r = t.AddShiftedCopies(0, 2, clsTimeSchedule::MaxSeries, added);
  EXPECT_TRUE(r.Full);
  EXPECT_FALSE(r.Conflict);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(t.Count(), 1);
  // Up to it they are taken, every 2 s, in order.
  r = t.AddShiftedCopies(0, 2, clsTimeSchedule::MaxSeries - 1, added);
  EXPECT_FALSE(r.Full || r.Conflict);
  EXPECT_EQ(added, clsTimeSchedule::MaxSeries - 1);
  ASSERT_EQ(t.Count(), clsTimeSchedule::MaxSeries);
  EXPECT_EQ(t.CurrentSet, clsTimeSchedule::MaxSeries - 1);
  for (int32_t k = 0; k < t.Count(); ++k) {
    // Asserted, not expected, so that one misplaced series ends the test instead of reporting a
    // failure for the many behind it.
    ASSERT_EQ(ScheduleSeconds(h8, t.StartTime(k)), 2 * k) << k;
    ASSERT_EQ(ScheduleSeconds(h8, t.StopTime(k)), 2 * k + 1) << k;
  }
  // A full schedule takes no new series; replacing one still works.
  r = t.Add(std::nullopt, StartTimed, StopTimed, At(20, 0, 0), At(21, 0, 0), 0);
  EXPECT_TRUE(r.Full);
  EXPECT_EQ(t.Count(), clsTimeSchedule::MaxSeries);
  // Replacing leaves the count as it is, so the bound does not apply.
  r = t.Add(t.Count() - 1, StartTimed, StopTimed, At(20, 0, 0), At(21, 0, 0), 0);
  EXPECT_FALSE(r.Full || r.Conflict);
  EXPECT_EQ(t.Count(), clsTimeSchedule::MaxSeries);
}

TEST(TimeScheduleTest, DeleteMakesTheFirstSeriesCurrentAndTheLastRestoresTheDefault) {
  clsTimeSchedule t;
  t.Series = {Timed(At(8, 0, 0), At(9, 0, 0)), Timed(At(10, 0, 0), At(11, 0, 0))};
  t.CurrentSet = 1;
  t.Delete(0);
  EXPECT_EQ(Describe(t), QStringList{"*1/1 10:00:00-11:00:00 0"});
  // The list does not become empty: deleting its only series puts the manual default in its place.
  t.Delete(0);
  EXPECT_EQ(Describe(t), QStringList{"*0/0 0-0 1"});
}

// The search starts at the current series and returns the first one that is not over, or -1 if
// there is none.
TEST(TimeScheduleTest, NextValidIndexSkipsEarlierAndFinishedSeries) {
  const vb::Date now = At(9, 30, 0);
  clsTimeSchedule t;
  // The order is deliberately not by time, which Add would not produce; setting the list directly
  // allows it.
  t.Series = {Timed(At(10, 0, 0), At(11, 0, 0)), Timed(At(12, 0, 0), At(13, 0, 0)),
              Timed(At(8, 0, 0), At(9, 30, 0)), Timed(At(8, 0, 0), At(9, 30, 1)),
              ScheduleSeries{StartManual, StopDuration, 0, 0, 10}};
  EXPECT_EQ(t.NextValidIndex(now), 0);
  // Series 0 and 1 lie in the future but come before the current one.
  t.CurrentSet = 2;
  // Series 2 stops at the current second: over.
  EXPECT_EQ(t.NextValidIndex(now), 3);
  // Still the same whole second as now, so series 3, which stops at 09:30:01, remains valid. One
  // second later it is over and the manual start at index 4 is next.
  EXPECT_EQ(t.NextValidIndex(At(9, 30, 0, 999)), 3);
  EXPECT_EQ(t.NextValidIndex(At(9, 30, 1)), 4);
  // A duration with a timed start ends at its stop time; a manual start with
  // a duration is always valid.
  t.Series[3] = ScheduleSeries{StartTimed, StopDuration, At(9, 0, 0), At(9, 30, 1), 1801};
  EXPECT_EQ(t.NextValidIndex(now), 3);
  EXPECT_EQ(t.NextValidIndex(At(23, 0, 0)), 4);
  t.Series.pop_back();
  // Without the manual start at the end, the series from index 2 on have all stopped by 23:00.
  EXPECT_EQ(t.NextValidIndex(At(23, 0, 0)), -1);
}

}  // namespace

}  // namespace time_schedule_test_file
