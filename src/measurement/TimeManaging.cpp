/*
 * Runs the time schedule during an online measurement against the clock and produces the texts of
 * the schedule grids. SelectNextValidSet puts the chosen series into CurrentSet, which the start,
 * countdown and stop queries then read. ArmStopTime has to be called when a series starts, because
 * IsStopDue compares the clock with the StopMoment it leaves. The schedule is the one in the
 * program state that the editor changes too, so the queries check CurrentSet against the present
 * count.
 */
#include "measurement/TimeManaging.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/PageSignals.h"
#include "measurement/OnlineClock.h"
#include "measurement/OnlineSeams.h"
#include "core/TimeSchedule.h"
#include "store/SetGridPaging.h"
#include "core/PageModel.h"

namespace {
}

TimeGridRow TimeGridHeadings() {
  return {QString(), LT(u"ScheduleLabels", 53), LT(u"ScheduleLabels", 54), LT(u"ScheduleLabels", 55)};
}

std::vector<TimeGridRow> TimeGridRows(const clsTimeSchedule& t) {
  const QString manual = LT(u"ScheduleLabels", 56);
  std::vector<TimeGridRow> rows;
  for (int32_t i = 0; i < t.Count(); ++i) {
    const bool timedStart = t.StartMode(i) != StartManual;
    TimeGridRow r;
    r[0] = QString::number(i + 1);
    r[1] = timedStart ? DateTimeToText(t.StartTime(i)) : manual;
    switch (t.StopMode(i)) {
      case StopManual: r[2] = manual; break;
      case StopTimed:
        r[2] = DateTimeToText(t.StopTime(i));
        // A duration is shown only when the start is known; with a manual start and a timed stop
        // it depends on when the user starts, so the cell stays empty.
        if (timedStart) r[3] = FormatSeconds(t.Term(i), false);
        break;
      case StopDuration:
        // The reverse case: a manual start with a fixed duration has no known end, so only the
        // duration is shown.
        if (timedStart) r[2] = DateTimeToText(t.StopTime(i));
        r[3] = FormatSeconds(t.Term(i), false);
        break;
      default: break;
    }
    rows.push_back(r);
  }
  return rows;
}

clsTimeSchedule& ScheduleControl::Schedule() const {
  auto& s = St();
  if (!s.TimeSchedule) s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  return *s.TimeSchedule;
}

bool ScheduleControl::SelectNextValidSet() {
  clsTimeSchedule& t = Schedule();
  // The search begins at CurrentSet itself, so earlier series are not revisited and the current
  // one is found again as long as it is still valid.
  const int32_t i = t.NextValidIndex(clock_.Now());
  if (i >= 0) {
    t.CurrentSet = i;
    HighlightOnlineSetRow(1);
    view_.SetTimerIconVisible(t.StartMode(i) == StartTimed);
    return true;
  }
  HighlightOnlineSetRow(0);
  view_.SetTimerIconVisible(false);
  return false;
}

void ScheduleControl::HighlightOnlineSetRow(uint8_t mode) {
  if (mode == 0) {
    view_.HighlightScheduleRow(0);
    return;
  }
  const clsTimeSchedule& t = Schedule();
  const int32_t row = t.CurrentSet + 1;
  // With no valid current series the previous highlight stays; only mode 0 removes it.
  if (row >= 1 && row <= t.Count()) view_.HighlightScheduleRow(row);
}

bool ScheduleControl::IsStartDue() {
  const clsTimeSchedule& t = Schedule();
  const int32_t c = t.CurrentSet;
  if (c < 0 || c >= t.Count()) return false;
  switch (t.StartMode(c)) {
    case StartManual: return true;
    // A start time already passed still counts as due, so a start is not lost when the check comes
    // a few seconds late.
    case StartTimed: return ScheduleSeconds(t.StartTime(c), clock_.Now()) >= 0;
    default: return false;
  }
}

QString ScheduleControl::AutoStartCountdownCaption() {
  const clsTimeSchedule& t = Schedule();
  const int32_t c = t.CurrentSet;
  if (c < 0 || c >= t.Count() || t.StartMode(c) == StartManual) return QString();
  const int64_t left = ScheduleSeconds(clock_.Now(), t.StartTime(c));
  return LT(u"OnlineTexts", u"AutoStart") + FormatSeconds(double(left), false);
}

void ScheduleControl::ShowAutoStartCountdown() {
  const QString caption = AutoStartCountdownCaption();
  // For an empty caption no signal is sent, and the button keeps the text it has.
  if (!caption.isEmpty()) emit Pages().SetRunButtonCaption(PageOnline, caption);
}

// Only a manual start with a duration counts from the present moment, so this must run right at
// the start. A timed series keeps its planned stop even when it begins late: planned for 10:00:00
// with 60 s and begun at 10:00:05, it stops at 10:01:00. A manual stop leaves StopMoment
// unchanged, and IsStopDue does not read it in that case.
void ScheduleControl::ArmStopTime() {
  const clsTimeSchedule& t = Schedule();
  const int32_t c = t.CurrentSet;
  if (c < 0 || c >= t.Count()) return;
  const uint8_t start = t.StartMode(c), stop = t.StopMode(c);
  if (start == StartTimed && (stop == StopTimed || stop == StopDuration))
    StopMoment = t.StopTime(c);
  else if (start == StartManual && stop == StopTimed)
    StopMoment = t.StopTime(c);
  else if (start == StartManual && stop == StopDuration)
    StopMoment = AddSeconds(clock_.Now(), t.Term(c));
}

bool ScheduleControl::IsStopDue() {
  const clsTimeSchedule& t = Schedule();
  const int32_t c = t.CurrentSet;
  if (c < 0 || c >= t.Count()) return false;
  switch (t.StopMode(c)) {
    case StopTimed:
    case StopDuration:
      // The query also switches the timer icon, which shows while the current series has a stop
      // moment to wait for.
      view_.SetTimerIconVisible(true);
      return ScheduleSeconds(StopMoment, clock_.Now()) >= 0;
    case StopManual: view_.SetTimerIconVisible(false); return false;
    default: return false;
  }
}

bool ScheduleControl::IsManualStartWithDuration() const {
  const clsTimeSchedule& t = Schedule();
  const int32_t c = t.CurrentSet;
  return c >= 0 && c < t.Count() && t.StartMode(c) == StartManual && t.StopMode(c) == StopDuration;
}

bool ScheduleControl::HasSeveralSets() const { return Schedule().Count() >= 2; }

bool ScheduleControl::ClearMeasuredValues(bool dropSimulation) {
  const bool deleted = dropSimulation ? store_.DropMeasuredValues() : store_.DeleteAllSets();
  auto& v = St().SetViewState;
  // The count drops to zero only when the deletion succeeded, so it does not deny sets that are
  // still stored.
  if (deleted) v.SetCount = 0;
  view_.ClearValueGrids();
  InitSetScrollBar(view_.Grid().ScrollBar(), 0, GridRows(0), GridRows(0));
  return deleted;
}
