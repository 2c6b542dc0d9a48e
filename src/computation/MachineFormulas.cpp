/*
 * Supplies the formulas from which the induction-machine model is identified and its operating
 * points are computed. Many work on the record passed in alone; others also read AsmResults,
 * AsmPointTerms or MachineI from ProgramState, so the values they read must have been stored by
 * earlier steps. Missing inputs count as 0, and the guards turn zero divisors into a fallback
 * value. Implausible data additionally goes through ReportAsmError, which leaves the caller to
 * test the error count after each formula.
 */
#include "computation/MachineFormulas.h"

#include <cmath>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/VbRuntime.h"

namespace asmf {

namespace {
const double kSqrt3 = std::sqrt(3.0);
const double kSqrt2 = std::sqrt(2.0);
// The stator resistance the formulas use when none is known.
constexpr double kUnknownStatorResistance = 1E-6;

// The model message code of the step's first error, until its caller takes it.
struct FormulaOwnState : FolderOwnState {
  int16_t AsmErrorCode = 0;
};
}  // namespace

void ReportAsmError(int16_t code) {
  auto& st = St();
  // The test must come before the count is raised. Later errors of the same step only raise the
  // count, so the message names the first cause and not one that follows from it.
  if (st.AsmErrorCount == 0) OwnState<FormulaOwnState>(st.ComputationOwnSlot).AsmErrorCode = code;
  st.AsmErrorCount = static_cast<int16_t>(st.AsmErrorCount + 1);
}

int16_t TakeAsmErrorCode() {
  auto& st = St();
  int16_t& recorded = OwnState<FormulaOwnState>(st.ComputationOwnSlot).AsmErrorCode;
  // Only the recorded code is cleared here. AsmErrorCount stays as it is, so AsmHasError still
  // reports the failure after the code was taken.
  const int16_t code = st.AsmErrorCount >= 1 ? recorded : 0;
  recorded = 0;
  return code;
}

bool AsmHasError() { return St().AsmErrorCount >= 1; }

double VarToDouble(const std::optional<double>& v) { return v ? *v : 0.0; }

// ---- rated operating point and general formulas -------------------------

double CalcRatedTorque(const MachineData& rec) {
  const double n = VarToDouble(rec.n);
  if (n == 0) {
    ReportAsmError(1);
    return 0;
  }
  // Torque is power over angular speed: 3000 W at 1432.4 rpm gives 60 * 3000 / (2 * pi * 1432.4),
  // about 20 Nm.
  const double M = 60.0 * VarToDouble(rec.Pmech) / (2.0 * kPi * n);
  if (!std::isfinite(M)) {  // a speed too small to divide by
    ReportAsmError(1);
    return 0;
  }
  return M;
}

double CalcElecPower(const MachineData& rec) {
  return kSqrt3 * VarToDouble(rec.U) * VarToDouble(rec.I) * VarToDouble(rec.cosphi);
}

double CalcSignedElecPower(const MachineData& rec) {
  const double s = VarToDouble(rec.Pmech) < 0 ? -1.0 : 1.0;
  return s * CalcElecPower(rec);
}

int16_t CalcPolePairs(const MachineData& rec) {
  const double f = VarToDouble(rec.f), pm = VarToDouble(rec.Pmech), n = VarToDouble(rec.n);
  if (f == 0 || pm == 0 || n == 0) {
    ReportAsmError(1);
    return 0;
  }
  // A motor runs slightly below synchronous speed, so the quotient lies just above the pole pair
  // number: 60 * 50 / 1430 = 2.1 gives 2. For a generator at 1530 rpm it is 1.96, whose whole part
  // 1 needs the correction below.
  double p = vb::Int(60.0 * f / n);
  if (pm < 0) p += 1;  // a generator runs above synchronous speed
  // Below 1 (a negative frequency or speed) there are no pole pairs either.
  if (!(p >= 1 && p <= 10)) {
    // The negated form also rejects a quotient that is not a number, which would pass a test for p
    // < 1 or p > 10 and reach the cast.
    ReportAsmError(2);
    return 0;
  }
  return static_cast<int16_t>(p);
}

double CalcSyncSpeedRated(const MachineData& rec) {
  if (rec.Polpaarzahl == 0) return 1E-6;
  return 60.0 * VarToDouble(rec.f) / rec.Polpaarzahl;
}

double CalcSyncSpeedNoLoad(const MachineData& rec) {
  if (rec.Polpaarzahl < 1) {
    ReportAsmError(5);
    return 1E-6;
  }
  return 60.0 * VarToDouble(rec.fo) / rec.Polpaarzahl;
}

double CalcRatedSlip(const MachineData& rec, double nSyn) {
  if (nSyn == 0) {
    ReportAsmError(1);
    return 0;
  }
  // Positive for a motor, negative for a generator: 1500 and 1430 rpm give 0.047. A slip of
  // exactly 0 is refused as well, since a loaded machine cannot run at synchronous speed.
  const double s = (nSyn - VarToDouble(rec.n)) / nSyn;
  if (std::fabs(s) > 0 && std::fabs(s) < 0.5) return s;
  ReportAsmError(1);
  return 0;
}

double AcosDeg(double x) {
  // The formula has no value at the ends; they are the limits 0 and 180.
  if (x >= 1) return 0;
  if (x <= -1) return 180;
  // Arc cosine written with the arctangent: the first term is minus the arc sine, the second is 90
  // degrees. For x = 0.5 that is -30 + 90 = 60 degrees.
  return (std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0)) * 180.0 / kPi;
}

