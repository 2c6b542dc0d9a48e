#pragma once
// Puts a result table into a grid of page 6.
#include "evaluation/ResultTables.h"

class KGrid;

// Rebuilds the grid: one fixed header row, two fixed columns, the table's
// widths, value columns centred, merging allowed in the title rows.
void ShowResultTable(KGrid& grid, const ResultTable& table);
