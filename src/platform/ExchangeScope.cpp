#include "platform/ExchangeScope.h"

#include <chrono>

#include "platform/ProgramClock.h"

namespace {

struct ExchangeState {
  ExchangeWindow* registered = nullptr;
  ExchangeWindow* active = nullptr;  // the window the open scope began with
  int depth = 0;
  int operations = 0;  // live LongOperationMarks
  bool turned = false;               // LongOperationTurn gave a turn before
  std::chrono::nanoseconds lastTurn{};  // end of that turn, on the program's clock
};

ExchangeState& ExchangeStateNow() {
  static ExchangeState s;
  return s;
}

}  // namespace

void SetExchangeWindow(ExchangeWindow* window) { ExchangeStateNow().registered = window; }

ExchangeScope::ExchangeScope() {
  ExchangeState& s = ExchangeStateNow();
  if (s.depth++ == 0) {
    s.active = s.registered;
    if (s.active) s.active->ExchangeBegins();
  }
}

ExchangeScope::~ExchangeScope() {
  ExchangeState& s = ExchangeStateNow();
  // The window ends the exchange while the scope still counts as open: what
  // it processes then is still part of the exchange.
  if (s.depth == 1 && s.active) s.active->ExchangeEnds();
  if (--s.depth == 0) s.active = nullptr;
}

bool ExchangeRunning() { return ExchangeStateNow().depth > 0; }

void ExchangeWaiting() {
  ExchangeState& s = ExchangeStateNow();
  if (s.active) s.active->ExchangeWaiting();
}

void TakeEndOperationClick() {
  ExchangeState& s = ExchangeStateNow();
  if (s.depth > 0 && s.active) s.active->TakeEndOperationClick();
}

LongOperationMark::LongOperationMark() { ++ExchangeStateNow().operations; }

LongOperationMark::~LongOperationMark() { --ExchangeStateNow().operations; }

bool LongOperationRunning() { return ExchangeStateNow().operations > 0; }

void LongOperationTurnNow() {
  if (!ExchangeRunning()) return;
  ExchangeWaiting();
  // Measured from the end of the turn: a slow repaint does not leave the
  // operation only one turn's worth of time.
  ExchangeState& s = ExchangeStateNow();
  s.turned = true;
  s.lastTurn = ProgramClockNow();
}

void LongOperationTurn() {
  if (!ExchangeRunning()) return;
  const ExchangeState& s = ExchangeStateNow();
  if (s.turned && ProgramClockNow() - s.lastTurn < std::chrono::milliseconds(20)) return;
  LongOperationTurnNow();
}
