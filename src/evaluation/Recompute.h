#pragma once
// Passes that bring the derived values of all stored sets up to date.

// Integrates the energies of every set again from the stored times (backward
// rectangle rule from t = 0) and stores Wp, Wp+, Wp-, Wq in each set. Call it
// with the database closed. Nothing happens without sets. A set that cannot
// be read is skipped: its number never receives another set's values.
void RecalcEnergiesAllSets();

// Runs the simulation of the comparison machine again over all sets when one
// is chosen (bASMSim). The machine simulation is not part of the program yet,
// so there is nothing to run.
void RecalcSimulationIfPresent();
