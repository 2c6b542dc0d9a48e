#pragma once
// What page 4 shows of every stored sample, without widgets: one more step of
// the sweeping chart, the counter labels, and the cells of the per-phase live
// table. The chart draws onto a small surface and the counters go to a small
// label set, so the page puts its picture box and labels behind them and
// tests put recorders.
//
// The chart sweeps from column 1 to column width (the picture's scale width
// less one, one unit per sample) and starts again at column 1; once it has
// come round, each column is wiped before it is drawn and a grey cursor runs
// one column ahead. Its state is the measurement's own OnlineChart.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/VbRuntime.h"
#include "core/state/SetRecord.h"

// The picture the chart draws on, in its scale units (y grows downwards from
// 0 at the top edge to ScaleHeight at the bottom).
class OnlineChartSurface {
 public:
  virtual ~OnlineChartSurface() = default;
  virtual double ScaleWidth() const = 0;
  virtual double ScaleHeight() const = 0;
  virtual int32_t BackColour() const = 0;
  virtual void Line(double x1, double y1, double x2, double y2, int32_t colour) = 0;
  virtual void PSet(double x, double y, int32_t colour) = 0;
};

// The counter labels lblCount(0..3): the number of the last stored sample,
// the start of the measurement, the elapsed time, the time at the chart's
// left edge.
class OnlineCounterLabels {
 public:
  virtual ~OnlineCounterLabels() = default;
  virtual QString Text(int index) const = 0;
  virtual void SetText(int index, const QString& text) = 0;
};

// Grey of the chart's grid lines and cursor.
constexpr int32_t OnlineChartGrey = 0xC0C0C0;

// The value the chart draws for a column code: the sample's own field, or for
// n, M, Pmech and eta the operating point's. None for the codes the chart does
// not draw (energies, special columns).
std::optional<double> OnlineChartValue(const SetRecord& sample, const SetRecord& operatingPoint, int code);

// Mode 1: draws the sample just stored (SampleCount, SampleBuffer) and counts
// it; the machine configurations compute its operating point with method
// (0 space vector, 1 power balance). Any other mode: the counters start
// again. A chart narrower than two units draws nothing.
void UpdateOnlineChartF4(int mode, OnlineChartSurface& chart, OnlineCounterLabels& counters, int16_t method);

// One step of the curve of quantity q: a line from its previous point to the
// sample's column, at the height of |value / divisor| against the quantity's
// scale end. Values beyond the scale end, and every value of a scale end of
// 0, lie on the top edge. A quantity switched off draws nothing and keeps
// its previous height.
void PlotOnlineValueF4(OnlineChartSurface& chart, double value, int q, double divisor);

// Zero elapsed time in the system's long time format ("00:00:00").
QString ZeroTimeText();
// A series starts: start and left-edge time show the start, elapsed time 0.
void ShowSeriesStartCounters(OnlineCounterLabels& counters, vb::Date start);

// ---- the live table of the per-phase recorder configurations ------------------

// The column headings " ", "Sum", "L1", "L2", "L3".
QStringList LiveTableHeadings();
// The quantities of the rows, in order (17 rows under the heading row).
const std::vector<int>& LiveTableQuantities();

// One value cell: the number as SetGridNumber writes it.
struct LiveTableCell {
  int row = 0;
  int col = 0;
  double value = 0;
  int quantity = 0;   // the quantity that rates the value
  int32_t factor = 1; // rounding step 1/factor
  int32_t divisor = 1;
  bool si = false;    // with an SI prefix
};
// The cells of the sample, row by row from row 1, column 1.
std::vector<LiveTableCell> LiveTableCells(const SetRecord& sample);
