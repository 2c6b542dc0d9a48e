// Spread writing: a long write lets its pages out into the file as it goes
// and flushes them to the disk a step's worth at a time, so that its commit
// has only the last step left to write and flush. What must hold: these
// flushes are of the database file's data alone and come in addition to the
// commit's, never in its place; with journal mode DELETE and synchronous
// FULL the journal is on the disk before a page reaches the file, so a
// crash at any point between two flushes still rolls the write back whole.
#include "platform/Database.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"

namespace db {

qint64& SpreadBytes() {
  static qint64 bytes = qint64(4) << 20;
  return bytes;
}

void SetWriteSpreadBytes(qint64 bytes) { SpreadBytes() = std::max<qint64>(bytes, 1); }
qint64 WriteSpreadBytes() { return SpreadBytes(); }

int Database::writtenPages() const {
  int written = 0, highest = 0;
  sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 0);
  return written;
}

void Database::spreadWrites() { flushWritten(SpreadBytes(), "spread-flush", "spread-flushed"); }

void Database::flushWritten(qint64 bytes, const char* step, const char* done) {
  if (!db_ || mode_ == Mode::ReadOnly || sqlite3_get_autocommit(db_)) return;
  const int written = writtenPages();
  if (written == writtenAtFlush_ || qint64(written - writtenAtFlush_) * pageSize_ < bytes) return;
  writtenAtFlush_ = written;
  ++flushes_;
  PassStep(step);
  flushFile();
  PassStep(done);
}

bool Database::flushFile() {
  // The engine writes a page into the file only once the journal that holds
  // the page's old content is on the disk (journal mode DELETE, synchronous
  // FULL), so a crash at any moment still finds every page it needs to roll
  // back; flushing the file earlier than the commit changes nothing of that,
  // the system could have written the same data out on its own. The commit
  // then has only what came after the last flush to wait for.
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return false;
  return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL | SQLITE_SYNC_DATAONLY) == SQLITE_OK;
}

}  // namespace db
