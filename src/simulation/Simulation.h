#pragma once
// The comparison machine (machine II): its simulation over the measured sets
// and the evaluation of the simulated sets.
#include <QString>
#include <cstdint>

#include "core/state/MachineData.h"
#include "core/state/SetRecord.h"

// Fills SimMachineModel from MachineII (AsmErrorCount counts the model's
// errors; the first one ends the set-up with its message).
void CalcSimMachineModel();

// One operating point of machine II under load torque M [Nm], voltage U [V]
// and frequency f [Hz]: fills SimPointTerms and replaces SimulatedSet.
void SimulateOperatingPoint(double M, double U, double f);

// Simulates machine II for every measured set and rebuilds SimulatedValues
// (one row per set, method "P", running energies). Only while a comparison
// machine is chosen (bASMSim). A machine II without the rated data the model
// needs (HasRatedDataForSimulation) is refused with the message for missing
// rated data and the table is left as it was. A database that cannot be
// opened, or a table that cannot be rebuilt, ends the run with one message;
// a set whose row cannot be appended shows its message and the run goes on.
// Needs the database closed; opens and closes it itself.
void SimulateAllSets();

// Evaluates the simulated sets of machine II stored in SimulatedValues into
// the Sim* results of the program state (see SimulationVars.h), with the
// time window, tariffs and cycles of the measured evaluation. Only while
// bASMSim. Needs the database closed; opens and closes it itself. A set
// without a simulated row is left out (SimSkippedSetCount); a failed read
// ends the pass with the sets read before it.
void EvaluateSimulatedValues();

// EvaluateSimulatedValues unless its results are still those of the
// simulated sets, machine II, the evaluation's settings and SetCount as they
// are (SimEvaluationValid): opening a page again evaluates nothing when
// nothing changed.
void EvaluateSimulatedValuesWhenStale();

// True when the simulation can take rec as machine II: Pmech, n, U, I, f,
// cosphi and the rated torque M known, and no-load power only together with
// its voltage and frequency.
bool HasRatedDataForSimulation(const MachineData& rec);

// Runs the simulation of the comparison machine again over all sets when one
// is chosen (bASMSim), after a change of the measured sets.
void RecalcSimulationIfPresent();
