/*
 * Identifies the induction-machine model from MachineI and computes operating points with it.
 * ComputeAsmModel tidies the record, notes which data are known and runs the numbered steps of
 * AsmCalcStep in order of dependence, stopping at the first error. ComputeAsmOperatingPoint stores
 * one set of electrical values and runs one of two methods on the finished model. Steps exchange
 * their data only through ProgramState, so a step run too early would read values left from
 * before.
 */
#include "computation/MachineModel.h"

#include <cmath>
#include <stdexcept>

#include "computation/MachineFormulas.h"
#include "core/Common.h"
#include "core/ProgramState.h"

using namespace asmf;

namespace {

// Needs Rs_rech from step 8. The sequence follows the data: pole pairs before synchronous speed,
// that before slip and friction power, and both loss estimates before Po_rech.
void RatedDataStep() {
  auto& st = St();
  auto& m = st.MachineI;
  auto& r = st.AsmResults;
  const QString D = QStringLiteral("D"), Y = QStringLiteral("Y");
  // Each action stores its result before the error test, so a failing
  // formula leaves its fallback value in place.
  m.M = CalcRatedTorque(m);
  if (AsmHasError()) return;
  r.Pelec_n = CalcElecPower(m);
  if (AsmHasError()) return;
  // Replaces a pole pair number already in the record, so that it agrees with the rated frequency
  // and speed.
  m.Polpaarzahl = CalcPolePairs(m);
  if (AsmHasError()) return;
  r.nSyn_n = CalcSyncSpeedRated(m);
  if (AsmHasError()) return;
  r.Nennschlupf = CalcRatedSlip(m, r.nSyn_n);
  if (AsmHasError()) return;
  r.phi_n = AcosDeg(VarToDouble(m.cosphi));
  if (AsmHasError()) return;
  r.Po_regress = CalcNoLoadLossEstimate(m);
  if (AsmHasError()) return;
  r.Po_polynom = CalcNoLoadLossPolynomial(m);
  if (AsmHasError()) return;
  const double U = VarToDouble(m.U), I = VarToDouble(m.I), f = VarToDouble(m.f);
  r.M_RZM_D_n = TorqueSpaceVector(U, I, f, r.phi_n, m.Polpaarzahl, r.Rs_rech, D);
  if (AsmHasError()) return;
  r.M_RZM_Y_n = TorqueSpaceVector(U, I, f, r.phi_n, m.Polpaarzahl, r.Rs_rech, Y);
  if (AsmHasError()) return;
  // What the air gap delivers beyond the rated shaft torque is friction. Both connections are
  // computed because the real one may be unknown; FrictionTorque chooses between them later.
  r.Mreib_D_n = r.M_RZM_D_n - VarToDouble(m.M);
  if (AsmHasError()) return;
  r.Mreib_Y_n = r.M_RZM_Y_n - VarToDouble(m.M);
  if (AsmHasError()) return;
  r.Po_D_n = CalcFrictionPower(r.Mreib_D_n);
  if (AsmHasError()) return;
  r.Po_Y_n = CalcFrictionPower(r.Mreib_Y_n);
  if (AsmHasError()) return;
  r.Po_RZM = AverageNoLoadLossStarDelta();
  if (AsmHasError()) return;
  r.Po_rech = GetRatedNoLoadLoss(m);
  if (AsmHasError()) return;
  m.eta = CalcEfficiency(VarToDouble(m.Pmech), r.Pelec_n, 0);
  // Rated data without losses (efficiency 1 or more), or whose electrical
  // power is 0 or of the other sign than the mechanical one (efficiency 0),
  // describe no machine.
  if (!(*m.eta > 0 && *m.eta < 1)) ReportAsmError(1);
  if (AsmHasError()) return;
  // Po_rech is passed by reference and may come back as 0, which then also holds for every
  // operating point.
  r.k_maschine = LoadLossCoefficient(m, r.Pelec_n, r.Po_rech, r.nSyn_n);
  if (AsmHasError()) return;
  r.R2 = SlipCoefficient(m);
}

// Works with or without rated data. The pole pairs come from step 1 or, failing that, from the
// record, and a number below 1 ends the step with error 5.
void NoLoadDataStep() {
  auto& st = St();
  auto& m = st.MachineI;
  auto& r = st.AsmResults;
  r.cosphi_o = CalcNoLoadPowerFactor(m);
  if (AsmHasError()) return;
  r.phi_o = AcosDeg(r.cosphi_o);
  if (AsmHasError()) return;
  r.nSyn_o = CalcSyncSpeedNoLoad(m);
  if (AsmHasError()) return;
  const double Uo = VarToDouble(m.Uo), Io = VarToDouble(m.Io), fo = VarToDouble(m.fo);
  r.M_RZM_D_o = TorqueSpaceVector(Uo, Io, fo, r.phi_o, m.Polpaarzahl, r.Rs_rech, QStringLiteral("D"));
  if (AsmHasError()) return;
  r.M_RZM_Y_o = TorqueSpaceVector(Uo, Io, fo, r.phi_o, m.Polpaarzahl, r.Rs_rech, QStringLiteral("Y"));
  if (AsmHasError()) return;
  r.Po_D_o = CalcFrictionPower(r.M_RZM_D_o);
  if (AsmHasError()) return;
  r.Po_Y_o = CalcFrictionPower(r.M_RZM_Y_o);
}

void PowerBalanceStep(double U, double f, double P) {
  auto& st = St();
  auto& t = st.AsmPointTerms;
  auto& op = st.AsmOperatingPoint;
  // The no-load loss depends on the speed, which is not known yet. A first solution with the loss
  // at synchronous speed gives an approximate speed, Po_pt is reduced with it, and the second
  // solution is the result. n_first and nSyn_pt must be set before the scaling reads them.
  t.M_first = TorqueFromPower(U, f, P);
  t.n_first = CalcSpeedFromTorque(st.MachineI, t.M_first, U, f);
  t.nSyn_pt = CalcSyncSpeed(st.MachineI, f);
  t.Po_pt = ScaleBySpeedCubed(t.Po_pt);
  op.M = TorqueFromPower(U, f, P);
  op.n = CalcSpeedFromTorque(st.MachineI, op.M, U, f);
  op.Pmech = CalcMechPower(op.M, op.n);
  op.eta = CalcEfficiency(op.Pmech, P, t.Po_pt);
}

void SpaceVectorStep(double U, double I, double f, double P, double phi) {
  auto& st = St();
  auto& op = st.AsmOperatingPoint;
  // Must precede the torque, because ShaftTorqueSpaceVector multiplies by the stored k_RZM.
  st.AsmResults.k_RZM = TorqueCorrectionFactor(P);
  op.M = ShaftTorqueSpaceVector(U, I, f, phi, st.MachineI.Polpaarzahl, st.AsmResults.Rs_rech,
                                st.MachineI.Schaltungsart.value_or(QString()));
  op.n = CalcSpeedFromTorque(st.MachineI, op.M, U, f);
  op.Pmech = CalcMechPower(op.M, op.n);
  op.eta = CalcEfficiency(op.Pmech, P, st.AsmPointTerms.Po_pt);
}

// Common start of both operating-point methods: the rated no-load loss
// carried over to the point's voltage and frequency.
void OperatingPointStart(double U, double f) {
  auto& st = St();
  auto& t = st.AsmPointTerms;
  t.Un = VarToDouble(st.MachineI.U);
  t.fn = VarToDouble(st.MachineI.f);
  // Without rated data Un and fn are 0, and the scaled loss becomes 0 as well.
  t.Po_pt = ScaleByVoltageFrequency(st.AsmResults.Po_rech, U, t.Un, f, t.fn);
}

// Has to run after TidyMachineRecord, so that a value it emptied does not count as known.
// IdentifyModel chooses its steps by these indexes.
void SetKnownFlags() {
  auto& st = St();
  const auto& m = st.MachineI;
  st.AsmKnownFlags[0] = m.Pmech.has_value();
  st.AsmKnownFlags[1] = m.Po.has_value();
  st.AsmKnownFlags[2] = m.Polpaarzahl >= 1;
  st.AsmKnownFlags[3] = m.Schaltungsart.has_value();
  st.AsmKnownFlags[4] = m.Rs.has_value();
  st.AsmKnownFlags[5] = m.Mkipp_Mn.has_value();
  st.AsmKnownFlags[6] = m.Tth.has_value();
  st.AsmKnownFlags[7] = m.I_CL.has_value();
  st.AsmKnownFlags[8] = m.Masse.has_value();
}

void SetScaleEnds() {
  auto& st = St();
  const auto& m = st.MachineI;
  double* s = st.ScaleEndValues;
  s[0] = NiceAxisMax(VarToDouble(m.U), 5, 100000);
  s[1] = NiceAxisMax(VarToDouble(m.I), 0.5, 100000);
  s[2] = NiceAxisMax(st.AsmResults.Pelec_n, 0.1, 100000000);
  s[3] = NiceAxisMax(VarToDouble(m.f), 10, 500);
  s[4] = NiceAxisMax(VarToDouble(m.M), 0.1, 10000);
  s[5] = NiceAxisMax(VarToDouble(m.n), 10, 10000);
}

}  // namespace

