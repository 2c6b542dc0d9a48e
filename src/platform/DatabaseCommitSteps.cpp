// The end of a write in steps: a long write lets out and flushes its last
// pages before COMMIT, so that the commit writes the file's first page,
// flushes little and removes the journal; the journal's blocks are then
// freed in steps under its second name. What must hold is the order: the
// pages into the file, the file's flush, the journal's second name, COMMIT,
// and only then the freeing of the second name. The journal under its own
// name is the engine's alone: after a failed commit it rolls back from it.
#include "platform/Database.h"

#include <sqlite3.h>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "platform/PlatformTexts.h"

namespace db {

bool Database::finishWrite(const WriteEndSteps& steps) {
  if (flushes_ == 0) return true;
  // A long write: the pages still in the engine's cache go into the file
  // and are flushed before the commit, which then writes the file's first
  // page, flushes little and removes the journal.
  PassStep(steps.pages);
  LongOperationTurn();
  if (const int rc = sqlite3_db_cacheflush(db_); rc != SQLITE_OK) {
    error_ = writeRefused_ ? lockedText() : Utf16(sqlite3_errstr(rc));
    return false;
  }
  PassStep(steps.flush);
  LongOperationTurn();
  flushFile();
  KeepSpentJournal(path_);
  PassStep(steps.commit);
  LongOperationTurn();
  return true;
}

bool Database::commit() {
  if (!db_) {
    error_ = PlatformText(PlatformTextId::DbNotOpen);
    return false;
  }
  if (writeRefused_) {
    error_ = lockedText();
    return false;
  }
  if (refusedDuringDiskCall()) return false;
  static constexpr WriteEndSteps kCommandEnd{"commit-pages", "commit-flush", "commit", "committed"};
  return commitWrite(kCommandEnd);
}

bool Database::commitWrite(const WriteEndSteps& steps) {
  if (inTransaction() && !finishWrite(steps)) return false;
  const bool longWrite = flushes_ > 0;
  committing_ = true;
  const bool committed = control("COMMIT");
  committing_ = false;
  flushes_ = 0;
  if (longWrite) {
    // Also when the commit failed: the journal keeps its own name then.
    if (committed) PassStep(steps.committed);
    FreeSpentJournal(path_);
  }
  return committed;
}

}  // namespace db
