/*
 * Carries the chart, the counters and the live table of the online measurement over to real
 * widgets. Drawing calls pass straight to the canvas, and counter texts go to labels of which some
 * may be missing. The live table must be laid out by BuildHeaderF4 before ShowLiveValuesF4 runs,
 * because the filling skips cells outside the present rows and columns. Each value is then written
 * through the grid's current cell.
 */
#include "measurement/ui/OnlineChartUi.h"

#include <algorithm>

#include <QLabel>

#include "computation/ValueQuality.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "core/ui/PageWidgetsUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"

double CanvasChartSurface::ScaleWidth() const { return canvas_.ScaleWidth(); }
double CanvasChartSurface::ScaleHeight() const { return canvas_.ScaleHeight(); }

void CanvasChartSurface::Line(double x1, double y1, double x2, double y2, int32_t colour) {
  canvas_.Line(x1, y1, x2, y2, colour);
}

void CanvasChartSurface::PSet(double x, double y, int32_t colour) { canvas_.PSet(x, y, colour); }

QString LabelCounters::Text(int index) const {
  // The range test comes first, so a wrong index never reaches the array; it reads as an empty
  // text, just like a missing label.
  QLabel* l = index >= 0 && index < 4 ? labels_[size_t(index)] : nullptr;
  return l ? l->text() : QString();
}

void LabelCounters::SetText(int index, const QString& text) {
  if (QLabel* l = index >= 0 && index < 4 ? labels_[size_t(index)] : nullptr) l->setText(text);
}

void BuildHeaderF4(KGrid& grid) {
  const auto& s = St();
  const QStringList headings = LiveTableHeadings();
  const std::vector<int>& rows = LiveTableQuantities();
  grid.SetRedraw(false);
  grid.Clear();
  grid.SetCols(int(headings.size()));
  // One row more for the headings: with 6 quantities the grid gets 7 rows, and quantity r stands
  // in row r + 1.
  grid.SetRows(int(rows.size()) + 1);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int c = 0; c < headings.size(); ++c) grid.SetTextMatrix(0, c, headings[c]);
  for (size_t r = 0; r < rows.size(); ++r)
    grid.SetTextMatrix(int(r) + 1, 0, s.SymbolSet ? s.SymbolSet->SymbolWithUnit(int16_t(rows[r])) : QString());
  for (int c = 0; c < grid.Cols(); ++c) grid.SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
  FitLiveTableColumnsF4(grid);
  grid.SetRedraw(true);
}

void FitLiveTableColumnsF4(KGrid& grid) {
  // A hidden grid has no width of its own yet: it is measured again when it
  // is shown and whenever it is resized.
  const int width = grid.width() / 5;
  for (int c = 0; c < grid.Cols(); ++c) grid.setColumnWidth(c, std::max(width, grid.ContentWidth(c)));
}

void ShowLiveValuesF4(KGrid& grid) {
  const SetRecord& sample = St().OnlineSampleState.SampleBuffer;
  grid.SetRedraw(false);
  for (const LiveTableCell& cell : LiveTableCells(sample)) {
    if (cell.row >= grid.Rows() || cell.col >= grid.Cols()) continue;
    // SetGridNumber writes to the current cell, so row and column must be set before it is called.
    grid.SetRow(cell.row);
    grid.SetCol(cell.col);
    SetGridNumber(&grid, cell.value, cell.quantity, cell.factor, cell.divisor, cell.si, QString());
  }
  grid.SetRedraw(true);
}

void SetGridNumber(KGrid* grid, double value, int quantity, double factor, double divisor, bool si,
                   const QString& context) {
  if (!grid) return;
  // The colour is judged from the raw value, before factor and divisor shape the text.
  grid->SetCellForeColour(AssessValueQuality(value, QString::number(quantity), context, false));
  grid->SetText(GridNumberText(value, factor, divisor, si));
}
