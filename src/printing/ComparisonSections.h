#pragma once
// The sections of the simulation report that set the project machine
// (machine I) beside the simulated comparison machine (machine II): the data
// of both machines, the energy comparison and the utilisation comparison,
// under a common two-column header band. Positions in mm.
#include <QString>

#include "printing/ReportPrinter.h"

// The header band of height 6.5 mm with its top edge at y: "Motor/Generator
// I" centred over x1..x2, "Motor/Generator II" over x2..190, the lower rule,
// the column rules. CurrentY := y + 6.5.
void PrintCompareHeader(ReportPrinter& p, double y, double x1, double x2);

// The data of both machines side by side, top edge at y; CurrentY := y + 118.
void PrintMachinesData(ReportPrinter& p, double y);

// The energy comparison with its tariff line, top edge at y; leaves CurrentY
// below the tariff line.
void PrintSimEnergyBalance(ReportPrinter& p, double y);

// The utilisation comparison with its time-window line, top edge at y;
// leaves CurrentY below the time-window line.
void PrintSimCharacteristicValues(ReportPrinter& p, double y);
