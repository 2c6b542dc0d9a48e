#pragma once
// Program-wide variables of the computation and evaluation.
#include <cstdint>

// Results of ComputePowerTriangle for the set being computed.
struct PowerTriangleRec {
  double S = 0;       // VA
  double Q = 0;       // var
  double cosphi = 0;  // signed
  double phi = 0;     // degrees, signed
};

// Running energies of an online series, a recompute pass or a simulation run.
// Wp = Wp+ + Wp- holds after every step.
struct EnergyAccumulatorsRec {
  double Wp = 0;        // net active energy, Ws
  double Wp_plus = 0;   // sum of the increments >= 0, Ws
  double Wp_minus = 0;  // sum of the negative increments, Ws
  double Wq = 0;        // net reactive energy, var s
};

// Increments of the latest energy step; they keep their values between calls.
struct EnergyIncrementsRec {
  double dWp = 0;
  double dWq = 0;
};

struct EvaluationVars {
  // 1 = the evaluation results match the current sets; 0 = recompute.
  int32_t EvaluationValid = 0;

  PowerTriangleRec PowerTriangle;
  EnergyAccumulatorsRec EnergyAccumulators;
  EnergyIncrementsRec EnergyIncrements;
  // Time t (s) of the previous set of an integration pass; 0 after a reset.
  float LastSetTime = 0;
  // Counter readings of the first sample of a series: Wp abs, Wp+ abs,
  // Wp- abs, Wq abs, Wq+ abs, Wq- abs.
  double CounterBase[6] = {0, 0, 0, 0, 0, 0};
};
