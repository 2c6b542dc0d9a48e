// The engine's calls back into the program while it works: every few
// thousand steps of a statement, and while another connection or program
// holds the file. Both hand the window its turns. What must hold: a wait
// that gives up inside a write marks the write refused, so that no further
// statement of it runs and its commit fails until it is rolled back (the
// engine would otherwise keep all its pages in memory); a wait that gives
// up during COMMIT fails the commit alone, which may be tried again; inside
// one action of the user (ActionWaitScope) no wait follows one that gave up.
#include "platform/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "platform/PlatformTexts.h"
#include "platform/ProgramClock.h"

namespace db {

// Called by the engine every few thousand steps of its machine: one long
// statement of a long operation (copying, renumbering or deleting a million
// rows, dropping a table) still gives the window its turns, and so does a
// watched one that runs long (LongStatementWatch); what it has written so far
// goes to the disk in steps. A write that another program kept from the file
// (busyTurn) stops here. Otherwise it does nothing but the tests.
int Database::statementTurn(void* database) {
  Database& d = *static_cast<Database*>(database);
  // The statement is working again: a wait for the file that follows is a
  // new one.
  d.waiting_ = false;
  // A write whose pages could not go into the file stops here.
  if (d.writeRefused_) return 1;
  d.spreadWrites();
  EngineWorking();
  return 0;
}

namespace {
// How long the program waits for a file that another program holds, on the
// program's clock, and the longest step of the wait.
constexpr std::chrono::seconds kLockWait{5};
constexpr int kLockWaitStepMs = 5;

// The action of the user under way (ActionWaitScope): how deep its scopes
// are, whether one of its waits for a file gave up, and whether the hold was
// told.
struct UserAction {
  int depth = 0;
  bool waitGivenUp = false;
  bool holdTold = false;
};
UserAction& TheAction() {
  // Connections belong to the thread that opened them, the window's: so
  // does the action.
  static UserAction action;
  return action;
}
}  // namespace

ActionWaitScope::ActionWaitScope() {
  UserAction& a = TheAction();
  if (a.depth++ == 0) a = {1, false, false};
}

ActionWaitScope::~ActionWaitScope() {
  UserAction& a = TheAction();
  if (--a.depth == 0) a = {};
}

bool FirstHoldOfAction() {
  UserAction& a = TheAction();
  if (a.depth == 0) return true;
  const bool first = !a.holdTold;
  a.holdTold = true;
  return first;
}

// The engine's own wait (sqlite3_busy_timeout) sleeps in steps of up to
// 100 ms and hands nobody a turn meanwhile; where it waits to let the pages
// of a long write out into the file and gives up, it keeps them in memory
// and goes on without a word. This wait sleeps a few milliseconds at a time
// and hands the window its turns between; when it gives up inside a write,
// the write fails (see writeRefused_).
int Database::busyTurn(void* database, int count) {
  Database& d = *static_cast<Database*>(database);
  const auto refuse = [&d](const char* step) {
    d.waiting_ = false;
    if (!d.committing_ && sqlite3_txn_state(d.db_, nullptr) == SQLITE_TXN_WRITE) d.writeRefused_ = true;
    PassStep(step);
    return 0;
  };
  // The upkeep gives up at once.
  if (d.upkeepRunning_) return refuse("busy-refused");
  // An action of the user that has waited its 5 s in vain tries its later
  // steps once, without a wait: it gives up as the wait that gave up did.
  if (TheAction().waitGivenUp) return refuse("busy-not-waited");
  const std::chrono::nanoseconds now = ProgramClockNow();
  // The engine counts the calls of one statement; a count that does not go
  // on from the last call (or a statement that worked meanwhile) begins a
  // new wait.
  if (!d.waiting_ || count == 0 || count != d.waitCount_ + 1) {
    d.waiting_ = true;
    d.waitBegan_ = now;
    PassStep("busy-wait");
  }
  d.waitCount_ = count;
  if (now - d.waitBegan_ >= kLockWait) {
    if (TheAction().depth > 0) TheAction().waitGivenUp = true;
    return refuse("busy-refused");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(count + 1, kLockWaitStepMs)));
  EngineWorking();
  return 1;
}

QString Database::lockedText() { return Utf16(sqlite3_errstr(SQLITE_BUSY)); }

QString HeldByProgramText() { return PlatformText(PlatformTextId::DbHeldByOwnWrite); }

bool StoreHeldByDiskCall(QString* error) {
  if (!DiskCallPending()) return false;
  // No path of the user's comes here: the window's turns during such a call
  // come only inside long operations, which put off whatever of a page
  // reaches the store.
  TurnFault("the store refused a statement while a commit's call ran beside the window");
  if (error) *error = HeldByProgramText();
  return true;
}

}  // namespace db
