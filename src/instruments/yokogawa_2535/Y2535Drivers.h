#pragma once
// The drivers of the three YOKOGAWA 2535 names; Dev2535_1P2W is the family
// master.
#include "instruments/DeviceCommands.h"

void Dev2535_1P2W(DeviceCommand code);
void Dev2535_3P3W(DeviceCommand code);
void Dev2535_3P4W(DeviceCommand code);
