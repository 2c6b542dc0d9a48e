#pragma once
// The two writers that add a new set to a project, through the join that
// OpenValuesRecordset opened. Neither opens nor closes the database.
#include <cstdint>

// Stores SampleBuffer as set SampleCount with the current date and time: in
// configurations 0..2 after adding the sample to the running energies, in
// 3..5 with its energies relative to the series' first counter readings, in
// 2 and 5 with the machine's operating point. Returns true when stored; on a
// failure nothing is stored: "Kann Datei nicht schreiben!", DbErrorCount + 1.
bool AppendSampleSet();

// Stores SetBuffer as set setNumber: no time stamp, Edit 255, energies 0; the
// columns that only configurations 3..5 have and that an edited set does not
// carry (I N, per-phase values, counter readings, relative energies) get 0.
// Failure as AppendSampleSet.
bool AppendEditedSet(int32_t setNumber);
