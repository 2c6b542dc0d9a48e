#include "platform/ExchangeScope.h"

#include <chrono>

#include "platform/ProgramClock.h"

namespace {

struct ExchangeState {
  ExchangeWindow* registered = nullptr;
  ExchangeWindow* active = nullptr;  // the window the open scope began with
  int depth = 0;
  int operations = 0;  // live LongOperationMarks
  LongStatementWatch* watch = nullptr;  // the outermost live watch
  bool engineTurn = false;           // EngineWorking is giving a turn
  int windowTurns = 0;               // ExchangeWaiting is running (nested: more)
  void (*engineObserver)() = nullptr;
  bool turned = false;               // LongOperationTurn gave a turn before
  std::chrono::nanoseconds lastTurn{};  // end of that turn, on the program's clock
};

ExchangeState& ExchangeStateNow() {
  static ExchangeState s;
  return s;
}

}  // namespace

void SetExchangeWindow(ExchangeWindow* window) { ExchangeStateNow().registered = window; }

bool ExchangeWindowRegistered() { return ExchangeStateNow().registered != nullptr; }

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
  if (!s.active) return;
  ++s.windowTurns;
  s.active->ExchangeWaiting();
  --s.windowTurns;
}

bool WindowTurnRunning() { return ExchangeStateNow().windowTurns > 0; }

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

// The watch's own operation: a mark and a scope, begun inside the statement
// and ended with the watch (the scope first, as a QuietWindow ends).
namespace {
struct WatchOperation {
  LongOperationMark mark;
  ExchangeScope input;
};
WatchOperation*& watchOperation() {
  static WatchOperation* op = nullptr;
  return op;
}
}  // namespace

bool LongCommandRunning() { return ExchangeStateNow().operations > (watchOperation() ? 1 : 0); }

LongStatementWatch::LongStatementWatch() {
  ExchangeState& s = ExchangeStateNow();
  if (s.watch || s.operations > 0) return;
  watching_ = true;
  s.watch = this;
  start_ = ProgramClockNow();
}

LongStatementWatch::~LongStatementWatch() {
  if (!watching_) return;
  ExchangeStateNow().watch = nullptr;
  if (begun_) {
    delete watchOperation();
    watchOperation() = nullptr;
  }
}

void LongStatementWatch::engineWorking() {
  if (begun_ || ProgramClockNow() - start_ < std::chrono::milliseconds(20)) return;
  begun_ = true;
  watchOperation() = new WatchOperation;
  // No turn for the 20 ms so far: one now.
  ExchangeStateNow().turned = false;
}

void EngineWorking() {
  ExchangeState& s = ExchangeStateNow();
  if (s.engineObserver) s.engineObserver();
  if (s.engineTurn) return;
  if (s.operations == 0) {
    if (!s.watch) return;
    s.watch->engineWorking();
    if (s.operations == 0) return;
  }
  s.engineTurn = true;
  LongOperationTurn();
  s.engineTurn = false;
}

bool EngineTurnsDue() {
  const ExchangeState& s = ExchangeStateNow();
  return !s.engineTurn && (s.operations > 0 || s.watch);
}

void SetEngineWorkObserverForTests(void (*observer)()) { ExchangeStateNow().engineObserver = observer; }
