#pragma once
// The grids of measured or simulated sets as page 6's simulation tab, the
// machine comparison and the simulation print dialog show them.
#include <vector>

#include <QStringList>

#include "simulation/SimulationPage.h"

class KGrid;
class QBoxLayout;
class QScrollBar;
class QString;
class QWidget;

// A grid of sets beside the scroll bar that pages through them, added as one
// row to `into` that takes the height left in it: the grid shows no vertical bar of its own, always its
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

// The grid's columns set up anew from headers: the headings in the fixed
// first row above one empty row, the fixed first column, each column
// widthTwips wide (wider where its heading needs it) and left-aligned; no row
// stays marked. Drawn once when done, with the events held back meanwhile.
void SetupSimGridColumns(KGrid* grid, const QStringList& headers, int widthTwips);
