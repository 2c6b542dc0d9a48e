#pragma once
// An instrument exchange and the window. Each exchange waits fixed times for
// the instrument; during those waits the window must keep repainting, while
// the user's input must not run: during a page's tick that keeps input it
// stays queued and runs after the tick; elsewhere it is dropped, except on
// the control that ends the running operation, which is taken after the
// exchange.
//
// The program's side only opens scopes: an ExchangeScope lives as long as an
// exchange (or a whole operation of several exchanges) runs, and the waits
// call ExchangeWaiting() over and over. What happens then belongs to the
// window side, which registers an ExchangeWindow; without one (a run without
// a window, tests of the drivers) scopes and waits do nothing more.
#include <chrono>
#include <functional>

class QObject;

class ExchangeWindow {
 public:
  virtual ~ExchangeWindow() = default;
  // The outermost scope opens: from now on user input is held back.
  virtual void ExchangeBegins() = 0;
  // A wait is under way: process the window's events other than user input.
  virtual void ExchangeWaiting() = 0;
  // The outermost scope closes (it still counts as open during this call):
  // input that came meanwhile is dropped (in a tick that keeps input it
  // stays queued), a click on the control that ends the operation goes on
  // to it.
  virtual void ExchangeEnds() = 0;
  // Inside the outermost scope, once the instrument has answered: input that
  // came meanwhile goes through the window now, and a click held for the
  // control that ends the operation goes on to it at once.
  virtual void TakeEndOperationClick() {}
  // A message box is about to open (not inside a turn).
  virtual void BoxOpens() {}
};

// Registers the window side; nullptr: none. A scope that is open keeps the
// window it began with.
void SetExchangeWindow(ExchangeWindow* window);
// True while a window side is registered: the program has its window (the
// main window registers it as it is made, at start-up).
bool ExchangeWindowRegistered();

// Scopes nest: only the outermost one begins and ends the exchange.
class ExchangeScope {
 public:
  ExchangeScope();
  ~ExchangeScope();
  ExchangeScope(const ExchangeScope&) = delete;
  ExchangeScope& operator=(const ExchangeScope&) = delete;
};

// Tells the window side that a message box is about to open.
void MessageBoxOpens();

// True while a scope is open.
bool ExchangeRunning();
// Called by the waits of an exchange, as often as the window should react.
void ExchangeWaiting();
// True while the window has its turn (ExchangeWaiting runs, or the pass at
// the end of an exchange, or the one that takes the click that ends the
// operation): what runs then are the window's posted events and timers.
bool WindowTurnRunning();
// While the window waits (an exchange is open: an instrument exchange, a
// long operation or a watched statement that has run long, each with its
// turns and the pass at its end), a page's work that reaches the store (a
// set grid fitted to a new height, curves read again for a new width)
// never runs: it is put off until after the wait.
// Runs work now when no exchange is open; else once, from the event
// loop, right after the outermost wait has ended (and later still if
// another wait has begun by then). Work put off for the same context
// replaces the earlier one, so that a page fitted to several sizes in a wait
// fits itself once, to the last; work whose context is gone is forgotten.
// Without a context each request runs.
void RunAfterWaits(QObject* context, std::function<void()> work);

// Tests: told of what must never happen from a turn of the window (the
// store refusing a statement because a commit's call runs beside the
// window, a message box opened inside a turn), with a word for it; nullptr:
// none, as in the program.
void SetTurnFaultObserverForTests(void (*observer)(const char* what));
// Tells the tests' observer of such a fault; does nothing in the program.
void TurnFault(const char* what);

// Called inside a scope whose instrument work is done: a click on the
// control that ends the running operation, made during the exchange, runs
// its handler now, so the caller learns of it before it goes on (rather than
// when the window next takes its events). Nothing happens without a window.
void TakeEndOperationClick();

// A long operation of the program's own (a pass over the sets, an export, a
// printout) keeps the window alive through the same scopes and waits. While
// it runs, the timers of the instrument pages start no tick: a tick reads the
// instrument and stores sets, which must not happen in the middle of another
// operation. Marks nest.
class LongOperationMark {
 public:
  LongOperationMark();
  ~LongOperationMark();
  LongOperationMark(const LongOperationMark&) = delete;
  LongOperationMark& operator=(const LongOperationMark&) = delete;
};

// True while a mark lives.
bool LongOperationRunning();
// True while a mark lives that the program set as an operation began, not
// only the one of a watched statement that ran long (LongStatementWatch).
bool LongCommandRunning();

// Inside a long operation (or an exchange): lets the window's pending events
// other than input run, at most every 20 ms of the program's clock
// (ProgramClock.h); between turns it only reads the clock, so it may be called
// as often as convenient. One time of the last turn for all callers: nested
// operations and the engine's own calls during one long statement share the
// turns.
void LongOperationTurn();
// A turn at once, whatever the time since the last one: an operation that
// begins as a dialog closes lets the window repaint what the dialog covered.
void LongOperationTurnNow();

// A statement that may run long outside a long operation (a count of all
// sets, which the page set-ups need), or a commit's call that waits for the
// disk (DiskCall): short ones cost nothing, but once it
// has run for a turn's spacing (20 ms of the program's clock) it becomes a
// long operation of its own until the watch ends: input is dropped, the
// instrument pages start no tick, and the engine's calls give the window its
// turns. Inside a long operation a watch does nothing. Watches nest; the
// outermost one counts.
class LongStatementWatch {
 public:
  LongStatementWatch();
  ~LongStatementWatch();
  LongStatementWatch(const LongStatementWatch&) = delete;
  LongStatementWatch& operator=(const LongStatementWatch&) = delete;

 private:
  friend void EngineWorking();
  void engineWorking();
  bool watching_ = false;
  bool begun_ = false;
  std::chrono::nanoseconds start_{};
};

// Called by the database engine every few thousand steps of a statement,
// between the short steps of its wait for a file that another program holds,
// and by the window while it waits for a call beside it (DiskCall):
// inside a long operation, or once a watched statement has run long, the
// window gets its turn (LongOperationTurn). A turn's own events that run a
// statement take no turn inside it.
void EngineWorking();

// True where EngineWorking would give the window its turns: inside a long
// operation, or while a statement is watched; not during a turn.
bool EngineTurnsDue();

// Tests: called at each EngineWorking, before anything else (a test clock
// moves on with the engine's work); nullptr: none.
void SetEngineWorkObserverForTests(void (*observer)());
