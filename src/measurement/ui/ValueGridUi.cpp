/*
 * Fills value grids from the stored sets and handles mouse releases on their header. The filling
 * walks the visible sets, reads each into the shared set buffer and lets the caller's function
 * turn it into cells. A changed column order makes the page set up its grids before they are
 * filled again, as the codes come from the columns.
 */
#include "measurement/ui/ValueGridUi.h"

#include <algorithm>

#include "core/ProgramState.h"
#include "core/ui/PageWidgetsUi.h"
#include "measurement/ui/SetPageDialogs.h"
#include "platform/ui/Grid.h"
#include "store/SetAccess.h"

void AddValueGridSets(KGrid* grid, int top, int32_t rows, const ValueRowCells& cells) {
  const auto& v = St().SetViewState;
  std::vector<int> codes;
  for (int c = 1; c < grid->Cols(); ++c) codes.push_back(int(grid->ColData(c)));
  SetReadScope scope;
  const int32_t first = std::max(v.FirstVisibleSet[0], int32_t(1));
  // With first 5, SetCount 7 and rows 10 this adds sets 5, 6 and 7; with no set in range the row
  // count stays untouched.
  for (int32_t i = 0; first + i <= v.SetCount && i < rows; ++i) {
    const int32_t n = first + i;
    const int r = top + int(i);
    grid->SetRows(r + 1);
    grid->SetRow(r);
    if (!ReadSet(n)) {
      // What could not be read stays empty: no values of another set.
      grid->SetTextMatrix(r, 0, QString::number(n));
      continue;
    }
    const SetRecord& set = v.SetBuffer;
    grid->SetTextMatrix(r, 0, SetNumberText(n, set.Edit));
    const std::vector<ValueGridCell> row = cells(set, codes);
    for (size_t k = 0; k < row.size(); ++k) {
      // Column 0 holds the set number, so cell 0 belongs in column 1, as codes[0] does.
      const int c = int(k) + 1;
      grid->SetCellForeColour(r, c, row[k].colour);
      grid->SetTextMatrix(r, c, row[k].text);
    }
  }
}

void ValueHeaderMouseUp(QWidget* form, KGrid* header, KGrid* values, Qt::MouseButton button, int row, int col,
                        const std::function<void()>& setup, const std::function<void()>& fill) {
  if (ValueHeaderLegendClick(form, header, button, row, col)) return;
  if (row == 0 && button == Qt::RightButton && SetPageDialogsInUse().ColumnOrder(form)) {
    setup();
    if (values->Rows() > 0) fill();
  }
}
