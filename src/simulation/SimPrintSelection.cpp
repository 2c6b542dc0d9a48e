/*
 * Ties four check boxes to the shared PrintIt switches and reads one page of either set grid from
 * the project database. Both grids take their set numbers from SimPrintPageSets, so their rows
 * stay side by side. ReadSimPrintPage turns a set into cells straight after reading it, because
 * the record it was read into is shared state.
 */
#include "simulation/SimPrintSelection.h"
#include "store/SetGridPaging.h"

#include <algorithm>

#include "core/ProgramState.h"
#include "evaluation/PrintRange.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"

std::vector<int> SimPrintBoxParts(int box) {
  switch (box) {
    case 0: return {0, 14};
    case 1: return {15};
    case 2: return {5};
    case 3: return {6};
    default: return {};
  }
}

bool SimPrintBoxChecked(int box) {
  const std::vector<int> parts = SimPrintBoxParts(box);
  // Box 0 switches parts 0 and 14 but shows part 0, so PrepareSimPrintRange copies 0 to 14
  // beforehand.
  return !parts.empty() && St().PrintIt[parts.front()] > 0;
}

void SimPrintBoxClick(int box, bool checked) {
  auto& s = St();
  const std::vector<int> parts = SimPrintBoxParts(box);
  if (parts.empty()) return;
  for (int k : parts) s.PrintIt[k] = checked ? 1 : 0;
  s.ProjectFlags.ProjectModified = true;
}

void PrepareSimPrintRange() {
  NormalisePrintRange();
  auto& s = St();
  s.PrintIt[14] = s.PrintIt[0];
}

int32_t SimPrintRows() { return GridRows(5); }

std::vector<int32_t> SimPrintPageSets() {
  const auto& v = St().SetViewState;
  std::vector<int32_t> sets;
  const int32_t first = std::max(v.FirstVisibleSet[0], int32_t(1));
  const int32_t rows = SimPrintRows();
  // With first 8, SetCount 10 and 5 rows this yields 8, 9 and 10. Subtracting r from SetCount
  // keeps the comparison free of overflow.
  for (int32_t r = 0; r < rows && first <= v.SetCount - r; ++r) sets.push_back(first + r);
  return sets;
}

QStringList SimPrintGridHeaders(int index) { return SimGridHeaders(index == 0 ? 0 : 1); }

std::vector<std::vector<SimGridCell>> ReadSimPrintPage(int index) {
  auto& s = St();
  std::vector<std::vector<SimGridCell>> rows;
  if (s.SetViewState.SetCount < 1) return rows;
  const int grid = index == 0 ? 0 : 1;
  s.ErrorCounters.DbErrorCount = 0;
  if (!OpenProjectDbChecked()) return rows;
  {
    // The block ends this scope before the database is closed.
    SetReadScope scope;
    for (const int32_t n : SimPrintPageSets()) {
      if (grid == 0)
        rows.push_back(ReadSet(n) ? SimGridRowCells(0, n, s.SetViewState.SetBuffer) : SimGridEmptyRow(0, n));
      else
        // A set without a simulated row shows no values, not another set's.
        rows.push_back(ReadSimulatedSet(n) == SimulatedRead::Read ? SimGridRowCells(1, n, s.SimulatedSet)
                                                                  : SimGridEmptyRow(1, n));
    }
  }
  CloseProjectDbChecked();
  return rows;
}
