#pragma once
// The machine comparison ("Simulation - Maschinenvergleich") without its
// widgets: the rated data of both machines, the columns and cells of the
// grid of simulated sets (paged through slot 0 of the set view state, shared
// with the value tables), the stacked bars of the quality classes of both
// machines and the statistics behind them.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/state/MachineData.h"
#include "simulation/SimulationPage.h"
#include "core/state/SetRecord.h"

// Pmech in kW (three decimals), n in rpm (whole), U in V (three decimals),
// each followed by its unit; a missing value leaves the unit alone (" kW").
struct CompareMachineTexts {
  QString pmech, n, u;
};
CompareMachineTexts CompareMachineDataTexts(const MachineData& m);

// "Satz", "t [s]", U, f, M, Pel, n, Pmech, eta (symbols with units), "Modell".
QStringList CompareGridHeaders();

// The cells of the row of simulated set setNumber: its number, its time, the
// seven values rated against MachineII (context "SIM") and the row's quality
// label in its class colour. Leaves the row's class in SetQuality.
std::vector<SimGridCell> CompareGridRowCells(int32_t setNumber, const SetRecord& set);
// The row of a set without a simulated row: its number and empty cells.
std::vector<SimGridCell> CompareGridEmptyRow(int32_t setNumber);

// Sets per page of the grid: VisibleRows(4) (17 when that is not positive) at
// the least, as many as the grid's height holds.
int32_t CompareGridPageRows();
// The sets of the page shown: FirstVisibleSet(0) onward, at most a page and
// not past SetCount.
std::vector<int32_t> CompareGridPageSets();
// The grid row (1-based below the caption row) of CurrentSet in a grid of
// rowCount rows (caption row included); 0 when it is not on the page.
int CompareGridCurrentRow(int rowCount);

// One segment of a quality bar: its class (1 "gut", 2 "mittel", 3
// "schlecht"), where it starts and ends as a fraction of the bar's width, its
// colour and the share label above it ("62,5%").
struct QualityBarSegment {
  int quality = 0;
  double start = 0;
  double end = 0;
  int32_t colour = 0;
  QString label;
};
// The segments of the classes 1..3 with a share above 0, from left to right.
// Sets of class 0 take no segment, so the bar ends short of the right edge.
// No sets: no segments.
std::vector<QualityBarSegment> QualityBarSegments(const std::array<int32_t, 4>& counts, int32_t setCount);

// The left edges of the share labels (twips from the bar's left edge) for a
// bar barWidth wide: each label centred over its segment; with three labels
// neighbours closer than 1 twip are pushed apart symmetrically.
std::vector<double> QualityBarLabelLefts(const std::vector<QualityBarSegment>& segments, double barWidth,
                                         const std::vector<double>& labelWidths);

// The statistics of machine I (index 0, QualityCounts of the measured sets)
// or machine II (index 1, SimQualityCounts):
//   "Modell:" CR CR "gut: " TAB count "  (" share " %)" CR ... "schlecht: ...".
// Nothing without sets.
std::optional<QString> QualityStatisticsText(int index);
