#include "instruments/IntervalLimits.h"

#include <algorithm>
#include <cmath>

#include "core/DeviceNames.h"
#include "instruments/InstrumentTable.h"
#include "instruments/SettingLists.h"

bool IsNanovipDevice(const QString& device) {
  // The family is the master name up to its first blank.
  const QString name = QString::fromUtf16(DevNameNanovip_1P2W);
  return device.contains(name.left(name.indexOf(u' ')));
}

IntervalLimits IntervalLimitsOf(const QString& device) {
  IntervalLimits l;
  // A name the table does not know describes an instrument of 1 s, as its
  // wiring description does.
  const DeviceTableEntry* e = FindDeviceEntry(device);
  const double listStart = IntervalListStart(e ? e->minInterval : 1);
  if (IsNanovipDevice(device)) l.forwardSmallest = NanovipMinInterval;
  l.smallest = std::ceil(std::max({listStart, LowestInterval, l.forwardSmallest}));
  return l;
}

double IntervalKeptBy(const QString& device, double interval) {
  return std::max(interval, IntervalLimitsOf(device).smallest);
}

double IntervalAtSetUp(const QString& device, double interval, bool setsStored) {
  return setsStored ? interval : IntervalKeptBy(device, interval);
}
