/*
 * Guards SimulateAllSets by bASMSim, so without a comparison machine nothing runs.
 */
#include "simulation/SimRecompute.h"

#include "core/ProgramState.h"
#include "simulation/Simulation.h"

void RecalcSimulationIfPresent() {
  if (St().bASMSim) SimulateAllSets();
}
