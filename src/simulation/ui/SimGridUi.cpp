#include "simulation/ui/SimGridUi.h"

#include <QFont>
#include <QTableWidgetItem>

#include "platform/ui/Grid.h"

void PutSimGridRow(KGrid* grid, int r, const std::vector<SimGridCell>& cells, bool bold) {
  for (size_t c = 0; c < cells.size() && int(c) < grid->Cols(); ++c) {
    grid->SetTextMatrix(r, int(c), cells[c].text);
    if (c > 0) grid->SetCellForeColour(r, int(c), cells[c].colour);
    if (!bold || !cells[c].bold) continue;
    if (QTableWidgetItem* item = grid->item(r, int(c))) {
      QFont f = item->font();
      f.setBold(true);
      item->setFont(f);
    }
  }
}
