#pragma once
// The system's printers and the program's current printer. The current
// printer is the system's default printer until the user chooses another one
// (SelectPrinter); it holds for the rest of the run.
#include <QString>
#include <QStringList>

// True when the name of the current printer can be read (a printer is
// installed and chosen). Never fails.
bool PrinterAvailable();

// The device name of the current printer; empty when there is none.
QString CurrentPrinterName();

// The device names of all installed printers in the system's order.
QStringList InstalledPrinterNames();

// What a printer list shows: every installed printer's name, and the index of
// the current printer's name in it (-1 when none matches).
struct PrinterList {
  QStringList names;
  int currentIndex = -1;
};
PrinterList FillPrinterCombo();

// Makes the first installed printer with exactly this device name the current
// printer. False when there is none (the current printer stays).
bool SelectPrinter(const QString& deviceName);

// Test seam: a fixed list of installed printers with the given default
// (which need not be in the list). ResetPrintersForTests() returns to the
// system's printers and forgets the chosen printer.
void SetPrintersForTests(const QStringList& names, const QString& defaultName);
void ResetPrintersForTests();