void TidyMachineRecord(MachineData& m) {
  auto finite = [](std::optional<double>& v) {
    // Comes first because comparisons with a value that is not a number are false, so the range
    // tests below would let it through.
    if (v && !std::isfinite(*v)) v.reset();
  };
  for (auto* v : {&m.Pmech, &m.U, &m.M, &m.n, &m.I, &m.f, &m.cosphi, &m.eta, &m.Po, &m.Uo, &m.Io,
                  &m.fo, &m.Rs, &m.Mkipp_Mn, &m.Tth, &m.Masse})
    finite(*v);
  // Pmech is left out on purpose of the rule: a negative mechanical power marks a generator.
  for (auto* v : {&m.U, &m.I, &m.f, &m.n, &m.Po, &m.Uo, &m.Io, &m.fo, &m.Rs, &m.Tth, &m.Masse})
    if (*v && **v < 0) v->reset();
  // A rated voltage or current of 0 is emptied by its field.
  for (auto* v : {&m.U, &m.I})
    if (*v && **v == 0) v->reset();
  if (m.cosphi) {
    const double c = *m.cosphi, a = std::fabs(c), sign = c < 0 ? -1.0 : 1.0;
    if (a == 0 || a > 1)
      m.cosphi.reset();
    else if (a > 0.9999999)
      m.cosphi = sign * 0.9999999;
    else if (a < 0.0000001)
      m.cosphi = sign * 0.0000001;
  }
  if (m.Mkipp_Mn && *m.Mkipp_Mn < 1) m.Mkipp_Mn.reset();
  if (m.Polpaarzahl < 0 || m.Polpaarzahl > 10) m.Polpaarzahl = 0;
  // Rated data count only as a complete set. M and eta are results of step 1 and are emptied too,
  // since they would otherwise describe the discarded data.
  if (!(m.Pmech && m.U && m.f && m.n && m.I && m.cosphi)) {
    for (auto* v : {&m.Pmech, &m.U, &m.M, &m.n, &m.I, &m.f, &m.cosphi, &m.eta}) v->reset();
  }
  if (!(m.Po && m.Uo && m.Io && m.fo)) {
    for (auto* v : {&m.Po, &m.Uo, &m.Io, &m.fo}) v->reset();
  }
}

