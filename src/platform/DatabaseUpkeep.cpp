// The upkeep of a file opened for writing, outside a transaction: returning
// free pages to the disk in pieces of bounded time, shortening a file that a
// crash left longer than its pages, and the choice of a rebuild for a file
// made before files returned their free pages (DatabaseRebuild.cpp). What
// must hold: each part is a transaction of its own that a crash rolls back
// whole; moved pages are flushed before their commit like any long write's;
// the file is shortened only under the engine's exclusive lock.
#include "platform/Database.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <algorithm>
#include <chrono>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "platform/ProgramClock.h"

namespace db {

namespace {
// The free pages go back in pieces, each of which ends once it has run this
// long less what the last flush took, but never shorter than the least; the
// window has its turn after each. A piece that ends a megabyte of moved
// pages is followed by their flush; with it, it stays well under 50 ms,
// however slow the file and the disk.
constexpr std::chrono::milliseconds kPieceTime{15};
constexpr std::chrono::milliseconds kLeastPieceTime{2};
constexpr qint64 kCompactFlushBytes = qint64(1) << 20;
}  // namespace

bool Database::compactFreePages(const std::function<void(double)>& progress) {
  const qint64 total = pragmaNumber("PRAGMA freelist_count");
  if (total <= 0) return true;
  // A pending read would keep the engine from moving the pages it reads.
  finishStatements();
  if (!begin()) return false;
  // The engine moves one page per row of the statement: a piece is a run of
  // rows, ended by the time it took; the statement, reset, keeps what it did
  // and goes on where it stopped when stepped again.
  sqlite3_stmt* piece = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA incremental_vacuum", -1, &piece, nullptr);
  // The first piece is the shortest: how long a flush takes is not known
  // before it.
  std::chrono::nanoseconds flushTook = kPieceTime - kLeastPieceTime;
  qint64 returned = 0, returnedAtFlush = 0;
  while (rc == SQLITE_OK) {
    PassStep("compact");
    const std::chrono::nanoseconds start = ProgramClockNow();
    const std::chrono::nanoseconds length =
        std::max<std::chrono::nanoseconds>(kPieceTime - flushTook, kLeastPieceTime);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(piece)) == SQLITE_ROW) {
      ++returned;
      if (ProgramClockNow() - start >= length) break;
    }
    sqlite3_reset(piece);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
      rc = step;
      break;
    }
    // Every megabyte of moved pages goes into the file and to the disk
    // after its piece, not all at the commit; a flush after every piece
    // would cost two syncs of the disk each.
    if (step == SQLITE_DONE || (returned - returnedAtFlush) * pageSize_ >= kCompactFlushBytes) {
      returnedAtFlush = returned;
      const std::chrono::nanoseconds flushStart = ProgramClockNow();
      if (sqlite3_db_cacheflush(db_) != SQLITE_OK) {
        rc = SQLITE_ERROR;
        break;
      }
      flushWritten(1, "compact-flush", "compact-flushed");
      flushTook = ProgramClockNow() - flushStart;
    }
    if (progress) progress(std::min(0.99, double(returned) / double(total)));
    LongOperationTurnNow();
    if (step == SQLITE_DONE) break;
  }
  if (rc != SQLITE_OK) error_ = EngineError(db_);
  sqlite3_finalize(piece);
  static constexpr WriteEndSteps kCompactionEnd{"compact-pages", "compact-end-flush", "compact-commit",
                                                "compact-committed"};
  if (rc == SQLITE_OK && commitWrite(kCompactionEnd)) return true;
  // The engine may have rolled the transaction back itself (a full disk).
  const QString err = error_;
  if (inTransaction()) rollback();
  FreeSpentJournal(path_);
  error_ = err;
  return false;
}

Database::Upkeep Database::neededUpkeep() {
  if (!db_ || mode_ == Mode::ReadOnly || inTransaction() || DiskCallPending()) return Upkeep::None;
  const qint64 pages = pragmaNumber("PRAGMA page_count");
  const qint64 free = pragmaNumber("PRAGMA freelist_count");
  if (pages <= 0 || free < 0) return Upkeep::None;
  if (returnsFreePages_) {
    // A few free pages wait for the next rows; more go back to the disk.
    if (free > 0 && (free >= 256 || free * 32 >= pages)) return Upkeep::ReturnPages;
  } else if (pages >= 64 && free * 5 >= pages) {
    // A file made before files returned their free pages keeps the pages its
    // commands free; the engine takes the mode only with a rebuild.
    return Upkeep::Rebuild;
  }
  // The file's first page names its size; a crash while the file was
  // being shortened leaves it longer.
  if (QFileInfo(path_).size() > pages * pageSize_) return Upkeep::Shorten;
  return Upkeep::None;
}

bool Database::upkeepDue() { return neededUpkeep() != Upkeep::None; }

bool Database::upkeep(const std::function<void(double)>& progress) {
  if (db_ && refusedDuringDiskCall()) return false;
  // The upkeep waits for no one: while another instance or program holds the
  // file, it gives up at once and the file stays as it is until a later
  // opening; and whoever waits for this file waits no longer for it than
  // it takes without a wait of its own.
  struct NoWait {
    bool& running;
    explicit NoWait(bool& r) : running(r) { running = true; }
    ~NoWait() { running = false; }
  } noWait{upkeepRunning_};
  switch (neededUpkeep()) {
    case Upkeep::None: return true;
    case Upkeep::Shorten: return shortenToLastPage();
    case Upkeep::ReturnPages:
      if (!compactFreePages(progress)) return false;
      break;
    case Upkeep::Rebuild: {
      // As a transaction of its own that a crash rolls back whole; one that
      // cannot run now (a read still pending, the disk full) leaves the
      // file as it was.
      finishStatements();
      PassStep("rebuild");
      const bool rebuilt = rebuildReturningFreePages(progress);
      const QString err = error_;
      schemaChanged();
      returnsFreePages_ = pragmaNumber("PRAGMA auto_vacuum") == 2;
      PassStep("rebuilt");
      error_ = err;
      // A rebuild that could not get the file has rolled itself back.
      writeRefused_ = false;
      if (!rebuilt) return false;
      break;
    }
  }
  // What is left: a file still longer than its pages.
  return neededUpkeep() != Upkeep::Shorten || shortenToLastPage();
}

bool Database::shortenToLastPage() {
  // Under the engine's exclusive lock, so that no other program reads the
  // file meanwhile; the engine reads the file's length anew with the next
  // transaction. Shortened in steps, each of which hands the window its turn.
  finishStatements();
  if (!control("BEGIN EXCLUSIVE")) return false;
  const qint64 pages = pragmaNumber("PRAGMA page_count");
  sqlite3_file* file = nullptr;
  bool done = pages > 0 &&
              sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
              file->pMethods;
  if (done) {
    PassStep("shorten");
    done = file->pMethods->xTruncate(file, pages * pageSize_) == SQLITE_OK;
    if (!done) error_ = Utf16(sqlite3_errstr(SQLITE_IOERR));
  }
  if (!control("COMMIT")) {
    rollback();
    return false;
  }
  return done;
}

}  // namespace db
