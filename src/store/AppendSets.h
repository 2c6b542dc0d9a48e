#pragma once
// The two writers that add a new set to a project, through the join that
// OpenValuesRecordset opened. Neither opens nor closes the database.
#include <QString>
#include <cstdint>

#include "core/state/SetRecord.h"
#include "platform/VbRuntime.h"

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

// The record AppendEditedSet stores for the set buffer b in the current
// configuration (Edit 255, energies 0, the fields an edited set does not
// carry 0).
SetRecord EditedSetRecord(const SetRecord& b);

// Stores rec as set setNumber, every column of the configuration from the
// field of its name, Time from time (0: none), as it is (no Edit or energy of
// its own). With ownUnit the two rows are one unit of work (inside a unit the
// caller opened, that unit; the callers that open one roll it back on a
// failure, as AppendSampleSet and AppendEditedSet leave them to); without it the
// caller runs a unit around a loop of them and rolls it back on a failure
// (a failure may leave one of the two rows stored until then). The database
// must be open. Failure as AppendSampleSet.
bool AppendSetRows(const SetRecord& rec, int32_t setNumber, vb::Date time, bool ownUnit);

// The first column of the current configuration whose value in rec no column
// takes (NaN, an infinity), as AppendSetRows would refuse it; empty when
// every value fits. The database must be open.
QString FirstUnstorableColumn(const SetRecord& rec);
