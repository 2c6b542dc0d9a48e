#include "simulation/Simulation.h"

#include <array>

#include "core/ProgramState.h"
#include "machine/MachineModel.h"

void CalcSimMachineModel() {}

void SimulateOperatingPoint(double, double, double) {}

void SimulateAllSets() {
  if (!St().bASMSim) return;
  // The simulation of machine II comes with the comparison dialogs.
}

void EvaluateSimulatedValues() {
  if (!St().bASMSim) return;
  // The evaluation of the simulated sets comes with the simulation.
}

int16_t AssessSetQuality(const SetRecord& rec, const QString& tag) {
  static const std::array<QString, 7> keys = {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("8"),
                                              QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("9"),
                                              QStringLiteral("10")};
  const std::array<double, 7> values = {rec.U_sum, rec.f_sum, rec.M, rec.P_sum, rec.n, rec.Pmech, rec.eta};
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);  // SetQuality := 0
  for (size_t i = 0; i < keys.size(); ++i) AssessValueQuality(values[i], keys[i], tag, false);
  return St().SetQuality;
}
