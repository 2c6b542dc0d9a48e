#pragma once
// Program-wide variables of the machine simulation: the model of machine II,
// the terms of the last simulated point, and the evaluation of the simulated
// sets.
#include <cstdint>

// The model values of machine II, written once per simulation run.
struct SimMachineModelRec {
  double PelRated = 0;        // rated electrical power [W] (negative for a generator)
  double PelRatedSigned = 0;  // rated electrical power with the sign of Pmech [W]
  double MBreakdown = 0;      // breakdown torque [Nm]
  double nSynRated = 0;       // synchronous speed at rated frequency [rpm]
  double SlipRated = 0;       // rated slip
  double P0Regress = 0;       // no-load loss estimate from the rated power [W]
  double P0Polynom = 0;       // no-load loss from the pole-pair polynomials [W]
  double P0Rated = 0;         // no-load loss at rated voltage and frequency [W]
  double kMachine = 0;        // load-loss coefficient [W/Nm²]
};

// The working terms of the last simulated point.
struct SimPointTermsRec {
  double kLoad = 0;          // load-loss factor [W/Nm²]
  double MRatedAtPoint = 0;  // rated torque at the point's voltage and frequency [Nm]
  double SlipAtPoint = 0;    // rated slip at the point's frequency
  double P0AtPoint = 0;      // no-load loss at the point [W]
  double PLoss = 0;          // loss power of the point [W]
};

struct SimulationVars {
  SimMachineModelRec SimMachineModel;
  SimPointTermsRec SimPointTerms;
  // The evaluation of the simulated sets (EvaluateSimulatedValues).
};
