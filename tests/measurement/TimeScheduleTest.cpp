// The schedule of measurement series: order, overlaps in whole seconds,
// replacement, deletion and the choice of the next series.
#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

#include "measurement/TimeSchedule.h"

// This file's names, kept apart from those of the other test files.
namespace time_schedule_test_file {

namespace {

vb::Date At(int h, int m, int s, int ms = 0) {
  return vb::FromDateTime(QDateTime(QDate(2026, 12, 14), QTime(h, m, s, ms)));
}

ScheduleSeries Timed(vb::Date start, vb::Date stop) { return {StartTimed, StopTimed, start, stop, 0}; }

// "start mode/stop mode hh:mm:ss-hh:mm:ss" per series, the current one marked "*".
QStringList Describe(const clsTimeSchedule& t) {
  QStringList out;
  for (int i = 0; i < t.Count(); ++i) {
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

TEST(TimeScheduleTest, FreshScheduleHoldsOneManualSeries) {
  clsTimeSchedule t;
  EXPECT_EQ(Describe(t), QStringList{"*0/0 0-0 1"});
  EXPECT_EQ(t.NextValidIndex(At(12, 0, 0)), 0);
}

TEST(TimeScheduleTest, WholeSecondDifferences) {
  EXPECT_EQ(ScheduleSeconds(At(9, 0, 0), At(9, 0, 0, 999)), 0);
  EXPECT_EQ(ScheduleSeconds(At(9, 0, 0, 999), At(9, 0, 1)), 1);
  EXPECT_EQ(ScheduleSeconds(At(9, 0, 1), At(9, 0, 0, 999)), -1);
  EXPECT_EQ(ScheduleSeconds(At(23, 59, 59), At(0, 0, 0) + 1), 1);
}

struct AddCase {
  const char* name;
  std::vector<ScheduleSeries> before;
  int32_t current;
  std::optional<int32_t> index;
  ScheduleSeries add;
  clsTimeSchedule::AddResult result;
  QStringList after;
};

TEST(TimeScheduleTest, AddKeepsTheListOrderedAndFreeOfOverlaps) {
  const ScheduleSeries manual;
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
    t.Series = c.before;
    t.CurrentSet = c.current;
    const auto r = t.Add(c.index, c.add.StartMode, c.add.StopMode, c.add.StartTime, c.add.StopTime, c.add.Term);
    EXPECT_EQ(r.Conflict, c.result.Conflict);
    EXPECT_EQ(r.StartPos, c.result.StartPos);
    EXPECT_EQ(r.StopPos, c.result.StopPos);
    EXPECT_EQ(Describe(t), c.after);
  }
}

TEST(TimeScheduleTest, DeleteMakesTheFirstSeriesCurrentAndTheLastRestoresTheDefault) {
  clsTimeSchedule t;
  t.Series = {Timed(At(8, 0, 0), At(9, 0, 0)), Timed(At(10, 0, 0), At(11, 0, 0))};
  t.CurrentSet = 1;
  t.Delete(0);
  EXPECT_EQ(Describe(t), QStringList{"*1/1 10:00:00-11:00:00 0"});
  t.Delete(0);
  EXPECT_EQ(Describe(t), QStringList{"*0/0 0-0 1"});
}

TEST(TimeScheduleTest, NextValidIndexSkipsEarlierAndFinishedSeries) {
  const vb::Date now = At(9, 30, 0);
  clsTimeSchedule t;
  t.Series = {Timed(At(10, 0, 0), At(11, 0, 0)), Timed(At(12, 0, 0), At(13, 0, 0)),
              Timed(At(8, 0, 0), At(9, 30, 0)), Timed(At(8, 0, 0), At(9, 30, 1)),
              ScheduleSeries{StartManual, StopDuration, 0, 0, 10}};
  EXPECT_EQ(t.NextValidIndex(now), 0);
  // Series 0 and 1 lie in the future but come before the current one.
  t.CurrentSet = 2;
  // Series 2 stops at the current second: over.
  EXPECT_EQ(t.NextValidIndex(now), 3);
  EXPECT_EQ(t.NextValidIndex(At(9, 30, 0, 999)), 3);
  EXPECT_EQ(t.NextValidIndex(At(9, 30, 1)), 4);
  // A duration with a timed start ends at its stop time; a manual start with
  // a duration is always valid.
  t.Series[3] = ScheduleSeries{StartTimed, StopDuration, At(9, 0, 0), At(9, 30, 1), 1801};
  EXPECT_EQ(t.NextValidIndex(now), 3);
  EXPECT_EQ(t.NextValidIndex(At(23, 0, 0)), 4);
  t.Series.pop_back();
  EXPECT_EQ(t.NextValidIndex(At(23, 0, 0)), -1);
}

}  // namespace

}  // namespace time_schedule_test_file
