// The schedule editor's rules: modes, pickers and duration, the period
// floor, storing as changed or new, cyclic copies, conflicts and deleting,
// and the correction of typed durations and cycle counts.
#include <QDateTime>
#include <functional>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "measurement/ScheduleEditor.h"
#include "measurement/TimeManaging.h"
#include "core/TimeSchedule.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace schedule_editor_test_file {

namespace {

// Works the schedule editor without widgets: the helpers put a value into Ctl, as a control would
// hold it, and then call the handler that the control's signal would reach. The handlers correct
// Ctl and, on save, new or delete, change the schedule in the shared program state. A test then
// compares the grid rows made from that schedule, the editor's highlight and conflict marks, and
// the recorded message boxes. The schedule must be in place before InitTimeControls, which shows
// its first series. The last test checks the text corrections as plain functions.
vb::Date At(int h, int m, int s = 0) { return vb::FromDateTime(QDateTime(QDate(2030, 6, 3), QTime(h, m, s))); }
QString Text(vb::Date d) { return DateTimeToText(d); }
// The duration is derived from the two times, as 08:00 to 09:00 gives 3600, so the three values
// agree.
ScheduleSeries Timed(vb::Date start, vb::Date stop) {
  return {StartTimed, StopTimed, start, stop, int32_t(ScheduleSeconds(start, stop))};
}

// What the user does with the controls.
void Mode(ScheduleEditor& e, int list, int k) {
  // List 0 is the start mode and list 1 the stop mode. The choice is written first because the
  // handler is told the list and not the value.
  e.Ctl.Mode[size_t(list)] = k;
  e.cboMode_click(list);
}
void Pick(ScheduleEditor& e, int pair, vb::Date d) {
  // Pair 0 is the start, 1 the stop and 2 the end of a repetition.
  e.Ctl.Picker[size_t(pair)] = d;
  e.OnScheduleDateChanged(pair);
}
// Writes boxes first..first + 2, then leaves each of them.
void TypeTime(ScheduleEditor& e, int first, const QString& h, const QString& m, const QString& s) {
  // first is 0 for the duration and 3 for the cycle period. All three boxes are typed before one
  // is left, so the padding on leaving works on the complete entry.
  const QString parts[3] = {h, m, s};
  for (int i = 0; i < 3; ++i) {
    e.Ctl.Period[size_t(first + i)] = parts[i];
    e.txtPeriod_Change(first + i);
  }
  for (int i = 0; i < 3; ++i) e.txtPeriod_LostFocus(first + i);
}
void Cycles(ScheduleEditor& e, int option, const QString& period, const QString& count) {
  // Ticking comes first, then period, option and count. The period is in whole hours; option 0
  // repeats by count, option 1 until the time in picker 2.
  e.Ctl.CycleTicked = true;
  e.chkCycle_Click();
  TypeTime(e, 3, period, QStringLiteral("00"), QStringLiteral("00"));
  e.Ctl.CycleOption = option;
  e.optCylce_Click();
  e.Ctl.Cycles = count;
  e.txtCycle_Change();
  e.txtCycle_LostFocus();
}
// Timed start at start, stop "Dauer" of minutes.
void StartWithDuration(ScheduleEditor& e, vb::Date start, const QString& minutes) {
  // The start has to be timed and picked before the duration is typed, since the stop is start
  // plus duration.
  Mode(e, 0, StartTimed);
  Pick(e, 0, start);
  Mode(e, 1, StopDuration);
  TypeTime(e, 0, QStringLiteral("00"), minutes, QStringLiteral("00"));
}
TimeGridRow Row(int n, vb::Date start, vb::Date stop, const QString& term) {
  return {QString::number(n), Text(start), Text(stop), term};
}
std::vector<TimeGridRow> Hourly(vb::Date first, int count) {
  std::vector<TimeGridRow> rows;
  // Row k starts k hours after first and lasts half an hour: Hourly(08:00, 3) ends with 10:00 to
  // 10:30.
  for (int k = 0; k < count; ++k)
    rows.push_back(Row(1 + k, AddSeconds(first, 3600.0 * k), AddSeconds(first, 3600.0 * k + 1800),
                       QStringLiteral("00:30:00")));
  return rows;
}

// The grid rows as "1 | start | stop | duration" lines.
std::string Describe(const std::vector<TimeGridRow>& rows) {
  // One text for the whole grid, so that a failed comparison prints every row and not just the
  // first that differs.
  QStringList lines;
  for (const TimeGridRow& r : rows) lines << QStringList(r.begin(), r.end()).join(QStringLiteral(" | "));
  return lines.join(u'\n').toStdString();
}

// One scenario: the schedule before, the user's steps, and the grid expected afterwards.
// conflictRows are grid rows, counted from 1 below the heading. check may be null; it runs while
// the conflict marks still stand.
struct EditorCase {
  const char* name;
  std::vector<ScheduleSeries> before;  // empty: the fresh schedule
  std::function<void(ScheduleEditor&)> steps;
  std::vector<TimeGridRow> rows;
  std::vector<int> conflictRows;
  std::function<void(const ScheduleEditor&)> check;
};

class ScheduleEditorTest : public KorvTest {};

TEST_F(ScheduleEditorTest, EditingStoringRepeatingAndConflicts) {
  const QString conflictText = LT(u"ScheduleMessages", 73) + u'\r' + LT(u"ScheduleMessages", 74);
  // 222222 h are 799,999,200 s, and 13 min 20 s add the missing 800. Three cycles make
  // 2,400,000,000 s, more than the 2,147,483,647 a signed 32-bit number holds.
  const vb::Date far = 800000000;  // seconds in a cycle period of 222222:13:20
  const std::vector<EditorCase> cases = {
      {"fresh schedule", {}, [](ScheduleEditor&) {}, {{"1", "Manuell", "Manuell", ""}}, {},
       [](const ScheduleEditor& e) {
         // A manual start cannot be repeated, so the cycle controls are locked along with the
         // pickers and the duration.
         EXPECT_FALSE(e.Ctl.CycleEnabled);
         EXPECT_FALSE(e.Ctl.CycleOptionEnabled);
         EXPECT_FALSE(e.Ctl.PickerEnabled[0]);
         EXPECT_FALSE(e.Ctl.PeriodEnabled[0]);
         EXPECT_EQ(e.HighlightRow, 1);
       }},
      {"10:00 with a duration of 00:30:00", {},
       [](ScheduleEditor& e) {
         StartWithDuration(e, At(10, 0), "30");
         // 10:00 plus 30 minutes moves the stop picker although the user cannot set it in this
         // mode.
         EXPECT_EQ(e.Ctl.Picker[1], At(10, 30));
         EXPECT_TRUE(e.Ctl.PeriodEnabled[1]);
         EXPECT_FALSE(e.Ctl.PickerEnabled[1]);
         e.cmdSaveDates_Click();
       },
       {Row(1, At(10, 0), At(10, 30), "00:30:00")}, {}, nullptr},
      {"start after stop", {},
       [](ScheduleEditor& e) {
         Mode(e, 0, StartTimed);
         Mode(e, 1, StopTimed);
         Pick(e, 0, At(10, 0));
         Pick(e, 1, At(9, 0));
         // The duration is the distance between the two times, whichever is the later; saving then
         // swaps them to 09:00 and 10:00.
         EXPECT_EQ(QStringList({e.Ctl.Period[0], e.Ctl.Period[1], e.Ctl.Period[2]}),
                   QStringList({"01", "00", "00"}));
         e.cmdSaveDates_Click();
       },
       {Row(1, At(9, 0), At(10, 0), "01:00:00")}, {}, nullptr},
      {"period raised to the duration plus one second, a typed one kept", {},
       [](ScheduleEditor& e) {
         Mode(e, 0, StartTimed);
         Mode(e, 1, StopDuration);
         // A period of 00:05:00 is shorter than the duration of 00:10:00 typed next, so it is
         // raised to 00:10:01. The floor is applied when the duration changes: the 00:02:00 typed
         // afterwards stays. Nothing is saved, and the grid keeps its manual series.
         TypeTime(e, 3, "00", "05", "00");
         TypeTime(e, 0, "00", "10", "00");
         EXPECT_EQ(QStringList({e.Ctl.Period[3], e.Ctl.Period[4], e.Ctl.Period[5]}),
                   QStringList({"00", "10", "01"}));
         TypeTime(e, 3, "00", "02", "00");
         EXPECT_EQ(QStringList({e.Ctl.Period[3], e.Ctl.Period[4], e.Ctl.Period[5]}),
                   QStringList({"00", "02", "00"}));
       },
       {{"1", "Manuell", "Manuell", ""}}, {}, nullptr},
      {"3 cycles of 1 h from 08:00", {},
       [](ScheduleEditor& e) {
         StartWithDuration(e, At(8, 0), "30");
         // The count includes the series itself: 3 cycles are the 08:00 series and two copies.
         Cycles(e, 0, "01", "3");
         e.cmdSaveDates_Click();
       },
       Hourly(At(8, 0), 3), {},
       [](const ScheduleEditor& e) {
         // A repetition carried out in full clears its tick, so the next save does not repeat
         // again.
         EXPECT_FALSE(e.Ctl.CycleTicked);
         EXPECT_FALSE(e.Ctl.CyclesEnabled);
       }},
      {"copies until 12:00", {},
       [](ScheduleEditor& e) {
         Mode(e, 0, StartTimed);
         Mode(e, 1, StopTimed);
         Pick(e, 0, At(8, 0));
         Pick(e, 1, At(8, 30));
         Cycles(e, 1, "01", "1");
         EXPECT_TRUE(e.Ctl.PickerEnabled[2]);
         EXPECT_FALSE(e.Ctl.CyclesEnabled);
         // Copies start at 09:00, 10:00 and 11:00; one at 12:00 would stop at 12:30, past the end.
         // The count of 1 typed above plays no part with this option.
         Pick(e, 2, At(12, 0));
         e.cmdSaveDates_Click();
       },
       Hourly(At(8, 0), 4), {}, nullptr},
      {"cycles x period beyond 32 bits", {},
       [](ScheduleEditor& e) {
         StartWithDuration(e, At(8, 0), "30");
         // Set by hand because Cycles() fills the minutes and seconds of the period with zeros.
         // The option is left as the new editor has it, which repeats by count.
         e.Ctl.CycleTicked = true;
         e.chkCycle_Click();
         TypeTime(e, 3, "222222", "13", "20");
         e.Ctl.Cycles = "3";
         e.cmdSaveDates_Click();
       },
       {Row(1, At(8, 0), At(8, 30), "00:30:00"),
        Row(2, AddSeconds(At(8, 0), far), AddSeconds(At(8, 30), far), "00:30:00"),
        Row(3, AddSeconds(At(8, 0), 2 * far), AddSeconds(At(8, 30), 2 * far), "00:30:00")},
       {}, nullptr},
      {"a new overlapping series marks the row in its way", {Timed(At(8, 0), At(9, 0)), Timed(At(10, 0), At(11, 0))},
       [](ScheduleEditor& e) {
         // The editor opens on the first series, so its timed modes are already set and picking
         // the two times is enough.
         Pick(e, 0, At(10, 30));
         Pick(e, 1, At(11, 30));
         Cycles(e, 0, "02", "3");
         e.cmdNewDates_Click();
       },
       {Row(1, At(8, 0), At(9, 0), "01:00:00"), Row(2, At(10, 0), At(11, 0), "01:00:00")}, {2},
       [](const ScheduleEditor& e) {
         EXPECT_TRUE(e.Ctl.CycleTicked);  // no copies, the repetition stays chosen
         EXPECT_EQ(e.HighlightRow, 0);
         EXPECT_EQ(e.Ctl.Picker[0], At(10, 30));  // the rejected values stay for correcting
       }},
      {"replacing by an overlap marks the row after the edited one",
       {Timed(At(8, 0), At(9, 0)), Timed(At(10, 0), At(11, 0))},
       [](ScheduleEditor& e) {
         // 10:30 to 11:30 would replace the 08:00 series but runs into the one at 10:00. The
         // replacement is dropped whole: the edited series keeps its old times.
         Pick(e, 0, At(10, 30));
         Pick(e, 1, At(11, 30));
         e.cmdSaveDates_Click();
       },
       {Row(1, At(8, 0), At(9, 0), "01:00:00"), Row(2, At(10, 0), At(11, 0), "01:00:00")}, {2}, nullptr},
      {"copies stop at the first conflict and keep those added", {Timed(At(10, 0), At(10, 30))},
       [](ScheduleEditor& e) {
         // 08:00 and its copy at 09:00 fit; the copy at 10:00 meets the series already there. The
         // two added ones sort in before it, which moves it from row 1 to row 3, and that is the
         // row marked.
         Pick(e, 0, At(8, 0));
         Pick(e, 1, At(8, 30));
         Cycles(e, 0, "01", "3");
         e.cmdNewDates_Click();
       },
       Hourly(At(8, 0), 3), {3}, [](const ScheduleEditor& e) { EXPECT_TRUE(e.Ctl.CycleTicked); }},
      {"save replaces, new adds, delete removes the shown series",
       {Timed(At(8, 0), At(9, 0)), Timed(At(12, 0), At(13, 0))},
       [](ScheduleEditor& e) {
         // 08:00 to 09:30 takes the place of the first series, so the count stays 2; the new one
         // at 10:00 sorts in between the others. Deleting row 1 then leaves 10:00 and 12:00.
         Pick(e, 1, At(9, 30));
         e.cmdSaveDates_Click();
         EXPECT_EQ(St().TimeSchedule->Count(), 2);
         Pick(e, 0, At(10, 0));
         Pick(e, 1, At(11, 0));
         e.cmdNewDates_Click();
         EXPECT_EQ(St().TimeSchedule->Count(), 3);
         e.flxTimeControl_Click(1);
         e.cmdDeleteDates_Click();
       },
       {Row(1, At(10, 0), At(11, 0), "01:00:00"), Row(2, At(12, 0), At(13, 0), "01:00:00")}, {}, nullptr},
      {"deleting the only series leaves one manual series", {Timed(At(8, 0), At(9, 0))},
       [](ScheduleEditor& e) { e.cmdDeleteDates_Click(); }, {{"1", "Manuell", "Manuell", ""}}, {},
       [](const ScheduleEditor& e) { EXPECT_FALSE(e.Ctl.PickerEnabled[0]); }},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Schedule, message boxes and editor are made anew for each case, so no marks or messages
    // carry over.
    St().TimeSchedule = std::make_unique<clsTimeSchedule>();
    if (!c.before.empty()) St().TimeSchedule->Series = c.before;
    boxes.clear();
    ScheduleEditor e;
    e.InitTimeControls(At(7, 0));
    c.steps(e);
    EXPECT_EQ(Describe(TimeGridRows(*St().TimeSchedule)), Describe(c.rows));
    EXPECT_EQ(e.ConflictRows, c.conflictRows);
    EXPECT_EQ(e.ConflictRowsMarked, !c.conflictRows.empty());
    if (c.check) c.check(e);
    if (c.conflictRows.empty()) {
      EXPECT_TRUE(boxes.shown.empty());
    } else {
      // One message per click, also where a repetition was asked for.
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.lastText(), conflictText);
      EXPECT_EQ(boxes.lastTitle(), QStringLiteral("KORVELTA"));
      EXPECT_EQ(boxes.shown.back().buttons, MsgButtons::Ok);
      // Showing any series clears the marks.
      e.flxTimeControl_Click(1);
      EXPECT_TRUE(e.ConflictRows.empty());
      EXPECT_FALSE(e.ConflictRowsMarked);
    }
    // Storing and deleting series in the editor leaves the project's modified flag alone.
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  }
}

