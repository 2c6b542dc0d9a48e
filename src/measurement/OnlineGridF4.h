#pragma once
// Page 4 without its widgets: the tabs a configuration shows, the texts of
// the settings labels and of the machine data sheet, and the cells of one row
// of the value grid. The form writes these texts into its controls.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/state/SetRecord.h"

// The tab keys in tab order: "A" and "B" always, "C" in the machine
// configurations 2 and 5, "D" in the per-phase recorder configurations 4
// and 5.
QStringList OnlinePageTabKeys(int conf);

// The quantities the online chart draws (and whose header cells carry a
// colour legend and a scale end): 0..11 and 16..37.
bool OnlineChartDrawsQuantity(int code);

// The settings the run will use, as the labels of tab "A" show them.
struct OnlineSettingsTexts {
  QString beep;                    // "X" with the acoustic beat on
  QString interval;                // framed with one blank on both sides
  std::array<QString, 2> trigger;  // start-trigger levels U and I, framed
  QString device;                  // instrument name, framed
  std::array<QString, 2> trans;    // "primary / secondary" of U and I
};
OnlineSettingsTexts OnlineSettingsLabelTexts();

// The rated data of the project machine on tab "C". Nothing is shown unless
// the machine is usable; a value whose data group is unknown stays empty.
struct MachineSheetTexts {
  bool shown = false;
  QString comment;               // maker and remarks
  std::array<QString, 10> data;  // pole pairs, Pmech [kW], U, M, n, I, eta, cosphi, connection, Rs
};
MachineSheetTexts MachineSheetTextsF4();

// The value of a quantity (QuantityIndex) in a set; false for codes without
// a field.
bool SetQuantityValue(const SetRecord& set, int code, double& value);
// The field of a set that holds quantity code (0..49), or null.
double SetRecord::*QuantityField(int code);

// How the value grids and the printed value tables write a quantity's number:
// rounding factor, divisor and SI prefix form (GridNumberText). False for
// codes that have no number format (the energy totals 38, 41, 44, 47).
bool QuantityNumberFormat(int code, double& factor, double& divisor, bool& si);

// Column 0 of a value-grid row: the set number, "*" right after it for an
// edited set (Edit 255).
QString SetNumberText(int32_t set, uint8_t edit);

// One cell of a value-grid row: its text and text colour (colour number).
struct ValueGridCell {
  QString text;
  int32_t colour = 0;
};

// The cells of the columns with the given codes, left to right, for one set
// read from the store (timeText is the set's time stamp). Starts the row's
// quality assessment afresh; with recomputePoint, in the machine
// configurations the operating point is computed anew with method (0 space
// vector, 1 power balance) when the machine is usable, and n, M, Pmech and
// eta come from it. Without, they are the set's stored values and method
// only gives the method letter.
std::vector<ValueGridCell> ValueGridRowCells(const SetRecord& set, const std::vector<int>& codes, int16_t method,
                                             const QString& timeText, bool recomputePoint = true);
