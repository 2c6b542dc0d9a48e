#pragma once
// The shell's own working state, kept in the program state (a reset clears
// it) but reached only from src/app: the lock of the main menus and the
// states it keeps for the six top-level menus (app/ui/MenuState).
#include "core/ProgramState.h"

struct AppOwnVars : FolderOwnState {
  // True while LockMainMenus(false) holds the top-level menus disabled.
  bool MenusLocked = false;
  // The states the lock found, in the order of kTopLevelMenus; the restore
  // gives them back.
  bool MenuEnabled[6] = {true, true, true, true, true, true};
};

inline AppOwnVars& AppOwn() { return OwnState<AppOwnVars>(St().AppOwnSlot); }