double CalcEfficiency(double pMech, double pElec, double pLoss) {
  if (pMech == 0 || pElec == 0) return 0;
  // The output is divided by the input, and the two change places with the direction of power:
  // 3000 W from 3600 W and -2500 W from -3000 W both give 0.83. Other sign combinations, or a
  // motor whose input does not exceed pLoss, give 0.
  if (pMech > 0 && pElec > pLoss) return pMech / pElec;  // motor
  if (pMech < 0 && pElec < 0) return pElec / pMech;      // generator
  return 0;
}

double CalcMechPower(double M, double n) { return 2.0 * kPi * M * n / 60.0; }

double DifferenceMagnitude(double a, double b) {
  if (a > 0 && b < 0) return a + std::fabs(b);
  return std::fabs(std::fabs(a) - std::fabs(b));
}

// ---- no-load losses -------------------------------------------------------

double CalcNoLoadPowerFactor(const MachineData& rec) {
  const double po = VarToDouble(rec.Po), uo = VarToDouble(rec.Uo), io = VarToDouble(rec.Io);
  if (po == 0 || uo == 0 || io == 0) {
    ReportAsmError(3);
    return 0;
  }
  const double apparent = kSqrt3 * uo * io;
  // The product can still round to 0 although all three inputs differ from 0, hence the second
  // test.
  const double c = apparent != 0 ? po / apparent : 0;
  if (c > 0 && c < 1) return c;
  ReportAsmError(3);
  return 0;
}

double CalcNoLoadLossEstimate(const MachineData& rec) {
  return 169.0 * std::pow(std::fabs(VarToDouble(rec.Pmech)) / 1000.0, 0.75);
}

double CalcNoLoadLossPolynomial(const MachineData& rec) {
  const double P = std::fabs(VarToDouble(rec.Pmech));
  const double P2 = P * P, P3 = P2 * P, P4 = P3 * P, P5 = P4 * P, P6 = P5 * P;
  // Each fit holds only for its own power range in watts. The 0 returned outside it, or for more
  // than four pole pairs, tells GetRatedNoLoadLossWith to use the other estimate.
  switch (rec.Polpaarzahl) {
    case 1:
      if (P < 180 || P > 110000) return 0;
      return -8E-22 * P5 + 2E-16 * P4 - 1E-11 * P3 + 2E-08 * P2 + 0.0531 * P + 117.38;
    case 2:
      if (P < 100 || P > 132000) return 0;
      return 2E-21 * P5 - 7E-16 * P4 + 9E-11 * P3 - 5E-06 * P2 + 0.1156 * P + 97.811;
    case 3:
      if (P < 90 || P > 110000) return 0;
      return -1E-25 * P6 + 5E-20 * P5 - 7E-15 * P4 + 4E-10 * P3 - 1E-05 * P2 + 0.1836 * P +
             81.774;
    case 4:
      if (P < 90 || P > 110000) return 0;
      return 2E-16 * P4 - 2E-11 * P3 + 6E-08 * P2 + 0.0624 * P + 202.26;
    default:
      return 0;
  }
}

