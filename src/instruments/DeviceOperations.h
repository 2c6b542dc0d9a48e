#pragma once
// The instrument operations that the pages call: the diagnosis, the transfer
// of transformer values, the counter reset, the status display of pages 3, 4
// and 10, the plausibility check of an online sample and the two stop
// operations. They run fixed sequences of RunDeviceCommand and keep the
// pages' instrument displays in step (through the UI bridge).
#include <cstdint>

// Lamp colours of the status lamps (colour numbers).
constexpr int32_t LedRed = 255;
constexpr int32_t LedGreen = 65280;
constexpr int32_t LedYellow = 65535;
constexpr int32_t LedOff = int32_t(0x8000000F);  // the system's button-face colour

// LedState: which lamp of a page is lit.
constexpr int LedNotIdentified = 0;  // red
constexpr int LedIdentified = 1;     // green
constexpr int LedDiagnosing = 2;     // yellow
constexpr int LedNoState = 3;        // all off

// The colours of the three lamps (red, yellow, green) for a LedState.
void LedColours(int state, int32_t colours[3]);

// Connects, identifies and configures the instrument (commands 0, 1, 2, 3,
// then 7 and 10 when offered), closes the port and shows the state.
void ConnectDevice();
// direction 0: read the instrument's transformer values; 1: write them and
// read them back; any other value: open and close only.
void TransferDeviceTransformers(int16_t direction);
void ResetDeviceCounters();
// The instrument state on the page of WizardPage (3, 4 or 10).
void ShowDeviceState();
// The three lamps of page 3 or page 10.
void SetLed(int page, int state);
// Marks the sample just read: frequency outside 0..1000 Hz, and the first
// sample of a series below the start-trigger levels.
void CheckMeasuredRanges();
// Ends the no-load measurement of page 10.
void StopF10Online();
// Ends the online measurement of page 4.
void StopOnlineMeasurement();
