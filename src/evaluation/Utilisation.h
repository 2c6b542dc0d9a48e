#pragma once
// The machine utilisation (configurations 2 and 5): how hard the measured run
// used the project machine, row by row of CharacteristicValues, against the
// rated values of MachineI and its model.
//   0 largest |M| of all sets          against the breakdown torque
//   1 largest window rms of I          against the rated current
//   2 largest window rms of M          against the rated torque
//   3 largest window rms of Pmech      against the rated power
//   4 row 2's torque at rated speed    against the rated power
//   5 largest window average of losses against the rated losses
//   6..10 as 1, 2, 3, 4, 5 over the whole run (rms of I, M, Pmech; power of
//         row 7 at rated speed; average losses)
#include <QString>
#include <optional>

#include "core/state/EvaluationVars.h"

// Fills CharacteristicValues from the global extremes, the window tables
// (already rms values and averages) and the sums the set loop left in rows
// 6, 7, 8 and 10 (over EvaluatedSetCount sets). A rated value that is missing
// or 0 gives no ratio and class 0 ("-", black).
void ComputeCharacteristicValues();

// Row := the larger magnitude of Min(q) and Max(q) of table with its set; a
// tie takes Max.
void TakeLargerMagnitudeExtreme(int row, int quantity, const ExtremeTable& table);
void TakeLargerMagnitudeExtreme(CharacteristicValue& row, int quantity, const ExtremeTable& table);

// Row := the mechanical power of sourceRow's torque at the rated speed of
// MachineI, with sourceRow's set; 0 (set unchanged) without a rated speed.
void PowerFromTorque(int row, int sourceRow);
// The same for any machine: ratedSpeed [rpm] is its rated speed.
void PowerFromTorque(CharacteristicValue& row, const CharacteristicValue& source,
                     std::optional<double> ratedSpeed);

// A rated value to divide by: none when it is missing, 0 or not a number.
std::optional<double> UsableRated(std::optional<double> rated);

// Ratio := |Value / rated| with the colour and label the class rule ("Mmax",
// "Extrem") gives it; without a rated value no ratio and class 0 ("-").
void RateCharacteristic(CharacteristicValue& row, std::optional<double> rated, const QString& rule);
