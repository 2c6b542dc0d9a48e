#pragma once
// One row of a grid of measured or simulated sets, as page 6's simulation
// tab and the simulation print dialog show it.
#include <vector>

#include "simulation/SimulationPage.h"

class KGrid;

// The cells' texts into row r of the grid (as far as it has columns), the
// values in their quality colours and, with bold, the values that drive the
// simulation in bold.
void PutSimGridRow(KGrid* grid, int r, const std::vector<SimGridCell>& cells, bool bold);
