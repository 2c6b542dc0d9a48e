// The names the program keeps beside a database file for itself: the
// journal's second name, which lets the blocks of a long write's journal be
// freed in steps after the commit, and the compact copy of a rebuild; and
// the removal of what a crash left under them. POSIX calls on names. What
// must hold: the engine's own journal ("-journal") is never removed or
// shortened here, a second name only adds a link to it; only a file or link
// of the user is removed, by its name, never through a link; and leftovers
// go only under the engine's exclusive lock and never while the maker of a
// copy holds it, so that a rebuild running in another instance keeps its
// copy.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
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
    if (DiskCall([&] { return ::ftruncate(fd, size); }, DiskCallKind::Shortening) != 0) break;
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
  const int failed = DiskCall([&] { return ::unlink(name.constData()) == 0 ? 0 : errno; }, DiskCallKind::Removal);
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

// The compact copy of a rebuild (upkeep). Its name is the file's with
// "-compact-" and sixteen hexadecimal digits drawn for it; an older version
// of the program used "-compact" alone. The copy is only read back: one left
// by a crash is junk, removed when the database is next opened.
namespace {
const QString kCopyMark = QStringLiteral("-compact");
constexpr int kCopyDigits = 16;

// Whether the name of an entry of the file's folder is one of the compact
// copies of the file (either naming) or the journal the engine keeps beside
// one.
bool IsCompactCopyName(const QString& entry, const QString& fileName) {
  if (!entry.startsWith(fileName + kCopyMark)) return false;
  QStringView rest = QStringView(entry).mid(fileName.size() + kCopyMark.size());
  if (rest.endsWith(u"-journal")) rest.chop(8);
  if (rest.isEmpty()) return true;
  if (rest.size() != kCopyDigits + 1 || rest[0] != u'-') return false;
  for (const QChar c : rest.mid(1))
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

// The maker of a compact copy holds a lock on its first byte, on its own
// open file (not on the process: the engine's locks of the same file, on
// other bytes and other opens, neither take it away nor meet it), from the
// making of the copy to its end. True when another open of the file holds
// it.
bool LockCopy(int fd, bool* heldElsewhere) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  const bool got = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
  if (heldElsewhere) *heldElsewhere = !got && (errno == EAGAIN || errno == EACCES);
  return got;
}

// Removes a leftover copy (or its journal) by the rules for the names beside
// the file, unless its maker still holds it; true when the name is free
// afterwards.
bool RemoveLeftoverCopy(const QByteArray& name) {
  off_t size = 0;
  const int fd = OpenOwnFile(name, 1, &size);
  if (fd >= 0) {
    bool held = false;
    LockCopy(fd, &held);
    if (held) {
      ::close(fd);
      return false;
    }
    ShortenInSteps(fd, size);
    ::close(fd);
  }
  return FreeName(name);
}
}  // namespace

CompactCopy::CompactCopy(const QString& path) {
  // A name already taken (by chance, or by something put there) is not
  // used; the copy is made new and empty, before the engine writes into it,
  // so that it is nothing but the program's own.
  for (int tries = 0; tries < 4 && fd_ < 0; ++tries) {
    const quint64 drawn = QRandomGenerator::system()->generate64();
    name_ = QFile::encodeName(path + kCopyMark + QLatin1Char('-') +
                              QStringLiteral("%1").arg(drawn, kCopyDigits, 16, QLatin1Char('0')));
    fd_ = ::open(name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) return;
  // Where the file system has no such locks, the lock on the database file
  // that a rebuild holds keeps the removal of leftovers away.
  LockCopy(fd_, nullptr);
  if (::fstat(fd_, &made_) != 0) {
    ::unlink(name_.constData());
    ::close(fd_);
    fd_ = -1;
  }
}

CompactCopy::~CompactCopy() {
  if (fd_ < 0) return;
  // The name goes while it still stands for the copy: held open, its node
  // cannot have gone to another file meanwhile. Its blocks are freed in
  // steps through the open file, then with the last close.
  struct stat now {};
  if (::lstat(name_.constData(), &now) == 0 && SameFile(now, made_)) ::unlink(name_.constData());
  if (::fstat(fd_, &now) == 0) ShortenInSteps(fd_, now.st_size);
  ::close(fd_);
  FreeName(name_ + "-journal");
}

bool CompactCopy::asMade(qint64* size) const {
  struct stat byName {}, held {};
  if (fd_ < 0 || ::lstat(name_.constData(), &byName) != 0 || ::fstat(fd_, &held) != 0) return false;
  if (!SameFile(byName, made_) || !SameFile(held, made_) || held.st_nlink != 1) return false;
  if (size) *size = held.st_size;
  return true;
}

// What a crash left beside the file is junk, but only while no other
// program (another instance of this one) uses the file: the copy of a
// rebuild that is running there must stay. They go under the engine's
// exclusive lock, taken by a connection of its own that does not wait for
// it: a rebuild running elsewhere holds the file from before the making of
// its copy to the end of the copy's way back (see rebuildReturningFreePages),
// and its lock on the copy keeps it in the moment between.
void RemoveLeftovers(const QString& path) {
  sqlite3* probe = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE | kConnectionFlags, ProgramVfsName()) ==
          SQLITE_OK &&
      sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    FreeName(SpentJournalName(path));
    const QFileInfo file(path);
    const QString fileName = file.fileName();
    // The folder's names compared as they are (a pattern would take the
    // brackets or stars of a file's name for its own).
    const QStringList entries =
        file.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
      if (IsCompactCopyName(entry, fileName)) RemoveLeftoverCopy(QFile::encodeName(file.dir().filePath(entry)));
    sqlite3_exec(probe, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(probe);
}

}  // namespace db