TEST_F(ScheduleEditorTest, RepetitionUntilAFarEndIsRefusedBeyondTheBoundWithAMessage) {
  St().TimeSchedule = std::make_unique<clsTimeSchedule>();
  const clsTimeSchedule& t = *St().TimeSchedule;
  ScheduleEditor e;
  e.InitTimeControls(At(7, 0));
  Mode(e, 0, StartTimed);
  Mode(e, 1, StopTimed);
  Pick(e, 0, At(8, 0));
  // A series of one second with a period of two: the shortest steps here, so that an end far away
  // asks for a huge number of copies.
  Pick(e, 1, At(8, 0, 1));
  e.Ctl.CycleTicked = true;
  e.chkCycle_Click();
  TypeTime(e, 3, "00", "00", "02");
  e.Ctl.CycleOption = 1;
  e.optCylce_Click();
  // Ten years of series every 2 s: the series itself is stored, no copy.
  Pick(e, 2, AddSeconds(At(8, 0), 10 * 365 * 86400.0));
  e.cmdSaveDates_Click();
  EXPECT_EQ(t.Count(), 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  // Ten years are 315,360,000 s. Copy k stops 2k + 1 s after 08:00:00, so the last that fits is
  // number 157,679,999. All of them are refused, not just those beyond the bound.
  EXPECT_EQ(boxes.lastText(), LT(u"ScheduleMessages", u"Full").arg(10000) + u'\r' +
                                  LT(u"ScheduleMessages", u"RepeatTooLong").arg(157679999).arg(1));
  EXPECT_TRUE(boxes.lastText().contains("höchstens 10000 Messreihen")) << boxes.lastText().toStdString();
  EXPECT_TRUE(e.Ctl.CycleTicked);  // the repetition stays chosen for correcting
  EXPECT_FALSE(e.ConflictRowsMarked);

  // An end that fills the schedule exactly.
  boxes.clear();
  // This is the stop of copy MaxSeries - 1. Together with the series itself, which the save
  // replaces, that makes MaxSeries, so a copy may stop exactly at the end.
  Pick(e, 2, AddSeconds(At(8, 0, 1), 2.0 * (clsTimeSchedule::MaxSeries - 1)));
  e.cmdSaveDates_Click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  ASSERT_EQ(t.Count(), clsTimeSchedule::MaxSeries);
  EXPECT_EQ(ScheduleSeconds(At(8, 0), t.StartTime(t.Count() - 1)), 2 * (clsTimeSchedule::MaxSeries - 1));
  // The highlight moves to the last series added, which is the last row.
  EXPECT_EQ(e.HighlightRow, clsTimeSchedule::MaxSeries);
  EXPECT_FALSE(e.Ctl.CycleTicked);

  // Nothing more fits; the message names the bound.
  Pick(e, 0, At(23, 0));
  Pick(e, 1, At(23, 30));
  e.cmdNewDates_Click();
  EXPECT_EQ(t.Count(), clsTimeSchedule::MaxSeries);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), "Die Zeitsteuerung kann höchstens 10000 Messreihen aufnehmen.");
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

