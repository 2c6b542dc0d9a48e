/*
 * Provides the whole-second time arithmetic and keeps the measurement series in order without
 * overlaps. Add looks for the one position where a new series fits between its neighbours and
 * reports a conflict when there is none. The list does not become empty through Delete, which puts
 * a default series in place of the last one. Storing an entry makes it current, while deleting one
 * makes the first current.
 */
#include "measurement/TimeSchedule.h"

#include <cmath>
#include <exception>

namespace {

// Whole second of a date, from its millisecond (the resolution of the
// program's dates), rounded down.
int64_t SecondOf(vb::Date d) {
  // A date is a fraction of days, so a full second can lie slightly below its exact value;
  // rounding to milliseconds first keeps it from falling into the second before.
  const int64_t ms = std::llround(d * 86400000.0);
  // Integer division cuts toward zero, so negative values are adjusted to round down: -1 ms gives
  // second -1, and so does -1000 ms.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

}  // namespace

// Positive when b is later than a. Each side is cut to its second first, so from 0.9 s to 1.1 s
// counts as 1.
int64_t ScheduleSeconds(vb::Date a, vb::Date b) { return SecondOf(b) - SecondOf(a); }

vb::Date AddSeconds(vb::Date a, double seconds) { return a + seconds / 86400.0; }

clsTimeSchedule::clsTimeSchedule() { SetDefault(); }

void clsTimeSchedule::SetDefault() {
  Series.assign(1, ScheduleSeries());
  CurrentSet = 0;
}

// With several series, i must be a valid index, as it is not checked here.
void clsTimeSchedule::Delete(int32_t i) {
  if (Count() <= 1) {
    SetDefault();
    return;
  }
  Series.erase(Series.begin() + i);
  CurrentSet = 0;
}

void clsTimeSchedule::InsertSlotAt(int32_t pos) { Series.insert(Series.begin() + pos, ScheduleSeries()); }

void clsTimeSchedule::SetScheduleEntry(int32_t i, const ScheduleSeries& entry) {
  Series[size_t(i)] = entry;
  CurrentSet = i;
}

int32_t clsTimeSchedule::FindStartPosition(vb::Date startTime, uint8_t startMode) const {
  // A manual start could happen at any time, so no series can be taken as lying before it.
  if (startMode == StartManual) return 0;
  for (int32_t k = Count() - 1; k >= 0; --k)
    if (StopMode(k) != StopManual && ScheduleSeconds(StopTime(k), startTime) > 0) return k + 1;
  return 0;
}

// Mirrors FindStartPosition: the first series that starts in a later second bounds the new one. An
// end that is not known in advance gives Count(), so such a series fits only at the end.
int32_t clsTimeSchedule::FindStopPosition(vb::Date stopTime, uint8_t startMode, uint8_t stopMode) const {
  if (stopMode == StopManual || (startMode == StartManual && stopMode == StopDuration)) return Count();
  for (int32_t k = 0; k < Count(); ++k)
    if (StartMode(k) != StartManual && ScheduleSeconds(stopTime, StartTime(k)) > 0) return k;
  return Count();
}

clsTimeSchedule::AddResult clsTimeSchedule::Add(std::optional<int32_t> index, uint8_t startMode, uint8_t stopMode,
                                                vb::Date startTime, vb::Date stopTime, int32_t term) {
  AddResult result;
  if (index && (*index < 0 || *index >= Count())) {
    result.Conflict = true;
    return result;
  }
  try {
    if (startMode == StartTimed && stopMode == StopTimed && ScheduleSeconds(startTime, stopTime) <= 0)
      std::swap(startTime, stopTime);
    const ScheduleSeries entry{startMode, stopMode, startTime, stopTime, term};
    if (index) {
      // Delete would put a default series in place of the only one, and the new entry would then
      // be tested against that.
      if (Count() == 1) {
        SetScheduleEntry(0, entry);
        return result;
      }
      saved_ = Series[size_t(*index)];
      savedIndex_ = *index;
      // Taken out before the search so that the entry does not conflict with its own old times.
      Delete(*index);
    }
    result.StartPos = FindStartPosition(startTime, startMode);
    result.StopPos = FindStopPosition(stopTime, startMode, stopMode);
    // With series at 10:00-10:10 and 10:20-10:30, a new 10:12-10:18 gets 1 and 1 and goes between
    // them; 10:05-10:18 gets 0 and 1, so the first series is in its way.
    if (result.StartPos != result.StopPos) {
      result.Conflict = true;
      if (index) {
        InsertSlotAt(savedIndex_);
        SetScheduleEntry(savedIndex_, saved_);
      }
      return result;
    }
    InsertSlotAt(result.StartPos);
    SetScheduleEntry(result.StartPos, entry);
  } catch (const std::exception&) {
    result.Conflict = true;
  }
  return result;
}

int32_t clsTimeSchedule::NextValidIndex(vb::Date now) const {
  for (int32_t i = CurrentSet < 0 ? 0 : CurrentSet; i < Count(); ++i) {
    const uint8_t start = StartMode(i), stop = StopMode(i);
    if (stop == StopManual) return i;
    if (start == StartManual && stop == StopDuration) return i;
    // A series already under way still counts while its stop lies ahead, so the rest of it can be
    // measured.
    if ((stop == StopTimed || stop == StopDuration) && ScheduleSeconds(StopTime(i), now) < 0) return i;
  }
  return -1;
}
