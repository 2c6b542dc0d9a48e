#pragma once
// Program-wide variables of the machine data and model.
#include <QString>
#include <cstdint>
#include <memory>

#include "core/state/MachineData.h"

namespace db {
class Database;
}

// The identified model of MachineI (written by the identification steps,
// read by the operating point, the information dialog, the evaluation and
// the reports). Every member starts at 0 and keeps its value until a step
// writes it again.
struct AsmResultsRec {
  double Pelec_n = 0;
  double nSyn_n = 0;
  double Nennschlupf = 0;
  double phi_n = 0;
  double Po_regress = 0;
  double Po_polynom = 0;
  double M_RZM_D_n = 0;
  double M_RZM_Y_n = 0;
  double Mreib_D_n = 0;
  double Mreib_Y_n = 0;
  double Po_D_n = 0;
  double Po_Y_n = 0;
  double Po_RZM = 0;
  double Po_rech = 0;
  double k_maschine = 0;
  double R2 = 0;
  double cosphi_o = 0;
  double phi_o = 0;
  double nSyn_o = 0;
  double M_RZM_D_o = 0;
  double M_RZM_Y_o = 0;
  double Po_D_o = 0;
  double Po_Y_o = 0;
  double Kippschlupf = 0;
  double Kippmoment = 0;
  double Tth_ICL = 0;
  double k_RZM = 0;
  double ThermalTimeConstant = 0;  // s, used by the evaluation's time window
  double Mreib_rech = 0;
  double Rs_polynom = 0;
  double Rs_rech = 0;
  double LossPower = 0;  // loss power of the set being evaluated
};

// Working terms of the last operating point.
struct AsmPointTermsRec {
  double Un = 0;       // rated voltage of MachineI (0 when missing)
  double fn = 0;       // rated frequency of MachineI (0 when missing)
  double Po_pt = 0;    // no-load loss at the operating point
  double M_first = 0;  // first-pass torque of the power balance
  double n_first = 0;  // first-pass speed of the power balance
  double nSyn_pt = 0;  // synchronous speed at the point's frequency
};

struct MachineVars {
  MachineData MachineI;   // project machine
  MachineData MachineII;  // comparison machine

  // Which data groups MachineI holds (set by every identification):
  // 0 rated data, 1 no-load data, 2 pole pairs, 3 connection, 4 Rs,
  // 5 Mkipp_Mn, 6 Tth, 7 I_CL, 8 Masse.
  bool AsmKnownFlags[9] = {};
  // Model errors found by the step that ran last (0 = success).
  int16_t AsmErrorCount = 0;
  AsmResultsRec AsmResults;
  AsmPointTermsRec AsmPointTerms;

  // Value-quality classes: worst class since the last "Set" and the label of
  // the last class asked for with its label.
  int16_t SetQuality = 0;
  QString QualityText;

  // Online no-load readings of the machine page: rows 1..7 hold P, U, I, f of
  // the valid readings, row 0 their means.
  int16_t NoLoadSampleCount = 0;
  double NoLoadTable[8][5] = {};

  // The open motor database, or none; open only during one operation.
  std::shared_ptr<db::Database> MotorDb;
  // The motor database file found compatible before its first write in this
  // program run (empty until then).
  QString MotorDbWriteChecked;
};
