#include "computation/SetValues.h"

#include <cmath>

#include "computation/MachineModel.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"

double PowerTriangleFactor() {
  const ProgramState& st = St();
  switch (st.iNetConfIndex) {
    case 1:  // one phase of a symmetric three-phase net
    case 2:  // line voltage, line current, total power of a three-phase machine
    case 5:  // the line-to-line recorder: the same sums
      return std::sqrt(3.0);
    case 4:
      // The three-phase recorder stores the mean line current and the total
      // apparent power of the three phases; its "U sum" is the mean
      // line-to-neutral voltage (L-N) or the mean line-to-line voltage (L-L).
      return st.MeasurementDevice == QStringView(DevNameIskra_4uRecLN) ? 3.0 : std::sqrt(3.0);
    default:
      return 1.0;
  }
}

void ComputePowerTriangle(double U, double I, double P, double phiOld) {
  ProgramState& st = St();
  const double S = U * I * PowerTriangleFactor();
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

bool MachineValuesComputable() {
  const ProgramState& st = St();
  // The method is always 0 or 1; any other value leaves the machine fields
  // as they are rather than storing a letter that does not exist.
  return (st.iNetConfIndex == 2 || st.iNetConfIndex == 5) && st.MachineUsable &&
         (st.iCalcMethod == 0 || st.iCalcMethod == 1);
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
  if (MachineValuesComputable()) {
    ComputeAsmOperatingPoint(set.U_sum, set.I_sum, set.f_sum, set.P_sum, set.phi_sum, st.iCalcMethod);
    set.n = st.AsmOperatingPoint.n;
    set.M = st.AsmOperatingPoint.M;
    set.Pmech = st.AsmOperatingPoint.Pmech;
    set.eta = st.AsmOperatingPoint.eta;
    set.Method = st.MethodCodes[st.iCalcMethod];
  }
  set.Edit = 255;
}
