/*
 * Lays out, fills and marks the grids that list the schedule's series. Row 0 holds the headings,
 * so series i stands in row i + 1, and the filling, recolouring and selecting all rely on that
 * shift. SetupTimeGrid has to run first, because the filling writes four columns and leaves the
 * headings alone.
 */
#include "measurement/ui/TimeGridUi.h"

#include <QPalette>

#include "core/ProgramState.h"
#include "measurement/TimeManaging.h"
#include "core/TimeSchedule.h"
#include "platform/ui/Grid.h"

namespace {
constexpr int32_t WindowTextColour = int32_t(0x80000008);
}

void SetupTimeGrid(KGrid& grid) {
  grid.SetRows(2);
  grid.SetCols(4);
  grid.SetFixedRows(1);
  grid.SetFixedCols(0);
  const int widths[4] = {400, 1800, 1800, 1000};
  const TimeGridRow heads = TimeGridHeadings();
  for (int c = 0; c < 4; ++c) {
    grid.SetColWidthTwips(c, widths[c]);
    grid.SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    grid.SetTextMatrix(0, c, heads[size_t(c)]);
  }
  grid.setSelectionBehavior(QAbstractItemView::SelectRows);
  grid.setSelectionMode(QAbstractItemView::SingleSelection);
  // The highlight shows also while the grid has no focus.
  QPalette p = grid.palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  grid.setPalette(p);
}

// Without a schedule only the heading row remains. Columns are only widened here, so a width
// gained in one fill stays for the next.
void FillTimeGrid(KGrid& grid) {
  const clsTimeSchedule* t = St().TimeSchedule.get();
  grid.SetRedraw(false);
  grid.SetRows(1);
  if (t) {
    const auto rows = TimeGridRows(*t);
    grid.SetRows(1 + int(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
      for (int c = 0; c < 4; ++c) grid.SetTextMatrix(int(i) + 1, c, rows[i][size_t(c)]);
  }
  // Dates and times are shown whole: a column is widened where they need it.
  for (int c = 0; c < grid.Cols(); ++c)
    if (grid.ContentWidth(c) > grid.columnWidth(c)) grid.setColumnWidth(c, grid.ContentWidth(c));
  grid.SetRedraw(true);
}

// Starts at row 1, so the heading keeps its colours; the cleared flag makes the next call return
// at once.
void ResetTimeGridColours(KGrid& grid, bool& conflictRowsMarked) {
  if (!conflictRowsMarked) return;
  for (int r = 1; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) grid.SetCellForeColour(r, c, WindowTextColour);
  conflictRowsMarked = false;
}

void SelectCurrentSetRow(KGrid& grid) {
  const clsTimeSchedule* t = St().TimeSchedule.get();
  if (!t) return;
  // CurrentSet counts from 0: 0 gives row 1. A value of -1 gives row 0, which the check below
  // stops, so the old highlight stays instead of being cleared.
  const int row = t->CurrentSet + 1;
  if (row >= 1 && row < grid.Rows()) HighlightTimeGridRow(grid, row);
}

void HighlightTimeGridRow(KGrid& grid, int row) {
  if (row <= 0) {
    grid.clearSelection();
    return;
  }
  // A row past the end leaves the highlight as it is, unlike row 0 or less.
  if (row >= grid.Rows()) return;
  grid.SetRow(row);
  grid.SetCol(0);
  grid.clearSelection();
  grid.selectRow(row);
  if (QTableWidgetItem* item = grid.item(row, 0)) grid.scrollToItem(item, QAbstractItemView::PositionAtTop);
}
