#include "evaluation/ui/ResultGridsUi.h"

#include <algorithm>

#include "platform/ui/Grid.h"

void ShowResultTable(KGrid& grid, const ResultTable& table) {
  const int cols = int(table.captions.size());
  grid.SetRedraw(false);
  grid.clearSpans();
  grid.SetRows(0);  // drops the old cells, colours and merge marks
  grid.SetCols(cols);
  grid.SetRows(1 + int(table.rows.size()));
  grid.SetFixedRows(1);
  grid.SetFixedCols(cols < 2 ? cols : 2);
  for (int c = 0; c < cols; ++c) {
    grid.SetColAlignment(c, c >= 2 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    if (size_t(c) < table.widthsTwips.size()) grid.SetColWidthTwips(c, table.widthsTwips[size_t(c)]);
    grid.SetTextMatrix(0, c, table.captions[c]);
  }
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const int r = int(i) + 1;
    const ResultRow& row = table.rows[i];
    for (int c = 0; c < cols && size_t(c) < row.cells.size(); ++c) {
      const ResultCell& cell = row.cells[size_t(c)];
      if (cell.text.isEmpty()) continue;
      grid.SetTextMatrix(r, c, cell.text);
      if (cell.colour != 0) grid.SetCellForeColour(r, c, cell.colour);
    }
    if (row.merged) grid.SetMergeRow(r, true);
  }
  // The two label columns take what their texts need; the value columns
  // widen to their own cells (the merged section titles span them).
  for (int c = 0; c < cols && c < 2; ++c)
    if (grid.ContentWidth(c) > grid.columnWidth(c)) grid.setColumnWidth(c, grid.ContentWidth(c));
  for (int c = 2; c < cols; ++c)
    if (grid.OwnCellsWidth(c) > grid.columnWidth(c)) grid.setColumnWidth(c, grid.OwnCellsWidth(c));
  // A section title spans the value columns: they share what it needs more.
  if (cols > 2) {
    int need = 0, have = 0;
    for (size_t i = 0; i < table.rows.size(); ++i)
      if (table.rows[i].merged) need = std::max(need, grid.sizeHintForIndex(grid.model()->index(int(i) + 1, 2)).width());
    for (int c = 2; c < cols; ++c) have += grid.columnWidth(c);
    for (int c = 2; need > have && c < cols; ++c) {
      const int more = (need - have + (cols - c) - 1) / (cols - c);
      grid.setColumnWidth(c, grid.columnWidth(c) + more);
      have += more;
    }
  }
  grid.SetRedraw(true);
}
