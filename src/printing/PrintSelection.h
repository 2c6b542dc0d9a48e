#pragma once
// The print page's own logic (page 9): its set-up, the list of report parts,
// their page counts and the list of diagrams. The set range it prints and the
// print button's tool tip, which the simulation print dialog shares, are in
// evaluation/PrintRange.h.
#include <QString>
#include <cstdint>
#include <vector>

// The set-up when page 9 opens: recounts the sets (unless the file has not
// changed since they were counted); without sets nothing else happens
// (false). Otherwise the evaluation when its results are out of date, the
// simulated sets' evaluation while a comparison machine is simulated and its
// results are out of date, the set range brought into the project
// (NormalisePrintRange) and the scales of the printed diagrams.
bool PreparePrintPage();

// One row of the part list: its text and the PrintIt element it switches.
struct PrintListRow {
  QString text;
  int part = 0;
};
// The report parts of a configuration in the order the report prints them;
// the simulation rows (only with simulated) each right after their base row.
// A configuration outside 0..6 has none.
std::vector<PrintListRow> PrintListRows(int configuration, bool simulated);

// Whether the evaluation report of a configuration prints the diagrams
// (PrintIt 11 and 12): every configuration but the voltage-only one (6), whose
// report holds the overview, the extreme values and the value table alone.
bool ReportPrintsDiagrams(int configuration);

// True for the PrintIt elements of the value tables (3 and 5..10).
bool IsValueTablePart(int part);
// The sets of one printed value-table page.
constexpr int32_t SetsPerTablePage = 56;
// The page-count column of a part-list row: for a value table that is
// switched on "Seiten: n" with n the pages of StartAtSet..StopAtSet, empty
// when it is switched off; a null text for the other parts, whose column
// stays as it is.
QString PrintPageCountText(int part);

// The quantity codes of the diagram list in column order: special columns
// (negative codes), 14, 15 and the absolute counter readings 38..43 are left
// out.
std::vector<int> PrintDiagramCodes(const std::vector<int16_t>& columnOrder);
