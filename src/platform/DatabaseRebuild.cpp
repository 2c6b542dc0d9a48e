// The rebuild of a file made before files returned their free pages: a
// compact copy is written beside it, and its pages go back into the file in
// steps, in one write transaction with its journal. What must hold: the file
// keeps its name and node throughout, so that another reader sees the old or
// the rebuilt content and never a file that has gone; the copy needs no
// flush (a crash leaves junk that the next opening removes), but the file's
// pages are flushed before the last step commits; and only a copy that is
// still the one made here is read back.
#include "platform/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"

namespace db {

bool Database::rebuildReturningFreePages(const std::function<void(double)>& progress) {
  // The engine's own rebuild in place (VACUUM) ends in one call that copies
  // the whole rebuilt file back and commits it, a second or more on a large
  // file with no turn for the window. The same is done here in steps: the
  // engine writes a compact copy beside the file (its statements hand the
  // window its turns), and the copy's pages go back into the file through
  // the engine's backup, a few hundred pages a step, in one write
  // transaction with its journal. The file keeps its name and node
  // throughout, so another program that holds it open reads the old or the
  // rebuilt content, never a file that has gone.
  // The rebuild is the file's upkeep and waits for no one (see upkeep): a
  // file another instance or program uses now is left for a later opening,
  // before anything is copied.
  if (!control("BEGIN EXCLUSIVE")) return false;
  if (!control("COMMIT")) {
    rollback();
    return false;
  }
  PassStep("rebuild-begin");
  // From before the making of the copy until the first step of its way back
  // takes the file, a reading connection of this program holds it: another
  // instance that opens the file meanwhile cannot take it for itself and so
  // leaves the copy alone (see RemoveLeftovers), and no one writes the file.
  // What the file held then is marked by its change counter.
  sqlite3* holder = nullptr;
  if (sqlite3_open_v2(path_.toUtf8().constData(), &holder, SQLITE_OPEN_READONLY | kConnectionFlags, ProgramVfsName()) !=
          SQLITE_OK ||
      sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(holder);
    return false;
  }
  const auto release = [&holder] {
    if (holder) sqlite3_close_v2(holder);  // its read ends with it
    holder = nullptr;
  };
  struct Released {
    const std::function<void()> release;
    ~Released() { release(); }
  } released{release};
  const QByteArray counterAtCopy = ReadChangeCounter(holder);
  if (counterAtCopy.isEmpty()) return false;
  // The copy, under a name of its own, held open by this rebuild from here
  // to its end and removed on every way out (by this object going).
  const CompactCopy copy(path_);
  if (!copy.made()) return false;
  // The copy takes the mode; it needs no flush to the disk (a crash leaves
  // junk), and the engine would flush all of it at once at its end.
  if (sqlite3_exec(db_, "PRAGMA auto_vacuum=INCREMENTAL; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    return false;
  sqlite3_stmt* into = nullptr;
  int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?", -1, &into, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_bind_text(into, 1, copy.name().constData(), int(copy.name().size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(into) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  if (rc != SQLITE_OK) error_ = EngineError(db_);
  sqlite3_finalize(into);
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return false;
  // What is read back is the copy written just now and nothing else. The
  // engine wrote it by its name; the name stood for the file made here
  // before and still does afterwards, and that file, held open, can have had
  // no other name meanwhile, so the engine wrote into it. The same holds for
  // the engine's reading of it below. Its size marks what was written: whole
  // pages, the schema's and more.
  qint64 written = 0;
  if (!copy.asMade(&written) || written < 2 * pageSize_ || written % pageSize_ != 0) return false;
  const qint64 copyPages = written / pageSize_;
  const auto copyAsMade = [&] {
    qint64 now = 0;
    return copy.asMade(&now) && now == written;
  };
  PassStep("rebuild-copied");
  if (progress) progress(0.5);
  LongOperationTurn();

  sqlite3* from = nullptr;
  sqlite3_file* fromFile = nullptr;
  sqlite3_int64 fromSize = -1;
  if (sqlite3_open_v2(copy.name().constData(), &from, SQLITE_OPEN_READONLY | kConnectionFlags, ProgramVfsName()) !=
          SQLITE_OK ||
      !copyAsMade() || sqlite3_file_control(from, "main", SQLITE_FCNTL_FILE_POINTER, &fromFile) != SQLITE_OK ||
      !fromFile || !fromFile->pMethods || fromFile->pMethods->xFileSize(fromFile, &fromSize) != SQLITE_OK ||
      fromSize != written) {
    sqlite3_close_v2(from);
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(db_, "main", from, "main");
  if (!backup) {
    sqlite3_close_v2(from);
    return false;
  }
  // A quarter of a flush step per call; what has gone into the file is
  // flushed a step's worth at a time, and all of it before the last call,
  // which commits: its journal is kept for freeing in steps afterwards.
  const int stepPages = int(std::max<qint64>(SpreadBytes() / 4 / pageSize_, 1));
  const int flushEvery = 4;
  int steps = 0;
  rc = SQLITE_OK;
  // The first step takes the file for this connection alone, without
  // waiting; the holder lets go just before it.
  release();
  PassStep("rebuild-way-back");
  while (rc == SQLITE_OK) {
    // The copy is still the one made here before every step.
    if (!copyAsMade()) {
      rc = SQLITE_ABORT;
      break;
    }
    const int left = sqlite3_backup_remaining(backup);
    if (steps > 0 && left <= stepPages) {
      // Before the last call, as before a long write's commit: the pages
      // still in the engine's cache go into the file and are flushed.
      PassStep("rebuild-flush");
      sqlite3_db_cacheflush(db_);
      EngineWorking();
      flushFile();
      KeepSpentJournal(path_);
      PassStep("rebuild-commit");
      EngineWorking();
    }
    rc = sqlite3_backup_step(backup, steps == 0 ? 1 : stepPages);
    // After the first step, which cannot be the last (the copy has more
    // pages than one), the file is this connection's until the commit. It
    // goes on only where the engine reads the copy's pages and no one wrote
    // the file since the copy was made (between the holder letting go and
    // this step another instance could have); its one page, still in the
    // engine's cache, has not reached the file.
    if (steps == 0 && rc == SQLITE_OK &&
        (sqlite3_backup_pagecount(backup) != copyPages || ReadChangeCounter(db_) != counterAtCopy))
      rc = SQLITE_ABORT;
    PassStep("rebuild-step");
    // The copy made, half of the work; its pages going back, the other half.
    const int all = sqlite3_backup_pagecount(backup);
    if (progress && all > 0) progress(0.5 + 0.49 * double(all - sqlite3_backup_remaining(backup)) / all);
    if (++steps % flushEvery == 0 && rc == SQLITE_OK) flushFile();
    EngineWorking();
  }
  // On a failure the engine rolls the file back to what the commit left.
  const bool done = rc == SQLITE_DONE && sqlite3_backup_finish(backup) == SQLITE_OK;
  if (rc != SQLITE_DONE) {
    sqlite3_backup_finish(backup);
    error_ = Utf16(sqlite3_errstr(rc));
  }
  sqlite3_close_v2(from);
  if (done) PassStep("rebuild-committed");
  FreeSpentJournal(path_);
  return done;
}

}  // namespace db
