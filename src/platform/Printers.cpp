#include "platform/Printers.h"

#include <QPrinterInfo>
#include <optional>

namespace {

struct FakePrinters {
  QStringList names;
  QString defaultName;
};

// Platform state: the printer chosen in this run, and the test's printers.
struct PrinterState {
  std::optional<QString> chosen;
  std::optional<FakePrinters> fake;
};

PrinterState& State() {
  static PrinterState s;
  return s;
}

QString DefaultPrinterName() {
  if (State().fake) return State().fake->defaultName;
  return QPrinterInfo::defaultPrinterName();
}

}  // namespace

QStringList InstalledPrinterNames() {
  if (State().fake) return State().fake->names;
  return QPrinterInfo::availablePrinterNames();
}

QString CurrentPrinterName() {
  if (State().chosen) return *State().chosen;
  return DefaultPrinterName();
}

bool PrinterAvailable() {
  try {
    return !CurrentPrinterName().isEmpty();
  } catch (...) {
    return false;
  }
}

PrinterList FillPrinterCombo() {
  PrinterList list;
  list.names = InstalledPrinterNames();
  const QString current = CurrentPrinterName();
  if (!current.isEmpty()) list.currentIndex = static_cast<int>(list.names.indexOf(current));
  return list;
}

bool SelectPrinter(const QString& deviceName) {
  const QStringList names = InstalledPrinterNames();
  if (!names.contains(deviceName)) return false;
  State().chosen = deviceName;
  return true;
}

void SetPrintersForTests(const QStringList& names, const QString& defaultName) {
  State().fake = FakePrinters{names, defaultName};
  State().chosen.reset();
}

void ResetPrintersForTests() {
  State().fake.reset();
  State().chosen.reset();
}
