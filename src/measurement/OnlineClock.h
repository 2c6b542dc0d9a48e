#pragma once
// The clocks of the online measurement. Sampling is timed on a monotonic
// clock, which a step of the wall clock (daylight saving, a time server)
// does not move; dates and times that are stored or compared with the
// schedule come from the wall clock.
#include <QElapsedTimer>

#include "platform/VbRuntime.h"

class OnlineClock {
 public:
  virtual ~OnlineClock() = default;
  // Seconds on a clock that only moves forward, from any origin.
  virtual double Monotonic() = 0;
  // The current date and time.
  virtual vb::Date Now() = 0;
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
