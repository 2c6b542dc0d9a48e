#pragma once
// One row of a grid of measured or simulated sets, as page 6's simulation
// tab and the simulation print dialog show it.
#include <vector>

#include "simulation/SimulationPage.h"

class KGrid;
class QBoxLayout;
class QScrollBar;
class QString;
class QWidget;

// A grid of sets beside the scroll bar that pages through them, added as one
// row to `into`: the grid shows no vertical bar of its own, always its
// horizontal one, and no rows yet; the bar's range is 1..1. The caller sets
// how the grid selects and how wide the bar is.
struct SimGridWithBar {
  KGrid* grid;
  QScrollBar* bar;
};
SimGridWithBar AddSimGridWithBar(QWidget* parent, QBoxLayout* into, const QString& gridName,
                                 const QString& barName);

// The cells' texts into row r of the grid (as far as it has columns), the
// values in their quality colours and, with bold, the values that drive the
// simulation in bold.
void PutSimGridRow(KGrid* grid, int r, const std::vector<SimGridCell>& cells, bool bold);
