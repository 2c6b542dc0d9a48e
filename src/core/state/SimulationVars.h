#pragma once
// Program-wide variables of the machine simulation: the model of machine II,
// the terms of the last simulated point, and the evaluation of the simulated
// sets.
#include <array>
#include <cstdint>

#include "core/state/EvaluationVars.h"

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

// Window quantities of the simulated sets, numbered as the measured ones:
// 3 P1, 8 M, 9 Pmech; 14 the losses (in the averages only). The other entries
// stay 0.
constexpr int SimWindowQuantityCount = 15;
constexpr int SimWindowLosses = 14;
constexpr int SimEnergyBalanceRows = 21;
constexpr int SimCharacteristicRows = 21;

struct SimWindowSumsRec {
  std::array<double, SimWindowQuantityCount> SumSq{};
  std::array<double, SimWindowQuantityCount> Sum{};
};

inline ExtremeTable SimWindowTable() {
  ExtremeTable t;
  t.Clear(SimWindowQuantityCount);
  return t;
}

struct SimulationVars {
  SimMachineModelRec SimMachineModel;
  SimPointTermsRec SimPointTerms;
  // The evaluation of the simulated sets (EvaluateSimulatedValues), laid out
  // as the results of the measured sets; rebuilt by every evaluation.
  //   SimEnergyBalance: 0 electrical energy of machine II [Ws] (Pos motor,
  //     Neg generator by the sign of the set's P1), 1..3 0, 4 mechanical
  //     energy [Ws], 5 efficiency, 6 costs of row 0, 7 0, 8..15 rows 0..7
  //     for Cycles working cycles, 16..20 0.
  //   SimCharacteristicValues: 0 largest |M| against the breakdown torque;
  //     over the window 2 rms of M, 3 rms of Pmech, 4 row 2 at rated speed,
  //     5 average losses; over all sets 7, 8, 9, 10 the same; 1, 6 and 11..20
  //     unused (machine II has no simulated current).
  //   SimWindowExtremes: [0] window rms values, [1] window averages, each
  //     with the last set of its window.
  std::array<EnergyBalanceRow, SimEnergyBalanceRows> SimEnergyBalance{};
  std::array<CharacteristicValue, SimCharacteristicRows> SimCharacteristicValues{};
  std::array<ExtremeTable, 2> SimWindowExtremes{SimWindowTable(), SimWindowTable()};
  SimWindowSumsRec SimWindowSums;           // sums over the sets in the window
  std::array<int32_t, 4> SimQualityCounts{};  // simulated sets per quality class
  // Sets the evaluation took (those with a simulated row) and left out.
  int32_t SimEvaluatedSetCount = 0;
  int32_t SimSkippedSetCount = 0;
  // 1 = the results above match the simulated sets, machine II, the
  // settings of the evaluation and SetCount as it was then
  // (SimEvaluationSetCount); 0 = evaluate again. Cleared wherever
  // EvaluationValid is, and by a new simulation run or machine II; it becomes
  // 1 only at the end of a complete EvaluateSimulatedValues.
  int32_t SimEvaluationValid = 0;
  int32_t SimEvaluationSetCount = 0;
};
