#include "evaluation/GraphDrawing.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "evaluation/GraphPage.h"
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

namespace {

// One point of a curve: the set number and the vertical coordinate.
struct GraphPoint {
  double x = 0;
  double y = 0;
};

// The pixel column a horizontal device coordinate lies in, as the painter's
// line drawing finds it: the coordinate in 1/64 pixel, cut towards zero, then
// the whole pixels below it.
int64_t GraphPixelColumn(double device) {
  constexpr double limit = 1e15;
  device = std::clamp(device, -limit, limit);
  const int64_t fixed = static_cast<int64_t>(device * 64.);
  return fixed >= 0 ? fixed / 64 : -((-fixed + 63) / 64);
}

// Thins the points of one curve column by column while they are read. A
// column keeps up to ten points as they are; beyond that the first two, the
// last two, the lowest and the highest point with their neighbours on both
// sides: so the lines into and out of each extreme and across the column's
// edges are the lines drawn between all points.
class GraphColumnThinner {
 public:
  explicit GraphColumnThinner(GraphCurve& curve) : curve_(curve) {}

  void add(int64_t column, GraphPoint p) {
    if (count_ > 0 && column != column_) flush();
    column_ = column;
    if (count_ < Few) few_[count_] = p;
    if (count_ == 0) {
      first_[0] = p;
      low_ = {p, {}, {}, false, false};
      high_ = {p, {}, {}, false, false};
    } else {
      if (count_ == 1) first_[1] = p;
      Track(low_, p, p.y < low_.at.y);
      Track(high_, p, p.y > high_.at.y);
    }
    beforeLast_ = last_;
    last_ = p;
    ++count_;
  }

  // Ends the present column: its points go to the curve in order.
  void flush() {
    if (count_ == 0) return;
    if (count_ <= Few) {
      for (int k = 0; k < count_; ++k) push(few_[k]);
    } else {
      GraphPoint keep[10];
      int n = 0;
      keep[n++] = first_[0];
      keep[n++] = first_[1];
      for (const Extreme* e : {&low_, &high_}) {
        if (e->hasBefore) keep[n++] = e->before;
        keep[n++] = e->at;
        if (e->hasAfter) keep[n++] = e->after;
      }
      keep[n++] = beforeLast_;
      keep[n++] = last_;
      std::sort(keep, keep + n, [](const GraphPoint& a, const GraphPoint& b) { return a.x < b.x; });
      for (int k = 0; k < n; ++k)
        if (k == 0 || keep[k].x != keep[k - 1].x) push(keep[k]);
    }
    count_ = 0;
  }

 private:
  static constexpr int Few = 10;
  struct Extreme {
    GraphPoint at, before, after;
    bool hasBefore = false;
    bool hasAfter = false;
  };

  // The point after an extreme is the next one read; a new extreme takes the
  // point read before it.
  void Track(Extreme& e, GraphPoint p, bool beyond) {
    if (beyond) {
      e = {p, last_, {}, true, false};
    } else if (!e.hasAfter && e.at.x == last_.x) {
      e.after = p;
      e.hasAfter = true;
    }
  }

  void push(GraphPoint p) {
    curve_.x.push_back(p.x);
    curve_.y.push_back(p.y);
  }

  GraphCurve& curve_;
  int64_t column_ = 0;
  int count_ = 0;
  GraphPoint few_[Few];
  GraphPoint first_[2];
  GraphPoint beforeLast_, last_;
  Extreme low_, high_;
};

}  // namespace

namespace {

// The legend's codes that have a graph value and are shown, each once, from
// the last legend column to the first, with their colours; withScale: only
// those with a usable scale.
std::vector<GraphCurve> ShownCurveCodes(const std::vector<int>& legendCodes, bool withScale) {
  auto& s = St();
  std::vector<GraphCurve> out;
  std::set<int> taken;
  for (auto it = legendCodes.rbegin(); it != legendCodes.rend(); ++it) {
    const int code = *it;
    if (!HasGraphValue(code) || s.QuantityVisible[code] != 1 || !taken.insert(code).second) continue;
    const double scale = s.QuantityScale[code];
    if (withScale && (scale == 0 || !std::isfinite(scale))) continue;
    GraphCurve curve;
    curve.code = code;
    curve.colour = s.GraphColourSet ? s.GraphColourSet->colour(static_cast<int16_t>(code)) : 0;
    out.push_back(std::move(curve));
  }
  return out;
}

}  // namespace

