#pragma once
// The drivers of the two NORMA D4355 names; DevNorma_1P2W is the family
// master.
#include "instruments/DeviceCommands.h"

void DevNorma_1P2W(DeviceCommand code);
void DevNorma_3P4W(DeviceCommand code);
