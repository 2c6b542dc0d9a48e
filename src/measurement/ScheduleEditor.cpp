/*
 * Keeps the edit fields, the control values in Ctl and the program-wide schedule in step while one
 * series is edited. Handlers read what the user left in Ctl, update the Edit fields and write
 * derived values back, so that start, stop and duration agree when the start is timed. Saving
 * passes the Edit fields to the schedule, which accepts or refuses them. After success
 * RefreshTimeTable reloads everything from the schedule; after a refusal the input stays and the
 * rows in its way are marked. A ticked repetition runs only after its source entry has been
 * accepted, because it copies the stored entry.
 */
#include "measurement/ScheduleEditor.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/TimeSchedule.h"
#include "platform/MessageBoxService.h"

namespace {

// The number a box shows, when it shows one (either decimal separator).
std::optional<double> NumberIn(const QString& text) {
  bool ok = false;
  const double v = TypedTextToNumber(text, &ok);
  if (!ok) return std::nullopt;
  return v;
}

// Whole seconds as a duration; typed values beyond 32 bits are held at the
// bound.
int32_t TermOf(int64_t seconds) {
  // The lower bound is -2147483647, not the smallest 32-bit value, so std::abs of a term in
  // StoreScheduleSet cannot overflow.
  constexpr int64_t bound = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(seconds, -bound, bound));
}

// "hh", "mm", "ss" of a duration.
QStringList DurationParts(int64_t seconds) {
  return FormatSeconds(static_cast<double>(seconds), false).split(u':');
}

}  // namespace

QString PeriodBoxTyped(int box, const QString& text) {
  const auto v = NumberIn(text);
  // Boxes 0 and 3 hold hours and have no upper limit: "75" stays in box 0 but becomes "00" in box
  // 1.
  const bool minutesOrSeconds = box != 0 && box != 3;
  if (!v || *v < 0 || (minutesOrSeconds && *v > 59)) return QStringLiteral("00");
  return text;
}

QString PeriodBoxLeft(const QString& text) {
  const auto whole = static_cast<int64_t>(vb::Fix(NumberIn(text).value_or(0)));
  const QString shown = QString::number(whole);
  // "7.9" becomes "07", while "123" keeps its three digits.
  return shown.size() < 3 ? QStringLiteral("%1").arg(whole, 2, 10, QChar(u'0')) : shown;
}

QString CycleBoxTyped(const QString& text) {
  const auto v = NumberIn(text);
  if (!v || *v < 1) return QStringLiteral("1");
  if (*v > 400) return QStringLiteral("400");
  return text;
}

QString CycleBoxLeft(const QString& text) {
  // No range is checked here; the 1 to 400 limits come from CycleBoxTyped. "2.7" becomes "2", and
  // text without a number would become "0".
  return QString::number(static_cast<int64_t>(vb::Fix(NumberIn(text).value_or(0))));
}

// Counts the whole seconds since date zero and builds the date again from that count, which drops
// the fraction.
vb::Date WholeSecond(vb::Date d) { return AddSeconds(0, static_cast<double>(ScheduleSeconds(0, d))); }

// Creates the schedule on first use, so even this const accessor can change the program state.
clsTimeSchedule& ScheduleEditor::Schedule() const {
  auto& s = St();
  if (!s.TimeSchedule) s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  return *s.TimeSchedule;
}

void ScheduleEditor::InitTimeControls(vb::Date now) {
  const vb::Date start = WholeSecond(now);
  // The start values fit together: stop is start plus the 1 s duration, and the 2 s period is the
  // smallest that UpdateCycleTerm accepts for that duration.
  Ctl.Picker = {start, AddSeconds(start, 1), AddSeconds(start, 1)};
  Ctl.Period = {QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("01"),
                QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("02")};
  // The duration the boxes show.
  EditTerm = 1;
  Ctl.Cycles = QStringLiteral("1");
  Ctl.CycleOption = 0;
  Ctl.CycleTicked = false;
  ConflictRowsMarked = false;
  ConflictRows.clear();
  // Must come last, because it replaces these defaults with the current entry of the schedule
  // where that entry has times of its own.
  RefreshTimeTable();
}

void ScheduleEditor::RefreshTimeTable() {
  ++GridRevision;
  ResetTimeGridColours();
  SelectCurrentSetRow();
  F3ShowSet(Schedule().CurrentSet);
}

void ScheduleEditor::ResetTimeGridColours() {
  if (!ConflictRowsMarked) return;
  ConflictRows.clear();
  ConflictRowsMarked = false;
}

