#pragma once
// The simulation print dialog without its widgets: the four check boxes and
// the report parts they switch, the set range shown on opening, and the two
// set grids (0 the measured sets of machine I, 1 the simulated sets of
// machine II), which page together through slot 0 of the set view state.
//
// The switches and the range live in the shared state (PrintIt,
// PrintSetsOpt, StartAtSet, StopAtSet) and are saved with the project; the
// print page uses the same switches 0, 5 and 6 and the same range.
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "simulation/SimulationPage.h"

// The check boxes, by their index: 0 "Projektübersicht" (parts 0 and 14),
// 1 "Auswertung" (part 15), 2 the value table of machine I (part 5), 3 the
// value table of machine II (part 6).
constexpr int SimPrintBoxCount = 4;

// The PrintIt elements a box writes: {0, 14}, {15}, {5}, {6}; empty for
// another index.
std::vector<int> SimPrintBoxParts(int box);

// The state a box shows: its first element is greater than 0.
bool SimPrintBoxChecked(int box);

// A click on a box: its value (checked 1, else 0) into each of its
// elements, and the project is marked modified.
void SimPrintBoxClick(int box, bool checked);

// What the dialog does before it shows the switches: the range brought into
// the project's sets (the whole project unless PrintSetsOpt asks for a
// range), and part 14 follows part 0.
void PrepareSimPrintRange();

// The rows of data each grid shows at once: the print-selection entry of
// VisibleRows (at least 1) at the least, as many as the grids' height holds.
int32_t SimPrintRows();

// The sets of the page shown: FirstVisibleSet(0) onward, at most
// SimPrintRows() of them and not past SetCount.
std::vector<int32_t> SimPrintPageSets();

// The column captions of grid index: "Satz", the quantities, "t[s]",
// "Modell"; 19 for the measured grid, 13 for the simulated grid.
QStringList SimPrintGridHeaders(int index);

// The rows of the page shown in grid index, read through the store (the
// project database is opened and closed again): per set its number ("*"
// after an edited measured set), the values rated against machine I (grid
// 0) or machine II (grid 1), and the quality label. A set that has no row,
// or could not be read, shows its number and empty cells. No rows when the
// project has no sets or the database could not be opened (the store has
// shown why).
std::vector<std::vector<SimGridCell>> ReadSimPrintPage(int index);
