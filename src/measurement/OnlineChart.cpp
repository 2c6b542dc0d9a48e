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
  chart.Line(next, 0, next, h, OnlineChartGrey);
}

}  // namespace

std::optional<double> OnlineChartValue(const SetRecord& b, const SetRecord& op, int code) {
  switch (code) {
    case 0: return b.U_sum;
    case 1: return b.I_sum;
    case 2: return b.f_sum;
    case 3: return b.P_sum;
    case 4: return b.S_sum;
    case 5: return b.Q_sum;
    case 6: return b.cosphi_sum;
    case 7: return op.n;
    case 8: return op.M;
    case 9: return op.Pmech;
    case 10: return op.eta;
    case 11: return b.phi_sum;
    case 16: return b.U_1;
    case 17: return b.U_2;
    case 18: return b.U_3;
    case 19: return b.I_1;
    case 20: return b.I_2;
    case 21: return b.I_3;
    case 22: return b.P_1;
    case 23: return b.P_2;
    case 24: return b.P_3;
    case 25: return b.Q_1;
    case 26: return b.Q_2;
    case 27: return b.Q_3;
    case 28: return b.S_1;
    case 29: return b.S_2;
    case 30: return b.S_3;
    case 31: return b.phi_1;
    case 32: return b.phi_2;
    case 33: return b.phi_3;
    case 34: return b.cosphi_1;
    case 35: return b.cosphi_2;
    case 36: return b.cosphi_3;
    case 37: return b.I_N;
    default: return std::nullopt;
  }
}

void UpdateOnlineChartF4(int mode, OnlineChartSurface& chart, OnlineCounterLabels& counters, int16_t method) {
  auto& s = St();
  if (mode != 1) {
    counters.SetText(0, QStringLiteral("- "));
    counters.SetText(2, ZeroTimeText());
    counters.SetText(1, QString());
    counters.SetText(3, counters.Text(2));
    return;
  }
  auto& c = MeasurementOwn().OnlineChart;
  const int32_t count = s.OnlineSampleState.SampleCount;
  const double width = vb::RoundHalfEven(chart.ScaleWidth() - 1);
  // Narrower than two units there is no column to sweep over.
  const bool drawn = chart.ScaleWidth() >= 2 && width >= 1 && count >= 1;
  if (drawn) {
    c.OnlineChartX = std::fmod(double(count - 1), width) + 1;
    c.OnlineChartNextX = c.OnlineChartX + 1;
    if (c.OnlineChartX == 1) c.OnlineChartLastX = 0;
    if (count > width) CleanColumn(chart, c.OnlineChartX, c.OnlineChartNextX);
    const SetRecord& b = s.OnlineSampleState.SampleBuffer;
    if (IsMachineConfiguration(St().iNetConfIndex) && (method == 0 || method == 1))
      ComputeAsmOperatingPoint(b.U_sum, b.I_sum, b.f_sum, b.P_sum, b.phi_sum, method);
    for (int16_t code : s.ColumnOrder)
      if (const std::optional<double> v = OnlineChartValue(b, s.AsmOperatingPoint, code))
        PlotOnlineValueF4(chart, *v, code, 1);
    c.OnlineChartLastX = c.OnlineChartX;
  }
  counters.SetText(0, PadWithSpaces(QString::number(count)));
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
  if (!(y >= 0)) y = 0;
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
  std::vector<LiveTableCell> cells;
  int row = 1;
  // Sum and the three phases; the phase quantities follow the sum's.
  auto four = [&](double sum, double p1, double p2, double p3, int q, int q1, int32_t factor, bool si) {
    const double v[4] = {sum, p1, p2, p3};
    for (int k = 0; k < 4; ++k) cells.push_back({row, k + 1, v[k], k == 0 ? q : q1 + k - 1, factor, 1, si});
    ++row;
  };
  auto one = [&](double value, int q, int32_t factor, int32_t divisor, bool si) {
    cells.push_back({row, 1, value, q, factor, divisor, si});
    ++row;
  };
  four(b.U_sum, b.U_1, b.U_2, b.U_3, 0, 16, 1000, true);
  four(b.I_sum, b.I_1, b.I_2, b.I_3, 1, 19, 1000, true);
  one(b.I_N, 37, 1000, 1, true);
  one(b.f_sum, 2, 100, 1, false);
  four(b.P_sum, b.P_1, b.P_2, b.P_3, 3, 22, 1000, true);
  four(b.Q_sum, b.Q_1, b.Q_2, b.Q_3, 5, 25, 1000, true);
  four(b.S_sum, b.S_1, b.S_2, b.S_3, 4, 28, 1000, true);
  four(b.phi_sum, b.phi_1, b.phi_2, b.phi_3, 11, 31, 100, false);
  four(b.cosphi_sum, b.cosphi_1, b.cosphi_2, b.cosphi_3, 6, 34, 100, false);
  const double energies[8] = {b.Wp_plus_abs, b.Wp_minus_abs, b.Wq_plus_abs, b.Wq_minus_abs,
                              b.Wp_plus_rel, b.Wp_minus_rel, b.Wq_plus_rel, b.Wq_minus_rel};
  for (int k = 0; k < 8; ++k) one(energies[k], LiveTableQuantities()[size_t(9 + k)], 1000, 3600, true);
  return cells;
}
