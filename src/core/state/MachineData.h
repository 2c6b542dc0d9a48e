#pragma once
// One machine, equal to one row of table Motor. Every value but Polpaarzahl
// (0 = not given) and Mreib may be missing. Powers are held in W and Tth in s;
// a generator has negative Pmech and cosphi.
#include <QString>
#include <cstdint>
#include <optional>

struct MachineData {
  std::optional<int32_t> set_ID;
  QString Hersteller;
  int16_t Polpaarzahl = 0;
  std::optional<double> Pmech;
  std::optional<double> U;
  std::optional<double> M;
  std::optional<double> n;
  std::optional<double> I;
  std::optional<double> f;
  std::optional<double> cosphi;
  std::optional<double> eta;
  std::optional<double> Po;
  std::optional<double> Uo;
  std::optional<double> Io;
  std::optional<double> fo;
  std::optional<QString> Schaltungsart;  // "Y" star, "D" delta
  std::optional<double> Rs;
  std::optional<double> Mkipp_Mn;
  std::optional<double> Tth;
  std::optional<QString> I_CL;  // thermal class "A", "B", "F" or "H"
  std::optional<double> Masse;
  bool Mreib = false;  // the model's friction torque is taken as zero
};
