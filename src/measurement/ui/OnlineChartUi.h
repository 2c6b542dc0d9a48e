#pragma once
// Page 4's chart, counters and live table on their widgets: the picture box
// and labels behind the chart's surface and counter set, and the live table
// grid laid out and filled from the sample.
#include <array>

#include "measurement/OnlineChart.h"

class KGrid;
class QString;

class KCanvas;
class KGrid;
class QLabel;

// A canvas of a picture box as the chart's surface.
class CanvasChartSurface : public OnlineChartSurface {
 public:
  CanvasChartSurface(KCanvas& canvas, int32_t backColour) : canvas_(canvas), back_(backColour) {}
  double ScaleWidth() const override;
  double ScaleHeight() const override;
  int32_t BackColour() const override { return back_; }
  void Line(double x1, double y1, double x2, double y2, int32_t colour) override;
  void PSet(double x, double y, int32_t colour) override;

 private:
  KCanvas& canvas_;
  int32_t back_;
};

// The four counter labels; a missing label keeps nothing.
class LabelCounters : public OnlineCounterLabels {
 public:
  explicit LabelCounters(const std::array<QLabel*, 4>& labels) : labels_(labels) {}
  QString Text(int index) const override;
  void SetText(int index, const QString& text) override;

 private:
  std::array<QLabel*, 4> labels_;
};

// Lays out the live table: headings, one fixed row and column, each column a
// fifth of the grid's width, left-aligned, no values.
void BuildHeaderF4(KGrid& grid);
// Each column of the live table a fifth of the grid's width, or wider when
// its texts need it.
void FitLiveTableColumnsF4(KGrid& grid);
// Writes SampleBuffer into the live table, each value with its quality colour.
void ShowLiveValuesF4(KGrid& grid);

// Writes the current cell: text colour by the value's quality, the number
// divided by divisor, SI form or rounded by factor.
void SetGridNumber(KGrid* grid, double value, int quantity, double factor, double divisor, bool si,
                   const QString& context);
