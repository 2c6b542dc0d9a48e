#pragma once
// The value-quality rules: the class and colour of a value rated against the
// project machine (or machine II), and the class of a whole set. The pages,
// the evaluations, the export and the printed tables rate their values here.
#include <QString>
#include <cstdint>

#include "core/state/SetRecord.h"

// Value-quality colour number of a value for the quantity whose index the key
// gives as text; sets SetQuality and QualityText.
int32_t AssessValueQuality(double value, const QString& key, const QString& context, bool label);

// Value-quality class 0..3 of a set: the worst class that AssessValueQuality
// gives "U sum", "f sum", "M", "P sum", "n", "Pmech" and "eta" of rec, rated
// against MachineI for an empty tag and against MachineII for "SIM". Leaves
// the class in SetQuality.
int16_t AssessSetQuality(const SetRecord& rec, const QString& tag);

// The class AssessValueQuality(value, key, "") counts into SetQuality for the
// quantity (QuantityIndex) whose number the key holds, rated against
// MachineI; 0 for a quantity without a rule. Takes no text and leaves
// SetQuality alone: for writers that rate every value of many sets.
int16_t MachineValueClass(double value, int quantity);
