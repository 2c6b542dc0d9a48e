// The rebuild of a file made before files returned their free pages: a
// compact copy is written beside it, and its pages go back into the file in
// steps, in one write transaction with its journal. What must hold: the file
// keeps its name and node throughout, so that another reader sees the old or
// the rebuilt content and never a file that has gone; the copy needs no
// flush (a crash leaves junk that the next opening removes), but the file's
// pages are flushed before the last step commits; and only a copy that is
// still the one made here is read back.
#include "platform/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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
  // A name beside the file that is not the program's to free leaves the
  // file as it is. The copy is made new and empty here, before the engine
  // writes into it, so that it is nothing but the program's own.
  if (!RemoveCompactCopy(path_)) return false;
  const QByteArray copy = CompactCopyName(path_);
  struct stat made {};
  {
    const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool seen = ::fstat(fd, &made) == 0;
    ::close(fd);
    if (!seen) return false;
  }
  // It goes again on every way out of here.
  struct Dropped {
    const QByteArray& name;
    const struct stat& made;
    ~Dropped() { DropMadeFile(name, made); }
  } dropped{copy, made};
  // The copy takes the mode; it needs no flush to the disk (a crash leaves
  // junk), and the engine would flush all of it at once at its end.
  if (sqlite3_exec(db_, "PRAGMA auto_vacuum=INCREMENTAL; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    return false;
  // From the making of the copy until the first step of its way back takes
  // the file, a reading connection of this program holds it: another
  // instance that opens the file meanwhile cannot take it for itself and so
  // leaves the copy alone (see RemoveLeftovers).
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
  sqlite3_stmt* into = nullptr;
  int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?", -1, &into, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(into, 1, copy.constData(), int(copy.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(into) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  if (rc != SQLITE_OK) error_ = EngineError(db_);
  sqlite3_finalize(into);
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // What is read back is the copy written just now, nothing that took its
  // name meanwhile; one removed all the same (by a program that does not
  // ask) is not taken back.
  struct stat written {};
  if (rc != SQLITE_OK || ::lstat(copy.constData(), &written) != 0) return false;
  made.st_size = written.st_size;
  const auto copyAsMade = [&] {
    struct stat now {};
    return ::lstat(copy.constData(), &now) == 0 && SameFile(now, made) && now.st_nlink == 1 &&
           now.st_size == made.st_size;
  };
  if (!copyAsMade()) return false;
  PassStep("rebuild-copied");
  if (progress) progress(0.5);
  LongOperationTurn();

  sqlite3* from = nullptr;
  if (sqlite3_open_v2(copy.constData(), &from, SQLITE_OPEN_READONLY | kConnectionFlags, ProgramVfsName()) != SQLITE_OK) {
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
  while (rc == SQLITE_OK) {
    // From the first step on this connection holds the file, and no other
    // opening removes the copy; one removed before is not taken back.
    if (steps > 0 && !copyAsMade()) {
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
    // The first step takes the file for this connection alone; the holder
    // lets go just before it.
    if (steps == 0) release();
    rc = sqlite3_backup_step(backup, steps == 0 ? 1 : stepPages);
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
