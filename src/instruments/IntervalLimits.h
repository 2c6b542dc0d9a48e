#pragma once
// The measurement interval an instrument can keep, decided in one place. The
// interval boxes of pages 3 and 10, the forward button of page 3, the set-up
// of page 4 and the online run all ask it.
#include <QString>

// No measurement samples faster than once per second.
inline constexpr double LowestInterval = 1;
// The largest interval a user may type, in seconds.
inline constexpr double MaxTypedInterval = 60;
// The smallest interval of the NANOVIP-PLUS instruments, checked before
// page 3 is left forward.
inline constexpr double NanovipMinInterval = 1.5;

// True when the instrument name is one of the NANOVIP-PLUS family.
bool IsNanovipDevice(const QString& device);

struct IntervalLimits {
  // The smallest interval in whole seconds (the only ones a user can type):
  // the first entry of the instrument's interval list, never below
  // LowestInterval nor below the forward button's check.
  double smallest = LowestInterval;
  // The largest interval a user may type.
  double largest = MaxTypedInterval;
  // The smallest interval page 3's forward button checks the interval box
  // against; 0 when the button checks none.
  double forwardSmallest = 0;
};

// The limits of an instrument+wiring name, compared exactly as the
// instrument table compares it; any other text gets 1 to 60 s.
IntervalLimits IntervalLimitsOf(const QString& device);

// interval, raised to the smallest one the instrument keeps; a larger one
// stays as it is.
double IntervalKeptBy(const QString& device, double interval);

// The interval a set-up of pages 3, 4 or 10 or the choice of another
// instrument leaves. While the project holds sets (setsStored) it is the
// sets' own and stays as it is: only the value editor lays the sets on
// another grid. Otherwise IntervalKeptBy.
double IntervalAtSetUp(const QString& device, double interval, bool setsStored);