TEST_F(ScheduleEditorTest, ShowingASeriesFillsThePickersAndDurationByItsModes) {
  St().TimeSchedule = std::make_unique<clsTimeSchedule>();
  St().TimeSchedule->Series = {{StartTimed, StopDuration, At(8, 0), At(8, 45), 2700},
                               {StartManual, StopTimed, 0, At(12, 0), 0}};
  ScheduleEditor e;
  e.InitTimeControls(At(7, 0));
  // The first series is shown on opening: list entry 1 is the timed start, entry 2 the stop by
  // duration.
  EXPECT_EQ(e.Ctl.Mode, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(e.Ctl.Picker[1], At(8, 45));
  EXPECT_EQ(e.Ctl.Period[1], "45");
  EXPECT_TRUE(e.Ctl.CycleEnabled);
  e.flxTimeControl_Click(2);
  EXPECT_EQ(St().TimeSchedule->CurrentSet, 1);
  EXPECT_EQ(e.HighlightRow, 2);
  EXPECT_EQ(e.Ctl.Mode, (std::array<int, 2>{0, 1}));
  EXPECT_EQ(e.Ctl.Picker[0], At(8, 0));  // a manual start leaves the pickers
  EXPECT_EQ(e.Ctl.Picker[1], At(12, 0));
  EXPECT_FALSE(e.Ctl.PickerEnabled[0]);
  EXPECT_TRUE(e.Ctl.PickerEnabled[1]);
  EXPECT_FALSE(e.Ctl.CycleEnabled);
  // The heading row is no series.
  e.flxTimeControl_Click(0);
  // A click on row 0 keeps the series shown before, index 1, which is row 2.
  EXPECT_EQ(e.EditIndex, 1);
}

TEST_F(ScheduleEditorTest, TypedDurationsAndCycleCountsAreCorrected) {
  struct Typed {
    int box;  // 0..5 duration and period boxes, -1 the cycle count
    const char* typed;
    const char* kept;  // while typing
    const char* left;  // after leaving the box
  };
  // Minutes and seconds above 59 fall back to 00, while hours may go beyond, as 75 and 123 do. A
  // single digit is padded when the box is left and not while typing, so 7 becomes 07. The cycle
  // count is held between 1 and 400.
  const Typed cases[] = {
      {1, "75", "00", "00"}, {4, "60", "00", "00"},   {2, "59", "59", "59"},   {0, "75", "75", "75"},
      {3, "123", "123", "123"}, {0, "7", "7", "07"},  {5, "", "00", "00"},     {1, "x", "00", "00"},
      {-1, "401", "400", "400"}, {-1, "0", "1", "1"}, {-1, "", "1", "1"},      {-1, "25", "25", "25"},
  };
  for (const Typed& t : cases) {
    SCOPED_TRACE(std::string(t.typed) + " in box " + std::to_string(t.box));
    const QString typed = QString::fromLatin1(t.typed);
    const QString kept = t.box < 0 ? CycleBoxTyped(typed) : PeriodBoxTyped(t.box, typed);
    EXPECT_EQ(kept, QString::fromLatin1(t.kept));
    // Leaving the box works on the text already corrected while typing, in the order the user's
    // actions have.
    EXPECT_EQ(t.box < 0 ? CycleBoxLeft(kept) : PeriodBoxLeft(kept), QString::fromLatin1(t.left));
  }
}

}  // namespace

}  // namespace schedule_editor_test_file
