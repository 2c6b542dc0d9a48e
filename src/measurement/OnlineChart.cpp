/*
 * Turns the samples of a running measurement into one more column of the sweeping chart, the
 * counter texts and the cells of the live table. UpdateOnlineChartF4 derives the column from
 * SampleCount, has the operating point computed for machine configurations and lets
 * PlotOnlineValueF4 add one segment per drawn quantity. Column positions and previous heights stay
 * in the measurement's own OnlineChart between calls, so samples must come in counting order.
 * LiveTableCells works from the sample it is given and uses none of that chart state.
 */
#include "measurement/OnlineChart.h"

#include <QLocale>
#include <QTime>
#include <cmath>

#include "computation/MachineModel.h"
#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "measurement/MeasurementOwn.h"
#include "measurement/NetConfiguration.h"

namespace {

int32_t QuantityColour(int q) {
  const auto& colours = St().GraphColourSet;
  return colours ? colours->colour(static_cast<int16_t>(q)) : 0;
}

// Wipes the column x, puts back the dotted grid lines in it and draws the
// cursor one column ahead.
void CleanColumn(OnlineChartSurface& chart, double x, double next) {
  const double h = chart.ScaleHeight();
  const int32_t back = chart.BackColour();
  chart.Line(x, 0, x, h, back);
  chart.PSet(x, h, back);
  // The dots of the grid lines lie in every other group of four columns.
  if (static_cast<int64_t>(vb::Int(x / 4)) % 2 != 0)
    for (long y : ScaleBarLinePositions(h, 0)) chart.PSet(x, static_cast<double>(y), OnlineChartGrey);
  // Within a sweep the next sample wipes this column first, which removes the cursor again.
  chart.Line(next, 0, next, h, OnlineChartGrey);
}

}  // namespace

std::optional<double> OnlineChartValue(const SetRecord& b, const SetRecord& op, int code) {
  if (!OnlineChartDrawsQuantity(code)) return std::nullopt;
  // QuantityField gives a pointer to member, so the same code selects the field in either record.
  return (QuantityFromOperatingPoint(code) ? op : b).*QuantityField(code);
}

void UpdateOnlineChartF4(int mode, OnlineChartSurface& chart, OnlineCounterLabels& counters, int16_t method) {
  auto& s = St();
  if (mode != 1) {
    counters.SetText(0, QStringLiteral("- "));
    counters.SetText(2, ZeroTimeText());
    counters.SetText(1, QString());
    // Reads back the zero time just written to label 2, so it has to follow that line.
    counters.SetText(3, counters.Text(2));
    return;
  }
  auto& c = MeasurementOwn().OnlineChart;
  const int32_t count = s.OnlineSampleState.SampleCount;
  const double width = vb::RoundHalfEven(chart.ScaleWidth() - 1);
  // Narrower than two units there is no column to sweep over.
  const bool drawn = chart.ScaleWidth() >= 2 && width >= 1 && count >= 1;
  if (drawn) {
    // With width 100, sample 1 lies in column 1, sample 100 in column 100 and sample 101 in column
    // 1 again.
    c.OnlineChartX = std::fmod(double(count - 1), width) + 1;
    c.OnlineChartNextX = c.OnlineChartX + 1;
    // A new sweep starts its segments at column 0 instead of drawing a line back across the whole
    // picture.
    if (c.OnlineChartX == 1) c.OnlineChartLastX = 0;
    // The first sweep meets an empty picture; from sample width + 1 on, the column still holds the
    // curve of the sweep before.
    if (count > width) CleanColumn(chart, c.OnlineChartX, c.OnlineChartNextX);
    const SetRecord& b = s.OnlineSampleState.SampleBuffer;
    // Has to precede the loop, which takes n, M, Pmech and eta from AsmOperatingPoint.
    if (IsMachineConfiguration(St().iNetConfIndex) && (method == 0 || method == 1))
      ComputeAsmOperatingPoint(b.U_sum, b.I_sum, b.f_sum, b.P_sum, b.phi_sum, method);
    for (int16_t code : s.ColumnOrder)
      if (const std::optional<double> v = OnlineChartValue(b, s.AsmOperatingPoint, code))
        PlotOnlineValueF4(chart, *v, code, 1);
    // Moved only after the loop, because the segments of all quantities start at the same previous
    // column.
    c.OnlineChartLastX = c.OnlineChartX;
  }
  counters.SetText(0, PadWithSpaces(QString::number(count)));
  // Sample 1 is left out, so label 3 keeps the time it already shows until the chart comes round.
  if (drawn && c.OnlineChartX == 1 && count != 1) counters.SetText(3, s.CurrentSetTimeText);
}

void PlotOnlineValueF4(OnlineChartSurface& chart, double value, int q, double divisor) {
  auto& s = St();
  if (q < 0 || q >= QuantityCount) return;
  const double v = value / divisor;
  if (s.QuantityVisible[q] != 1) return;
  auto& c = MeasurementOwn().OnlineChart;
  const double h = chart.ScaleHeight();
  const double scale = s.QuantityScale[q];
  // A scale end of 0 puts every value on the top edge.
  double y = scale == 0 ? 0 : h - std::fabs(v / scale) * h;
  // Height 200 and scale end 50 put -25 at y = 100, while 60 gives -40 and is held at 0. The
  // negated test also catches NaN, which y < 0 would let through.
  if (!(y >= 0)) y = 0;
  // The first sample has no predecessor, so its segment runs flat from column 0.
  if (s.OnlineSampleState.SampleCount == 1) c.OnlineChartLastY[q] = y;
  chart.Line(c.OnlineChartLastX, c.OnlineChartLastY[q], c.OnlineChartX, y, QuantityColour(q));
  c.OnlineChartLastY[q] = y;
}

QString ZeroTimeText() { return TimeText(CurrentDateTimeTextForm(), QTime(0, 0)); }

void ShowSeriesStartCounters(OnlineCounterLabels& counters, vb::Date start) {
  const QString text = DateTimeToText(start);
  counters.SetText(1, text);
  counters.SetText(3, text);
  counters.SetText(2, ZeroTimeText());
}

// ---- live table -----------------------------------------------------------------

QStringList LiveTableHeadings() { return LT(u"OnlineTexts", u"LiveTableHeading").split(u'|'); }

const std::vector<int>& LiveTableQuantities() {
  static const std::vector<int> rows = {0, 1, 37, 2, 3, 5, 4, 11, 6, 39, 40, 42, 43, 45, 46, 48, 49};
  return rows;
}

std::vector<LiveTableCell> LiveTableCells(const SetRecord& b) {
  // The rows whose quantity has three phases, and the quantity of phase 1:
  // the other two follow it.
  constexpr std::pair<int, int> kPhases[] = {{0, 16}, {1, 19}, {3, 22}, {5, 25}, {4, 28}, {11, 31}, {6, 34}};
  std::vector<LiveTableCell> cells;
  int row = 1;
  for (int q : LiveTableQuantities()) {
    int first = -1;
    for (const auto& [sum, phase1] : kPhases)
      if (sum == q) first = phase1;
    const int columns = first < 0 ? 1 : 4;
    for (int k = 0; k < columns; ++k) {
      // Quantity 3 gives codes 3, 22, 23 and 24 in columns 1 to 4; quantity 37 has no phases and
      // fills column 1 only.
      const int code = k == 0 ? q : first + k - 1;
      QuantityNumberForm f;
      QuantityNumberFormat(code, f);
      cells.push_back({row, k + 1, b.*QuantityField(code), code, int32_t(f.factor), int32_t(f.divisor), f.si});
    }
    ++row;
  }
  return cells;
}
