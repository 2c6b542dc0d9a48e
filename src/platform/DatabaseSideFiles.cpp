// The names the program keeps beside a database file for itself: the
// journal's second name, which lets the blocks of a long write's journal be
// freed in steps after the commit, and the compact copy of a rebuild; and
// the removal of what a crash left under them. POSIX calls on names. What
// must hold: the engine's own journal ("-journal") is never removed or
// shortened here, a second name only adds a link to it; only a file or link
// of the user is removed, by its name, never through a link; and leftovers
// go only under the engine's exclusive lock, so that a rebuild running in
// another instance keeps its copy.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"

namespace db {

namespace {
// Frees the blocks of an open file that is no longer needed from its end, a
// few megabytes a step, each of which hands the window its turn.
void ShortenInSteps(int fd, off_t size) {
  constexpr off_t kStep = off_t(4) << 20;
  while (size > 0) {
    size = size > kStep ? size - kStep : 0;
    if (DiskCall([&] { return ::ftruncate(fd, size); }) != 0) break;
    LongOperationTurn();
  }
}

// The names beside the file that the program keeps for itself (the journal's
// second name, the compact copy of a rebuild) may hold something else: a
// link, a second name of another file, a folder, another user's file. What
// stands there is the program's to remove only when it is a file or a link
// of the user; it is removed by its name alone, never opened through a
// link. A file is shortened only when it opens without following a link as
// a file of the user with no more names than the program gave it; anything
// else is left as it is.
bool IsOwnName(const struct stat& info) {
  return info.st_uid == ::geteuid() && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

// Removes what stands under the name when it is the program's to remove;
// true when the name is free afterwards.
bool FreeName(const QByteArray& name) {
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0) return errno == ENOENT;
  if (!IsOwnName(info)) return false;
  // errno belongs to the thread the removal ran on.
  const int failed = DiskCall([&] { return ::unlink(name.constData()) == 0 ? 0 : errno; });
  return failed == 0 || failed == ENOENT;
}

// The file under the name, open for shortening, or -1 when it is not one the
// program may shorten: a file of the user with at most `names` names.
int OpenOwnFile(const QByteArray& name, nlink_t names, off_t* size) {
  struct stat info {};
  // A pipe or a device is not opened at all.
  if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink > names) {
    ::close(fd);
    return -1;
  }
  *size = info.st_size;
  return fd;
}

// Shortens the file under the name in steps when it is one the program may
// shorten, then frees the name; true when the name is free afterwards.
bool EmptyAndFreeName(const QByteArray& name) {
  off_t size = 0;
  const int fd = OpenOwnFile(name, 1, &size);
  if (fd >= 0) {
    ShortenInSteps(fd, size);
    ::close(fd);
  }
  return FreeName(name);
}
}  // namespace

// The same node of the same file system.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The journal of a long write is about as large as the part of the file the
// write changed. The engine removes it at the end of the commit, and freeing
// that many blocks at once would hold the commit up. A second name for it,
// made just before the commit, keeps its blocks while the engine removes
// its own name; after the commit they are freed in steps, each of which
// hands the window its turn. The second name is no file the engine knows:
// one left by a crash is junk, removed when the database is next opened.
// Where the name cannot be had, the engine frees the blocks itself.
namespace {
QByteArray SpentJournalName(const QString& path) { return QFile::encodeName(path + QStringLiteral("-spent")); }
}  // namespace

void KeepSpentJournal(const QString& path) {
  const QByteArray spent = SpentJournalName(path);
  if (FreeName(spent)) ::link(QFile::encodeName(path + QStringLiteral("-journal")).constData(), spent.constData());
}

// After the commit: the blocks are freed in steps, then the name goes. While
// the journal still stands under its own name (the commit failed and the
// engine rolls back from it) it has two names, and only the second goes.
void FreeSpentJournal(const QString& path) { EmptyAndFreeName(SpentJournalName(path)); }

// The rebuild of an old file (upkeep) first writes a compact
// copy beside it. The copy is only read back: one left by a crash is junk,
// removed when the database is next opened. True when both the copy's name
// and its journal's are free afterwards.
QByteArray CompactCopyName(const QString& path) { return QFile::encodeName(path + QStringLiteral("-compact")); }

bool RemoveCompactCopy(const QString& path) {
  const bool copyFree = EmptyAndFreeName(CompactCopyName(path));
  return FreeName(QFile::encodeName(path + QStringLiteral("-compact-journal"))) && copyFree;
}

// Frees and removes the file the program made under the name, as long as the
// name still stands for it; whoever the file system names as its owner.
void DropMadeFile(const QByteArray& name, const struct stat& made) {
  struct stat now {};
  if (::lstat(name.constData(), &now) != 0 || !SameFile(now, made)) return;
  const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    if (::fstat(fd, &now) == 0 && SameFile(now, made) && now.st_nlink == 1)
      ShortenInSteps(fd, now.st_size);
    ::close(fd);
  }
  ::unlink(name.constData());
}

// What a crash left beside the file is junk, but only while no other
// program (another instance of this one) uses the file: the copy of a
// rebuild that is running there must stay. They go under the engine's
// exclusive lock, taken by a connection of its own that does not wait for
// it: a rebuild running elsewhere holds the file from the making of its copy
// to the end of the copy's way back (see rebuildReturningFreePages).
void RemoveLeftovers(const QString& path) {
  sqlite3* probe = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE | kConnectionFlags, ProgramVfsName()) ==
          SQLITE_OK &&
      sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    FreeName(SpentJournalName(path));
    RemoveCompactCopy(path);
    sqlite3_exec(probe, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(probe);
}

}  // namespace db
