#pragma once
// The comparison machine (machine II): its simulation over the measured sets
// and the evaluation of the simulated sets, and the value-quality class of a
// set, which the evaluation of the measured sets uses too.
#include <QString>
#include <cstdint>

#include "store/SetRecord.h"

// Fills SimMachineModel from MachineII (AsmErrorCount counts the model's
// errors; the first one ends the set-up with its message).
void CalcSimMachineModel();

// One operating point of machine II under load torque M [Nm], voltage U [V]
// and frequency f [Hz]: fills SimPointTerms and replaces SimulatedSet.
void SimulateOperatingPoint(double M, double U, double f);

// Simulates machine II for every measured set and rebuilds SimulatedValues.
// Only while a comparison machine is chosen (bASMSim); the simulation is not
// part of the program yet, so for now it does nothing in either case.
void SimulateAllSets();

// Evaluates the simulated sets of machine II. Only while bASMSim; like
// SimulateAllSets it does nothing yet.
void EvaluateSimulatedValues();

// Value-quality class 0..3 of a set: the worst class that AssessValueQuality
// gives "U sum", "f sum", "M", "P sum", "n", "Pmech" and "eta" of rec, rated
// against MachineI for an empty tag and against MachineII for "SIM". Leaves
// the class in SetQuality.
int16_t AssessSetQuality(const SetRecord& rec, const QString& tag);
