#pragma once
// The induction-machine model of the project machine: identification from the
// rated and no-load data, the operating point of a set, value-quality classes.
#include <QString>
#include <cstdint>

// Identifies the model of MachineI; sets MachineUsable; clears EvaluationValid.
void ComputeAsmModel();

// Operating point of MachineI for one set into AsmOperatingPoint (n, M, Pmech,
// eta, Method). method: 0 space vector, 1 power balance.
void ComputeAsmOperatingPoint(double U, double I, double f, double P, double phi, int16_t method);

// Value-quality colour number of a value for the quantity whose index the key
// gives as text; sets SetQuality and QualityText.
int32_t AssessValueQuality(double value, const QString& key, const QString& context, bool label);
