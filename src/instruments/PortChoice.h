#pragma once
// The serial port of the instrument, as the user chooses it: the program and
// the project know a port by its number (1, 2, ...); each number stands for a
// device path of this computer (ComPortDevicePath). The port boxes show a
// number with its device, "1 (/dev/ttyUSB0)", and let the user map the
// number to one of the serial ports the system reports.
#include <QString>
#include <QStringList>

// The device path port number n stands for.
QString PortDevice(int n);
// The box entry of port number n: "n (device path)".
QString PortEntryText(int n);
// The entries 1 to 4 of a port box.
QStringList PortEntries();
// The port number of a typed or picked box text: its number (the device part
// of an entry is ignored; "," and "." both count as decimal separator), the
// fraction cut off; a text that is no number, zero or negative gives 1.
int PortNumberFromText(const QString& text);
// Takes port number n as ComPort; the project counts as modified only when
// the number changed. True when it changed.
bool TakePortNumber(int n);
// The devices offered for port number n: the system's serial ports and the
// device n maps to now (also when the system does not report it), sorted.
QStringList PortDeviceChoices(int n);
// True when a typed box text is a device path rather than a port number:
// it starts with "/", "tty", "rfcomm" or "serial/".
bool IsDevicePathText(const QString& text);
// The device path of a typed text: trimmed; a name without the leading "/"
// ("ttyACM0", "serial/by-id/...") is taken inside the device folder (/dev).
QString DevicePathFromText(const QString& text);
// Maps port number n to the device path of a picked or typed text
// (DevicePathFromText; an empty text changes nothing). A per-user setting:
// the project keeps only the number and is not modified.
void ChoosePortDevice(int n, const QString& path);
