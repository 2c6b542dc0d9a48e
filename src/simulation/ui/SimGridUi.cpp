/*
 * Makes, sets up and fills the grids of sets for the windows that show them. A caller makes the
 * grid with its bar, sets up the columns from headers and then writes row by row; nothing is kept
 * here between the calls.
 */
#include "simulation/ui/SimGridUi.h"

#include <QBoxLayout>
#include <QFont>
#include <QScrollBar>
#include <QTableWidgetItem>

#include "core/ProgramState.h"
#include "platform/ui/Grid.h"

void PutSimGridRow(KGrid* grid, int r, const std::vector<SimGridCell>& cells, bool bold) {
  for (size_t c = 0; c < cells.size() && int(c) < grid->Cols(); ++c) {
    grid->SetTextMatrix(r, int(c), cells[c].text);
    // Column 0 keeps the grid's own colour; only the columns after it take the colour of their
    // cell.
    if (c > 0) grid->SetCellForeColour(r, int(c), cells[c].colour);
    if (!bold || !cells[c].bold) continue;
    // The font is copied from the item and set back, so its other traits survive the change to
    // bold.
    if (QTableWidgetItem* item = grid->item(r, int(c))) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
  }
}

SimGridWithBar AddSimGridWithBar(QWidget* parent, QBoxLayout* into, const QString& gridName,
                                 const QString& barName) {
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  auto* grid = new KGrid(parent);
  grid->setObjectName(gridName);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->SetRows(0);
  auto* bar = new QScrollBar(Qt::Vertical, parent);
  bar->setObjectName(barName);
  bar->setRange(1, 1);
  row->addWidget(grid, 1);
  row->addWidget(bar, 0, Qt::AlignTop);
  into->addLayout(row, 1);
  return {grid, bar};
}

void SetupSimGridColumns(KGrid* grid, const QStringList& headers, int widthTwips) {
  SuppressScope quiet;
  grid->SetRedraw(false);
  grid->clearSelection();
  grid->SetCols(int(headers.size()));
  grid->SetRows(2);
  grid->Clear();
  grid->SetFixedRows(1);
  grid->SetFixedCols(1);
  for (int c = 0; c < headers.size(); ++c) {
    grid->SetTextMatrix(0, c, headers[c]);
    grid->SetColWidthTwips(c, widthTwips);
    grid->SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
  }
  // Has to follow the loop, whose fixed width would undo the widening.
  grid->WidenColumnsToCells();
  grid->SetRedraw(true);
}
