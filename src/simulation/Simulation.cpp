#include "simulation/Simulation.h"

#include <array>
#include <cmath>

#include "computation/Energies.h"
#include "computation/MachineFormulas.h"
#include "computation/MachineModel.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/MessageText.h"
#include "machine/MotorBrowser.h"  // MachineChoice.h holds a pointer to it
#include "platform/MessageBoxService.h"
#include "simulation/MachineChoice.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"

using namespace asmf;

namespace {

void SetUpSimModel() {
  ProgramState& st = St();
  const MachineData& m = st.MachineII;
  SimMachineModelRec& r = st.SimMachineModel;
  // Each step only while no earlier one found an error; the first error
  // shows its message and ends the set-up, the later members keep their
  // values.
  st.AsmErrorCount = 0;
  r.PelRated = CalcElecPower(m);
  // A generator's rated cosphi is negative already, so PelRated carries its
  // sign; the signed power takes the magnitude with the sign of Pmech.
  r.PelRatedSigned = VarToDouble(m.Pmech) < 0 ? -std::fabs(r.PelRated) : std::fabs(r.PelRated);
  if (AsmHasError()) return;
  r.MBreakdown = CalcBreakdownTorque(m);
  if (AsmHasError()) return;
  r.nSynRated = CalcSyncSpeedRated(m);
  if (AsmHasError()) return;
  r.SlipRated = CalcRatedSlip(m, r.nSynRated);
  if (AsmHasError()) return;
  r.P0Regress = CalcNoLoadLossEstimate(m);
  if (AsmHasError()) return;
  r.P0Polynom = CalcNoLoadLossPolynomial(m);
  if (AsmHasError()) return;
  // Errors 4 and 8 still leave the computed value in place.
  r.P0Rated = GetRatedNoLoadLossWith(m, r.P0Polynom, r.P0Regress, r.PelRated);
  if (AsmHasError()) return;
  r.kMachine = LoadLossCoefficient(m, r.PelRated, r.P0Rated, r.nSynRated);
}

}  // namespace

void CalcSimMachineModel() {
  SetUpSimModel();
  ShowAsmError(TakeAsmErrorCode());
}

void SimulateOperatingPoint(double M, double U, double f) {
  ProgramState& st = St();
  const MachineData& m = st.MachineII;
  const SimMachineModelRec& r = st.SimMachineModel;
  SimPointTermsRec& t = st.SimPointTerms;
  const double Un = VarToDouble(m.U), fn = VarToDouble(m.f), Mn = VarToDouble(m.M);
  const int p = m.Polpaarzahl;

  t.kLoad = Mn == 0 ? 0 : (r.PelRatedSigned - VarToDouble(m.Pmech) - r.P0Rated) / (Mn * Mn);
  t.MRatedAtPoint = (f == 0 || Un == 0) ? 0 : Mn * (U / Un) * (U / Un) * (fn / f) * (fn / f);
  t.SlipAtPoint = f == 0 ? 0 : r.SlipRated * fn / f;
  const double nSyn = p == 0 ? 0 : 60.0 * f / p;
  const double n = (t.MRatedAtPoint == 0 || p == 0) ? 0 : nSyn * (1 - t.SlipAtPoint * M / t.MRatedAtPoint);
  const double Pmech = CalcMechPower(M, n);
  if (f == 0 || p == 0 || fn == 0 || Un == 0) {
    t.P0AtPoint = 0;
  } else {
    const double speed = n / nSyn;
    t.P0AtPoint = ScaleByVoltageFrequency(r.P0Rated, U, Un, f, fn) * speed * speed * speed;
  }
  const double P1 = Pmech + t.P0AtPoint + t.kLoad * M * M;
  const double eta = CalcEfficiency(Pmech, P1, t.P0AtPoint);
  t.PLoss = DifferenceMagnitude(P1, Pmech);

  SetRecord& s = st.SimulatedSet;
  s = SetRecord();
  s.U_sum = U;
  s.f_sum = f;
  s.M = M;
  s.n = n;
  s.Pmech = Pmech;
  s.P_sum = P1;
  s.eta = eta;
  s.Method = st.MethodCodes[1];
}

void SimulateAllSets() {
  ProgramState& st = St();
  if (!st.bASMSim) return;
  // Without its rated torque, or with no-load power but not its voltage and
  // frequency, the model of machine II cannot be set up.
  if (!HasRatedDataForSimulation(st.MachineII)) {
    ShowMessageBox(LT(u"MachineMessages", 57), MsgButtons::Ok);
    return;
  }
  CalcSimMachineModel();  // a model error was shown; the run goes on with the values as they stand
  ResetEnergyAccumulators();
  // Whether or not the run gets through, the simulated sets evaluated before
  // are no longer those of the file.
  st.SimEvaluationValid = 0;
  if (!OpenProjectDbChecked()) return;
  const int32_t count = st.SetViewState.SetCount;
  {
    // The table is dropped, made anew and filled in one unit of work: a run
    // cut off anywhere leaves the file with the table of the run before.
    // Dropping the table of the run before is already part of the long work.
    ProgressScope progress;
    db::Transaction pass(*st.ProjectDb);
    QString err;
    if (!pass.active() || !DropTableIfExists(QStringLiteral("SimulatedValues")) ||
        !CreateSimulatedTable(&err) || !OpenSimulatedRecordset(&err)) {
      progress.finish();
      ReportStoreFailure(4, err.isEmpty() ? st.ProjectDb->errorText() : err);
      pass.rollback();
      CloseProjectDbChecked();
      return;
    }
    {
      // One pass of the read cursors for the whole run.
      SetPassReader reads;
      for (int32_t i = 1; i <= count; ++i) {
        // A number without a measured set gets no simulated row either.
        if (reads.read(i)) {
          const SetRecord& buf = reads.record();
          SimulateOperatingPoint(buf.M, buf.U_sum, buf.f_sum);
          SetRecord& s = st.SimulatedSet;
          s.t = buf.t;
          AccumulateEnergy(s.P_sum, 0, s.t);
          s.Wp = st.EnergyAccumulators.Wp;
          s.Wp_plus = st.EnergyAccumulators.Wp_plus;
          s.Wp_minus = st.EnergyAccumulators.Wp_minus;
          s.Wq = st.EnergyAccumulators.Wq;
          AppendSimulatedSet(i);
        }
        // The scope moves the bar only when its value changes; every call
        // gives the window its turn when it is due.
        progress.set(static_cast<double>(i) / count);
      }
    }
    if (!pass.commit()) ReportStoreFailure(4, st.ProjectDb->errorText());
    progress.finish();
  }
  CloseProjectDbChecked();
}

bool HasRatedDataForSimulation(const MachineData& rec) {
  for (const auto* v : {&rec.Pmech, &rec.n, &rec.U, &rec.I, &rec.f, &rec.cosphi, &rec.M})
    if (!*v) return false;
  return !rec.Po || (rec.Uo && rec.fo);
}

void RecalcSimulationIfPresent() {
  if (St().bASMSim) SimulateAllSets();
}