void ScheduleEditor::SelectCurrentSetRow() {
  const clsTimeSchedule& t = Schedule();
  // Entries count from 0 and grid rows from 1, with row 0 as the heading. An index outside the
  // schedule leaves the highlight as it was.
  const int row = t.CurrentSet + 1;
  if (row >= 1 && row <= t.Count()) HighlightRow = row;
}

void ScheduleEditor::F3ShowSet(int32_t n) {
  const clsTimeSchedule& t = Schedule();
  if (n < 0 || n >= t.Count()) return;
  // Both modes are set before either click handler runs, since each handler looks at the other
  // box's mode to decide what to derive.
  EditStartMode = t.StartMode(n);
  EditStopMode = t.StopMode(n);
  Ctl.Mode[0] = EditStartMode;
  cboMode_click(0);
  Ctl.Mode[1] = EditStopMode;
  cboMode_click(1);
  // The click handlers have just loaded the times from the pickers, which may still show the
  // previous entry. The entry's own times therefore have to be written after them.
  if (EditStartMode == StartTimed) {
    EditStartTime = t.StartTime(n);
    Ctl.Picker[0] = EditStartTime;
  }
  if (EditStopMode == StopTimed) {
    EditStopTime = t.StopTime(n);
    Ctl.Picker[1] = EditStopTime;
    if (EditStartMode == StartTimed) {
      EditTerm = TermOf(ScheduleSeconds(EditStartTime, EditStopTime));
      ShowDuration(EditTerm);
    }
  } else if (EditStopMode == StopDuration) {
    EditTerm = t.Term(n);
    ShowDuration(EditTerm);
    if (EditStartMode == StartTimed) {
      // With a timed start the stop time follows from start and duration, so the disabled stop
      // picker still shows the planned end.
      EditStopTime = AddSeconds(EditStartTime, EditTerm);
      Ctl.Picker[1] = EditStopTime;
    }
  }
  // Later saves and deletes act on this index, so it must name the entry whose values are now in
  // the controls.
  EditIndex = n;
  ResetTimeGridColours();
  EnableCycleControls(EditStartMode != StartManual && EditStopMode != StopManual);
}

void ScheduleEditor::cboMode_click(int index) {
  if (index < 0 || index > 1) return;
  const int k = Ctl.Mode[size_t(index)];
  if (index == 0) EditStartMode = uint8_t(k);
  else EditStopMode = uint8_t(k);
  // Mode 2 takes this path as well as mode 1: for the stop box with a timed start, the duration
  // then begins as the distance between the two times.
  if (k == 1 || k == 2) OnScheduleDateChanged(index);
  Ctl.PickerEnabled[size_t(index)] = k == 1;
  if (index == 1)
    for (int i = 0; i < 3; ++i) Ctl.PeriodEnabled[size_t(i)] = k == StopDuration;
  EnableCycleControls(EditStartMode != StartManual && EditStopMode != StopManual);
}

void ScheduleEditor::OnScheduleDateChanged(int index) {
  if (index == 0) {
    EditStartTime = Ctl.Picker[0];
    if (EditStopMode == StopTimed) {
      // Moving the start keeps whatever the stop mode fixes: a timed stop stays and the duration
      // changes, while a fixed duration stays and the stop time moves.
      EditTerm = TermOf(ScheduleSeconds(EditStartTime, EditStopTime));
      ShowDuration(EditTerm);
    } else if (EditStopMode == StopDuration) {
      EditStopTime = AddSeconds(EditStartTime, EditTerm);
      Ctl.Picker[1] = EditStopTime;
    }
  } else if (index == 1) {
    EditStopTime = Ctl.Picker[1];
    if (EditStartMode == StartTimed) {
      EditTerm = TermOf(ScheduleSeconds(EditStartTime, EditStopTime));
      ShowDuration(EditTerm);
    }
  }
}

void ScheduleEditor::ShowDuration(int64_t seconds) {
  // The boxes show the distance without a sign, although EditTerm is negative while the stop lies
  // before the start.
  const int64_t shown = std::llabs(seconds);
  const QStringList parts = DurationParts(shown);
  for (int i = 0; i < 3 && i < parts.size(); ++i) Ctl.Period[size_t(i)] = parts[i];
  UpdateCycleTerm(shown);
}

