#pragma once
// Fills a combo box with the installed printers and selects the current one.
class QComboBox;

// Adds the device name of every installed printer, then selects the current
// printer's name (no selection when it is not in the list).
void FillPrinterCombo(QComboBox& combo);
