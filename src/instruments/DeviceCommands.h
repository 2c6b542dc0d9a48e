#pragma once
// The instrument command codes. Every caller of RunDeviceCommand and every
// driver uses these numbers.
#include <cstdint>

using DeviceCommand = uint8_t;

constexpr DeviceCommand CmdPortSettings = 0;        // configure the port (not opened)
constexpr DeviceCommand CmdOpenPort = 1;            // open the port
constexpr DeviceCommand CmdIdentify = 2;            // ask the instrument who it is
constexpr DeviceCommand CmdConfigure = 3;           // set-up commands / switch check
constexpr DeviceCommand CmdStartMeasurement = 4;    // prepare a measurement series
constexpr DeviceCommand CmdMeasure = 5;             // read one sample into SampleBuffer
constexpr DeviceCommand CmdClosePort = 6;           // close the port
constexpr DeviceCommand CmdReadTransformers = 7;    // DevTransPrim/DevTransSec from the instrument
constexpr DeviceCommand CmdWriteTransformers = 8;   // DevTransPrim/DevTransSec into the instrument
constexpr DeviceCommand CmdResetCounters = 9;       // reset the energy counters
constexpr DeviceCommand CmdReadDeviceId = 10;       // model and serial number into MeasurementDeviceID

// A driver: one procedure per instrument+wiring name. It reports through the
// shared state (OnlineSampleState, ...) and the drivers' own (DeviceReply, ...).
using DeviceDriverFn = void (*)(DeviceCommand code);