void AsmCalcStep(int16_t step) {
  auto& st = St();
  auto& m = st.MachineI;
  auto& r = st.AsmResults;
  // Each step starts without errors, so a caller must test AsmHasError before it starts the next
  // one.
  st.AsmErrorCount = 0;
  switch (step) {
    case 1:
      RatedDataStep();
      break;
    case 2:
      NoLoadDataStep();
      break;
    case 3:
      break;
    case 4:
      r.Kippschlupf = CalcBreakdownSlip(m, r.Nennschlupf);
      if (AsmHasError()) break;
      r.Kippmoment = CalcBreakdownTorque(m);
      break;
    case 5:
      r.Tth_ICL = CalcThermalTimeConstant(m);
      break;
    case 6:
      r.k_RZM = 1.0;
      break;
    case 7:
      r.ThermalTimeConstant = GetThermalTimeConstant(m);
      if (AsmHasError()) break;
      r.Mreib_rech = FrictionTorque();
      break;
    case 8:
      // Rs_polynom is stored first because GetStatorResistance reads it from AsmResults.
      r.Rs_polynom = CalcStatorResistanceEstimate(m);
      if (AsmHasError()) break;
      r.Rs_rech = GetStatorResistance(m);
      break;
    case 10:
    case 20: {
      const auto& op = st.AsmOperatingPoint;
      // Sets Po_pt afresh for each point. The power-balance method changes it in place, so a value
      // kept from the previous point would be scaled twice.
      OperatingPointStart(op.U_sum, op.f_sum);
      if (step == 10)
        PowerBalanceStep(op.U_sum, op.f_sum, op.P_sum);
      else
        SpaceVectorStep(op.U_sum, op.I_sum, op.f_sum, op.P_sum, op.phi_sum);
      break;
    }
    default:
      st.AsmErrorCount = 1;
      break;
  }
}

