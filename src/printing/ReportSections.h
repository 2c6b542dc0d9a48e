#pragma once
// The first sections of the evaluation report: project overview, measurement
// set-up, extreme values and energy balance. Each takes the y (mm) at which
// its title bar starts and places its rows at the printer's CurrentY; each
// reads only the shared program state and the evaluation results.
#include <QString>
#include <cstdint>

#include "core/state/EvaluationVars.h"
#include "printing/ReportPrinter.h"

// Project overview: description, editor, company, dates, network and
// instrument. Leaves CurrentY at y0 + 66.5 (its last rule).
void PrintGeneralData(ReportPrinter& p, double y0);

// Measurement: begin, end, duration, set count, interval, transformer ratios
// and serial port. Leaves CurrentY at y0 + 25.5 (its last rule).
void PrintMeasurementSetup(ReportPrinter& p, double y0);

// Extreme values of all sets and of the time window (rms and average), one
// block each, with the time window at the foot.
void PrintExtremeValues(ReportPrinter& p, double y0);

// One extreme row at CurrentY: symbol, minimum with its set, maximum with its
// set. With window the sets are the ranges of the windows that end there.
// Leaves CurrentY one 8 pt line lower.
void PrintExtremeRow(ReportPrinter& p, const ExtremeTable& table, int16_t quantity, double factor, int16_t divisor,
                     bool window, bool useSI);

// Energies and costs for one cycle and for the chosen number of cycles, with
// the tariffs at the foot.
void PrintEnergyBalance(ReportPrinter& p, double y0);

// One energy row at CurrentY: label, direction and the positive, negative and
// total value of EnergyBalance(row) divided by divisor. Leaves CurrentY one
// 8 pt line lower.
void PrintEnergyRows(ReportPrinter& p, const QString& label, const QString& direction, const QString& unit,
                     double row, double divisor, double factor, bool kilo);

// The cost headings and two cost rows from CurrentY: label1 with the three
// costs of EnergyBalance(row), label2 with the first cost of row + 1.
void PrintEnergyCostRows(ReportPrinter& p, const QString& label1, const QString& direction1, const QString& label2,
                         const QString& direction2, double row);
