#include "printing/ReportDiagrams.h"

#include <QString>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "evaluation/GraphScales.h"
#include "printing/PrintPrimitives.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "printing/SectionLayout.h"

namespace {

using section::kBold;
constexpr int16_t kItalic = 4;
constexpr double kDiagramPoints = 8;
constexpr double kTurned = 90;

constexpr int32_t kGridColour = 12632256;  // &HC0C0C0

// The plot area: values across the sheet, sets up it.
constexpr double kPlotLeft = 28.5;
constexpr double kPlotWidth = 152.5;
constexpr double kPlotRight = kPlotLeft + kPlotWidth;  // 181, the lowest value
constexpr double kPlotBottom = 262;                     // the first set
constexpr double kSingleTop = 50;
constexpr double kOverallTop = 102;
constexpr double kSetLabelsX = 182;

constexpr double kLegendTop = 40;
constexpr double kLegendHeight = 50;
constexpr double kLegendLeft = 26.5;
constexpr double kLegendLength = 163.5;

// The margin added to each end of the value range, in the single precision
// the layout has always computed it in.
const double kValueMargin = static_cast<double>(0.05f);

struct Range {
  double lo = 0;
  double hi = 0;
  double Width() const { return hi - lo; }
};

// The grid step of a range of width r: a quarter, a half or the whole of the
// largest power of ten not above r.
double GridStep(double r) {
  double e = std::pow(10.0, std::floor(std::log10(r)));
  // log10 of an exact power of ten may come out a hair low or high.
  if (r / e >= 10) e *= 10;
  if (r / e < 1) e /= 10;
  const double m = r / e;
  if (m < 2.5) return 0.25 * e;
  if (m < 5) return 0.5 * e;
  return e;
}

// Rounded bounds in order, of width 0.01 at least.
Range Ordered(double lo, double hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo == 0) hi = lo + 0.01;
  return {lo, hi};
}

Range SetRange(int32_t first, int32_t last) {
  return Ordered(RoundByFactor(first, 100), RoundByFactor(last, 100));
}

// The value range of a single diagram from the global extremes, or of the
// overall diagram; rounded to two significant decimals and widened by 5 % of
// each bound's magnitude.
Range ValueRange(std::optional<int16_t> quantity) {
  const auto& s = St();
  double lo = 0;
  double hi = 1;
  if (quantity) {
    const int q = *quantity;
    const auto& ext = s.GlobalExtremes;
    const double min = q < int(ext.Min.size()) ? ext.Min[q].Value : 0;
    const double max = q < int(ext.Max.size()) ? ext.Max[q].Value : 0;
    if (q == 12 || q == 13 || q == 45 || q == 48) {
      lo = min / 3600;
      hi = max / 3600;
    } else if (q == 46 || q == 49) {
      lo = -max / 3600;
      hi = -min / 3600;
    } else {
      lo = min;
      hi = max;
    }
  } else if (s.GraphHasNegative) {
    lo = -1;
  }
  double factor = 100;
  lo = RoundSignificant(lo, factor);
  factor = 100;
  hi = RoundSignificant(hi, factor);
  if (hi < lo) std::swap(lo, hi);
  hi += kValueMargin * std::fabs(hi);
  lo -= kValueMargin * std::fabs(lo);
  // Extremes that are no numbers, or so far apart that the width overflows,
  // give no scale: the diagram keeps the range 0 to 1.
  if (!std::isfinite(hi - lo)) return Ordered(0, 1);
  return Ordered(lo, hi);
}

// A grid line: dotted, in the grid colour, with the given pen width.
void GridLine(ReportPrinter& p, double x1, double y1, double x2, double y2, double width) {
  p.dev.Line(x1, y1, x2, y2, kGridColour, width, PrintLineStyle::Dot);
  p.CurrentX = x2;
  p.CurrentY = y2;
}

double TextWidth(ReportPrinter& p, const QString& text, int16_t style) {
  return PrinterSetFont(p, 0, text, style, kDiagramPoints);
}
double TextHeight(ReportPrinter& p, const QString& text, int16_t style) {
  return PrinterSetFont(p, 1, text, style, kDiagramPoints);
}

// A turned text reading upwards from y, its line across the sheet from x.
void Turned(ReportPrinter& p, const QString& text, double x, double y, std::optional<int16_t> style,
            std::optional<double> maxWidth = std::nullopt) {
  PrinterText(p, text, x, y, style, kDiagramPoints, std::nullopt, maxWidth, kTurned);
}

// A turned text whose line is centred in the row from x, width wide.
void TurnedCentred(ReportPrinter& p, const QString& text, double x, double width, double y, int16_t style,
                   double maxWidth) {
  Turned(p, text, x + (width - TextHeight(p, text, style)) / 2, y, style, maxWidth);
}

