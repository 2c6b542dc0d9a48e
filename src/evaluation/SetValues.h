#pragma once
// Derived values of one set: the power triangle and, in the two machine
// configurations, the operating point.

// S, Q, cosphi and phi from voltage, current and active power into
// PowerTriangle. The sign of phiOld decides whether phi and Q come out
// negative (capacitive).
void ComputePowerTriangle(double U, double I, double P, double phiOld);

// Works on SetBuffer: with recalcPower the power triangle of the sums; in
// configurations 2 and 5 with a usable machine the operating point and the
// method letter; always Edit := 255.
void ComputeSetValues(bool recalcPower);
