/*
 * Derives times of day and nominal due times for sampling.
 */
#include "measurement/OnlineClock.h"

#include <cmath>

double SecondsOfDay(vb::Date d) {
  // Rounding to milliseconds can carry the last instant of a day to 86400000, which becomes 0.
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

std::optional<double> TakeDueSample(OnlineSampleStateRec& o, double interval, const std::function<float()>& clock) {
  constexpr double day = 86400.0;
  // Midnight: any clock reading below the last due time.
  if (double(clock()) + day * o.DayCount < o.LastSampleTimer) ++o.DayCount;
  const double now = double(clock()) + day * o.DayCount;
  if (now - o.LastSampleTimer < interval - DueMargin) return std::nullopt;
  // Advancing from the due time stops delays adding up: due at 11, taken at 11.2, interval 1, next
  // due 12.
  o.LastSampleTimer = static_cast<float>(o.LastSampleTimer + interval);
  return now;
}
