#pragma once
// Program-wide variables of the machine data and model.
#include "machine/MachineData.h"

struct MachineVars {
  MachineData MachineI;   // project machine
  MachineData MachineII;  // comparison machine
};
