#pragma once
// The simulation evaluation ("Simulation - Auswertung") without its widgets:
// the evaluation of the measured sets of machine I beside that of the
// simulated sets of machine II, as two result tables laid out like those of
// the table page (energy and costs; utilisation), with machine I in the
// first group of value columns and machine II in the second. Both
// evaluations must have run before.
#include <QString>

#include "evaluation/ResultTables.h"

// "Motor/Generator I   5,5 kW    1450 rpm" for machine 0 (MachineI) or 1
// (MachineII); a missing rated value leaves its place empty.
QString SimEvaluationMachineLabel(int machine);

// Energy and costs, 8 columns: quantity, direction, then (+), (-), total of
// machine I and the same of machine II. Blocks: energy for one cycle (Wel,
// Wmech, eta), its costs, energy for the chosen cycles, their costs.
ResultTable SimEnergyComparisonTable();

// Utilisation, 10 columns: quantity, kind, then maximum, ratio, sets and
// suitability of machine I and the same of machine II. Blocks: largest
// torque, time window, whole run; the current rows (which machine II lacks)
// are left out, the power at rated speed only when MachineI has a rated
// speed.
ResultTable SimUtilisationComparisonTable();
