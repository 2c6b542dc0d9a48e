#pragma once
#include <QString>

// Energies of a series of sets: integration of the power (configurations
// 0..2) and counter readings relative to the first sample (3..5).

// EnergyAccumulators and LastSetTime := 0; DbErrorCount := 0.
void ResetEnergyAccumulators();

// One step over stored times: the power of a set times the time since the
// previous set (backward rectangle rule, from t = 0 after a reset).
void AccumulateEnergy(double P, double Q, double t);

// One step of an online series: the sample's power times the nominal
// Interval; the first sample of a series adds nothing. DbErrorCount := 0.
void AccumulateEnergyFromSampled();

// Relative counter readings of the online sample; the first sample of a
// series becomes the base (CounterBase).
void ComputeRelativeEnergies();

// True when the four-letter status matches a pattern in which "?" stands for
// any one character.
bool StatusMatches(const QString& status, const QString& pattern);