// The points of the curves of one view while its sets are read, by whichever
// pass reads them. A point is kept as the set number and the negated value in
// the quantity's own unit, thinned per pixel column on that value; it becomes
// a coordinate at the end, once the scales are known: the value v of scale s
// lies at yM + (-v) / s, which is exactly yM - v / s, and the negated values
// lie in the order of their coordinates.
class GraphCurveCollector {
 public:
  GraphCurveCollector(const GraphLayout& layout, int32_t setCount, std::vector<GraphCurve> curves,
                      int32_t pixelWidth)
      : viewLeft_(layout.x1),
        viewWidth_(layout.x2 - layout.x1 == 0 ? 1 : layout.x2 - layout.x1),
        first_(std::max<int32_t>(1, static_cast<int32_t>(std::floor(layout.x1 - 1)))),
        last_(std::min<int32_t>(setCount, static_cast<int32_t>(std::floor(layout.x2)) + 1)),
        pixelWidth_(pixelWidth),
        next_(first_) {
    out_.curves = std::move(curves);
    for (GraphCurve& c : out_.curves) {
      c.x.clear();
      c.y.clear();
    }
    if (first_ > last_) return;
    // Every point is kept when the sets are fewer than the picture's pixels.
    const int64_t sets = int64_t(last_) - first_ + 1;
    thin_ = pixelWidth > 0 && sets > pixelWidth;
    if (thin_) out_.reducedWidth = pixelWidth;
    const size_t expected = thin_ ? size_t(pixelWidth + 2) * 10 : size_t(sets);
    for (GraphCurve& c : out_.curves) {
      c.x.reserve(expected);
      c.y.reserve(expected);
    }
    if (thin_) {
      thinners_.reserve(out_.curves.size());
      for (GraphCurve& c : out_.curves) thinners_.emplace_back(c);
    }
    values_.assign(out_.curves.size(), 0.0);
    for (const GraphCurve& c : out_.curves) {
      const std::optional<GraphValueSource> source = GraphValueSourceOf(c.code);
      sources_.push_back(source.value_or(GraphValueSource{}));
    }
  }
  GraphCurveCollector(const GraphCurveCollector&) = delete;
  GraphCurveCollector& operator=(const GraphCurveCollector&) = delete;

  int32_t first() const { return first_; }
  int32_t last() const { return last_; }
  int32_t pixelWidth() const { return pixelWidth_; }
  // The fields of the sets that the curves show.
  std::vector<double SetRecord::*> fields() const {
    std::vector<double SetRecord::*> out;
    for (const GraphValueSource& s : sources_)
      if (s.field) out.push_back(s.field);
    return out;
  }
  bool thinned() const { return thin_; }
  // Every set of the view came, once each and in order.
  bool complete() const { return !broken_ && next_ == int64_t(last_) + 1; }

  // Set i after its read: read into b with its time text, or not read, and
  // then the values and the time text of the set read before count again, as
  // a failed read leaves the set buffer as it was.
  void add(int32_t i, bool read, const SetRecord& b, const QString& time) {
    if (i < first_ || i > last_) return;
    if (i != next_) broken_ = true;
    next_ = int64_t(i) + 1;
    if (read || !any_) {
      for (size_t k = 0; k < values_.size(); ++k) values_[k] = sources_[k].field ? sources_[k](b) : 0;
      any_ = true;
    }
    const int64_t column = thin_ ? GraphPixelColumn((i - viewLeft_) * pixelWidth_ / viewWidth_) : 0;
    for (size_t k = 0; k < values_.size(); ++k) {
      const double v = values_[k];
      if (!std::isfinite(v)) continue;
      if (thin_) {
        thinners_[k].add(column, {double(i), -v});
      } else {
        out_.curves[k].x.push_back(i);
        out_.curves[k].y.push_back(-v);
      }
    }
    // The reader's time text is that of the set read last also when this
    // set was not read; it is taken (as a copy) only where it is shown.
    if (i >= viewLeft_) {
      if (out_.firstTime.isEmpty()) out_.firstTime = QString(time.constData(), time.size());
      // The last set read is the last one drawn.
      if (i == last_) out_.lastTime = QString(time.constData(), time.size());
    }
  }