double CalcFrictionPower(double M) {
  const auto& r = St().AsmResults;
  // Without rated data only the no-load synchronous speed exists, so the no-load step has to store
  // nSyn_o before it calls this.
  const double nSyn = St().MachineI.Pmech ? r.nSyn_n : r.nSyn_o;
  return CalcMechPower(M, nSyn);
}

double AverageNoLoadLossStarDelta() {
  return (St().AsmResults.Po_D_n + St().AsmResults.Po_Y_n) / 2.0;
}

double ScaleByVoltageFrequency(double x, double u, double uRef, double f, double fRef) {
  if (uRef == 0 || fRef == 0) return 0;
  const double ur = u / uRef;
  // The exponent of the frequency ratio is the voltage ratio itself. A loss of 200 W at 400 V and
  // 50 Hz becomes 200 * 0.25 * 0.5^0.5, about 35 W, at 200 V and 25 Hz.
  return x * ur * ur * std::pow(f / fRef, ur);
}

double GetRatedNoLoadLossWith(const MachineData& rec, double poPolynom, double poRegress,
                              double pElecRated) {
  if (!rec.Po) return poPolynom != 0 ? poPolynom : poRegress;
  const double f = VarToDouble(rec.f), fo = VarToDouble(rec.fo);
  const double r = ScaleByVoltageFrequency(*rec.Po, VarToDouble(rec.U), VarToDouble(rec.Uo), f, fo);
  // A measured loss is carried over to rated voltage and frequency, then checked. It may not
  // exceed the rated electrical power, and the no-load frequency may differ by at most 5 percent:
  // 47 Hz against 50 Hz reports error 8. The scaled value is returned even then.
  if (std::fabs(r) > std::fabs(pElecRated)) {
    ReportAsmError(4);
  } else if (f != 0 && std::fabs((f - fo) / f) > 0.05) {
    ReportAsmError(8);
  }
  return r;
}

double GetRatedNoLoadLoss(const MachineData& rec) {
  const auto& r = St().AsmResults;
  return GetRatedNoLoadLossWith(rec, r.Po_polynom, r.Po_regress, r.Pelec_n);
}

// ---- stator resistance, breakdown point, thermal time constant ------------

double CalcStatorResistanceEstimate(const MachineData& rec) {
  const double pm = VarToDouble(rec.Pmech);
  if (pm == 0) return 0;
  const double x = std::fabs(pm) / 1000.0;
  const double x2 = x * x, x3 = x2 * x, x4 = x3 * x, x5 = x4 * x;
  // Toward 0 W the last term wins and the estimate turns negative; a power so
  // small that its fifth power is no number any more ends the same way.
  if (x5 == 0) return kUnknownStatorResistance;
  // x is the rated power in kilowatts; at 1 kW the terms add up to about 9.57.
  const double r = 6.0 / x + 4.4 / x2 - 0.9 / x3 + 0.083 / x4 - 0.00235 / x5 - 0.01;
  // Above about 600 kW the polynomial turns negative; a resistance at or below
  // 0 would turn the sign of the space-vector torque, so such an estimate
  // becomes the resistance used when none is known.
  return r <= 0 ? kUnknownStatorResistance : r;
}

double GetStatorResistance(const MachineData& rec) {
  if (rec.Rs) return *rec.Rs;
  if (!rec.Pmech) return kUnknownStatorResistance;
  // Rs_polynom must already belong to this machine, which is why the model step stores the
  // estimate before it calls this function.
  const double estimate = St().AsmResults.Rs_polynom;
  return estimate > 0 ? estimate : kUnknownStatorResistance;
}

double CalcBreakdownSlip(const MachineData& rec, double s) {
  const double k = VarToDouble(rec.Mkipp_Mn);
  if (k < 1) return 0;  // no real breakdown slip below a ratio of 1
  // Larger solution of Kloss's relation at the rated point, where sk/s + s/sk = 2k. With k = 2.5
  // and a rated slip of 0.04 the breakdown slip is 0.04 * 4.79, about 0.19.
  return s * (k + std::sqrt(k * k - 1));
}

