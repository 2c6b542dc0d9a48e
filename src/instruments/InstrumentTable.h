#pragma once
// The instrument table: the 19 instrument+wiring names with their drivers,
// wiring descriptions, shortest intervals and optional features, and the
// names each measurement configuration offers.
#include <QString>
#include <QStringList>

#include "instruments/DeviceCommands.h"

struct DeviceTableEntry {
  const char16_t* name;
  // The driver; nullptr while the family's driver is not part of the program
  // (RunDeviceCommand then fails with DriverNotAvailableText).
  DeviceDriverFn driver;
  // Wiring description rows 0..5 as WiringTexts entries: 0 = empty, -1 = "-".
  int rows[6];
  // The rows used in configuration 1 (a three-phase net with one phase
  // measured); rows1[0] == 0 when the name has no such rows.
  int rows1[6];
  int16_t minInterval;
  bool caps;  // transformer values, counter reset and device identity
};

// The entry of a name, compared exactly (case and blanks count); nullptr for
// any other text.
const DeviceTableEntry* FindDeviceEntry(const QString& name);
// All 19 entries, in table order.
const DeviceTableEntry* DeviceTable(int* count);

// The failure text for a known name whose driver is missing.
QString DriverNotAvailableText(const QString& name);

// Fills DeviceWiringInfo(0..5), MinInterval and DeviceCaps(0..2) for name.
void GetDeviceWiringInfo(const QString& name);

// The names offered in measurement configuration conf (0..6), in list order;
// empty for any other configuration.
QStringList DevicesForConfiguration(int conf);
