#pragma once
// The clocks of the online measurement. Sampling is timed on a monotonic
// clock, which a step of the wall clock (daylight saving, a time server)
// does not move; dates and times that are stored or compared with the
// schedule come from the wall clock.
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/state/InstrumentVars.h"
#include "platform/VbRuntime.h"

class OnlineClock {
 public:
  virtual ~OnlineClock() = default;
  // Seconds on a clock that only moves forward, from any origin.
  virtual double Monotonic() = 0;
  // The current date and time.
  virtual vb::Date Now() = 0;
};

// Keeps a timer's tick from running inside itself: an instrument wait lets
// the timer fire again, and such a tick is counted and dropped.
class TickGate {
 public:
  // True when no tick runs; the gate is then held until the scope of the
  // tick (TickScope) ends.
  bool TryEnter() {
    if (busy_) {
      ++skipped_;
      return false;
    }
    busy_ = true;
    return true;
  }
  void Leave() { busy_ = false; }
  int64_t Skipped() const { return skipped_; }

 private:
  bool busy_ = false;
  int64_t skipped_ = 0;
};

// Leaves the gate whatever ends the tick.
class TickScope {
 public:
  explicit TickScope(TickGate& gate) : gate_(gate) {}
  ~TickScope() { gate_.Leave(); }
  TickScope(const TickScope&) = delete;
  TickScope& operator=(const TickScope&) = delete;

 private:
  TickGate& gate_;
};

// The system's clocks.
class SystemOnlineClock : public OnlineClock {
 public:
  SystemOnlineClock() { timer_.start(); }
  double Monotonic() override { return double(timer_.nsecsElapsed()) * 1e-9; }
  vb::Date Now() override { return vb::Now(); }

 private:
  QElapsedTimer timer_;
};

// Seconds since midnight of a date and time.
double SecondsOfDay(vb::Date d);

// The seconds-since-midnight clock of a running measurement: the wall
// clock's time of day taken once when the run starts (Anchor), then
// advanced by the monotonic clock. It restarts at 0 at each midnight it
// passes; a step of the wall clock moves it not.
class RunDayClock {
 public:
  explicit RunDayClock(OnlineClock& clock) : clock_(clock) {}
  void Anchor();
  // Seconds since midnight in single precision, 0 to below 86 400.
  float Read() const;

 private:
  OnlineClock& clock_;
  double anchorMono_ = 0;
  double anchorDay_ = 0;
};

// The margin by which a sample may come before its nominal due time.
inline constexpr double DueMargin = 0.0275;

// The due test of a sampling run: reads the clock (seconds since midnight),
// counts a midnight passed since the last due time into DayCount and reads
// the clock again. When a sample is due (no more than DueMargin before one
// interval after LastSampleTimer), the nominal due time moves by exactly one
// interval and the result is the time since the midnight the series started
// after; otherwise nothing but DayCount changes.
std::optional<double> TakeDueSample(OnlineSampleStateRec& o, double interval, const std::function<float()>& clock);
