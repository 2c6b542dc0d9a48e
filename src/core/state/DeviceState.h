#pragma once
// The instrument counts as not identified.
void ResetDeviceIdentified();
