#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStringList>
#include <errno.h>
#include <stdio.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/DatabaseFiles.h"

namespace {
QString& testFile() {
  static QString path;
  return path;
}

int& lineReads() {
  static int count = 0;
  return count;
}

int& fileWrites() {
  static int count = 0;
  return count;
}

// The values of the key lines as they stand in the file (the text after
// "="), by section and key; the last line of a key counts. The file is read
// once, at the first question, however many values ask.
class RawLines {
 public:
  explicit RawLines(QString file) : file_(std::move(file)) {}

  std::optional<QString> Value(const QString& section, const QString& key) {
    if (!read_) Read();
    const auto it = values_.constFind(Address(section, key));
    if (it == values_.cend()) return std::nullopt;
    return *it;
  }

 private:
  static QString Address(const QString& section, const QString& key) { return section + u'\n' + key; }

  void Read() {
    read_ = true;
    ++lineReads();
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    QString current;
    for (QString line : lines) {
      line = line.trimmed();
      if (line.startsWith(u'[')) {
        const int close = line.indexOf(u']');
        current = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
        continue;
      }
      const int eq = line.indexOf(u'=');
      if (eq <= 0) continue;
      values_.insert(Address(current, line.left(eq).trimmed()), line.mid(eq + 1));
    }
  }

  QString file_;
  bool read_ = false;
  QHash<QString, QString> values_;
};

// The settings file splits a value at every comma outside quotes into a list
// ("12,5" becomes "12" and "5"); a hand-written value with such a comma is
// meant as one text. The pieces are put together again with the separators
// that stand in the file, blanks included ("a, b" stays "a, b").
QString JoinSplitValue(RawLines& file, const QString& section, const QString& key, const QStringList& pieces) {
  const std::optional<QString> line = file.Value(section, key);
  QStringList separators;
  if (line) {
    const QString& raw = *line;
    bool quoted = false;
    for (int i = 0; i < raw.size(); ++i) {
      const QChar c = raw[i];
      if (c == u'\\') {
        ++i;  // an escaped character never separates
      } else if (c == u'"') {
        quoted = !quoted;
      } else if (c == u';' && !quoted) {
        break;  // the rest of the line is a comment
      } else if (c == u',' && !quoted) {
        int from = i, to = i + 1;
        while (from > 0 && (raw[from - 1] == u' ' || raw[from - 1] == u'\t')) --from;
        while (to < raw.size() && (raw[to] == u' ' || raw[to] == u'\t')) ++to;
        separators << raw.mid(from, to - from);
        i = to - 1;
      }
    }
  }
  if (separators.size() != pieces.size() - 1) return pieces.join(u',');
  QString out = pieces.value(0);
  for (int i = 1; i < pieces.size(); ++i) out += separators[i - 1] + pieces[i];
  return out;
}

// A stored value as one text.
QString ValueText(RawLines& file, const QString& section, const QString& key, const QVariant& v) {
  if (v.typeId() == QMetaType::QStringList) return JoinSplitValue(file, section, key, v.toStringList());
  return v.toString();
}

// Writing rewrites the whole file, a value split at its commas as a list with
// new separators. Every such value is first put back as the one text it
// stands for, so that a write keeps the other values as they were.
void KeepSplitValues(QSettings& s) {
  RawLines file(s.fileName());
  for (const QString& full : s.allKeys()) {
    const QVariant v = s.value(full);
    if (v.typeId() != QMetaType::QStringList) continue;
    const int slash = full.indexOf(u'/');
    const QString section = slash < 0 ? QStringLiteral("General") : full.left(slash);
    s.setValue(full, JoinSplitValue(file, section, full.mid(slash + 1), v.toStringList()));
  }
}

std::unique_ptr<QSettings> openStore() {
  if (!testFile().isEmpty())
    return std::make_unique<QSettings>(testFile(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                     QStringLiteral("KORVELTA"), QStringLiteral("KORVELTA"));
}

QString storeFileName() {
  if (!testFile().isEmpty()) return testFile();
  return openStore()->fileName();
}

SettingsFailureListener& failureListener() {
  static SettingsFailureListener listener;
  return listener;
}

// The file a change writes: the settings file, or the file it points to when
// it is a symbolic link, links to links followed to the end. A chain that
// never ends is left at its last link (which then cannot be written).
QString fileWritten(const QString& file) {
  QString at = QFileInfo(file).absoluteFilePath();
  for (int hops = 0; hops < 40; ++hops) {
    const QFileInfo info(at);
    if (!info.isSymLink()) break;
    at = info.symLinkTarget();
  }
  return at;
}

// A name beside the file for its new copy: "<file>.new", or, when a thing of
// that name is there that is not a plain file (a folder, a link, ...), the
// first "<file>.new1", "<file>.new2", ... that is free or a plain file. A
// plain file of the name is one left by a crash and is removed.
std::optional<QString> copyName(const QString& file) {
  for (int n = 0; n < 100; ++n) {
    const QString name = file + QStringLiteral(".new") + (n == 0 ? QString() : QString::number(n));
    const QFileInfo info(name);
    if (info.isSymLink() || (info.exists() && !info.isFile())) continue;
    if (info.exists() && !QFile::remove(name)) continue;
    return name;
  }
  return std::nullopt;
}

// Why a rename over path failed, from the system's error number.
PlatformTextId renameFailure(int error, const QString& path) {
  QFileDevice::FileError kind = QFileDevice::RenameError;
  if (error == ENOSPC || error == EDQUOT) kind = QFileDevice::ResourceError;
  if (error == EACCES || error == EPERM || error == EROFS) kind = QFileDevice::PermissionsError;
  return FileWriteReasonId(kind, path);
}

// Tells the listener and gives false.
bool failed(const QString& file, PlatformTextId reason) {
  if (const SettingsFailureListener& listener = failureListener()) listener(file, reason);
  return false;
}

// One change of the store, however many values it touches: the file is
// written once and replaced whole. The change is made on a copy beside the
// file, which is flushed to the disk and then renamed over the file; a crash
// on the way leaves the old file or the new one, never a part of either. A
// failure leaves the file as it was and is told to the failure listener.
bool ChangeStore(const std::function<void(QSettings&)>& change) {
  const QString file = fileWritten(storeFileName());
  const QFileInfo info(file);
  if (!QDir().mkpath(info.absolutePath())) return failed(file, PlatformTextId::FileNoFolder);
  const std::optional<QString> copy = copyName(file);
  if (!copy) return failed(file, FileWriteReasonId(QFileDevice::OpenError, file + QStringLiteral(".new")));
  const QString& next = *copy;
  if (info.exists()) {
    QFile source(file);
    if (!source.copy(next)) {
      QFile::remove(next);
      return failed(file, FileWriteReasonId(source.error(), next));
    }
  }
  {
    QSettings s(next, QSettings::IniFormat);
    KeepSplitValues(s);
    change(s);
    s.sync();
    if (s.status() != QSettings::NoError) {
      QFile::remove(next);
      return failed(file, FileWriteReasonId(QFileDevice::WriteError, next));
    }
  }
  if (!db::FlushToDisk(next)) {
    QFile::remove(next);
    return failed(file, FileWriteReasonId(QFileDevice::WriteError, next));
  }
  db::PassStep("settings-written");
  if (::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData()) != 0) {
    const int error = errno;
    QFile::remove(next);
    return failed(file, renameFailure(error, file));
  }
  ++fileWrites();
  db::PassStep("settings-placed");
  db::FlushToDisk(info.absolutePath());
  return true;
}
}  // namespace

