#pragma once
// The evaluation over all sets of the open project: extremes with their sets,
// the sliding time window's rms values and averages, the energy balance with
// costs and cycles, the machine utilisation and the count of sets per
// value-quality class. The results live in the shared program state
// (EvaluationVars) until the next evaluation.
#include <QString>
#include <cstdint>
#include <functional>

#include "core/state/EvaluationVars.h"
#include "core/state/SetRecord.h"

// Reads sets 1..SetCount once each, in order, and computes every result.
// Needs the database closed; opens and closes it itself. A set that cannot be
// read is skipped and counted in SkippedSetCount: the results are those of
// the other sets. While it runs, the main menus are locked and only window
// events other than user input run (repaint, progress display; above
// ProgressThreshold sets the status bar shows the progress). EvaluationValid
// becomes 1 only when the pass completed and Interval was usable.
// A value that is no finite number, or so large that its square overflows,
// takes no part in the extremes after set 1 nor in the window's sums (a
// window holding one has no rms and average); the results it makes
// overflow stay as they come out, and every display shows them as "-". The
// first set and column holding such a value is named in one warning after
// the pass.
// The pass reads the sets into a record of its own (SetPassReader): the set
// a page shows in SetBuffer stays as it is.
// eachSet, when given, is called right after each set of the pass is read,
// in set order, with read false when the set could not be read, and with the
// pass's record and time text: they hold the set (or, when it was not read,
// what they held before), and nothing else has been read since, so another
// user of the sets can take them from the same reading.
using EachEvaluatedSet = std::function<void(int32_t set, bool read, const SetRecord& rec, const QString& timeText)>;
void EvaluateAllSets(const EachEvaluatedSet& eachSet = {});

// Min and Max of quantity q take (value, set) when set is 1 or the value is
// smaller / larger than the one held. Equal values keep the earlier set. A
// value that is no finite number is taken only for set 1, and a held one
// gives way to any finite value.
void UpdateExtremes(double value, int quantity, int32_t set, ExtremeTable& table);

// Adds (add) or removes the set rec, with SetLosses, to or from the
// window sums: U, I, f, P, S, Q, cosphi and phi; n, M, Pmech, eta and the
// losses only in configurations 2 and 5.
void UpdateWindowSums(const SetRecord& rec, bool add);

// After the set loop: window rms values and averages, energies and costs,
// cycles; the machine utilisation in configurations 2 and 5.
void FinishEvaluation();

// The window tables after the set loop: the sums of squares in rms become rms
// values, the sums in avg averages, over windowSetCount sets (0 without one).
void FinishWindowTables(ExtremeTable& rms, ExtremeTable& avg, double windowSetCount);

// Rows 0..15 of an energy balance whose rows 0..4 hold power sums: rows 0..4
// times Interval, the efficiency row 5 (when efficiencyRows), the costs rows
// 6 and 7 with the tariffs, and rows 8..15 for Cycles working cycles (row 13
// the efficiency of rows 12 and 8).
void FinishEnergyBalance(EnergyBalanceRow* rows, bool efficiencyRows);

// The sliding window's length in sets: Int(TimeWindow / Interval) + 1, at
// least 1; 0 when Interval gives no usable window.
double WindowLengthInSets();

// Pages whose set-up shows evaluation results (6, 8, 9).
bool PageShowsEvaluation(int page);
