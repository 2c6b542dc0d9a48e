#pragma once
// The induction-machine model of the project machine: identification from the
// rated and no-load data, and the operating point of a set.
#include <QString>
#include <cstdint>

#include "core/state/MachineData.h"

// Brings a machine as a table row may hold it to what the data fields accept,
// so that the model never meets a value it cannot work with: a value that is
// not a finite number, a negative voltage, current, frequency, speed, no-load
// value, resistance, time constant or mass, a rated U, I or cosphi of 0, a
// cosphi of magnitude above 1 and a Mkipp_Mn below 1 count as missing; a
// cosphi of magnitude at or near 1 becomes +-0.9999999 (near 0: +-0.0000001);
// pole pairs outside 0..10 become 0 (not given). The rated group (Pmech, U, f,
// n, I, cosphi with M and eta) and the no-load group (Po, Uo, Io, fo) are
// present only as a whole: a group with a missing value is missing entirely,
// as the data fields would store it.
void TidyMachineRecord(MachineData& m);

// Identifies the model of MachineI (tidied first, see TidyMachineRecord); sets
// MachineUsable; clears EvaluationValid.
// Afterwards AsmErrorCount is 0 on success. A failed identification leaves
// ScaleEndValues and EvaluationValid alone and clears MachineUsable (the
// half-identified model must not compute operating points); the result is
// the code of its model message (0: none), which the caller shows
// (ShowAsmError).
int16_t ComputeAsmModel();

// Runs one identification step (1 rated data, 2 no-load data, 3 nothing,
// 4 breakdown point, 5 thermal time constant from the insulation class,
// 6 k_RZM := 1, 7 time constant used and friction torque, 8 stator
// resistance, 10 operating point by power balance, 20 by space vector). An
// unknown step sets AsmErrorCount to 1 without a message.
void AsmCalcStep(int16_t step);

// Model error 4 when the no-load current exceeds 1.5 times the rated current
// or the no-load power factor the magnitude of the rated one.
void CheckNoLoadPlausibility();

// Operating point of MachineI for one set into AsmOperatingPoint (n, M, Pmech,
// eta, Method). method: 0 space vector, 1 power balance; any other value
// throws std::out_of_range.
void ComputeAsmOperatingPoint(double U, double I, double f, double P, double phi, int16_t method);
