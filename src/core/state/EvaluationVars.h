#pragma once
// Program-wide variables of the computation and evaluation.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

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

// An extreme value and the set where it occurred (for the window tables the
// last set of the window).
struct ExtremeRecord {
  double Value = 0;
  int32_t Set = 0;
};

// Smallest and largest value per quantity.
struct ExtremeTable {
  std::vector<ExtremeRecord> Min;
  std::vector<ExtremeRecord> Max;
  // size entries, every one (0, 0).
  void Clear(size_t size) {
    Min.assign(size, ExtremeRecord{});
    Max.assign(size, ExtremeRecord{});
  }
};

struct EnergyBalanceRow {
  double Pos = 0;
  double Neg = 0;
  double Total = 0;
};

// One row of the machine utilisation: the value, its ratio to the rated value
// (none when there is no rated value to compare with), the set it belongs to
// (the number of sets for the whole-run rows), and the value-quality class as
// colour number and label.
struct CharacteristicValue {
  double Value = 0;
  std::optional<double> Ratio;
  double Set = 0;
  int32_t Colour = 0;
  QString Quality;
};

// Window quantities: 0 U, 1 I, 2 f, 3 P, 4 S, 5 Q, 6 cosphi, 7 n, 8 M,
// 9 Pmech, 10 eta, 11 phi (the "sum" values of a set), 12 losses.
constexpr int WindowQuantityCount = 13;
constexpr int WindowLosses = 12;
constexpr int EnergyBalanceRows = 16;
constexpr int CharacteristicRows = 11;

struct WindowSumsRec {
  std::array<double, WindowQuantityCount> SumSq{};
  std::array<double, WindowQuantityCount> Sum{};
  // Values in the window that the sums cannot take (no finite number, or one
  // whose square overflows), per quantity: they stay out of the sums, and
  // while one is in the window its rms and average are no numbers.
  std::array<int32_t, WindowQuantityCount> NoNumbers{};
};

struct EvaluationVars {
  // 1 = the evaluation results match the current sets; 0 = recompute. It
  // becomes 1 only at the end of a complete EvaluateAllSets.
  int32_t EvaluationValid = 0;

  // Results of the last evaluation; they stay readable until the next one.
  ExtremeTable GlobalExtremes;     // QuantityIndex 0..49
  ExtremeTable WindowRmsExtremes;  // window quantities, rms values
  ExtremeTable WindowAvgExtremes;  // window quantities, averages
  WindowSumsRec WindowSums;        // sums over the sets now in the window
  std::array<EnergyBalanceRow, EnergyBalanceRows> EnergyBalance{};
  std::array<CharacteristicValue, CharacteristicRows> CharacteristicValues{};
  std::array<int32_t, 4> QualityCounts{};  // sets per value-quality class
  double WindowSetCount = 0;               // sets in the window
  double SetLosses = 0;                    // losses of the set being evaluated
  // Sets the last evaluation could not read (skipped, not evaluated), and
  // the number it evaluated.
  int32_t SkippedSetCount = 0;
  int32_t EvaluatedSetCount = 0;
  // Windows of up to this many sets keep the values of their sets in memory
  // (about 100 bytes a set); a longer window reads the set that leaves it
  // from the project again.
  int32_t WindowBufferLimit = 65536;

  PowerTriangleRec PowerTriangle;
  EnergyAccumulatorsRec EnergyAccumulators;
  EnergyIncrementsRec EnergyIncrements;
  // Time t (s) of the previous set of an integration pass; 0 after a reset.
  float LastSetTime = 0;
  // Counter readings of the first sample of a series: Wp abs, Wp+ abs,
  // Wp- abs, Wq abs, Wq+ abs, Wq- abs.
  double CounterBase[6] = {0, 0, 0, 0, 0, 0};
};
