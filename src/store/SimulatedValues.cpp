#include "store/SimulatedValues.h"

// Placeholder bodies until the simulated-values table is built.
bool CreateSimulatedTable(QString* error) {
  if (error) *error = QString();
  return false;
}
bool OpenSimulatedRecordset(QString* error) {
  if (error) *error = QString();
  return false;
}
bool AppendSimulatedSet(int32_t) { return false; }
SimulatedRead ReadSimulatedSet(int32_t) { return SimulatedRead::NoRow; }
