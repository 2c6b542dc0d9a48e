#pragma once
// The time schedule: the ordered list of measurement series that the online
// measurement works through. It lives in memory only; every program start
// begins with one series that is started and stopped by the user.
//
// Times are compared in whole seconds: the difference from a to b counts the
// second boundaries passed from a to b (both taken to their whole second), so
// two times within the same second are neither before nor after one another.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/VbRuntime.h"

// Start modes.
constexpr uint8_t StartManual = 0;  // "Manuell": starts when it becomes current
constexpr uint8_t StartTimed = 1;   // "Datum/Zeit": starts at StartTime
// Stop modes.
constexpr uint8_t StopManual = 0;    // "Manuell": stopped by the user
constexpr uint8_t StopTimed = 1;     // "Datum/Zeit": stops at StopTime
constexpr uint8_t StopDuration = 2;  // "Dauer": stops after Term seconds

// One series.
struct ScheduleSeries {
  uint8_t StartMode = StartManual;
  uint8_t StopMode = StopManual;
  vb::Date StartTime = 0;
  // For a duration with a timed start the editor keeps StartTime + Term here.
  vb::Date StopTime = 0;
  int32_t Term = 1;  // seconds
};

// Whole seconds from a to b (negative when b lies before a).
int64_t ScheduleSeconds(vb::Date a, vb::Date b);
// a + seconds.
vb::Date AddSeconds(vb::Date a, double seconds);

class clsTimeSchedule {
 public:
  clsTimeSchedule();

  // The most series a schedule holds. A new series beyond it is refused, and
  // so are copies that would pass it.
  static constexpr int32_t MaxSeries = 10000;

  // (conflict, start position, stop position). On a conflict the series at
  // StartPos .. StopPos - 1 of the list (without a replaced series) are in
  // the way. Full: refused because the schedule holds MaxSeries series (no
  // conflict; the list is unchanged).
  struct AddResult {
    bool Conflict = false;
    int32_t StartPos = 0;
    int32_t StopPos = 0;
    bool Full = false;
  };

  int32_t Count() const { return static_cast<int32_t>(Series.size()); }
  // Readers of series i (0 .. Count - 1; the caller passes an existing one).
  uint8_t StartMode(int32_t i) const { return Series[size_t(i)].StartMode; }
  uint8_t StopMode(int32_t i) const { return Series[size_t(i)].StopMode; }
  vb::Date StartTime(int32_t i) const { return Series[size_t(i)].StartTime; }
  vb::Date StopTime(int32_t i) const { return Series[size_t(i)].StopTime; }
  int32_t Term(int32_t i) const { return Series[size_t(i)].Term; }

  // Removes series i and makes series 0 current; removing the only series
  // restores the default state.
  void Delete(int32_t i);
  // Inserts a series (no index) or replaces series index, keeping the list
  // ordered and free of overlaps. Never throws: any failure, an index outside
  // the list included, is reported as a conflict with the list unchanged.
  AddResult Add(std::optional<int32_t> index, uint8_t startMode, uint8_t stopMode, vb::Date startTime,
                vb::Date stopTime, int32_t term);
  // Adds count copies of series index, shifted by 1, 2, ... count periods
  // (seconds), one after the other as Add would add them, and stops at the
  // first copy Add refuses: its result is returned, the copies before it
  // stay. added: the number of copies added. Copies that would pass
  // MaxSeries are refused as a whole (Full, nothing added). The time taken
  // grows with the length of the list plus count, not with their product.
  AddResult AddShiftedCopies(int32_t index, int64_t period, int64_t count, int64_t& added);
  // The first series from CurrentSet on that is still to be measured at now,
  // or -1.
  int32_t NextValidIndex(vb::Date now) const;
  int32_t NextValidIndex() const { return NextValidIndex(vb::Now()); }

  // The series in schedule order; never empty after construction.
  std::vector<ScheduleSeries> Series;
  // Index of the current series; no range check on writing.
  int32_t CurrentSet = 0;

 private:
  void SetDefault();
  void InsertSlotAt(int32_t pos);
  void SetScheduleEntry(int32_t i, const ScheduleSeries& entry);
  int32_t FindStartPosition(vb::Date startTime, uint8_t startMode) const;
  int32_t FindStopPosition(vb::Date stopTime, uint8_t startMode, uint8_t stopMode) const;

  ScheduleSeries saved_;
  int32_t savedIndex_ = 0;
};
