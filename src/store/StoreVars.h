#pragma once
// Program-wide variables of the project store.
#include "store/SetRecord.h"

struct StoreVars {
  SetViewStateRec SetViewState;
  SetRecord AsmOperatingPoint;  // last operating point of the machine model
  SetRecord SimulatedSet;       // one simulated set of machine II
};
