#pragma once
// The shared order of the columns of every set table (online grid, value
// editor, evaluation table, print selection, printed value table).
//
// A code >= 0 is a quantity index; the negative codes are special columns:
#include <cstdint>

constexpr int16_t ColSampleTime = -1;  // time of the sample since the start, s
constexpr int16_t ColTimeStamp = -2;   // date and time of the set
constexpr int16_t ColModel = -3;       // value-quality class of the operating point
constexpr int16_t ColMethod = -4;      // method letter of the operating point

// Replaces St().ColumnOrder by the default list of the current measurement
// configuration (iNetConfIndex 0..6). Any other configuration leaves the list
// as it is.
void BuildColumnList();
