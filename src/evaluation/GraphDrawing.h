#pragma once
// The diagram of the graph page without widgets: the layout of a view (its
// clamped bounds, the dotted grid, the set-number and value labels) and the
// curves of the shown quantities read from the project's sets. The page
// paints both onto its picture box; nothing here paints or processes input.
//
// Coordinates are those of the picture's scale after drawing: x is the set
// number, the vertical coordinate runs from the view's top value y1
// downwards over its height, and a normalised value w lies at yM - w with
// the mirror value yM = y1 + y2.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct SetRecord;

// One grid line: a vertical one at set number pos, a horizontal one at the
// normalised value pos (drawn at yM - pos); dotted, in colour.
struct GraphGridLine {
  double pos = 0;
  int32_t colour = 0;
};

// An axis label. Set-number labels: value the set number, fraction the
// horizontal position of its centre across the picture's width (0 left
// edge, 1 right edge). Value labels: value the normalised value (rounded to
// 0.001), fraction the vertical position of its centre down the picture's
// height (0 top, 1 bottom); text the left label, rightText the right one
// (5 times the value).
struct GraphAxisLabel {
  double value = 0;
  double fraction = 0;
  QString text;
  QString rightText;
};

// Grid colours.
constexpr int32_t GraphGridWholeSet = 12632256;  // &HC0C0C0
constexpr int32_t GraphGridBetween = 13684944;   // &HD0D0D0
constexpr int32_t GraphGridZero = 6316128;       // &H606060
constexpr int32_t GraphGridOther = 12632256;     // &HC0C0C0

struct GraphLayout {
  // False: the arguments give an empty range (after rounding to 0.01) and the
  // previous diagram stays as it is. Nothing else below is set then.
  bool changed = false;
  // False: the view lies outside the sets after clamping; the diagram is
  // cleared and nothing is drawn on it.
  bool drawable = false;
  // The view after rounding, ordering and clamping: the picture's scale is
  // left x1, width x2 - x1, top y1, height y2 - y1.
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double stepX = 0, stepY = 0, labelStepX = 0;
  std::vector<GraphGridLine> vertical;
  std::vector<GraphGridLine> horizontal;
  std::vector<GraphAxisLabel> setLabels;    // at most 5
  std::vector<GraphAxisLabel> valueLabels;  // at most 11
  double Mirror() const { return y1 + y2; }
};

// The layout of a view for a project of setCount sets. The order of each
// pair does not matter.
GraphLayout LayoutGraph(double x1, double x2, double y1, double y2, int32_t setCount);

// One curve: the points (set number, vertical coordinate) of one shown
// quantity over the sets read, to be joined by solid lines in colour.
struct GraphCurve {
  int code = 0;
  int32_t colour = 0;
  std::vector<double> x;
  std::vector<double> y;
};

struct GraphCurves {
  // In drawing order: from the last legend column to the first, so the
  // first column lies on top.
  std::vector<GraphCurve> curves;
  // Time stamps of the first and the last drawn set (lblCount(0..1)).
  QString firstTime;
  QString lastTime;
  // The picture width in pixels the points were thinned for; 0 when every
  // point was kept (the curves then suit any width).
  int32_t reducedWidth = 0;
};

// The curves of the legend's codes that have a graph value and are shown
// (QuantityVisible), with their colours and without points, in drawing order.
std::vector<GraphCurve> ShownGraphCurves(const std::vector<int>& legendCodes);

// Reads the sets of the view, one more on each side, in one opening of the
// project database (progress in the status bar for large projects) and fills
// the points of the given curves. A set that cannot be read repeats the
// previous values; a value that gives no finite coordinate is left out.
//
// With pixelWidth > 0 the curves are kept only as far as a picture of that
// width shows them: more than ten points in one pixel column are thinned to
// the first two, the last two, and the lowest and the highest with the point
// before and after each. The lines from one column to the next and into and
// out of each extreme stay the lines between all points; within a column the
// lines between the kept points cover the same rows, up to the single pixels
// that the painter's rounding of each short segment puts beside the line.
// Columns of ten points or fewer (so every column when the sets are fewer
// than the pixels) keep all of them.
GraphCurves ReadShownCurves(const GraphLayout& layout, std::vector<GraphCurve> shown, int32_t pixelWidth);

// ShownGraphCurves of the legend's codes, read by ReadShownCurves.
GraphCurves ReadGraphCurves(const GraphLayout& layout, const std::vector<int>& legendCodes,
                            int32_t pixelWidth = 0);

class GraphCurveCollector;

// The curves of the full view, gathered while another pass (the evaluation)
// reads the sets, so that the first drawing of the page needs no reading of
// its own. The scales come from extremes known only after the last set:
// until then the points are kept per pixel column in the values' own units
// (at most ten a column and curve, as ReadShownCurves thins them), and they
// become coordinates when the curves are taken.
class GatheredGraphCurves {
 public:
  // For the full view of a project of setCount sets at a picture width of
  // pixelWidth pixels, and the legend's codes whose curves are shown now.
  // Nothing is gathered for fewer than two sets.
  GatheredGraphCurves(const std::vector<int>& legendCodes, int32_t setCount, int32_t pixelWidth);
  ~GatheredGraphCurves();
  GatheredGraphCurves(GatheredGraphCurves&&) noexcept;
  GatheredGraphCurves& operator=(GatheredGraphCurves&&) noexcept;

  // Set number set was read into rec, with its time text (read), or could
  // not be read (rec then holds the set read before). The sets come in
  // ascending order, each once.
  void add(int32_t set, bool read, const SetRecord& rec, const QString& timeText);

  // The curves ReadShownCurves(layout, shown, pixelWidth) gives, from what
  // was gathered, with the present scales. None when they cannot come from
  // it: the pass ended early, layout is not the full view gathered for, the
  // points were thinned for another width, or a curve of shown was not
  // gathered. Once only.
  std::optional<GraphCurves> take(const GraphLayout& layout, const std::vector<GraphCurve>& shown,
                                  int32_t pixelWidth);

 private:
  std::unique_ptr<GraphCurveCollector> collector_;
  double x1_ = 0, x2_ = 0;
};
