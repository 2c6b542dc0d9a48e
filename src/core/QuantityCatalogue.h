#pragma once
// The quantities of a set (QuantityIndex 0..49) in one table: the column of
// the value tables that holds each, its SetRecord member, symbol, unit and
// built-in graph colour, how the grids, the graph's cursor and the scales
// write its numbers, and which of the evaluation and the online chart take
// it. Every other place names codes or columns and reads the rest here, so
// that a quantity is added or corrected in this one table.
//
// The lookups by code are array reads: loops over many sets may call them
// per set, or keep the member pointer they return.
#include <QString>
#include <vector>

#include "core/ProgramState.h"
#include "core/state/SetRecord.h"

// How a number is written: divided by divisor, then with an SI prefix rounded
// to 1/factor of the prefixed unit (si), or rounded to 1/factor.
struct QuantityNumberForm {
  double factor = 1;
  double divisor = 1;
  bool si = false;
};

// The value-table column that holds quantity code ("U sum", "Wp+ rel");
// empty outside 0..49.
QString QuantityColumn(int code);

// The field of a set that holds quantity code, or null outside 0..49.
double SetRecord::*QuantityField(int code);
// The value of quantity code in a set; false (value unchanged) outside 0..49.
bool SetQuantityValue(const SetRecord& set, int code, double& value);

// How the value grids, the export and the printed value tables write the
// quantity's number. False for the codes without one: the energy totals 38,
// 41, 44, 47 and the codes outside 0..49.
bool QuantityNumberFormat(int code, QuantityNumberForm& form);
// How the value at the graph's cursor is written (energies come in Wh
// already): whole n, two decimals for the factors and angles, else three
// decimals with an SI prefix; the last also for codes outside 0..49.
QuantityNumberForm CursorNumberForm(int code);
// True when the scale end of a value-grid column is written with an SI
// prefix (U, I, Pel, S, Q, Pmech).
bool QuantityScaleInSi(int code);

// True when the evaluation keeps the quantity's extremes (all but the
// integrated energies Wp+ and Wp-).
bool QuantityHasExtremes(int code);
// True for the quantities the online chart draws (and whose header cells
// carry a colour legend and a scale end): 0..11 and 16..37.
bool OnlineChartDrawsQuantity(int code);
// True for n, M, Pmech and eta: in the machine configurations they come
// from the operating point the machine model computes for the set.
bool QuantityFromOperatingPoint(int code);

// A value-table column that holds a number of a set: the 50 quantities and
// the sample time "t", in QuantityIndex order with "t" last.
struct SetNumberColumn {
  QString column;
  double SetRecord::*field = nullptr;
};
const std::vector<SetNumberColumn>& SetNumberColumns();
// The field of such a column by its name; null for any other name.
double SetRecord::*SetColumnField(const QString& column);
