#pragma once
// The value editor's commands on whole sets, carried out directly on the
// project database: a first set with default values, linear interpolation
// over the marked block, duplication and deletion of the marked block with
// renumbering of the later sets, re-timing, and resampling of the whole
// series at a new interval. The marked block is CurrentSet ..
// CurrentSet + MarkedBlockLength - 1.
//
// Every command is one unit of work on the file: it completes, or it leaves
// the file as it was and reports "Kann Datei nicht bearbeiten!" with the
// reason (DbErrorCount + 1, one message however many steps failed). Each
// opens and closes the project database itself (a file that does not open
// is reported as OpenProjectDbChecked does); call them with it closed.
// They take the sets as the file holds them (not SetCount as last counted),
// and set SetCount to the new count and clear EvaluationValid after a change.
// They return false after a reported failure; a command that has nothing to
// do (an incomplete block, interpolation without a set on both sides)
// returns true and changes nothing. Duplication, deletion and resampling show
// the progress display (above ProgressThreshold sets); it is removed after
// the file is closed.
//
// The keys that describe the sets are written in the same unit of work: in
// the configurations whose editor edits values (0, 1, 2, 6) every command
// but RecalcSetTimes brings "Measurement Term" up to the new count (as
// UpdateMeasureDuration would), and resampling writes "Measurement Interval"
// too. A command that is not committed leaves the term's text as it was.
#include <cstdint>

// Set 1 with the default values (380 V, 1 A, 50 Hz, 100 W, 74.74 degrees,
// t 0), its power triangle and operating point computed, Edit 255.
bool AppendDefaultSet();
// The four sums of every set of the marked block by linear interpolation
// between the set before and the set after the block.
bool InterpolateMarkedSets();
// A copy of the block (every value, no time stamp) in front of it; the later
// sets move up by the block's length; then every set is re-timed.
bool DuplicateMarkedSets(int32_t first);
// Deletes the block; the later sets move down. Configurations 0..2 re-time
// every set, the others keep the times (a gap where the block was).
bool DeleteSetBlock(int32_t first);
// t := (n - 1) * Interval for every set n; values and Edit stay.
bool RecalcSetTimes();
// The whole series laid on the grid of the (already stored) new Interval by
// linear interpolation; every new set recomputed and marked edited. Works
// through the transient table Temp, which is gone afterwards. The interval
// and the term reach the file with the new sets; redrawing the page is the
// caller's.
bool ResampleSets();