  // The curves with coordinates of a view with the mirror value yM, each by
  // its quantity's present scale; a point that gives no finite coordinate is
  // left out. With shown, only its curves, in its order and colours; none
  // when one of them was not collected.
  std::optional<GraphCurves> finish(double yM, const std::vector<GraphCurve>* shown = nullptr) {
    for (GraphColumnThinner& t : thinners_) t.flush();
    thinners_.clear();
    if (shown) {
      std::vector<GraphCurve> picked;
      for (const GraphCurve& want : *shown) {
        const auto it = std::find_if(out_.curves.begin(), out_.curves.end(),
                                     [&](const GraphCurve& c) { return c.code == want.code; });
        if (it == out_.curves.end()) return std::nullopt;
        picked.push_back(std::move(*it));
        picked.back().colour = want.colour;
      }
      out_.curves = std::move(picked);
    }
    const auto& scales = St().QuantityScale;
    for (GraphCurve& c : out_.curves) {
      const double scale = scales[size_t(c.code)];
      size_t n = 0;
      for (size_t k = 0; k < c.y.size(); ++k) {
        const double y = yM + c.y[k] / scale;
        if (!std::isfinite(y)) continue;
        c.x[n] = c.x[k];
        c.y[n] = y;
        ++n;
      }
      c.x.resize(n);
      c.y.resize(n);
      c.x.shrink_to_fit();
      c.y.shrink_to_fit();
    }
    return std::move(out_);
  }

 private:
  double viewLeft_, viewWidth_;
  int32_t first_, last_, pixelWidth_;
  int64_t next_;
  bool thin_ = false;
  bool any_ = false;
  bool broken_ = false;
  GraphCurves out_;
  std::vector<GraphColumnThinner> thinners_;
  std::vector<double> values_;
  std::vector<GraphValueSource> sources_;
};

std::vector<GraphCurve> ShownGraphCurves(const std::vector<int>& legendCodes) {
  return ShownCurveCodes(legendCodes, true);
}

GraphCurves ReadGraphCurves(const GraphLayout& layout, const std::vector<int>& legendCodes, int32_t pixelWidth) {
  if (!layout.changed || !layout.drawable) return {};
  return ReadShownCurves(layout, ShownGraphCurves(legendCodes), pixelWidth);
}

GraphCurves ReadShownCurves(const GraphLayout& layout, std::vector<GraphCurve> shown, int32_t pixelWidth) {
  if (!layout.changed || !layout.drawable) return {};
  auto& s = St();
  const int32_t count = s.SetViewState.SetCount;
  GraphCurveCollector collector(layout, count, std::move(shown), pixelWidth);
  const int32_t first = collector.first();
  const int32_t last = collector.last();
  if (first > last) return *collector.finish(layout.Mirror());

  ProgressScope progress;
  if (OpenProjectDbChecked()) {
    {
      SetPassReader reading(collector.fields());
      int lastPercent = -1;
      for (int32_t i = first; i <= last; ++i) {
        // A set that cannot be read leaves the record as it was: the previous
        // set's values are drawn again.
        const bool read = reading.read(i);
        // The progress is given every 256 sets and at every new percent.
        const double fraction = double(i) / count;
        if (const int percent = ProgressBarValue(fraction); percent != lastPercent || (i & 255) == 0) {
          lastPercent = percent;
          progress.set(fraction);
        }
        collector.add(i, read, reading.record(), reading.timeText());
      }
    }
    CloseProjectDbChecked();
  }
  GraphCurves out = *collector.finish(layout.Mirror());
  progress.finish();
  return out;
}

GatheredGraphCurves::GatheredGraphCurves(const std::vector<int>& legendCodes, int32_t setCount,
                                         int32_t pixelWidth) {
  const std::optional<ZoomRect> full = FullGraphView(setCount, false);
  if (!full) return;
  const GraphLayout layout = LayoutGraph((*full)[0], (*full)[1], (*full)[2], (*full)[3], setCount);
  if (!layout.changed || !layout.drawable) return;
  x1_ = layout.x1;
  x2_ = layout.x2;
  collector_ = std::make_unique<GraphCurveCollector>(layout, setCount, ShownCurveCodes(legendCodes, false),
                                                     pixelWidth);
}

GatheredGraphCurves::~GatheredGraphCurves() = default;
GatheredGraphCurves::GatheredGraphCurves(GatheredGraphCurves&&) noexcept = default;
GatheredGraphCurves& GatheredGraphCurves::operator=(GatheredGraphCurves&&) noexcept = default;

void GatheredGraphCurves::add(int32_t set, bool read, const SetRecord& rec, const QString& timeText) {
  if (!collector_) return;
  collector_->add(set, read, rec, timeText);
}

std::optional<GraphCurves> GatheredGraphCurves::take(const GraphLayout& layout, const std::vector<GraphCurve>& shown,
                                                     int32_t pixelWidth) {
  std::unique_ptr<GraphCurveCollector> c = std::move(collector_);
  if (!c || !layout.changed || !layout.drawable || layout.x1 != x1_ || layout.x2 != x2_ || !c->complete())
    return std::nullopt;
  // Curves thinned for another width would have to be thinned anew.
  if (c->thinned() && c->pixelWidth() != pixelWidth) return std::nullopt;
  return c->finish(layout.Mirror(), &shown);
}
