#pragma once
// The small formula procedures of the induction-machine model. Record-based
// ones take any machine (MachineI or MachineII); several read the identified
// model of MachineI (AsmResults, AsmPointTerms) or MachineI itself, as noted.
// A formula that finds implausible data records its model message code,
// raises AsmErrorCount and returns its fallback value (usually 0); the caller
// of the step shows the message (TakeAsmErrorCode, ShowAsmError).
#include <QString>
#include <cstdint>
#include <optional>

#include "core/state/MachineData.h"

namespace asmf {

constexpr double kPi = 3.14159265358979323846;  // 4 * arctan(1)

// Records code as the model message of the step when it is the step's first
// error (AsmErrorCount 0), and AsmErrorCount + 1. Shows nothing.
void ReportAsmError(int16_t code);
// The message code the step's first error recorded, 0 when AsmErrorCount is
// 0; forgets it, so that the message is shown once.
int16_t TakeAsmErrorCode();
// AsmErrorCount >= 1.
bool AsmHasError();

// 0 for a missing value, else the value.
double VarToDouble(const std::optional<double>& v);

// Rated operating point and general formulas.
double CalcRatedTorque(const MachineData& rec);              // error 1 when n missing or 0
double CalcElecPower(const MachineData& rec);                // sqrt3 U I cosphi
double CalcSignedElecPower(const MachineData& rec);          // sign of Pmech
int16_t CalcPolePairs(const MachineData& rec);               // errors 1, 2
double CalcSyncSpeedRated(const MachineData& rec);           // 60 f / p; 1E-6 for p = 0
double CalcSyncSpeedNoLoad(const MachineData& rec);          // error 5 for p < 1
double CalcRatedSlip(const MachineData& rec, double nSyn);   // error 1
double AcosDeg(double x);                                    // degrees; 1 -> 0, -1 -> 180
double CalcEfficiency(double pMech, double pElec, double pLoss);
double CalcMechPower(double M, double n);
double DifferenceMagnitude(double a, double b);

// No-load losses.
double CalcNoLoadPowerFactor(const MachineData& rec);        // error 3
double CalcNoLoadLossEstimate(const MachineData& rec);       // "Po regress"
double CalcNoLoadLossPolynomial(const MachineData& rec);     // "Po polynom"
double CalcFrictionPower(double M);                          // reads MachineI, AsmResults
double AverageNoLoadLossStarDelta();                         // "Po RZM"
double ScaleByVoltageFrequency(double x, double u, double uRef, double f, double fRef);
// "Po rech" of MachineI's model (reads Po_polynom, Po_regress, Pelec_n); errors 4, 8.
double GetRatedNoLoadLoss(const MachineData& rec);
// The same rule with the model values of another machine (the comparison
// machine's model passes its own "Po polynom", "Po regress" and rated
// electrical power).
double GetRatedNoLoadLossWith(const MachineData& rec, double poPolynom, double poRegress,
                              double pElecRated);

// Stator resistance, breakdown point, thermal time constant.
// "Rs polynom": the estimate from the rated power; 0 without Pmech; an
// estimate at or below 0 (machines above about 600 kW) becomes 1E-6.
double CalcStatorResistanceEstimate(const MachineData& rec);
// "Rs rech": Rs when given; else 1E-6 without Pmech; else Rs_polynom, never
// at or below 0.
double GetStatorResistance(const MachineData& rec);
double CalcBreakdownSlip(const MachineData& rec, double s);   // 0 for Mkipp_Mn < 1
double CalcBreakdownTorque(const MachineData& rec);
double CalcThermalTimeConstant(const MachineData& rec);       // "Tth ICL"; 0 for eta 0 or 1
double GetThermalTimeConstant(const MachineData& rec);        // reads Tth_ICL

// Space-vector torque and friction torque.
// Air-gap torque from line values; 0 unless phi, I, f and R differ from 0.
// The same for phi and -phi: the load angle is taken in its quadrant.
double TorqueSpaceVector(double U, double I, double f, double phi, int16_t p, double R,
                         const QString& conn);
double FrictionTorque();  // "Mreib rech" from MachineI and AsmResults

// Power-balance coefficients. LoadLossCoefficient may set Po to 0.
double LoadLossCoefficient(const MachineData& rec, double Pel, double& Po, double nSyn);
double SlipCoefficient(const MachineData& rec);  // "R2" (reads nothing else)

// Operating-point helpers (read MachineI's model and AsmPointTerms).
double TorqueFromPower(double U, double f, double P);
double ShaftTorqueSpaceVector(double U, double I, double f, double phi, int16_t p, double R,
                              const QString& conn);
double TorqueCorrectionFactor(double P);
double CalcSpeedFromTorque(const MachineData& rec, double M, double U, double f);
double CalcSyncSpeed(const MachineData& rec, double f);
double ScaleBySpeedCubed(double x);

}  // namespace asmf
