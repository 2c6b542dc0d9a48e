#pragma once
// The simulated sets brought up to date after a change of the measured sets.

// Runs the simulation of the comparison machine again over all sets when one
// is chosen (bASMSim).
void RecalcSimulationIfPresent();
