/*
 * Keeps measurement series in time order and finds the one to measure next. A new series is
 * accepted only where the position behind the last series that stops before it is also the
 * position of the first series that starts after it. Shifted copies that follow one another
 * directly are inserted in batches, the others one by one through that same check. Both ways leave
 * CurrentSet on the series placed last, where the search for the next one begins.
 */
#include "core/TimeSchedule.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

// Whole second of a date, from its millisecond (the resolution of the
// program's dates), rounded down.
int64_t SecondOf(vb::Date d) {
  const int64_t ms = std::llround(d * 86400000.0);
  // Integer division cuts towards zero, so negative values are rounded down by hand: -1 ms gives
  // -(1000 / 1000) = -1, and -1000 ms gives -(1999 / 1000) = -1 too.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

}  // namespace

int64_t ScheduleSeconds(vb::Date a, vb::Date b) { return SecondOf(b) - SecondOf(a); }

vb::Date AddSeconds(vb::Date a, double seconds) { return a + seconds / 86400.0; }

clsTimeSchedule::clsTimeSchedule() { SetDefault(); }

void clsTimeSchedule::SetDefault() {
  Series.assign(1, ScheduleSeries());
  CurrentSet = 0;
}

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

// Scans from the end for the last series whose stop lies in an earlier second than startTime and
// returns the place behind it. Series stopped by hand are passed over, as their stop time does not
// count.
int32_t clsTimeSchedule::FindStartPosition(vb::Date startTime, uint8_t startMode) const {
  if (startMode == StartManual) return 0;
  for (int32_t k = Count() - 1; k >= 0; --k)
    if (StopMode(k) != StopManual && ScheduleSeconds(StopTime(k), startTime) > 0) return k + 1;
  return 0;
}

// Without a known end the result is Count(), so every series from the start position on is in the
// way. With series at 10-20 and 30-40, a new 22-25 gets 1 from both searches and fits; 15-25 gets
// 0 and 1, a conflict with the first.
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
  if (!index && Count() >= MaxSeries) {
    result.Full = true;
    return result;
  }
  try {
    if (startMode == StartTimed && stopMode == StopTimed && ScheduleSeconds(startTime, stopTime) <= 0)
      std::swap(startTime, stopTime);
    const ScheduleSeries entry{startMode, stopMode, startTime, stopTime, term};
    if (index) {
      // Delete would leave a default manual series here, which the searches below would report as
      // a conflict, so the only series is overwritten directly.
      if (Count() == 1) {
        SetScheduleEntry(0, entry);
        return result;
      }
      saved_ = Series[size_t(*index)];
      savedIndex_ = *index;
      // The replaced series leaves the list first, so that it cannot conflict with its own new
      // version.
      Delete(*index);
    }
    result.StartPos = FindStartPosition(startTime, startMode);
    result.StopPos = FindStopPosition(stopTime, startMode, stopMode);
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

clsTimeSchedule::AddResult clsTimeSchedule::AddShiftedCopies(int32_t index, int64_t period, int64_t count,
                                                             int64_t& added) {
  AddResult result;
  added = 0;
  if (index < 0 || index >= Count() || count <= 0) return result;
  if (count > int64_t(MaxSeries) - Count()) {
    result.Full = true;
    return result;
  }
  const ScheduleSeries source = Series[size_t(index)];
  const bool timed = source.StartMode == StartTimed && source.StopMode != StopManual;
  auto copy = [&](int64_t k) {
    ScheduleSeries c = source;
    // Each shift starts from the source, not from the previous copy, so rounding errors do not add
    // up.
    c.StartTime = AddSeconds(source.StartTime, static_cast<double>(k * period));
    c.StopTime = AddSeconds(source.StopTime, static_cast<double>(k * period));
    return c;
  };

  // A copy that follows the previous one (at position base + batch size)
  // goes right after it when nothing else is in its way; Add would put it
  // there too. Only the series after the source can be in the way from
  // behind (minStopAfter, the first of them) and only those up to the
  // source from before (maxStartBefore); the copies themselves follow in
  // time. Anything else goes through Add.
  int32_t base = index;  // position of the last series in place
  int64_t maxStartBefore = 0, minStopAfter = 0;
  bool anyStopAfter = false;
  auto survey = [&] {
    maxStartBefore = std::numeric_limits<int64_t>::min();
    for (int32_t k = 0; k <= base; ++k)
      if (StartMode(k) != StartManual) maxStartBefore = std::max(maxStartBefore, ScheduleSeconds(0, StartTime(k)));
    anyStopAfter = false;
    minStopAfter = std::numeric_limits<int64_t>::max();
    for (int32_t k = base + 1; k < Count(); ++k)
      if (StopMode(k) != StopManual) {
        anyStopAfter = true;
        minStopAfter = std::min(minStopAfter, ScheduleSeconds(0, StopTime(k)));
      }
  };
  survey();
  std::vector<ScheduleSeries> batch;
  auto flush = [&] {
    if (batch.empty()) return;
    // One insert for the whole batch moves the series behind it once, not once per copy.
    Series.insert(Series.begin() + base + 1, batch.begin(), batch.end());
    base += static_cast<int32_t>(batch.size());
    CurrentSet = base;
    added += static_cast<int64_t>(batch.size());
    batch.clear();
  };
  try {
    ScheduleSeries previous = source;
    for (int64_t k = 1; k <= count; ++k) {
      const ScheduleSeries c = copy(k);
      const int64_t start = ScheduleSeconds(0, c.StartTime), stop = ScheduleSeconds(0, c.StopTime);
      // Repeats the searches of Add without a scan: the first comparisons put the start position
      // right behind the previous copy, the last keeps the stop position from falling earlier.
      // Timed copies with start not before stop are left to Add, which swaps their times.
      bool inPlace = timed && (c.StopMode != StopTimed || start < stop) &&
                     ScheduleSeconds(previous.StopTime, c.StartTime) > 0 &&
                     (!anyStopAfter || start <= minStopAfter) &&
                     std::max(maxStartBefore, ScheduleSeconds(0, previous.StartTime)) <= stop;
      if (inPlace && base + 1 < Count()) {
        // The series after the copies (not yet in the list) must start
        // after this copy's stop.
        const ScheduleSeries& after = Series[size_t(base + 1)];
        inPlace = after.StartMode != StartManual && ScheduleSeconds(0, after.StartTime) > stop;
      }
      if (inPlace) {
        batch.push_back(c);
        previous = c;
        continue;
      }
      // The waiting copies must be in the list before Add searches it.
      flush();
      const AddResult r = Add(std::nullopt, c.StartMode, c.StopMode, c.StartTime, c.StopTime, c.Term);
      if (r.Conflict || r.Full) return r;
      ++added;
      base = CurrentSet;
      // Add may have swapped the times, so they are read back from the list.
      previous = Series[size_t(base)];
      survey();
    }
    flush();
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
    // A stop in the same second as now counts as over: stop 12:00:05.0 and now 12:00:05.9 differ
    // by 0, and the series is skipped.
    if ((stop == StopTimed || stop == StopDuration) && ScheduleSeconds(StopTime(i), now) < 0) return i;
  }
  return -1;
}