void CheckNoLoadPlausibility() {
  const auto& st = St();
  const auto& m = st.MachineI;
  // A no-load current may reach 1.5 times the rated current: with 10 A rated, 16 A is refused.
  if (m.Io && m.I && *m.Io > 1.5 * *m.I) {
    ReportAsmError(4);
    return;
  }
  // An idling machine draws mostly magnetizing current, so its power factor may not exceed the
  // rated one. cosphi_o must come from step 2 of this run.
  if (m.cosphi && st.AsmResults.cosphi_o > std::fabs(*m.cosphi)) ReportAsmError(4);
}

namespace {

void IdentifyModel() {
  auto& st = St();
  const bool* k = st.AsmKnownFlags;
  TidyMachineRecord(st.MachineI);
  SetKnownFlags();
  // A failed identification has already replaced part of MachineI and of the
  // model; operating points must not be computed from that.
  auto failed = [&st]() {
    if (!AsmHasError()) return false;
    st.MachineUsable = false;
    return true;
  };

  // Runs first because the torque formulas of steps 1 and 2 need the stator resistance.
  AsmCalcStep(8);
  if (failed()) return;
  if (k[0]) AsmCalcStep(1);
  if (failed()) return;
  if (k[1]) {
    AsmCalcStep(2);
    if (failed()) return;
    // Adds to the error count that step 2 left at 0, so its code is the one recorded.
    CheckNoLoadPlausibility();
    if (failed()) return;
  }
  if (k[1] && k[0]) AsmCalcStep(3);
  if (k[5] && k[0]) AsmCalcStep(4);
  if (failed()) return;
  if (k[7] && k[0] && k[8]) AsmCalcStep(5);
  if (failed()) return;
  // Runs after steps 1, 2 and 5, since it selects among the friction torques and the time constant
  // they stored.
  AsmCalcStep(7);
  if (failed()) return;
  if (k[3]) AsmCalcStep(6);
  if (failed()) return;
  if (k[0]) SetScaleEnds();
  // Evaluations made with the previous model no longer hold.
  st.EvaluationValid = 0;
  st.SimEvaluationValid = 0;
  // Usable with complete rated data, or with connection and pole pairs alone, which suffice for
  // the space-vector method.
  st.MachineUsable = k[0] || (k[3] && k[2]);
}

}  // namespace

int16_t ComputeAsmModel() {
  // The code is fetched only after identification has ended, and fetching it clears it, so a
  // second fetch returns 0.
  IdentifyModel();
  return TakeAsmErrorCode();
}

void ComputeAsmOperatingPoint(double U, double I, double f, double P, double phi, int16_t method) {
  auto& st = St();
  // Tested before anything is stored: a wrong method leaves the previous point untouched and never
  // indexes MethodCodes.
  if (method < 0 || method > 1) throw std::out_of_range("operating-point method must be 0 or 1");
  auto& op = st.AsmOperatingPoint;
  op.U_sum = U;
  op.I_sum = I;
  op.f_sum = f;
  op.P_sum = P;
  op.phi_sum = phi;
  op.Method = st.MethodCodes[method];
  if (op.Method.isEmpty()) op.Method = method == 0 ? QStringLiteral("V") : QStringLiteral("P");
  // The step reads its inputs from AsmOperatingPoint, so they must be stored by now. Method 0 uses
  // current and phase angle, method 1 the power balance.
  AsmCalcStep(method == 0 ? 20 : 10);
}
