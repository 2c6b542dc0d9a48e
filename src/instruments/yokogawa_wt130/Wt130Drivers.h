#pragma once
// The drivers of the three YOKOGAWA WT130 names; DevWT130_1P2W is the
// family master.
#include "instruments/DeviceCommands.h"

void DevWT130_1P2W(DeviceCommand code);
void DevWT130_3P3W(DeviceCommand code);
void DevWT130_3P4W(DeviceCommand code);
