#pragma once
// Program-wide variables of the instrument communication.
#include <QString>
#include <cstdint>

#include "core/state/SetRecord.h"

// Instrument and sample state of the online measurement.
struct OnlineSampleStateRec {
  bool DeviceIdentified = false;
  QString DeviceErrorText;
  bool ShowDeviceErrors = false;
  QString IdentifiedDevice;
  SetRecord SampleBuffer;
  QString SampleStatus;      // four letters: voltage, current, power, frequency; "N" valid, "E" invalid
  int32_t SampleCount = 0;
  double StartTimer = 0;     // seconds
  int32_t DayCount = 0;
  double LastSampleTimer = 0;
};

struct InstrumentVars {
  OnlineSampleStateRec OnlineSampleState;
  QString DeviceWiringInfo[6];
};
