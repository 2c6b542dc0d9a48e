#pragma once
// Program-wide variables of the project set-up and measurement.

// The sweeping chart of the online page, in the scale units of its picture
// (one unit per sample). It lives as long as the program; the first sample
// of a series starts every curve afresh.
struct OnlineChartState {
  double OnlineChartX = 0;      // column of the sample just stored
  double OnlineChartNextX = 0;  // OnlineChartX + 1, where the cursor runs
  double OnlineChartLastX = 0;  // column of the previous sample; 0 after a wrap
  double OnlineChartLastY[50] = {};  // height of each quantity's previous point
};

struct MeasurementVars {
  OnlineChartState OnlineChart;
};
