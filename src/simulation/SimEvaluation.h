#pragma once
// The steps of the evaluation of the simulated sets (EvaluateSimulatedValues,
// declared in simulation/Simulation.h). The results live in the shared
// program state (SimulationVars) beside those of the measured sets.
#include "core/state/EvaluationVars.h"
#include "core/state/SetRecord.h"

// Adds (add) or removes the simulated set r, with SimPointTerms.PLoss as its
// losses, to or from SimWindowSums: P1, M and Pmech squared and plain, the
// losses plain.
void UpdateSimWindowSums(const SetRecord& r, bool add);

// After the set loop: the window tables become rms values and averages over
// windowSetCount sets, the energy balance gets its energies, efficiencies,
// costs and cycles, and the utilisation rows are computed
// (ComputeSimCharacteristicValues).
void FinishSimEvaluation(double windowSetCount, const ExtremeTable& torqueExtremes);

// The utilisation of machine II (SimCharacteristicValues) from the window
// tables, the torque extremes of the simulated sets (QuantityIndex 8 of
// torqueExtremes) and the sums the set loop left in rows 7, 8 and 10.
void ComputeSimCharacteristicValues(const ExtremeTable& torqueExtremes);

// Row := the larger magnitude of Min(q) and Max(q) of table with its set.
void TakeLargerMagnitudeExtremeSim(int row, int quantity, const ExtremeTable& table);

// Row := sourceRow's torque as power at machine II's rated speed.
void PowerFromTorqueSim(int row, int sourceRow);
