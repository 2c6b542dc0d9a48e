#include "platform/DatabaseFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>

#include "platform/Database.h"
#include "platform/DiskWaits.h"

namespace db {

namespace {

// No mutex: as for the program's own connections, a connection belongs to
// the one thread that opened it.
constexpr int kFileConnectionFlags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
constexpr int kFileBusyWaitMs = 5000;

StepHook& TheStepHook() {
  static StepHook hook;
  return hook;
}

// A connection of its own, closed when it goes out of scope.
class FileConnection {
 public:
  FileConnection(const QString& path, int flags) {
    // Refused during a turn of the window while a disk call runs beside it
    // (see Database): the file counts as held.
    if (StoreHeldByDiskCall(nullptr)) {
      rc_ = SQLITE_BUSY;
      return;
    }
    rc_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, flags | kFileConnectionFlags, ProgramVfsName());
    if (h_) sqlite3_busy_timeout(h_, kFileBusyWaitMs);
  }
  ~FileConnection() { sqlite3_close_v2(h_); }
  FileConnection(const FileConnection&) = delete;
  FileConnection& operator=(const FileConnection&) = delete;

  bool opened() const { return rc_ == SQLITE_OK; }
  int runSql(const char* sql) {
    rc_ = h_ ? sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
    return rc_;
  }
  int code() const { return rc_; }
  QString text() const { return h_ ? QString::fromUtf8(sqlite3_errmsg(h_)) : QString(); }
  sqlite3* handle() const { return h_; }

 private:
  sqlite3* h_ = nullptr;
  int rc_ = SQLITE_OK;
};

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

QStringList ExistingCompanions(const QString& path) {
  QStringList out;
  for (const QString& f : CompanionFiles(path))
    if (QFileInfo::exists(f)) out.append(f);
  return out;
}

}  // namespace

QStringList CompanionFiles(const QString& path) {
  return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

QByteArray DatabaseChangeStamp(const QString& path) {
  for (const QString& f : CompanionFiles(path))
    if (QFileInfo::exists(f)) return {};
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(28);
  if (head.size() != 28 || !head.startsWith(QByteArrayView("SQLite format 3", 16))) return {};
  QByteArray stamp = head.sliced(24, 4);
  for (const int64_t v : {int64_t(info.st_size), int64_t(info.st_mtim.tv_sec), int64_t(info.st_mtim.tv_nsec)})
    stamp.append(reinterpret_cast<const char*>(&v), sizeof v);
  return stamp;
}

bool StampCarriesCounter(const QByteArray& stamp, const QByteArray& counter) {
  // The stamp begins with the counter's four bytes.
  return counter.size() == 4 && stamp.size() > 4 && stamp.startsWith(counter);
}

QString TempFolder() {
  // The engine's own choice: a folder set in the engine, then the
  // environment, then the system's folders, the first it may write in.
  QList<QByteArray> candidates;
  if (sqlite3_temp_directory) candidates << QByteArray(sqlite3_temp_directory);
  candidates << qgetenv("SQLITE_TMPDIR") << qgetenv("TMPDIR") << "/var/tmp" << "/usr/tmp" << "/tmp";
  for (const QByteArray& dir : candidates) {
    struct stat info {};
    if (!dir.isEmpty() && ::stat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        ::access(dir.constData(), W_OK | X_OK) == 0)
      return QFile::decodeName(dir);
  }
  return QDir::currentPath();
}

bool RemoveCompanionFiles(const QString& path) {
  bool ok = true;
  for (const QString& f : ExistingCompanions(path))
    if (!RemoveFile(f)) ok = false;
  return ok;
}

bool RemoveFile(const QString& path) {
  if (path.isEmpty()) return false;
  const QByteArray name = QFile::encodeName(path);
  // A name that stands for nothing costs no call.
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0) return false;
  return DiskCall([&] { return ::unlink(name.constData()); }, DiskCallKind::Removal) == 0;
}

