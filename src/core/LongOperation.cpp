#include "core/LongOperation.h"

#include "core/UiBridge.h"

QuietWindow::QuietWindow() : lock_(!Ui().MainMenusLocked()) {
  if (lock_) Ui().LockMainMenus(false);
}

QuietWindow::~QuietWindow() {
  // The menus come back before the input scope ends; the input that came
  // meanwhile is still dropped then.
  if (lock_) Ui().LockMainMenus(true);
}

void QuietWindow::Breathe() { LongOperationTurn(); }

void QuietWindow::BreatheNow() { LongOperationTurnNow(); }
