#pragma once
// The measurement folder's own working state, kept in the program state (a
// reset clears it; a new project starts it afresh) but reached only from here.
#include "core/ProgramState.h"

// The sweeping chart of the online page, in the scale units of its picture
// (one unit per sample). The first sample of a series starts every curve
// afresh.
struct OnlineChartState {
  double OnlineChartX = 0;      // column of the sample just stored
  double OnlineChartNextX = 0;  // OnlineChartX + 1, where the cursor runs
  double OnlineChartLastX = 0;  // column of the previous sample; 0 after a wrap
  double OnlineChartLastY[50] = {};  // height of each quantity's previous point
};

struct MeasurementOwnVars : FolderOwnState {
  OnlineChartState OnlineChart;
};

inline MeasurementOwnVars& MeasurementOwn() { return OwnState<MeasurementOwnVars>(St().MeasurementOwnSlot); }
