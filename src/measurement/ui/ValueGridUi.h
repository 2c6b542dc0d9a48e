#pragma once
// The value grids of pages 4 and 5, and the value table of page 6: the rows
// of the stored sets, filled the same way, and the clicks on the header.
#include <Qt>
#include <cstdint>
#include <functional>
#include <vector>

#include "measurement/GridRowCells.h"

class KGrid;
class QWidget;
struct SetRecord;

// The cells of a set's row for the codes of the grid's columns 1 and on.
using ValueRowCells = std::function<std::vector<ValueGridCell>(const SetRecord& set, const std::vector<int>& codes)>;

// Adds a row for each set from FirstVisibleSet(0) on (from set 1 at the
// least), at most rows of them and none past SetCount, to the value grid from
// its row top on; each row becomes the grid's current row as it is added. The
// sets are read from the open project. A row holds the set's number ("*"
// after an edited set) and, from column 1 on, the cells that cells gives, in
// their colours; a set that cannot be read shows only its number.
void AddValueGridSets(KGrid* grid, int top, int32_t rows, const ValueRowCells& cells);

// A release on the header grid of page 4 or 5: a click on a legend as
// ValueHeaderLegendClick; the right button on the symbol row opens the column
// order dialog and, when it takes a new order, the page sets both grids up
// again (setup) and, when the value grid shows sets, fills it in the new
// order (fill).
void ValueHeaderMouseUp(QWidget* form, KGrid* header, KGrid* values, Qt::MouseButton button, int row, int col,
                        const std::function<void()>& setup, const std::function<void()>& fill);
