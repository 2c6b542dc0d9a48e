#pragma once
// The diagrams of the evaluation report: a single diagram for each quantity
// chosen for printing, and the overall diagram with the curves of every
// quantity shown on the graph page, each divided by its full-scale value and
// explained by a legend. Every diagram fills one page, laid out to be read
// turned a quarter turn clockwise: the set axis runs up the sheet, the value
// axis across it, and all texts are printed turned by 90 degrees.
//
// Page geometry (mm): vertical section bar x 20..26.5; plot area x 28.5..181
// (lowest value at 181), y 50..262 (single) or 102..262 (overall, with the
// legend in y 40..90), the first set at y 262; set numbers from x 182, value
// numbers under the plot (and, overall, five times them above it).
#include <cstdint>
#include <optional>

#include "printing/ReportPrinter.h"

// True for the codes that can get a diagram, a curve or a legend row: every
// quantity code except Wp+ and Wp- (14, 15) and the absolute energy counters
// (38..43).
bool IsDiagramCode(int code);

// Kind 0: one single diagram for each code of the column order chosen for
// printing (QuantityPrinted 1); kind 1: the overall diagram once, when a code
// of the column order is shown on the graph page (QuantityVisible 1). Other
// kinds and projects of fewer than two sets print nothing. False when the
// device refused a page.
bool PrintDiagrams(ReportPrinter& p, int16_t kind);

// One diagram page: with a quantity its single diagram (value range from the
// global extremes), without one the overall diagram (value range 0..1, or
// -1..1 when the graph needs negative values). The curves are read from the
// project's sets; while DbErrorCount is above 0 the page keeps its axes and
// has neither curves nor frame. False when the device refused the page.
bool PrintDiagram(ReportPrinter& p, std::optional<int16_t> quantity = std::nullopt);

// The legend of the overall diagram in the strip from y 40 to 40 + height:
// the headings, then one row per shown quantity with its colour mark, symbol
// with unit and full-scale value.
void PrintDiagramLegend(ReportPrinter& p, double height);
