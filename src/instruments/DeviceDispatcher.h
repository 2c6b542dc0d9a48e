#pragma once
// The one entry point of every instrument exchange: a command code goes to
// the driver of the instrument+wiring name in MeasurementDevice. Drivers
// report through the shared state; a non-empty DeviceErrorText makes the
// command fail and, while ShowDeviceErrors is set, is shown with the port.
#include <QString>
#include <functional>

#include "instruments/DeviceCommands.h"

// Runs one command; true when the driver left DeviceErrorText empty.
bool RunDeviceCommand(DeviceCommand code);

// Driver rules shared by every family.

// Rule 5: a code the driver does not support.
void SetUnsupportedCommand(DeviceCommand code);

// What a family's driver does for the commands in which the families differ;
// a step left empty does nothing.
struct DriverSteps {
  QString dataBits;  // of the port settings (command 0)
  std::function<void()> identify, configure, startMeasurement, measure;
};
// The command switch of every driver: the port's settings, opening and
// closing it and the codes no driver supports are the same for all; the
// other commands run the family's steps.
void RunDriverCommand(DeviceCommand code, const DriverSteps& steps);

// Rule 4: an answer of the wrong length during command 5. Marks the sample
// "EEEE" and builds the received/expected text; the text stays (the command
// fails) only while RetryCounter is 1 or less.
void ReportWrongReplyLength(int received, int expected);

// The lenient number reader of the drivers (leading blanks skipped, "." as
// decimal point, optional exponent, "&H" hexadecimal, 0 when nothing reads).
// A number beyond the range of a double ("1e999") ends the running driver
// with the overflow text (DeviceFault), as any failure under its error trap.
double ReadNumber(const QString& text);
// The same reader for decimal numbers only ("&H" reads as no number, 0), with
// the same overflow failure.
double ReadDecimal(const QString& text);
