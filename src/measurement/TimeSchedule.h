#pragma once
// The measurement series of the time schedule. It lives in memory only.
#include <QString>
#include <vector>

#include "platform/VbRuntime.h"

struct ScheduleSeries {
  QString StartMode;  // "Manuell", "Datum/Zeit"
  QString StopMode;   // "Manuell", "Datum/Zeit", "Dauer"
  vb::Date StartTime = 0;
  vb::Date StopTime = 0;
  double Duration = 0;  // seconds
};

class clsTimeSchedule {
 public:
  std::vector<ScheduleSeries> Series;
  int CurrentIndex = 0;
  int Count() const { return static_cast<int>(Series.size()); }
};
