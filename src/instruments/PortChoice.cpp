/*
 * Translates between the texts of a port box and the two settings behind them, the port number in
 * the program state and the device path mapped to that number. IsDevicePathText tells the two
 * kinds of text apart; PortNumberFromText and TakePortNumber serve numbers, ChoosePortDevice
 * serves paths. Only a changed number marks the project as modified.
 */
#include "instruments/PortChoice.h"

#include <algorithm>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "platform/SerialPort.h"
#include "platform/VbRuntime.h"

namespace {
// Port numbers above this are taken as it (the serial control's number is a
// 16-bit integer).
constexpr int kLargestPort = 32767;
}  // namespace

QString PortDevice(int n) { return ComPortDevicePath(n); }

QString PortEntryText(int n) { return QStringLiteral("%1 (%2)").arg(n).arg(PortDevice(n)); }

QStringList PortEntries() {
  QStringList out;
  for (int n = 1; n <= 4; ++n) out << PortEntryText(n);
  return out;
}

int PortNumberFromText(const QString& text) {
  QString number = text.trimmed();
  const int device = number.indexOf(u'(');
  if (device >= 0) number = number.left(device).trimmed();
  const double v = vb::Int(TypedNumber(number));
  // The negated comparison also catches NaN, which would slip past a test for v < 1 and reach the
  // integer cast.
  if (!(v >= 1)) return 1;
  // Limited while still a double, because a huge typed number would not fit the cast; 40000 gives
  // 32767.
  return static_cast<int>(std::min<double>(v, kLargestPort));
}

bool TakePortNumber(int n) {
  auto& s = St();
  if (n == s.ComPort) return false;
  s.ComPort = n;
  s.ProjectFlags.ProjectModified = true;
  return true;
}

QStringList PortDeviceChoices(int n) {
  QStringList out = SystemSerialPorts();
  const QString current = ComPortDevicePath(n);
  if (!out.contains(current)) out << current;
  out.sort();
  return out;
}

bool IsDevicePathText(const QString& text) {
  const QString t = text.trimmed();
  return t.startsWith(u'/') || t.startsWith(QStringLiteral("tty")) || t.startsWith(QStringLiteral("serial/")) ||
         t.startsWith(QStringLiteral("rfcomm"));
}

QString DevicePathFromText(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return t;
  if (t.startsWith(u'/')) return t;
  return SerialDeviceFolder() + u'/' + t;
}

void ChoosePortDevice(int n, const QString& path) {
  const QString device = DevicePathFromText(path);
  if (n < 1 || device.isEmpty()) return;
  SetComPortDevicePath(n, device);
}
