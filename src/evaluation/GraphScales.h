#pragma once
// The scales of the evaluation diagrams: what a set shows per quantity code,
// the rounded scale maximum of every quantity of the column order from the
// evaluation's extremes, and whether the diagrams need the negative half of
// the value axis. The graph page, the values at the cursor, the print page
// and the printed diagrams share them.
#include <cstdint>
#include <optional>

#include "core/state/SetRecord.h"

// True for the codes a diagram can draw: 0..13, 16..37, 45, 46, 48, 49.
bool HasGraphValue(int code);

// True when x, taken in single precision, is a whole number.
bool WholeInSingle(double x);

// The value a diagram shows for a column code: the set's field, energies in
// Wh, the relative minus energies (46, 49) with reversed sign. None for the
// codes without graph value.
std::optional<double> GraphValue(const SetRecord& set, int code);

// Where a set holds the graph value of a code, for loops over many sets:
// GraphValue(set, code) is *GraphValueSourceOf(code) applied to set.
struct GraphValueSource {
  double SetRecord::*field = nullptr;
  bool wattHours = false;  // held in Ws, shown in Wh
  bool reversed = false;   // drawn with reversed sign
  double operator()(const SetRecord& set) const {
    double v = set.*field;
    if (wattHours) v /= 3600;
    if (reversed) v = -v;
    return v;
  }
};
// None for the codes without graph value.
std::optional<GraphValueSource> GraphValueSourceOf(int code);

// The smallest 1 x 10^k or 5 x 10^k not below the largest magnitude of the
// quantity's extremes (GlobalExtremes) divided by divisor; 1 when both
// extremes are 0.
double NiceAxisMaximum(uint8_t quantity, int32_t divisor);

// QuantityScale of every code of the column order (like quantities share the
// largest scale of their group) and GraphHasNegative. Needs valid extremes.
void ComputeGraphScales();