double CalcBreakdownTorque(const MachineData& rec) {
  if (!rec.Mkipp_Mn) return 0;
  return *rec.Mkipp_Mn * VarToDouble(rec.M);
}

double CalcThermalTimeConstant(const MachineData& rec) {
  const double pm = VarToDouble(rec.Pmech), eta = VarToDouble(rec.eta);
  if (pm == 0 || eta == 0 || eta == 1) return 0;  // eta 1: no losses, no finite value
  double dT = 0;
  const QString cl = rec.I_CL.value_or(QString());
  if (cl == u"A") dT = 60;
  else if (cl == u"B") dT = 80;
  else if (cl == u"F") dT = 105;
  else if (cl == u"H") dT = 125;
  // For a motor this is input minus output: 3000 W at an efficiency of 0.8 lose 750 W. With class
  // F and a mass of 30 the result is 105 * 445 * 30 / 750 = 1869. An unknown class leaves dT at 0
  // and so returns 0.
  const double losses = std::fabs(pm) * (1 - eta) / eta;
  if (losses == 0 || !std::isfinite(losses)) return 0;
  return dT * 445.0 * VarToDouble(rec.Masse) / losses;
}

double GetThermalTimeConstant(const MachineData& rec) {
  if (rec.Tth) return *rec.Tth;
  if (rec.I_CL && rec.Pmech && rec.Masse) return St().AsmResults.Tth_ICL;
  return 0;
}

// ---- space-vector torque and friction torque ------------------------------

double TorqueSpaceVector(double U, double I, double f, double phi, int16_t p, double R,
                         const QString& conn) {
  if (phi == 0 || I == 0 || f == 0 || R == 0) return 0;
  double uHat = kSqrt2 * U, iHat = kSqrt2 * I;
  // Everything other than "Y", an empty text included, is computed as delta.
  if (conn == u"Y")
    uHat /= kSqrt3;  // star: phase voltage
  else
    iHat /= kSqrt3;  // delta: phase current
  const double w = 2.0 * kPi * f;
  const double ph = phi * kPi / 180.0;
  // The flux is the voltage less the resistive drop, integrated over time, hence the division by
  // w. psiB comes from the resistance alone; when it is small, delta lies near 90 degrees and the
  // torque follows the cosine of phi.
  const double psiA = (uHat - R * iHat * std::cos(ph)) / w;
  const double psiB = R * iHat * std::sin(ph) / w;
  const double psi = std::sqrt(psiA * psiA + psiB * psiB);
  // The load angle in the quadrant of the flux: with a negative phase angle
  // psiB turns negative, and the one-argument arctangent would put the angle
  // half a turn off and turn the sign of the torque. For psiB > 0 (every
  // positive phase angle) both give the same angle.
  const double delta = std::atan2(psiA, psiB) * 180.0 / kPi;
  return 1.5 * psi * iHat * std::sin((delta - phi) * kPi / 180.0) * p;
}

double FrictionTorque() {
  const auto& m = St().MachineI;
  const auto& r = St().AsmResults;
  const QString conn = m.Schaltungsart.value_or(QString());
  double t = 0;
  if (conn == u"Y") {
    // The order of the two tests matters: a no-load measurement replaces the value derived from
    // the rated data. At no load the shaft delivers nothing, so the whole air-gap torque counts as
    // friction.
    if (m.Pmech) t = r.Mreib_Y_n;
    if (m.Po) t = r.M_RZM_Y_o;
  } else if (conn == u"D") {
    if (m.Pmech) t = r.Mreib_D_n;
    if (m.Po) t = r.M_RZM_D_o;
  } else {
    return 0;
  }
  if (m.Mreib) t = 0;
  return t;
}

// ---- power-balance coefficients -------------------------------------------

