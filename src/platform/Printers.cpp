/*
 * Keeps the printer chosen in this run and derives from it the current name, the list to show and
 * whether a job becomes a PDF. An explicit choice wins; without one the default is asked for on
 * each call, and an empty default means the PDF pseudo-printer. Names and defaults pass through
 * two helpers, so a test's printers replace the system's throughout.
 */
#include "platform/Printers.h"

#include <QPrinterInfo>
#include <optional>

#include "platform/PlatformTexts.h"
#include "platform/PrintDevice.h"

namespace {

struct FakePrinters {
  QStringList names;
  QString defaultName;
};

// The printer chosen in this run: a system printer by name, or the PDF
// pseudo-printer.
struct ChosenPrinter {
  // Empty for the PDF pseudo-printer, whose shown name is looked up when asked for.
  QString name;
  bool pdf = false;
};

// Platform state: the printer chosen in this run, and the test's printers.
struct PrinterState {
  std::optional<ChosenPrinter> chosen;
  std::optional<FakePrinters> fake;
  PrintDeviceMaker makeDevice;
};

PrinterState& State() {
  static PrinterState s;
  return s;
}

QStringList SystemPrinterNames() {
  if (State().fake) return State().fake->names;
  return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinterName() {
  if (State().fake) return State().fake->defaultName;
  return QPrinterInfo::defaultPrinterName();
}

}  // namespace

QString PdfPrinterName() { return PlatformText(PlatformTextId::PrinterPdf); }

QStringList InstalledPrinterNames() {
  QStringList names = SystemPrinterNames();
  names.append(PdfPrinterName());
  return names;
}

bool CurrentPrinterIsPdf() {
  if (State().chosen) return State().chosen->pdf;
  return DefaultPrinterName().isEmpty();
}

QString CurrentPrinterName() {
  if (State().chosen) return State().chosen->pdf ? PdfPrinterName() : State().chosen->name;
  const QString system = DefaultPrinterName();
  return system.isEmpty() ? PdfPrinterName() : system;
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
  // The PDF entry is found by its place, as a system printer may bear the same name: after two
  // system printers its index is 2. Other names are searched among the system printers only, and a
  // default missing there gives -1.
  if (CurrentPrinterIsPdf())
    list.currentIndex = static_cast<int>(list.names.size()) - 1;
  else if (!current.isEmpty())
    list.currentIndex = static_cast<int>(SystemPrinterNames().indexOf(current));
  return list;
}

bool SelectPrinter(const QString& deviceName) {
  if (SystemPrinterNames().contains(deviceName)) {
    State().chosen = ChosenPrinter{deviceName, false};
    return true;
  }
  if (deviceName == PdfPrinterName()) {
    State().chosen = ChosenPrinter{QString(), true};
    return true;
  }
  return false;
}

void SetPrintersForTests(const QStringList& names, const QString& defaultName) {
  State().fake = FakePrinters{names, defaultName};
  // An earlier choice may name a printer that the new list lacks.
  State().chosen.reset();
}

void ResetPrintersForTests() {
  State().fake.reset();
  State().chosen.reset();
  State().makeDevice = nullptr;
}

void SetPrintDeviceForTests(PrintDeviceMaker make) { State().makeDevice = std::move(make); }

std::unique_ptr<PrintDevice> PrintDeviceForTests(const QString& pdfPath) {
  return State().makeDevice ? State().makeDevice(pdfPath) : nullptr;
}