void ScheduleEditor::UpdateCycleTerm(int64_t term) {
  // The period is only ever raised, never lowered. A copy must start at least one second after its
  // source stops, so 90 s of duration needs a period of 91 s: a shown 2 s becomes 00, 01, 31,
  // while 100 s stays.
  if (PeriodSeconds(3) > term + 1) return;
  const QStringList parts = DurationParts(term + 1);
  for (int i = 0; i < 3 && i < parts.size(); ++i) Ctl.Period[size_t(3 + i)] = parts[i];
}

int64_t ScheduleEditor::PeriodSeconds(int first) const {
  // An empty or unreadable box counts as zero, and fractions are cut off before the units are
  // multiplied.
  auto part = [this](int i) { return static_cast<int64_t>(vb::Fix(NumberIn(Ctl.Period[size_t(i)]).value_or(0))); };
  return part(first) * 3600 + part(first + 1) * 60 + part(first + 2);
}

void ScheduleEditor::txtPeriod_Change(int index) {
  if (index < 0 || index > 5) return;
  Ctl.Period[size_t(index)] = PeriodBoxTyped(index, Ctl.Period[size_t(index)]);
}

void ScheduleEditor::txtPeriod_LostFocus(int index) {
  if (index < 0 || index > 5) return;
  Ctl.Period[size_t(index)] = PeriodBoxLeft(Ctl.Period[size_t(index)]);
  // Boxes 3 to 5 belong to the repetition and must not touch the duration or the stop time.
  if (index > 2) return;  // a typed period is taken as it stands
  EditTerm = TermOf(PeriodSeconds(0));
  UpdateCycleTerm(EditTerm);
  if (EditStartMode == StartTimed) {
    EditStopTime = AddSeconds(EditStartTime, EditTerm);
    Ctl.Picker[1] = EditStopTime;
  }
}

void ScheduleEditor::txtCycle_Change() { Ctl.Cycles = CycleBoxTyped(Ctl.Cycles); }

void ScheduleEditor::txtCycle_LostFocus() { Ctl.Cycles = CycleBoxLeft(Ctl.Cycles); }

void ScheduleEditor::chkCycle_Click() { SetCycleControls(Ctl.CycleTicked); }

void ScheduleEditor::optCylce_Click() {
  SetCycleModeControls(false, Ctl.CycleOption == 0);
  SetCycleModeControls(true, Ctl.CycleOption == 1);
}

void ScheduleEditor::EnableCycleControls(bool flag) {
  Ctl.CycleEnabled = flag;
  // The tick itself is kept while the controls are disabled, so going back to modes that allow a
  // repetition brings the user's choice back.
  SetCycleControls(flag && Ctl.CycleTicked);
}

void ScheduleEditor::SetCycleControls(bool flag) {
  for (int i = 3; i < 6; ++i) Ctl.PeriodEnabled[size_t(i)] = flag;
  Ctl.CycleOptionEnabled = flag;
  // At most one of the two limits is open for input, the cycle count or the end time, depending on
  // CycleOption.
  SetCycleModeControls(false, flag && Ctl.CycleOption == 0);
  SetCycleModeControls(true, flag && Ctl.CycleOption == 1);
}

void ScheduleEditor::SetCycleModeControls(bool untilEnd, bool flag) {
  if (untilEnd) Ctl.PickerEnabled[2] = flag;
  else Ctl.CyclesEnabled = flag;
}

void ScheduleEditor::flxTimeControl_Click(int row) {
  const int32_t n = row - 1;
  if (n < 0 || n >= Schedule().Count()) return;
  // Also sets EditIndex and clears conflict marks, so a following save replaces the clicked entry.
  F3ShowSet(n);
  Schedule().CurrentSet = n;
  SelectCurrentSetRow();
}

void ScheduleEditor::cmdDeleteDates_Click() {
  clsTimeSchedule& t = Schedule();
  if (EditIndex >= 0 && EditIndex < t.Count()) t.Delete(EditIndex);
  // Deleting puts CurrentSet back to 0, so the first entry is shown next and EditIndex no longer
  // points at the removed one.
  RefreshTimeTable();
}

