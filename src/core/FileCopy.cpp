#include "core/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/LangText.h"
#include "platform/DatabaseFiles.h"

namespace {
constexpr int kSourceUnreadable = 0;
constexpr int kTargetNotCreated = 1;
constexpr int kWriteFailed = 2;
constexpr int kSameFile = 3;
constexpr int kNotPlaced = 4;

bool Fail(QString* reason, int text) {
  if (reason) *reason = LT(u"FileCopyTexts", text);
  return false;
}
}  // namespace

QString PartFileName(const QString& target) { return target + QStringLiteral(".part"); }

void RemoveLeftOverCopies(const QString& folder) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList names =
      dir.entryList({QStringLiteral("*.part"), QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden | QDir::System);
  // The copies and what the engine kept beside them while it wrote them.
  static const QStringList endings = {QStringLiteral(".MDB.part"), QStringLiteral(".MDB.part-journal"),
                                      QStringLiteral(".MDB.part-wal"), QStringLiteral(".MDB.part-shm")};
  for (const QString& name : names)
    for (const QString& ending : endings)
      if (name.endsWith(ending, Qt::CaseInsensitive)) {
        db::RemoveFile(dir.filePath(name));
        break;
      }
}

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo fa(a), fb(b);
  if (fa.absoluteFilePath() == fb.absoluteFilePath()) return true;
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

bool ReplaceFile(const QString& temp, const QString& target) {
  // A journal of the file that is replaced would be rolled back into the
  // new one on its first open: a write of the old file cut off by a crash is
  // finished first, so a crash anywhere below leaves the old file whole or
  // the new one.
  if (!db::SettleDatabaseFile(target)) return false;
  db::PassStep("target-settled");
  // Nothing the engine kept beside the temporary file goes along with it.
  if (!db::RemoveCompanionFiles(temp)) return false;
  // The contents are on the disk before the name points to them ...
  if (!db::FlushToDisk(temp)) return false;
  db::PassStep("copy-flushed");
  // ... a rename within one folder replaces the target in one step ...
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), ec);
  if (ec) return false;
  db::PassStep("copy-placed");
  // ... and the new name is on the disk before the caller goes on.
  if (!db::FlushToDisk(QFileInfo(target).absolutePath())) return false;
  db::PassStep("folder-flushed");
  return true;
}

namespace {

// Fills the temporary copy part from source; false with the FileCopyTexts
// entry of the failure.
using FillCopy = std::function<bool(const QString& source, const QString& part, int* failure)>;

bool CopyBytes(const QString& source, const QString& part, int* failure) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    *failure = kSourceUnreadable;
    return false;
  }
  QFile out(part);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    *failure = kTargetNotCreated;
    return false;
  }
  bool ok = true;
  *failure = kWriteFailed;
  while (ok && !in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      ok = false;
      *failure = kSourceUnreadable;
    } else if (out.write(chunk) != chunk.size()) {
      ok = false;
    }
  }
  if (ok && !out.flush()) ok = false;
  out.close();
  if (ok && out.error() != QFileDevice::NoError) ok = false;
  return ok;
}

bool CopyDatabase(const QString& source, const QString& part, int* failure) {
  switch (db::BackupDatabase(source, part)) {
    case db::BackupResult::Done: return true;
    case db::BackupResult::SourceUnreadable: *failure = kSourceUnreadable; return false;
    case db::BackupResult::TargetNotCreated: *failure = kTargetNotCreated; return false;
    case db::BackupResult::WriteFailed: *failure = kWriteFailed; return false;
  }
  *failure = kWriteFailed;
  return false;
}

void RemoveCopy(const QString& part) {
  db::RemoveFile(part);
  db::RemoveCompanionFiles(part);
}

bool CopyThroughPart(const QString& source, const QString& target, QString* reason, const FinishCopy& finish,
                     const FillCopy& fill) {
  if (SameFile(source, target)) return Fail(reason, kSameFile);
  if (!QFileInfo(source).isFile()) return Fail(reason, kSourceUnreadable);
  RemoveLeftOverCopies(QFileInfo(target).absolutePath());
  const QString part = PartFileName(target);
  // A copy of an earlier cut under another name, and what the engine kept
  // beside it, would otherwise be taken into this one.
  RemoveCopy(part);
  int failure = kWriteFailed;
  if (!fill(source, part, &failure)) {
    RemoveCopy(part);
    return Fail(reason, failure);
  }
  if (finish && !finish(part, reason)) {
    RemoveCopy(part);
    return false;
  }
  if (!ReplaceFile(part, target)) {
    RemoveCopy(part);
    return Fail(reason, kNotPlaced);
  }
  return true;
}

}  // namespace

bool CopyFileSafely(const QString& source, const QString& target, QString* reason, const FinishCopy& finish) {
  return CopyThroughPart(source, target, reason, finish, CopyBytes);
}

bool CopyDatabaseSafely(const QString& source, const QString& target, QString* reason, const FinishCopy& finish) {
  return CopyThroughPart(source, target, reason, finish, CopyDatabase);
}
