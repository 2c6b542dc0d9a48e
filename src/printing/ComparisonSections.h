#pragma once
// The sections of the simulation report that set the project machine
// (machine I) beside the simulated comparison machine (machine II): the data
// of both machines, the energy comparison and the utilisation comparison,
// under a common two-column header band. Positions in mm.
#include <QString>

#include "evaluation/ResultTables.h"
#include "printing/ReportPrinter.h"

// The header band of height 6.5 mm with its top edge at y: "Motor/Generator
// I" centred over x1..x2, "Motor/Generator II" over x2..190 (a caption wider
// than its column starts at the column edge and is shortened to the column),
// the lower rule, the column rules at x2 and, unless x1 is the frame's left
// edge, at x1. CurrentY := y + 6.5.
void PrintCompareHeader(ReportPrinter& p, double y, double x1, double x2);

// The data of both machines side by side, top edge at y: maker, rated data,
// no-load data and further characteristics in four bands, machine I on the
// left, machine II on the right. Both columns follow MachineUsable (the
// identified model of machine I). CurrentY := y + 118.
void PrintMachinesData(ReportPrinter& p, double y);

// The energy comparison with its tariff line, top edge at y: energy and
// costs for one cycle and for the chosen number of cycles, machine I and
// machine II side by side. Leaves CurrentY below the tariff line.
void PrintSimEnergyBalance(ReportPrinter& p, double y);

// One energy row at CurrentY: label, direction and the positive, negative
// and total value of row.row of EnergyBalance (machine I) and of
// SimEnergyBalance (machine II), each centred in its sixth of x 41..190.
// Leaves CurrentY one 8 pt line lower.
void PrintSimEnergyRows(ReportPrinter& p, const EnergyRowSpec& row);

// The cost headings and one cost row from CurrentY: name and direction, the
// costs, credits and totals of row of both balances. Leaves CurrentY one
// 8 pt line below the cost row.
void PrintSimCostRows(ReportPrinter& p, const QString& name, const QString& direction, double row);

// The utilisation comparison with its time-window line, top edge at y: the
// largest torque, the time window and the whole run, machine I and machine II
// side by side (the power at rated speed only when MachineI has a rated
// speed, for both machines). Leaves CurrentY below the time-window line.
void PrintSimCharacteristicValues(ReportPrinter& p, double y);

// One row at CurrentY of CharacteristicValues (machine I) and
// SimCharacteristicValues (machine II): symbol and qualifier, then per
// machine value, ratio, sets (a window row spans count sets) and suitability,
// each centred in its 18.625 mm column. Leaves CurrentY one 8 pt line lower.
void PrintSimCharacteristicRow(ReportPrinter& p, int row, double count);
