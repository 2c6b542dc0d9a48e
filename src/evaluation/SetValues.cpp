#include "evaluation/SetValues.h"

#include <cmath>

#include "core/ProgramState.h"
#include "machine/MachineModel.h"

void ComputePowerTriangle(double U, double I, double P, double phiOld) {
  ProgramState& st = St();
  // Configuration 1 measures one phase of a symmetric three-phase net and
  // configuration 2 holds line voltage, line current and the total power of a
  // three-phase machine: both need the factor sqrt(3).
  const double k = (st.iNetConfIndex == 1 || st.iNetConfIndex == 2) ? std::sqrt(3.0) : 1.0;
  const double S = U * I * k;
  double cosphi = (S == 0) ? 0.0 : std::fabs(P / S);
  double Q = (std::fabs(P) >= std::fabs(S)) ? 0.0 : std::sqrt(S * S - P * P);
  double phi = 0;
  if (!(cosphi >= 1 || cosphi <= -1)) {
    const double c = cosphi;
    phi = (std::atan(-c / std::sqrt(1 - c * c)) + 2 * std::atan(1.0)) * 180.0 / M_PI;
  }
  if (P < 0) {
    phi = 180 - phi;
    cosphi = -cosphi;
  }
  if (phiOld < 0) {
    phi = -phi;
    Q = -Q;
  }
  st.PowerTriangle.S = S;
  st.PowerTriangle.Q = Q;
  st.PowerTriangle.cosphi = cosphi;
  st.PowerTriangle.phi = phi;
}

void ComputeSetValues(bool recalcPower) {
  ProgramState& st = St();
  SetRecord& set = st.SetViewState.SetBuffer;
  if (recalcPower) {
    ComputePowerTriangle(set.U_sum, set.I_sum, set.P_sum, set.phi_sum);
    set.S_sum = st.PowerTriangle.S;
    set.Q_sum = st.PowerTriangle.Q;
    set.cosphi_sum = st.PowerTriangle.cosphi;
    set.phi_sum = st.PowerTriangle.phi;
  }
  // The method is always 0 or 1; any other value leaves the machine fields
  // as they are rather than storing a letter that does not exist.
  if ((st.iNetConfIndex == 2 || st.iNetConfIndex == 5) && st.MachineUsable &&
      (st.iCalcMethod == 0 || st.iCalcMethod == 1)) {
    ComputeAsmOperatingPoint(set.U_sum, set.I_sum, set.f_sum, set.P_sum, set.phi_sum, st.iCalcMethod);
    set.n = st.AsmOperatingPoint.n;
    set.M = st.AsmOperatingPoint.M;
    set.Pmech = st.AsmOperatingPoint.Pmech;
    set.eta = st.AsmOperatingPoint.eta;
    set.Method = st.MethodCodes[st.iCalcMethod];
  }
  set.Edit = 255;
}
