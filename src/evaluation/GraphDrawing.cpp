#include "evaluation/GraphDrawing.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "evaluation/GraphScales.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

constexpr int MaxSetLabels = 5;

// Spans are differences of values rounded to hundredths; taking them back
// to hundredths keeps 0.9 - 0.7 in the step class of 0.2.
double Span(double a, double b) { return std::round((b - a) * 100) / 100; }

// The grid step along the set numbers: a quarter, a half or the whole of
// the largest power of ten not above the span.
double SetStep(double dx) {
  double p = std::pow(10.0, std::floor(std::log10(dx)));
  if (dx / p >= 10) p *= 10;
  if (dx / p < 1) p /= 10;
  const double r = dx / p;
  const double f = r < 2.5 ? 0.25 : (r < 5 ? 0.5 : 1.0);
  return p * f;
}

double ValueStep(double dy) {
  if (dy > 1) return 0.2;
  if (dy > 0.5) return 0.1;
  if (dy > 0.25) return 0.05;
  if (dy > 0.2) return 0.04;
  if (dy > 0.1) return 0.02;
  if (dy > 0.05) return 0.01;
  if (dy > 0.01) return 0.005;
  return 0.001;
}

// The multiples n * step from the smallest one not below lo to the largest
// one not above hi (first, last). A multiple within a millionth of a step of
// a bound counts as lying on it.
std::pair<double, double> GridMultiples(double lo, double hi, double step) {
  constexpr double tolerance = 1e-6;
  return {std::ceil(lo / step - tolerance), std::floor(hi / step + tolerance)};
}

}  // namespace

GraphLayout LayoutGraph(double x1, double x2, double y1, double y2, int32_t setCount) {
  GraphLayout g;
  if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) return g;
  x1 = RoundByFactor(x1, 100);
  x2 = RoundByFactor(x2, 100);
  y1 = RoundByFactor(y1, 100);
  y2 = RoundByFactor(y2, 100);
  if (x1 == x2 || y1 == y2) return g;
  g.changed = true;

  if (x2 < x1) std::swap(x1, x2);
  if (x2 > setCount) x2 = setCount;
  if (x1 < 1) x1 = 1;
  if (y2 < y1) std::swap(y1, y2);
  if (y1 < -1) y1 = -1;
  if (y2 > 1) y2 = 1;
  g.x1 = x1;
  g.x2 = x2;
  g.y1 = y1;
  g.y2 = y2;
  // The view lies beyond the sets (or beyond the value axis): nothing to draw.
  if (x2 < x1 || y2 < y1) return g;
  g.drawable = true;

  double dx = Span(x1, x2);
  double dy = Span(y1, y2);
  if (dx <= 0) {
    dx = 0.01;
    x2 = x1 + 0.01;
  }
  if (dy <= 0) {
    dy = 0.01;
    y2 = y1 + 0.01;
  }
  g.x2 = x2;
  g.y2 = y2;

  g.stepX = SetStep(dx);
  g.stepY = ValueStep(dy);

  // Vertical lines, then the set numbers under the whole-numbered ones; more
  // than five lines are labelled every second line.
  const auto [nx0, nx1] = GridMultiples(x1, x2, g.stepX);
  for (double n = nx0; n <= nx1; ++n) {
    const double x = n * g.stepX;
    g.vertical.push_back({x, WholeInSingle(x) ? GraphGridWholeSet : GraphGridBetween});
  }
  const int every = g.vertical.size() > 5 ? 2 : 1;
  g.labelStepX = every * g.stepX;
  for (double n = nx0; n <= nx1 && g.setLabels.size() < MaxSetLabels; n += every) {
    const double x = n * g.stepX;
    if (!WholeInSingle(x)) continue;
    GraphAxisLabel label;
    label.value = std::round(x);
    label.fraction = (x - x1) / dx;
    label.text = NumberToLocalText(label.value);
    g.setLabels.push_back(label);
  }

  // Horizontal lines with their labels: the normalised value on the left,
  // five times it on the right.
  const auto [ny0, ny1] = GridMultiples(y1, y2, g.stepY);
  for (double n = ny0; n <= ny1; ++n) {
    const double y = n * g.stepY;
    const double shown = RoundByFactor(y, 1000);
    g.horizontal.push_back({y, shown == 0 ? GraphGridZero : GraphGridOther});
    GraphAxisLabel label;
    label.value = shown;
    label.fraction = (dy - y + y1) / dy;
    label.text = NumberToLocalText(shown);
    label.rightText = NumberToLocalText(RoundByFactor(5 * shown, 1000));
    g.valueLabels.push_back(label);
  }
  return g;
}

GraphCurves ReadGraphCurves(const GraphLayout& layout, const std::vector<int>& legendCodes) {
  GraphCurves out;
  if (!layout.changed || !layout.drawable) return out;
  auto& s = St();

  // The shown curves, from the last legend column to the first.
  std::set<int> taken;
  for (auto it = legendCodes.rbegin(); it != legendCodes.rend(); ++it) {
    const int code = *it;
    if (!HasGraphValue(code) || s.QuantityVisible[code] != 1 || !taken.insert(code).second) continue;
    const double scale = s.QuantityScale[code];
    if (scale == 0 || !std::isfinite(scale)) continue;
    GraphCurve curve;
    curve.code = code;
    curve.colour = s.GraphColourSet ? s.GraphColourSet->colour(static_cast<int16_t>(code)) : 0;
    out.curves.push_back(std::move(curve));
  }

  const int32_t count = s.SetViewState.SetCount;
  const int32_t first = std::max<int32_t>(1, static_cast<int32_t>(std::floor(layout.x1 - 1)));
  const int32_t last = std::min<int32_t>(count, static_cast<int32_t>(std::floor(layout.x2)) + 1);
  if (first > last) return out;
  for (GraphCurve& c : out.curves) {
    c.x.reserve(last - first + 1);
    c.y.reserve(last - first + 1);
  }

  const double yM = layout.Mirror();
  ProgressScope progress;
  if (!OpenProjectDbChecked()) return out;
  {
    SetReadScope reading;
    const SetRecord& b = s.SetViewState.SetBuffer;
    int lastPercent = -1;
    for (int32_t i = first; i <= last; ++i) {
      // A set that cannot be read leaves the buffer as it was: the previous
      // set's values are drawn again.
      ReadSet(i, false);
      const double fraction = double(i) / count;
      if (ProgressBarValue(fraction) != lastPercent) {
        lastPercent = ProgressBarValue(fraction);
        progress.set(fraction);
      }
      for (GraphCurve& c : out.curves) {
        const double v = GraphValue(b, c.code).value_or(0);
        const double y = yM - v / s.QuantityScale[c.code];
        if (!std::isfinite(y)) continue;
        c.x.push_back(i);
        c.y.push_back(y);
      }
      if (i >= layout.x1) {
        if (out.firstTime.isEmpty()) out.firstTime = s.CurrentSetTimeText;
        out.lastTime = s.CurrentSetTimeText;
      }
    }
  }
  CloseProjectDbChecked();
  progress.finish();
  return out;
}
