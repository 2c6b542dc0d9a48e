#pragma once
// What the files of the database layer (platform/Database.h) share among
// themselves and no one else uses. It reaches the engine directly, so only
// files of this folder can include it.
#include <sqlite3.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace db {

// The engine's texts (DatabaseValues.cpp): a text of the engine as a QString
// (empty for none), the text of a connection's last failure, and the text
// for a NaN or an infinity that is not stored.
QString Utf16(const char* s);
QString EngineError(sqlite3* h);
QString NonFiniteText();

// Statement texts (DatabaseSqlText.cpp): whether the text changes the form
// of the tables (CREATE, DROP, ALTER), and the table and columns the
// parameters of a simple INSERT or UPDATE go to.
bool IsSchemaStatement(const QString& sql);
bool ParamTargets(const QString& sql, QString* table, QStringList* cols);

// Extended result codes; and no mutex around every call: a connection belongs
// to the one thread that opened it (the program's user-interface thread), so
// the engine need not guard it against others.
constexpr int kConnectionFlags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;

// The bytes of a step of a long write (SetWriteSpreadBytes;
// DatabaseWriteSpread.cpp).
qint64& SpreadBytes();

// Lets the engine shrink the file of a connection that writes from its end
// in steps (DatabaseSteppedShrink.cpp).
void TruncateFileInSteps(sqlite3* db);

// The change counter in the header of a connection's file as it stands on
// the disk, read through the engine's own handle of the file (Database.cpp);
// empty when it cannot be read.
QByteArray ReadChangeCounter(sqlite3* db);

// The names beside the database file (DatabaseSideFiles.cpp): the same node
// of the same file system; the journal's second name, kept before a long
// write's commit and freed in steps after it; and the removal of what a
// crash left beside the file at opening.
bool SameFile(const struct stat& a, const struct stat& b);
void KeepSpentJournal(const QString& path);
void FreeSpentJournal(const QString& path);
void RemoveLeftovers(const QString& path);

// The compact copy of one rebuild (DatabaseSideFiles.cpp): a new, empty file
// beside the database file under a name no other rebuild uses, which its
// maker holds open from its making to its end. While it is held, no other
// file can take its node, and the removal of leftovers at an opening leaves
// it alone (the maker's lock on it). It goes, with a journal the engine may
// have left beside it, when the object goes.
class CompactCopy {
 public:
  explicit CompactCopy(const QString& path);
  ~CompactCopy();
  CompactCopy(const CompactCopy&) = delete;
  CompactCopy& operator=(const CompactCopy&) = delete;

  // Whether the file could be made.
  bool made() const { return fd_ >= 0; }
  const QByteArray& name() const { return name_; }
  // Whether the name still stands for the file made here, with no other
  // name, and its size now.
  bool asMade(qint64* size) const;

 private:
  QByteArray name_;
  int fd_ = -1;
  struct stat made_ {};
};

}  // namespace db
