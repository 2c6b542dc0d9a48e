#pragma once
// The cells of a set's row in the grids that show stored sets: the value
// grids of pages 4 and 5, the value table of page 6 and the simulation grids.
// Each cell is a text and its colour; the numbers are written as the quantity
// catalogue says and rated against the machine as they are shown.
#include <QString>
#include <cstdint>
#include <vector>

#include "core/state/SetRecord.h"

// Column 0 of a row: the set number, "*" right after it for an edited set
// (Edit 255).
QString SetNumberText(int32_t set, uint8_t edit);

// One cell of a row: its text and text colour (colour number).
struct ValueGridCell {
  QString text;
  int32_t colour = 0;
};

// The value v of quantity code as the grids write it, in the colour of its
// class rated with context ("" machine I, "SIM" machine II); the class also
// raises the row's SetQuality. Empty for a code without a number format.
ValueGridCell RatedValueCell(double v, int code, const QString& context);
// The "Modell" cell: the row's class (SetQuality) as its label, in its colour.
ValueGridCell RowQualityCell();

// The cells of the columns with the given codes, left to right, for one set
// read from the store (timeText is the set's time stamp). Starts the row's
// quality assessment afresh; with recomputePoint, in the machine
// configurations the operating point is computed anew with method (0 space
// vector, 1 power balance) when the machine is usable, and n, M, Pmech and
// eta come from it. Without, they are the set's stored values and method
// only gives the method letter.
std::vector<ValueGridCell> ValueGridRowCells(const SetRecord& set, const std::vector<int>& codes, int16_t method,
                                             const QString& timeText, bool recomputePoint = true);
