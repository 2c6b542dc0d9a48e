#pragma once
// Replacing the value tables of the project file for another measurement
// configuration, as one unit of work.

// Drops SampledValues, ComputedValues and SimulatedValues and creates the
// two value tables with the columns of configuration, and stores the project
// keys "iNetConfIndex" (configuration) and "bASMSim" (no simulation), all in
// one transaction on St().ProjectPath; the database is opened and closed again here. Either
// the file holds the new, empty tables afterwards, or it is as it was: then
// the result is false, LastStoreFailureText() holds the engine's reason and
// nothing was reported. St().iNetConfIndex is left unchanged either way.
bool ReplaceValueTables(int configuration);
