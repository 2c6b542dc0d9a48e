#include "platform/SettingsStore.h"

#include <QSettings>
#include <memory>

namespace {
QString& testFile() {
  static QString path;
  return path;
}

std::unique_ptr<QSettings> openStore() {
  if (!testFile().isEmpty())
    return std::make_unique<QSettings>(testFile(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("KORVELTA"), QStringLiteral("KORVELTA"));
}
}  // namespace

void SaveSetting(const QString& section, const QString& key, const QString& value) {
  auto s = openStore();
  s->beginGroup(section);
  s->setValue(key, value);
  s->endGroup();
  s->sync();
}

SettingPairs GetAllSettings(const QString& section) {
  auto s = openStore();
  SettingPairs out;
  s->beginGroup(section);
  QStringList keys = s->childKeys();
  keys.sort();
  for (const QString& k : keys) out.append({k, s->value(k).toString()});
  s->endGroup();
  return out;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  auto s = openStore();
  s->beginGroup(section);
  const QVariant v = s->value(key);
  s->endGroup();
  return v.isValid() ? v.toString() : defaultValue;
}

void DeleteSetting(const QString& section) {
  auto s = openStore();
  s->remove(section);
  s->sync();
}

void SetSettingsFileForTests(const QString& iniPath) { testFile() = iniPath; }
