#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace {
struct Overrides {
  QString documents;
  QString data;
};
Overrides& overrides() {
  static Overrides o;
  return o;
}

QString withoutTrailingSeparator(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}
}  // namespace

QString UserDocumentsFolder() {
  if (!overrides().documents.isEmpty()) return overrides().documents;
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return withoutTrailingSeparator(folder);
}

QString UserDataFolder() {
  if (!overrides().data.isEmpty()) return overrides().data;
  // The same organisation and application name as the settings store, so the
  // folder does not depend on the name the executable was started under.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return withoutTrailingSeparator(base) + QStringLiteral("/KORVELTA/KORVELTA");
}

void SetUserFoldersForTests(const QString& documents, const QString& data) {
  overrides().documents = withoutTrailingSeparator(documents);
  overrides().data = withoutTrailingSeparator(data);
}
