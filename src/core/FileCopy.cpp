#include "core/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/LangText.h"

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
      dir.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names)
    if (name.endsWith(QStringLiteral(".MDB.part"), Qt::CaseInsensitive)) QFile::remove(dir.filePath(name));
}

bool SameFile(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo fa(a), fb(b);
  if (fa.absoluteFilePath() == fb.absoluteFilePath()) return true;
  const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}

bool ReplaceFile(const QString& temp, const QString& target) {
  // A rename within one folder replaces the target in one step.
  std::error_code ec;
  std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), ec);
  return !ec;
}

bool CopyFileSafely(const QString& source, const QString& target, QString* reason, const FinishCopy& finish) {
  if (SameFile(source, target)) return Fail(reason, kSameFile);
  QFile in(source);
  if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly)) return Fail(reason, kSourceUnreadable);
  RemoveLeftOverCopies(QFileInfo(target).absolutePath());
  const QString part = PartFileName(target);
  QFile out(part);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Fail(reason, kTargetNotCreated);
  bool ok = true;
  int failure = kWriteFailed;
  while (ok && !in.atEnd()) {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      ok = false;
      failure = kSourceUnreadable;
    } else if (out.write(chunk) != chunk.size()) {
      ok = false;
    }
  }
  if (ok && !out.flush()) ok = false;
  out.close();
  if (ok && out.error() != QFileDevice::NoError) ok = false;
  if (!ok) {
    QFile::remove(part);
    return Fail(reason, failure);
  }
  if (finish && !finish(part, reason)) {
    QFile::remove(part);
    return false;
  }
  if (!ReplaceFile(part, target)) {
    QFile::remove(part);
    return Fail(reason, kNotPlaced);
  }
  return true;
}
