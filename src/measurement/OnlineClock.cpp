#include "measurement/OnlineClock.h"

#include <cmath>

double SecondsOfDay(vb::Date d) {
  const double ms = std::round((d - std::floor(d)) * 86400000.0);
  return ms >= 86400000.0 ? 0.0 : ms / 1000.0;
}
