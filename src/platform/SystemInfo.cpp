/*
 * Finds the executable's folder and the locale's decimal separator, each taken from a
 * function-local static override when one is set and otherwise asked of Qt on every call.
 */
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
QString& folderOverride() {
  static QString f;
  return f;
}
QChar& sepOverride() {
  static QChar c;
  return c;
}
}  // namespace

QString ProgramFolder() {
  if (!folderOverride().isEmpty()) return folderOverride();
  // The root folder "/" keeps its only separator.
  QString dir = QCoreApplication::applicationDirPath();
  while (dir.size() > 1 && dir.endsWith(u'/')) dir.chop(1);
  return dir;
}

void SetProgramFolderForTests(const QString& folder) { folderOverride() = folder; }

QChar LocaleDecimalSeparator() {
  if (!sepOverride().isNull()) return sepOverride();
  const QString p = QLocale::system().decimalPoint();
  return p.isEmpty() ? QChar(u',') : p.at(0);
}

void SetLocaleDecimalSeparatorForTests(QChar sep) { sepOverride() = sep; }
