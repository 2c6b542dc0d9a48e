#include "core/LongOperation.h"

#include <chrono>

#include "core/UiBridge.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kTurnEvery = std::chrono::milliseconds(20);

// One time for all scopes: nested operations share the window's turns.
Clock::time_point& lastTurn() {
  static Clock::time_point t{};
  return t;
}
}  // namespace

QuietWindow::QuietWindow() : lock_(!Ui().MainMenusLocked()) {
  if (lock_) Ui().LockMainMenus(false);
}

QuietWindow::~QuietWindow() {
  // The menus come back before the input scope ends; the input that came
  // meanwhile is still dropped then.
  if (lock_) Ui().LockMainMenus(true);
}

void QuietWindow::Breathe() {
  if (!ExchangeRunning()) return;
  const Clock::time_point now = Clock::now();
  if (now - lastTurn() < kTurnEvery) return;
  ExchangeWaiting();
  // Measured from the end of the turn: a slow repaint does not leave the
  // operation only one turn's worth of time.
  lastTurn() = Clock::now();
}
