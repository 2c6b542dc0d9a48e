#pragma once
// The value editor's chart without widgets: every set of the project drawn
// from left to right as one curve per shown quantity, set n of N at
// x = (n - 1) / (N - 1) * W, and the set cursor's choice of a set by the
// mouse and the arrow keys. The curves go to the same kind of surface as the
// online chart of page 4, so the page puts its picture box behind it and
// tests put a recorder.
#include <cstdint>
#include <functional>

#include "measurement/OnlineChart.h"

// The x of the previous and of the current set while the chart is drawn.
struct EditorChartSegment {
  double xPrevious = 0;
  double xCurrent = 0;
};

// The x of set n of count sets on a chart width wide; 0 for fewer than 2
// sets.
double EditorChartSetX(int32_t n, int32_t count, double width);

// y of a value already divided by its scale end, on a chart height high:
// 0 on the bottom edge, full scale and beyond on the top edge, negative
// values like their magnitude.
double ValueToChartYF5(double v, double height);

// One segment of quantity q from (xPrevious, previous) to (xCurrent,
// current) in the quantity's colour; nothing unless the quantity is shown.
// A scale end of 0 draws the segment along the top edge.
void PlotChartValueF5(OnlineChartSurface& chart, const EditorChartSegment& segment, int q, double current,
                      double previous, int32_t factor);

// Called after each set's segments with the set's number and x, so that the
// page moves the set cursor there and shows what has been drawn.
using EditorChartSetDrawn = std::function<void(int32_t set, double x)>;

// The curves of every set (SetCount) onto chart, read in one opening of the
// project database; the first segment comes from one step left of the chart
// with every value 0. Fewer than 2 sets draw nothing and do not open the
// database. A set that cannot be read is reported by the store once and ends
// the drawing. Returns false when the database could not be opened or a set
// could not be read.
bool DrawChartSetsF5(OnlineChartSurface& chart, const EditorChartSetDrawn& setDrawn);

// The set a mouse release at x on a chart width wide points at:
// Int(x / width * (count - 1) + 1.5), or 0 when that is not a set 1..count.
int32_t ChartSetAtX(double x, double width, int32_t count);
// The mouse was released at x: CurrentSet := the set there, when there is
// one. Returns true when CurrentSet was set.
bool PickChartSetF5(double x, double width);

// Arrow keys on the chart: key code 37 (left) one set back, at least set 1;
// 39 (right) one set on, at most SetCount. Returns true for these two keys
// (CurrentSet may stay when it is already at the end), false for every
// other key, which changes nothing.
bool StepChartSetF5(int keyCode);
