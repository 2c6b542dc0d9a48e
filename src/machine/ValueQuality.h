#pragma once
// The value-quality class of a set, from the value-quality rules of
// AssessValueQuality (machine/MachineModel.h). The evaluations of the
// measured and of the simulated sets count their sets by it.
#include <QString>
#include <cstdint>

#include "core/state/SetRecord.h"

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
