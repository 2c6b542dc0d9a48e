#include "platform/ExchangeScope.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <utility>
#include <vector>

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
  void (*turnFaultObserver)(const char*) = nullptr;
  // Work put off until after the waits (RunAfterWaits), and whether its run
  // is posted to the event loop.
  struct PutOff {
    QPointer<QObject> context;
    bool hasContext = false;
    std::function<void()> work;
  };
  std::vector<PutOff> putOff;
  bool putOffPosted = false;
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

namespace {
void PostPutOffWork();

// Runs the work put off until after the waits, from the event loop: once
// none is running (a wait begun meanwhile posts it again at its end).
void RunPutOffWork() {
  ExchangeState& s = ExchangeStateNow();
  s.putOffPosted = false;
  if (ExchangeRunning()) return;
  std::vector<ExchangeState::PutOff> work = std::move(s.putOff);
  s.putOff.clear();
  for (ExchangeState::PutOff& p : work) {
    if (p.hasContext && !p.context) continue;
    // A wait begun by earlier work takes the rest along to its end.
    if (ExchangeRunning()) {
      s.putOff.push_back(std::move(p));
      continue;
    }
    p.work();
  }
  if (!s.putOff.empty() && !ExchangeRunning()) PostPutOffWork();
}

void PostPutOffWork() {
  ExchangeState& s = ExchangeStateNow();
  QCoreApplication* app = QCoreApplication::instance();
  if (s.putOffPosted || s.putOff.empty() || !app) return;
  s.putOffPosted = true;
  QMetaObject::invokeMethod(app, &RunPutOffWork, Qt::QueuedConnection);
}

// The window's pass at the end of an exchange, or the one that takes the
// click that ends the operation: a turn like the waits' own.
template <typename Pass>
void TurnPass(ExchangeState& s, Pass pass) {
  ++s.windowTurns;
  pass();
  --s.windowTurns;
}
}  // namespace

ExchangeScope::~ExchangeScope() {
  ExchangeState& s = ExchangeStateNow();
  // The window ends the exchange while the scope still counts as open: what
  // it processes then is still part of the exchange.
  if (s.depth == 1 && s.active) TurnPass(s, [&s] { s.active->ExchangeEnds(); });
  if (--s.depth == 0) {
    s.active = nullptr;
    PostPutOffWork();
  }
}

void MessageBoxOpens() {
  if (ExchangeWindow* w = ExchangeStateNow().registered) w->BoxOpens();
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
  if (s.depth > 0 && s.active) TurnPass(s, [&s] { s.active->TakeEndOperationClick(); });
}

void RunAfterWaits(QObject* context, std::function<void()> work) {
  if (!work) return;
  if (!ExchangeRunning()) {
    work();
    return;
  }
  ExchangeState& s = ExchangeStateNow();
  if (context)
    for (ExchangeState::PutOff& p : s.putOff)
      if (p.hasContext && p.context == context) {
        p.work = std::move(work);
        return;
      }
  s.putOff.push_back({QPointer<QObject>(context), context != nullptr, std::move(work)});
}

void SetTurnFaultObserverForTests(void (*observer)(const char*)) { ExchangeStateNow().turnFaultObserver = observer; }

void TurnFault(const char* what) {
  if (void (*observer)(const char*) = ExchangeStateNow().turnFaultObserver) observer(what);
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