double LoadLossCoefficient(const MachineData& rec, double Pel, double& Po, double nSyn) {
  const double M = VarToDouble(rec.M);
  const double M2 = M * M;
  if (M2 == 0 || nSyn == 0) return 0;
  const double pm = VarToDouble(rec.Pmech);
  const double ratio = VarToDouble(rec.n) / nSyn;
  // Splits the rated losses into a part that follows the cube of the speed and a part k * M^2.
  // With 600 W of losses, Po 200 W, a speed ratio of 0.95 and 20 Nm, k is (600 - 171.5) / 400 =
  // 1.07.
  double k = ((Pel - pm) - Po * ratio * ratio * ratio) / M2;
  if (k < 0) {
    // Po is larger than the losses allow. It is dropped in the caller's variable too, so that k
    // and Po still add up to the rated losses.
    Po = 0;
    k = (Pel - pm) / M2;
  }
  return std::isfinite(k) ? k : 0;
}

double SlipCoefficient(const MachineData& rec) {
  const double f = VarToDouble(rec.f), M = VarToDouble(rec.M);
  const int p = rec.Polpaarzahl;
  if (f == 0 || p == 0 || M == 0) return 0;
  const double uf = VarToDouble(rec.U) / f;
  // Inverse of CalcSpeedFromTorque at the rated point. For 400 V, 50 Hz, two pole pairs, 1440 rpm
  // and 20 Nm this is 64 * 4 * (25 - 24) / 20 = 12.8, and that function turns 12.8 back into 1440
  // rpm.
  const double r2 = uf * uf * p * p * (f / p - VarToDouble(rec.n) / 60.0) / M;
  return std::isfinite(r2) ? r2 : 0;
}

// ---- operating-point helpers ----------------------------------------------

double TorqueFromPower(double U, double f, double P) {
  const int p = St().MachineI.Polpaarzahl;
  if (U == 0 || p == 0) return 0;
  const auto& r = St().AsmResults;
  const double t = f / p / U;
  // Solves A * M^2 + B * M + c = 0, the balance of electrical power against no-load loss, load
  // loss and shaft power, with the speed drop under load already inserted. Po_pt must be set for
  // the point before the call.
  const double A = r.k_maschine - 2.0 * kPi * r.R2 * t * t;
  if (A == 0) return 0;
  const double B = 2.0 * kPi * f / p;
  const double c = St().AsmPointTerms.Po_pt - P;
  const double h = B / (2.0 * A);
  const double D = h * h - c / A;
  // No torque satisfies the balance for this power.
  if (D < 0) return 0;
  const double mPlus = -h + std::sqrt(D);
  const double mMinus = -h - std::sqrt(D);
  // The root nearer to 0 belongs to normal running; it goes to 0 as P approaches Po_pt.
  return std::fabs(mPlus) < std::fabs(mMinus) ? mPlus : mMinus;
}

double ShaftTorqueSpaceVector(double U, double I, double f, double phi, int16_t p, double R,
                              const QString& conn) {
  // Friction is subtracted only while current flows; otherwise a machine at standstill without
  // current would show a negative torque.
  const double mf = I > 0.01 ? St().AsmResults.Mreib_rech : 0.0;
  return (TorqueSpaceVector(U, I, f, phi, p, R, conn) - mf) * St().AsmResults.k_RZM;
}

double TorqueCorrectionFactor(double P) {
  const auto& m = St().MachineI;
  // With nothing known about losses, 5 percent is assumed. A motor's shaft gets less than the
  // air-gap torque, while a generator's shaft must supply more.
  if (!m.Pmech && !m.Po && !m.Mreib) return P <= 0 ? 1.05 : 0.95;
  return St().AsmResults.k_RZM;
}

double CalcSpeedFromTorque(const MachineData& rec, double M, double U, double f) {
  const int p = rec.Polpaarzahl;
  if (U == 0 || p == 0) return 0;
  const double r2 = rec.Pmech ? St().AsmResults.R2 : 0.0;
  const double pu = p * U;
  return 60.0 * (f / p - r2 * f * f * M / (pu * pu));
}

double CalcSyncSpeed(const MachineData& rec, double f) {
  if (rec.Polpaarzahl == 0) return 1E-6;
  return 60.0 * f / rec.Polpaarzahl;
}

double ScaleBySpeedCubed(double x) {
  // n_first and nSyn_pt must come from the same operating point. A speed of 1440 against 1500 rpm
  // leaves 0.96^3, about 88 percent of x.
  const auto& t = St().AsmPointTerms;
  if (t.nSyn_pt == 0) return 0;
  const double r = t.n_first / t.nSyn_pt;
  return x * r * r * r;
}

}  // namespace asmf
