/*
 * Draws the project's sets as curves and turns mouse and key input into a choice of set.
 * DrawChartSetsF5 reads the sets in order into the shared SetBuffer and passes each pair of old
 * and new values to PlotChartValueF5, which scales them and puts one line on the surface.
 * ChartSetAtX inverts the x formula used for drawing, so a click finds the nearest drawn set.
 * Picking and stepping both end in SelectCurrentSet.
 */
#include "measurement/EditorChart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CurrentSet.h"
#include "core/GraphColours.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "platform/VbRuntime.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

double EditorChartSetX(int32_t n, int32_t count, double width) {
  // Keeps the divisor count - 1 from being 0. With 5 sets on a width of 400, set 3 lies at 2 / 4 *
  // 400 = 200.
  if (count < 2) return 0;
  return double(n - 1) / double(count - 1) * width;
}

double ValueToChartYF5(double v, double height) {
  // y grows downwards: on a height of 100, -0.25 gives 75, and 1.5 gives -50, which is cut to 0.
  const double y = height - std::fabs(v) * height;
  return y < 0 ? 0 : y;
}

void PlotChartValueF5(OnlineChartSurface& chart, const EditorChartSegment& segment, int q, double current,
                      double previous, int32_t factor) {
  auto& s = St();
  if (q < 0 || q >= QuantityCount || s.QuantityVisible[q] != 1) return;
  const double scale = factor * s.QuantityScale[q];
  double yCurrent = 0, yPrevious = 0;
  if (scale != 0) {
    const double h = chart.ScaleHeight();
    yCurrent = ValueToChartYF5(current / scale, h);
    yPrevious = ValueToChartYF5(previous / scale, h);
  }
  const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(static_cast<int16_t>(q)) : 0;
  chart.Line(segment.xPrevious, yPrevious, segment.xCurrent, yCurrent, colour);
}

bool DrawChartSetsF5(OnlineChartSurface& chart, const EditorChartSetDrawn& setDrawn) {
  auto& s = St();
  const int32_t count = s.SetViewState.SetCount;
  if (count < 2) return true;
  if (!OpenProjectDbChecked()) return false;
  const double width = chart.ScaleWidth();
  std::vector<int> codes;
  for (int16_t code : s.ColumnOrder)
    if (OnlineChartDrawsQuantity(code)) codes.push_back(code);
  bool ok = true;
  {
    SetReadScope reading;
    // A reference to the shared buffer, so it shows what the latest ReadSet left there; previous
    // has to be a real copy to outlast the next read.
    const SetRecord& set = s.SetViewState.SetBuffer;
    SetRecord previous;  // one step left of the chart, every value 0
    for (int32_t n = 1; n <= count; ++n) {
      // Comparing the counter before and after tells a reported store error, which ends the
      // drawing, from a set that just gave no data, which is skipped while the loop goes on.
      const int16_t errors = s.ErrorCounters.DbErrorCount;
      const bool read = ReadSet(n);
      // One report is enough: a file that fails once would fail for every
      // further set.
      if (!read && s.ErrorCounters.DbErrorCount != errors) {
        ok = false;
        break;
      }
      // For n = 1 the start is negative: 5 sets on a width of 400 give a first segment from -100
      // to 0.
      const EditorChartSegment segment{EditorChartSetX(n - 1, count, width), EditorChartSetX(n, count, width)};
      if (read) {
        for (int q : codes) {
          double current = 0, before = 0;
          SetQuantityValue(set, q, current);
          SetQuantityValue(previous, q, before);
          PlotChartValueF5(chart, segment, q, current, before, 1);
        }
        previous = set;
      }
      if (setDrawn) setDrawn(n, segment.xCurrent);
    }
  }
  // Reached after a failed read too, so the opened database is closed on both ways out of the
  // loop.
  if (!CloseProjectDbChecked()) ok = false;
  return ok;
}

int32_t ChartSetAtX(double x, double width, int32_t count) {
  if (count < 1 || !(width > 0)) return 0;
  // Of the 1.5, 1 makes the number start at set 1 and 0.5 rounds to the nearest set. With x 130,
  // width 400 and 5 sets, 1.3 + 1.5 = 2.8 gives set 2, drawn at 100.
  const double set = vb::Int(x / width * (count - 1) + 1.5);
  // Written so that a NaN position picks no set either.
  if (!(set > 0 && set < count + 1)) return 0;
  return static_cast<int32_t>(set);
}

bool PickChartSetF5(double x, double width) {
  auto& v = St().SetViewState;
  const int32_t set = ChartSetAtX(x, width, v.SetCount);
  if (set == 0) return false;
  SelectCurrentSet(set);
  return true;
}

bool StepChartSetF5(int keyCode) {
  if (keyCode != 37 && keyCode != 39) return false;
  auto& v = St().SetViewState;
  // Also guards the clamp below, whose upper bound must not be less than its lower bound 1.
  if (v.SetCount < 1) return true;
  const int32_t next = keyCode == 37 ? v.CurrentSet - 1 : v.CurrentSet + 1;
  SelectCurrentSet(std::clamp(next, int32_t(1), v.SetCount));
  return true;
}
