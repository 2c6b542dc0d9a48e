#pragma once
// The printed value tables: a range of sets, one row per set, turned by 90
// degrees on the upright sheet (the columns run up the sheet, the rows follow
// one another from left to right). The sets come from the value tables of
// the project or, with the source "SIM", from the simulated sets of machine
// II.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "printing/ReportPrinter.h"

// Rows of one printed value-table page.
constexpr int32_t ValueTableRowsPerPage = 56;

// Special column codes of a value table (codes 0..49 are quantities).
constexpr int16_t ValueColumnSampleTime = -1;
constexpr int16_t ValueColumnTimeStamp = -2;
constexpr int16_t ValueColumnModel = -3;
constexpr int16_t ValueColumnMethod = -4;
constexpr int16_t ValueColumnSet = -5;

// The column lists of the report's tables: A the measured values, B the
// values of the machine, C the totals of the recorders, D their energy
// counters, and the values of phase 1, 2 or 3.
std::vector<int16_t> ValueTableListA();
std::vector<int16_t> ValueTableListB();
std::vector<int16_t> ValueTableListC();
std::vector<int16_t> ValueTableListD();
std::vector<int16_t> ValueTablePhaseList(int phase);

// "Messtabelle", optionally followed by a blank and a heading; the tables of
// the totals ("Messtabelle Gesamtwerte"), of the energy counters
// ("Messtabelle Energieangaben") and of a phase ("Messtabelle Phase 1");
// "Messtabelle (ASM-Werte)" and the latter followed by the name of machine 1
// or 2.
QString MeasuredTableTitle(const QString& heading = QString());
QString TotalsTableTitle();
QString EnergyTableTitle();
QString PhaseTableTitle(int phase);
QString MachineTableTitle(int machine = 0);

// Header text of a column code: the fixed words of the special columns, the
// symbol with its unit for a quantity, else "".
QString ValueTableHeaderText(int16_t code);

// Widths (mm) of the columns of a completed list: a time-stamp column is
// 30 mm wide and the others share 202 mm; without one all share 232 mm.
std::vector<double> ValueTableColumnWidths(const std::vector<int16_t>& columns);

// Prints the table of the sets firstSet..lastSet with the column list
// (the set number is put in front of a copy), starting on a new page and
// beginning a new one after every 56th row when more sets follow. source ""
// reads the measured sets, "SIM" the simulated ones. A quantity the sets do
// not carry (the simulated sets, the voltage-only configuration) prints "-". Opens and closes the
// project database itself. False when the device refused a page.
bool PrintValueTable(ReportPrinter& p, const QString& title, const std::vector<int16_t>& columns,
                     double firstSet, double lastSet, const QString& source = QString());

// A new page with its header, the vertical title bar and the header row of
// the completed column list; leaves CurrentX at the rule under the header
// row and CurrentY 40. False when the device refused the page.
bool PrintValueTableHeader(ReportPrinter& p, const QString& title, const std::vector<int16_t>& columns,
                           const std::vector<double>& widths);

// One number cell at (x, y) in 7 pt, in the colour of the value's quality
// class (context "" rates against machine I, "SIM" against machine II): the
// value divided by divisor, with an SI prefix rounded to 1/factor, or
// rounded half up to 1/factor.
void FormatPrintNumber(ReportPrinter& p, double x, double y, double value, int16_t quantity, int32_t factor,
                       int32_t divisor, bool useSI, const QString& context,
                       std::optional<double> maxWidth = {}, std::optional<double> angle = {});

// The table of machine 1 (the measured sets) or machine 2 (the simulated
// sets) with list B, the machine named in the title (machine 0: the plain
// title, the measured sets), StartAtSet..StopAtSet. False when the device
// refused a page.
bool PrintMachineValueTable(ReportPrinter& p, int machine);