bool SaveSetting(const QString& section, const QString& key, const QString& value) {
  return ChangeStore([&](QSettings& s) {
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
  });
}

bool SaveSettings(const QString& section, const SettingPairs& pairs) {
  return ChangeStore([&](QSettings& s) {
    s.beginGroup(section);
    for (const auto& [key, value] : pairs) s.setValue(key, value);
    s.endGroup();
  });
}

bool ReplaceSettingsSection(const QString& section, const SettingPairs& pairs) {
  return ChangeStore([&](QSettings& s) {
    s.remove(section);
    s.beginGroup(section);
    for (const auto& [key, value] : pairs) s.setValue(key, value);
    s.endGroup();
  });
}

SettingPairs GetAllSettings(const QString& section) {
  auto s = openStore();
  SettingPairs out;
  RawLines file(s->fileName());
  s->beginGroup(section);
  QStringList keys = s->childKeys();
  keys.sort();
  for (const QString& k : keys) out.append({k, ValueText(file, section, k, s->value(k))});
  s->endGroup();
  return out;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  auto s = openStore();
  s->beginGroup(section);
  const QVariant v = s->value(key);
  s->endGroup();
  if (!v.isValid()) return defaultValue;
  RawLines file(s->fileName());
  return ValueText(file, section, key, v);
}

bool DeleteSetting(const QString& section) {
  return ChangeStore([&](QSettings& s) { s.remove(section); });
}

void SetSettingsFailureListener(SettingsFailureListener listener) { failureListener() = std::move(listener); }

void SetSettingsFileForTests(const QString& iniPath) { testFile() = iniPath; }

int SettingsFileLineReads() { return lineReads(); }

int SettingsFileWrites() { return fileWrites(); }