void ScheduleEditor::StoreScheduleSet(bool asNew) {
  // The schedule exchanges a start after the stop; the duration shown is
  // the distance between the two either way.
  const int32_t term = EditStopMode == StopTimed ? std::abs(EditTerm) : EditTerm;
  // Without an index the entry is added; with one it replaces the entry shown.
  const bool accepted = AddTimeSet(asNew ? std::nullopt : std::optional<int32_t>(EditIndex), EditStartMode,
                                   EditStopMode, EditStartTime, EditStopTime, term);
  // The refresh after an accepted entry has already updated CycleEnabled from the stored modes, so
  // a manual start or stop gets no repetition even when the box is ticked.
  if (!accepted || !Ctl.CycleTicked || !Ctl.CycleEnabled || ConflictRowsMarked) return;
  const int mode = Ctl.CycleOption == 1 ? 1 : 0;
  const int64_t cycles = static_cast<int64_t>(vb::Fix(NumberIn(Ctl.Cycles).value_or(0)));
  const bool repeated = AddCyclicTimeSets(Schedule().CurrentSet, mode, PeriodSeconds(3), cycles, Ctl.Picker[2]);
  // After a conflict or a repetition too long, the box stays ticked so that
  // the repetition can be corrected.
  if (repeated && !ConflictRowsMarked) {
    Ctl.CycleTicked = false;
    chkCycle_Click();
  }
}

bool ScheduleEditor::AddTimeSet(std::optional<int32_t> index, uint8_t startMode, uint8_t stopMode,
                                vb::Date startTime, vb::Date stopTime, int32_t term) {
  const auto r = Schedule().Add(index, startMode, stopMode, startTime, stopTime, term);
  if (r.Full) {
    ShowMessageBox(LT(u"ScheduleMessages", u"Full").arg(clsTimeSchedule::MaxSeries));
    return false;
  }
  if (r.Conflict) {
    ShowTimeConflict(r.StartPos, r.StopPos, index);
    return false;
  }
  // Runs only on success, because it reloads the edit fields from the schedule and would overwrite
  // refused input that the user still wants to correct.
  RefreshTimeTable();
  return true;
}

// Estimates the count by division, then corrects it with the same whole-second comparison that
// decides each copy. For a stop at 10:00:01, a period of 2 s and a last moment of 10:00:10, 9 / 2
// gives 4: copy 4 stops at 10:00:09 and copy 5 would stop at 10:00:11.
int64_t CyclicCopyCount(vb::Date stop, int64_t period, vb::Date last) {
  auto within = [&](int64_t k) {
    return ScheduleSeconds(AddSeconds(stop, static_cast<double>(k * period)), last) >= 0;
  };
  if (!within(1)) return 0;
  // Copies at the same time: the first one is tried (and meets its source).
  if (period <= 0) return 1;
  int64_t n = std::max<int64_t>(1, ScheduleSeconds(stop, last) / period);
  while (n > 1 && !within(n)) --n;
  while (within(n + 1)) ++n;
  return n;
}

bool ScheduleEditor::AddCyclicTimeSets(int32_t index, int mode, int64_t period, int64_t cycles, vb::Date end) {
  clsTimeSchedule& t = Schedule();
  if (index < 0 || index >= t.Count()) return true;
  const ScheduleSeries source = t.Series[size_t(index)];
  // cycles x period in 64 bits: long periods pass the 32-bit range.
  const vb::Date last = mode == 0 ? AddSeconds(source.StartTime, static_cast<double>(cycles * period)) : end;
  const int64_t count = CyclicCopyCount(source.StopTime, period, last);
  int64_t added = 0;
  const auto r = t.AddShiftedCopies(index, period, count, added);
  if (r.Full) {
    ShowMessageBox(LT(u"ScheduleMessages", u"Full").arg(clsTimeSchedule::MaxSeries) + u'\r' +
                   LT(u"ScheduleMessages", u"RepeatTooLong").arg(count).arg(t.Count()));
    return false;
  }
  // Has to come before ShowTimeConflict, since a refresh clears the conflict marks.
  if (added > 0) RefreshTimeTable();
  if (r.Conflict) ShowTimeConflict(r.StartPos, r.StopPos, std::nullopt);
  return true;
}

// The entries in the way are startPos to stopPos - 1, which are grid rows startPos + 1 to stopPos.
// When an entry is being replaced, the positions were found with it taken out, so rows from its
// place on move down by one: positions 0 and 2 with index 1 mark rows 1 and 3.
void ScheduleEditor::ShowTimeConflict(int32_t startPos, int32_t stopPos, std::optional<int32_t> index) {
  for (int32_t k = startPos + 1; k <= stopPos; ++k) {
    const int row = (index && k > *index) ? k + 1 : k;
    // Marks from an earlier refusal may still be present, so a row is entered only once.
    if (std::find(ConflictRows.begin(), ConflictRows.end(), row) == ConflictRows.end()) ConflictRows.push_back(row);
  }
  HighlightRow = 0;
  ConflictRowsMarked = true;
  ShowMessageBox(LT(u"ScheduleMessages", 73) + u'\r' + LT(u"ScheduleMessages", 74));
}
