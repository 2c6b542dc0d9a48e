#pragma once
// Derived values of one set: the power triangle and, in the two machine
// configurations, the operating point.

// The factor k of S = U sum * I sum * k, chosen so that S is the apparent
// power of the sums as the configuration's instruments store them: sqrt(3)
// for line values of a three-phase net (configurations 1, 2, 5 and 4 with the
// line-to-line recorder), 3 for the line-to-neutral recorder of configuration
// 4, else 1.
double PowerTriangleFactor();

// S, Q, cosphi and phi from voltage, current and active power into
// PowerTriangle. The sign of phiOld decides whether phi and Q come out
// negative (capacitive).
void ComputePowerTriangle(double U, double I, double P, double phiOld);

// True when ComputeSetValues computes the operating point: configurations 2
// and 5 with a usable machine and a method of 0 or 1.
bool MachineValuesComputable();

// Works on SetBuffer: with recalcPower the power triangle of the sums; in
// configurations 2 and 5 with a usable machine the operating point and the
// method letter; always Edit := 255.
void ComputeSetValues(bool recalcPower);
