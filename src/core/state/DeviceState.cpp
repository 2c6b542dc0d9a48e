/*
 * Clears the identified flag in the shared program state, nothing else.
 */
#include "core/state/DeviceState.h"

#include "core/ProgramState.h"

void ResetDeviceIdentified() { St().OnlineSampleState.DeviceIdentified = false; }
