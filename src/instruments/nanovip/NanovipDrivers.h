#pragma once
// The drivers of the two NANOVIP PLUS names; DevNanovip_1P2W is the family
// master.
#include <cstdint>

#include "instruments/DeviceCommands.h"

void DevNanovip_1P2W(DeviceCommand code);
void DevNanovip_3P3W(DeviceCommand code);

// The value of the six characters from column p of DeviceReply; 0 when they
// are missing or not in the value format. A value beyond single precision
// ends the running driver with the overflow text.
float NanovipDecodeValue(int16_t p);
