#pragma once
// The system's printers and the program's current printer. The current
// printer is the system's default printer until the user chooses another one
// (SelectPrinter); it holds for the rest of the run.
//
// Besides the system's printers a PDF pseudo-printer is always offered, last
// in the list, under the name PdfPrinterName(); printing on it writes a PDF
// file. It is the current printer when the system has no default printer, so
// there is always a printer to choose.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class PrintDevice;

// True when the name of the current printer can be read (a printer is
// installed and chosen). Never fails.
bool PrinterAvailable();

// The device name of the current printer; empty when there is none.
QString CurrentPrinterName();

// The device names of all installed printers in the system's order, and
// the PDF pseudo-printer's name after them.
QStringList InstalledPrinterNames();

// The name the PDF pseudo-printer is shown with (a text of the text table).
QString PdfPrinterName();

// True when the current printer is the PDF pseudo-printer.
bool CurrentPrinterIsPdf();

// What a printer list shows: every installed printer's name, and the index of
// the current printer's name in it (-1 when none matches).
struct PrinterList {
  QStringList names;
  int currentIndex = -1;
};
PrinterList FillPrinterCombo();

// Makes the first installed printer with exactly this device name the current
// printer (a system printer before the PDF pseudo-printer of the same name).
// False when there is none (the current printer stays).
bool SelectPrinter(const QString& deviceName);

// Test seam: a fixed list of system printers with the given default (which
// need not be in the list; empty for none); the PDF pseudo-printer is offered
// after them as always. ResetPrintersForTests() returns to the system's
// printers and forgets the chosen printer.
void SetPrintersForTests(const QStringList& names, const QString& defaultName);
void ResetPrintersForTests();

// Test seam: jobs on the current printer go to the device this makes (it is
// given the PDF path of the job) in place of the real printer, until
// ResetPrintersForTests(). PrintDeviceForTests gives that device, or null
// when no maker is set.
using PrintDeviceMaker = std::function<std::unique_ptr<PrintDevice>(const QString& pdfPath)>;
void SetPrintDeviceForTests(PrintDeviceMaker make);
std::unique_ptr<PrintDevice> PrintDeviceForTests(const QString& pdfPath);
