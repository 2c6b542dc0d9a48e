#pragma once
// The simulation tab of the table page without its widgets: the columns of
// its two set grids (0 the measured sets of machine I, 1 the simulated sets
// of machine II), the cells of one row, the rated data above each grid and
// the row that marks the current set. Both grids page together through
// slot 1 of the set view state.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "core/state/MachineData.h"
#include "core/state/SetRecord.h"

// The column captions of grid index: "Satz", the quantities, "Modell".
// Grid 0 has 19 columns, grid 1 has 13.
QStringList SimGridHeaders(int index);

// One cell of a row of a simulation grid.
struct SimGridCell {
  QString text;
  int32_t colour = 0;  // colour number of the text
  bool bold = false;   // the values that drive the simulation (U, f, M)
};

// The cell of quantity code of set, rated with context ("" machine I, "SIM"
// machine II; the class raises the row's SetQuality), and the row's "Modell"
// cell: as the value grids write them (RatedValueCell, RowQualityCell).
SimGridCell SimValueCell(const SetRecord& set, int code, const QString& context, bool bold = false);
SimGridCell SimQualityCell();

// The cells of one row of grid index for set number setNumber: the number
// (with "*" for an edited measured set), the values rated against MachineI
// (grid 0) or MachineII (grid 1, context "SIM"), and the row's quality label
// in its class colour. Leaves the row's class in SetQuality.
std::vector<SimGridCell> SimGridRowCells(int index, int32_t setNumber, const SetRecord& set);

// The row of a set that has no values to show (no simulated row, or a set
// that could not be read): its number and empty cells.
std::vector<SimGridCell> SimGridEmptyRow(int index, int32_t setNumber);

// The rated data above a grid: manufacturer, Pmech [kW] (three decimals),
// n (whole), U and I (three decimals), f and cos phi (two decimals); a
// missing value is empty.
struct MachineLabelTexts {
  QString info, pmech, n, u, i, f, cosphi;
};
MachineLabelTexts SimMachineLabelTexts(const MachineData& m);

// The grid row (1-based below the caption row) that marks CurrentSet in a
// grid of rowCount rows (caption row included) paged from FirstVisibleSet(1);
// 0 when the current set is not on the page shown.
int SimGridCurrentRow(int rowCount);

// The sets of the page shown: FirstVisibleSet(1) onward, at most
// GridRows(3) and not past SetCount.
std::vector<int32_t> SimGridPageSets();