// A set number beside the plot, centred on the height y of its set.
void SetLabel(ReportPrinter& p, double value, double y, int16_t style) {
  const QString text = NumberToLocalText(value);
  Turned(p, text, kSetLabelsX, y + TextWidth(p, text, style) / 2, style);
}

// Grid lines, numbers and caption of the set axis, which runs up the plot
// from its bottom (the first set) to top.
void PrintSetAxis(ReportPrinter& p, const Range& sets, double top) {
  const double height = kPlotBottom - top;
  const double range = sets.Width();
  const double step = GridStep(range);
  const int every = range / step > 5 ? 2 : 1;
  const double eps = step * 1e-9;
  auto yOf = [&](double x) { return kPlotBottom - (x - sets.lo) / range * height; };
  auto same = [eps](double a, double b) { return std::fabs(a - b) <= eps; };
  auto below = [eps](double a, double b) { return a < b - eps; };

  for (auto n = static_cast<long long>(std::floor(sets.lo / step)); n * step <= sets.hi + eps; ++n) {
    const double x = n * step;
    const double y = yOf(x);
    if (below(sets.lo, x) && below(x, sets.hi)) GridLine(p, kPlotLeft, y, kPlotRight, y, p.DrawWidth);
    const bool isFirst = same(x, sets.lo);
    const bool isLast = same(x, sets.hi);
    if ((n % every == 0 && !below(x, sets.lo)) || isFirst || isLast) SetLabel(p, x, y, kBold);
    // The end of the range between two grid values: its set in italics.
    const bool firstInside = below(x - step, sets.lo) && below(sets.lo, x);
    const bool lastInside = below(x, sets.hi) && below(sets.hi, x + step);
    if (firstInside || lastInside) {
      const double end = below(x - step, sets.lo) ? sets.lo : sets.hi;
      SetLabel(p, end, yOf(end), kItalic);
    }
  }

  const QString caption = LT(u"CommonWords", 20);
  Turned(p, caption, kSetLabelsX + TextHeight(p, caption, kBold), kPlotBottom, kBold);
}

// Grid lines and numbers of the value axis, which runs across the plot from
// its right edge (the lowest value) to its left edge. The overall diagram
// also numbers five times each value above the plot.
void PrintValueAxis(ReportPrinter& p, const Range& values, double top, bool overall) {
  const double range = values.Width();
  const double step = GridStep(range);
  const double eps = step * 1e-9;
  auto below = [eps](double a, double b) { return a < b - eps; };

  for (auto n = static_cast<long long>(std::floor(values.lo / step)); n * step <= values.hi + eps; ++n) {
    const double v = n * step;
    const double x = kPlotRight - (v - values.lo) / range * kPlotWidth;
    if (below(values.lo, v) && below(v, values.hi))
      GridLine(p, x, top, x, kPlotBottom, n == 0 ? PrintPenThick : PrintPenNormal);
    if (below(v, values.lo) || below(values.hi, v)) continue;
    const QString text = NumberToLocalText(v);
    Turned(p, text, x - TextHeight(p, text, kBold) / 2, kPlotBottom + TextWidth(p, text, kBold) + 1, kBold);
    if (overall) {
      const QString times5 = NumberToLocalText(5 * v);
      Turned(p, times5, x - TextHeight(p, times5, kBold) / 2, top - 1, kBold);
    }
  }
}

// The curves over the sets, read one at a time from the project database.
// Every curve is a quantity's value (overall: divided by its full-scale
// value) joined from set to set; the first code of the list is drawn last
// and lies on top. A set that cannot be read repeats the previous values.
void PrintCurves(ReportPrinter& p, const std::vector<int16_t>& codes, bool overall, const Range& sets,
                 const Range& values, double top) {
  auto& s = St();
  const double height = kPlotBottom - top;
  const auto first = static_cast<int32_t>(std::ceil(sets.lo));
  const auto last = static_cast<int32_t>(std::floor(sets.hi));
  // The last point drawn of each curve; a value that gives no point is
  // left out and the line joins the points on either side of it.
  std::array<double, QuantityCount> previous{};
  std::array<double, QuantityCount> previousY{};
  std::array<bool, QuantityCount> hasPrevious{};

  ProgressScope progress;
  if (!OpenProjectDbChecked()) return;
  {
    SetPassReader reading;
    for (int32_t set = first; set <= last; ++set) {
      progress.set(double(set - first) / (last - first + 1));
      reading.read(set);
      const SetRecord& b = reading.record();
      const double y = kPlotBottom - (set - sets.lo) / sets.Width() * height;
      for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
        const int q = *it;
        if (q < 0 || q >= QuantityCount) continue;
        const std::optional<double> value = GraphValue(b, q);
        if (!value) continue;
        double v = *value;
        if (overall) {
          // A scale that is no number draws nothing, as on the graph page.
          if (!std::isfinite(s.QuantityScale[q])) continue;
          v /= s.QuantityScale[q];
        }
        const double x = kPlotRight - (v - values.lo) / values.Width() * kPlotWidth;
        if (!std::isfinite(x)) continue;
        const bool drawn = !overall || s.QuantityVisible[q] == 1;
        if (drawn && hasPrevious[q]) {
          const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(int16_t(q)) : 0;
          PrinterLine(p, previous[q], previousY[q], x - previous[q], y - previousY[q], colour);
        }
        previous[q] = x;
        previousY[q] = y;
        hasPrevious[q] = true;
      }
    }
  }
  CloseProjectDbChecked();
}

}  // namespace

