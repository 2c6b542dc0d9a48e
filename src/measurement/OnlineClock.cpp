#include "measurement/OnlineClock.h"

#include <cmath>

double SecondsOfDay(vb::Date d) {
  const double ms = std::round((d - std::floor(d)) * 86400000.0);
  return ms >= 86400000.0 ? 0.0 : ms / 1000.0;
}

void RunDayClock::Anchor() {
  anchorMono_ = clock_.Monotonic();
  anchorDay_ = SecondsOfDay(clock_.Now());
}

float RunDayClock::Read() const {
  constexpr double day = 86400.0;
  const double run = anchorDay_ + (clock_.Monotonic() - anchorMono_);
  float c = static_cast<float>(run - day * std::floor(run / day));
  if (c >= float(day)) c = 0;
  return c;
}
