#pragma once
// The drivers' own state, kept between commands for the whole program run
// (a reset of the program state clears it), reached only by the instrument
// folder.
#include <QString>

#include "core/ProgramState.h"

struct InstrumentOwnVars : FolderOwnState {
  QString DeviceReply;        // the last raw answer of the YOKOGAWA and NANOVIP drivers (one character per byte)
  float ScaleFactorU = 0.0f;  // voltage and current scaling of the YOKOGAWA 2535;
  float ScaleFactorI = 0.0f;  // 1.0 after the NANOVIP drivers' command 4
};

inline InstrumentOwnVars& InstrumentOwn() { return OwnState<InstrumentOwnVars>(St().InstrumentOwnSlot); }
