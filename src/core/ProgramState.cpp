/*
 * Holds the one shared program state, built at the first St() call; a reset assigns a fresh object
 * over it, so references stay valid.
 */
#include "core/ProgramState.h"

#include "core/GraphColours.h"
#include "core/ProgSettings.h"
#include "core/Symbols.h"
#include "core/TimeSchedule.h"

// Defined here because destroying the unique_ptr members needs their complete classes.
ProgramState::ProgramState() = default;
ProgramState::~ProgramState() = default;
ProgramState::ProgramState(ProgramState&&) noexcept = default;
ProgramState& ProgramState::operator=(ProgramState&&) noexcept = default;

ProgramState& St() {
  static ProgramState state;
  return state;
}

void ResetProgramState() { St() = ProgramState(); }