bool SettleDatabaseFile(const QString& path) {
  if (ExistingCompanions(path).isEmpty()) return true;
  if (!QFileInfo(path).isFile()) return RemoveCompanionFiles(path);
  FileConnection c(path, SQLITE_OPEN_READWRITE);
  // The first read rolls a journal left by a crash back into the file (or
  // takes a write-ahead log in); leaving the write-ahead mode folds the log
  // into the file and removes it.
  if (c.opened() && c.runSql("SELECT count(*) FROM sqlite_master") == SQLITE_OK &&
      c.runSql("PRAGMA journal_mode=DELETE") == SQLITE_OK) {
    if (ExistingCompanions(path).isEmpty()) return true;
    // What is still there belongs to no write that could be rolled back,
    // unless another program is writing the file now.
    if (c.runSql("BEGIN EXCLUSIVE") != SQLITE_OK) return false;
    const bool removed = RemoveCompanionFiles(path);
    c.runSql("ROLLBACK");
    return removed;
  }
  if (IsBusy(c.code())) return false;
  // Not a database the engine can open or roll back: nothing of the
  // companions can be taken into it.
  return RemoveCompanionFiles(path);
}

BackupResult BackupDatabase(const QString& source, const QString& target, QString* error) {
  auto fail = [error](BackupResult r, const QString& text) {
    if (error) *error = text;
    return r;
  };
  if (!QFileInfo(source).isFile()) return fail(BackupResult::SourceUnreadable, QString());
  // Read-write where the file allows it, so that a write cut off by a crash
  // can be rolled back before the pages are read.
  FileConnection from(source, SQLITE_OPEN_READWRITE);
  if (!from.opened()) return fail(BackupResult::SourceUnreadable, from.text());
  PassStep("backup-source-opened");
  // One read transaction around the whole copy: its pages come from one
  // committed state of the file.
  if (from.runSql("BEGIN") != SQLITE_OK || from.runSql("SELECT count(*) FROM sqlite_master") != SQLITE_OK)
    return fail(BackupResult::SourceUnreadable, from.text());
  PassStep("backup-read-begun");

  RemoveFile(target);
  RemoveCompanionFiles(target);
  FileConnection to(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // The new file needs no journal: a copy cut off is thrown away whole.
  if (!to.opened() || to.runSql("PRAGMA journal_mode=OFF") != SQLITE_OK ||
      to.runSql("PRAGMA synchronous=FULL") != SQLITE_OK)
    return fail(BackupResult::TargetNotCreated, to.text());
  sqlite3_backup* b = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
  if (!b) return fail(BackupResult::WriteFailed, to.text());
  const int step = sqlite3_backup_step(b, -1);
  const int finished = sqlite3_backup_finish(b);
  if (step != SQLITE_DONE || finished != SQLITE_OK) {
    const int rc = step != SQLITE_DONE ? step : finished;
    const QString text = to.text();
    const int primary = rc & 0xff;
    return fail(primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? BackupResult::SourceUnreadable
                                                                       : BackupResult::WriteFailed,
                text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : text);
  }
  from.runSql("COMMIT");
  return BackupResult::Done;
}

bool FlushToDisk(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // errno belongs to the thread the flush ran on.
  const int failed = DiskCall([fd] { return ::fsync(fd) == 0 ? 0 : errno; }, DiskCallKind::Flush);
  // A file system that keeps no folder entries to flush says so for a folder.
  const bool ok = failed == 0 || ((failed == EINVAL || failed == EROFS) && QFileInfo(path).isDir());
  ::close(fd);
  return ok;
}

bool FlushWrittenData(QFileDevice& file) {
  if (!file.flush()) return false;
  const int fd = file.handle();
  return fd >= 0 && DiskCall([fd] { return ::fdatasync(fd); }, DiskCallKind::Flush) == 0;
}

bool CommitSavedFile(QSaveFile& file) {
  return DiskCall([&file] { return file.commit() ? 0 : 1; }, DiskCallKind::Flush) == 0;
}

void SetStepHook(StepHook hook) { TheStepHook() = std::move(hook); }

void PassStep(const char* step) {
  if (TheStepHook()) TheStepHook()(step);
}

}  // namespace db
