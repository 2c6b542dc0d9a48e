#pragma once
// The schedule grids: page 3's editor grid and page 4's schedule, both
// flxTimeControl, laid out and filled the same way.
class KGrid;

// 2 rows, 4 columns, 1 fixed row, no fixed column; headings "", "Startzeit",
// "Endzeit", "Dauer"; widths 400, 1800, 1800, 1000 twips; left-aligned.
void SetupTimeGrid(KGrid& grid);
// The heading row and one row per series of the schedule.
void FillTimeGrid(KGrid& grid);
// Only while conflictRowsMarked: every data cell back to the window text
// colour; then conflictRowsMarked := false.
void ResetTimeGridColours(KGrid& grid, bool& conflictRowsMarked);
// Highlights the row of the schedule's current series, when it exists.
void SelectCurrentSetRow(KGrid& grid);
// row 0: highlight off; otherwise the whole row, shown also while the grid
// has no focus, scrolled to the top.
void HighlightTimeGridRow(KGrid& grid, int row);
