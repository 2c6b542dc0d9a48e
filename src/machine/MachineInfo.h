#pragma once
// The lines of the machine information dialog: label, value and unit joined
// without separators. Values are rounded to three decimals unless a line says
// otherwise, written with the locale decimal separator; a missing value
// writes nothing between label and unit.
#include <QStringList>
#include <optional>

#include "core/state/MachineData.h"

// The model values of the comparison machine that its lines show beside the
// record. They come from the simulation's model of MachineII; a value that
// has not been computed is missing.
struct ComparisonModelValues {
  std::optional<double> Pelec;      // rated electrical power [W]
  std::optional<double> nSyn;       // synchronous speed [1/min]
  std::optional<double> slip;       // rated slip, fraction
  std::optional<double> PoRegress;  // [W]
  std::optional<double> PoPolynom;  // [W]
  std::optional<double> PoRech;     // [W]
  std::optional<double> kMaschine;  // load-loss coefficient [W/Nm²]
};

// Mode 10: the identified model of MachineI (AsmResults), the groups chosen
// by AsmKnownFlags.
QStringList MachineModelInfoLines();

// Mode 6: the rated and no-load data of the comparison machine m and the
// model values beside them.
QStringList ComparisonMachineInfoLines(const MachineData& m, const ComparisonModelValues& model);

// The lines the dialog shows in a mode: 10 the project machine's model, 6 the
// comparison machine MachineII (with the model values the simulation holds),
// any other mode none.
QStringList MachineInfoLines(int mode);
