// The file of a connection that writes is shrunk from its end in steps,
// through the engine's table of file methods with a truncation of the
// program's own, so that a commit that returned many free pages does not
// hold the window while the system frees the blocks. What must hold: the
// steps run only where the engine itself truncates (after the commit's
// journal is gone, or in a rollback with its journal still beside it), and
// since the file's first page names its size, every step leaves a file the
// engine reads as the shorter one.
#include <sqlite3.h>

#include <QtGlobal>
#include <algorithm>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"
#include "platform/ExchangeScope.h"

namespace db {

namespace {
// A commit that returned many free pages ends with the engine shrinking the
// file, after its journal is gone, in one call; freeing a hundred megabytes
// of blocks at once holds the window. The file of a connection that writes
// is shrunk from its end in steps instead, each of which hands the window
// its turn. The file's first page names its size, so a longer file reads as
// the shorter one: a crash between two steps leaves what a crash just before
// the engine's own call would leave. A rollback restoring the file's old
// size goes the same way, its journal still beside it.
struct SteppedTruncation {
  const sqlite3_io_methods* engine = nullptr;  // the system's own, of the first file
  sqlite3_io_methods methods{};                // the same with TruncateInSteps
};
SteppedTruncation& Stepped() {
  static SteppedTruncation s;
  return s;
}

int TruncateInSteps(sqlite3_file* file, sqlite3_int64 size) {
  const sqlite3_io_methods* engine = Stepped().engine;
  sqlite3_int64 now = 0;
  if (engine->xFileSize(file, &now) == SQLITE_OK) {
    const sqlite3_int64 step = std::max<qint64>(SpreadBytes(), 4096);
    while (now - size > step) {
      now -= step;
      PassStep("shrink");
      const int rc = engine->xTruncate(file, now);
      if (rc != SQLITE_OK) return rc;
      EngineWorking();
    }
  }
  return engine->xTruncate(file, size);
}
}  // namespace

void TruncateFileInSteps(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return;
  SteppedTruncation& s = Stepped();
  if (!s.engine) {
    s.engine = file->pMethods;
    s.methods = *file->pMethods;
    s.methods.xTruncate = &TruncateInSteps;
  }
  if (file->pMethods == s.engine) file->pMethods = &s.methods;
}

}  // namespace db