bool IsDiagramCode(int code) {
  return code >= 0 && code < QuantityCount && code != 14 && code != 15 && !(code >= 38 && code <= 43);
}

bool PrintDiagrams(ReportPrinter& p, int16_t kind) {
  const auto& s = St();
  if (s.SetViewState.SetCount <= 1) return true;
  const std::vector<int16_t> order = s.ColumnOrder;
  if (kind == 0) {
    for (int16_t q : order)
      if (IsDiagramCode(q) && s.QuantityPrinted[q] == 1 && !PrintDiagram(p, q)) return false;
  } else if (kind == 1) {
    for (int16_t q : order)
      if (IsDiagramCode(q) && s.QuantityVisible[q] == 1) return PrintDiagram(p);
  }
  return true;
}

bool PrintDiagram(ReportPrinter& p, std::optional<int16_t> quantity) {
  auto& s = St();
  const bool overall = !quantity.has_value();
  const std::vector<int16_t> codes = overall ? s.ColumnOrder : std::vector<int16_t>{*quantity};

  if (!PrinterStartPage(p)) return false;
  PrintPageHeader(p);

  QString title;
  if (overall) {
    title = LT(u"PrintTexts", 27);
  } else {
    title = LT(u"PrintTexts", 28) + u' ' + (s.SymbolSet ? s.SymbolSet->SymbolWithUnit(*quantity) : QString());
  }
  PrintSectionTitle(p, p.CurrentY, title, true);
  if (overall) PrintDiagramLegend(p, kLegendHeight);

  const int32_t count = s.SetViewState.SetCount;
  if (count <= 1) return true;
  const Range sets = SetRange(1, count);
  const Range values = ValueRange(quantity);
  const double top = overall ? kOverallTop : kSingleTop;

  PrintSetAxis(p, sets, top);
  PrintValueAxis(p, values, top, overall);

  p.DrawWidth = PrintPenNormal;
  if (s.ErrorCounters.DbErrorCount > 0) return true;
  PrintCurves(p, codes, overall, sets, values, top);
  PrinterFillBox(p, kPlotLeft, top, kPlotWidth, kPlotBottom - top);
  return true;
}

void PrintDiagramLegend(ReportPrinter& p, double height) {
  const auto& s = St();
  const double bottom = kLegendTop + height;
  const double middle = kLegendTop + height / 2;
  PrinterLine(p, kLegendLeft, bottom, kLegendLength, 0, 0);

  const QString legend = LT(u"PrintTexts", 15);
  const double row = 2 * TextHeight(p, legend, kBold);
  TurnedCentred(p, legend, kLegendLeft, row, bottom - 1, kBold, height);
  PrinterLine(p, kLegendLeft + row, kLegendTop, 0, height, 0);
  TurnedCentred(p, LT(u"PrintTexts", 16), kLegendLeft + row, row, bottom - 1, kBold, height - 2);
  TurnedCentred(p, LT(u"PrintTexts", 17), kLegendLeft + row, row, middle - 1, kBold, height - 2);

  const double line = PrinterSetFont(p, 1, QStringLiteral("X"), std::nullopt, kDiagramPoints);
  double x = kLegendLeft + 2 * row;
  for (int16_t q : s.ColumnOrder) {
    if (!IsDiagramCode(q) || s.QuantityVisible[q] == 0) continue;
    const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(q) : 0;
    p.dev.FilledCircle(x + line / 2, bottom - 1.5, 0.5, colour);
    const QString symbol = s.SymbolSet ? s.SymbolSet->SymbolWithUnit(q) : QString();
    Turned(p, symbol, x, bottom - 3, std::nullopt, height - 2);
    Turned(p, NumberToLocalText(s.QuantityScale[q]), x, middle - 1, std::nullopt, height - 2);
    x += line;
  }
}
