#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/DatabaseFiles.h"
#include "platform/DiskWaits.h"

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

// The user's settings file where QSettings keeps it for the organisation and
// application "KORVELTA" in INI form. It is not asked for it: a QSettings
// made for the user's scope reads its files at once.
QString storeFileName() {
  if (!testFile().isEmpty()) return testFile();
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/KORVELTA/KORVELTA.ini");
}

// The file the store reads and writes: the settings file, or the file it
// points to when it is a symbolic link, links to links followed to the end.
// A chain that never ends is left at its last link (which then is neither
// read nor written).
QString fileWritten(const QString& file) {
  QString at = QFileInfo(file).absoluteFilePath();
  for (int hops = 0; hops < 40; ++hops) {
    const QFileInfo info(at);
    if (!info.isSymLink()) break;
    at = info.symLinkTarget();
  }
  return at;
}

// What a read of a file found.
enum class Found {
  Bytes,       // a plain file, read whole
  Missing,     // nothing there (or a link that leads nowhere)
  NotPlain,    // a device, a pipe, a folder, a socket, a loop of links: not opened
  Unreadable,  // a plain file that could not be read
};
struct FileRead {
  Found found = Found::Missing;
  QByteArray bytes;
  struct stat status {};  // of the file read
};

// Reads a file whole, opening nothing but a plain file: what the name leads
// to is looked at first and only a plain file is opened, without waiting (a
// pipe put there in between opens at once) and, with followLinks false,
// without following a link; what was opened must be the file looked at.
FileRead ReadPlainFile(const QString& path, bool followLinks) {
  FileRead r;
  const QByteArray name = QFile::encodeName(path);
  struct stat seen {};
  if ((followLinks ? ::stat(name.constData(), &seen) : ::lstat(name.constData(), &seen)) != 0) {
    r.found = errno == ELOOP ? Found::NotPlain : errno == ENOENT || errno == ENOTDIR ? Found::Missing
                                                                                    : Found::Unreadable;
    return r;
  }
  if (!S_ISREG(seen.st_mode)) {
    r.found = Found::NotPlain;
    return r;
  }
  const int fd =
      ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    r.found = errno == ELOOP ? Found::NotPlain : errno == ENOENT ? Found::Missing : Found::Unreadable;
    return r;
  }
  if (::fstat(fd, &r.status) != 0 || !S_ISREG(r.status.st_mode) || r.status.st_dev != seen.st_dev ||
      r.status.st_ino != seen.st_ino) {
    ::close(fd);
    r.found = Found::NotPlain;
    return r;
  }
  r.found = Found::Bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      r.bytes.append(buffer, n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      r.found = Found::Unreadable;
      r.bytes.clear();
      break;
    }
  }
  ::close(fd);
  return r;
}

SettingsFailureListener& failureListener() {
  static SettingsFailureListener listener;
  return listener;
}

// The store as it is read. QSettings opens the file it is given by name, and
// would wait for good on a pipe and open a device as readily as a file; it
// reads a private copy of the file's bytes instead, read as above. A
// settings file that is no plain file is not read: the store reads as empty,
// as for a missing file, and the failure listener is told.
class StoreReading {
 public:
  StoreReading() {
    const QString file = storeFileName();
    const FileRead r = ReadPlainFile(file, true);
    if (r.found == Found::NotPlain) {
      if (const SettingsFailureListener& listener = failureListener())
        listener(SettingsFailure::NotRead, fileWritten(file), PlatformTextId::FileNotUsersOwn);
    }
    if (r.found != Found::Bytes) return;
    copy_.setFileTemplate(QDir::tempPath() + QStringLiteral("/korvelta-settings-XXXXXX.ini"));
    if (copy_.open() && copy_.write(r.bytes) == r.bytes.size() && copy_.flush()) {
      copy_.close();
      settings_ = std::make_unique<QSettings>(copy_.fileName(), QSettings::IniFormat);
    } else {
      // No room for the copy (a full temporary folder): the file itself,
      // found a plain file a moment ago, is read.
      settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
  }
  // Null for an empty store.
  QSettings* settings() const { return settings_.get(); }

 private:
  QTemporaryFile copy_;
  std::unique_ptr<QSettings> settings_;  // goes before its copy
};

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
  if (const SettingsFailureListener& listener = failureListener())
    listener(SettingsFailure::NotWritten, file, reason);
  return false;
}

// A plain file of the user who runs the program.
bool UsersOwnPlainFile(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

// Makes the copy a change starts from, under a name that must be free: the
// bytes of the file it replaces, with its permissions, or an empty file.
// Nothing but a new plain file is ever handed to QSettings to write. A copy
// that could not be made whole is removed; a name found taken is left.
bool MakeCopy(const QString& next, const FileRead* source, QFileDevice::FileError& error) {
  const mode_t mode = source ? (source->status.st_mode & 0777) : 0666;
  const int fd = ::open(QFile::encodeName(next).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        mode);
  if (fd < 0) {
    error = errno == ENOSPC || errno == EDQUOT ? QFileDevice::ResourceError : QFileDevice::OpenError;
    return false;
  }
  QFile out;
  if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    error = QFileDevice::OpenError;
    return false;
  }
  if (source && (out.write(source->bytes) != source->bytes.size() || !out.flush())) {
    error = out.error() == QFileDevice::ResourceError ? QFileDevice::ResourceError : QFileDevice::WriteError;
    out.close();
    QFile::remove(next);
    return false;
  }
  return true;
}

// One change of the store, however many values it touches: the file is
// written once and replaced whole. The change is made on a copy beside the
// file, which is flushed to the disk and then renamed over the file; a crash
// on the way leaves the old file or the new one, never a part of either. A
// failure leaves the file as it was and is told to the failure listener.
bool ChangeStore(const std::function<void(QSettings&)>& change) {
  const QString named = QFileInfo(storeFileName()).absoluteFilePath();
  const QString file = fileWritten(named);
  const QFileInfo info(file);
  const QByteArray fileName = QFile::encodeName(file);
  // What the change replaces: only a plain file of the user. Where there is
  // nothing yet, a new file is made; through a link only in a folder of the
  // user, which is not made.
  struct stat status {};
  const bool present = ::lstat(fileName.constData(), &status) == 0;
  if (present) {
    if (!UsersOwnPlainFile(status)) return failed(file, PlatformTextId::FileNotUsersOwn);
  } else if (file != named) {
    struct stat folder {};
    if (::stat(QFile::encodeName(info.absolutePath()).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
      return failed(file, PlatformTextId::FileNoFolder);
    if (folder.st_uid != ::geteuid()) return failed(file, PlatformTextId::FileNotUsersOwn);
  } else if (!QDir().mkpath(info.absolutePath())) {
    return failed(file, PlatformTextId::FileNoFolder);
  }
  std::optional<FileRead> source;
  if (present) {
    source = ReadPlainFile(file, false);
    if (source->found == Found::NotPlain || source->found == Found::Missing ||
        (source->found == Found::Bytes && !UsersOwnPlainFile(source->status)))
      return failed(file, PlatformTextId::FileNotUsersOwn);
    if (source->found != Found::Bytes) return failed(file, FileWriteReasonId(QFileDevice::ReadError, file));
  }
  const std::optional<QString> copy = copyName(file);
  if (!copy) return failed(file, FileWriteReasonId(QFileDevice::OpenError, file + QStringLiteral(".new")));
  const QString& next = *copy;
  QFileDevice::FileError copyError = QFileDevice::NoError;
  if (!MakeCopy(next, source ? &*source : nullptr, copyError))
    return failed(file, FileWriteReasonId(copyError, next));
  {
    QSettings s(next, QSettings::IniFormat);
    KeepSplitValues(s);
    change(s);
    // Qt writes the copy through a file of its own that it flushes, with a
    // lock file it removes: beside the window, as the program's flushes.
    DiskCall(
        [&s] {
          s.sync();
          return 0;
        },
        DiskCallKind::Flush);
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
  // Whatever took the file's place meanwhile is replaced only when it too
  // is a plain file of the user.
  struct stat now {};
  if (::lstat(fileName.constData(), &now) == 0 && !UsersOwnPlainFile(now)) {
    QFile::remove(next);
    return failed(file, PlatformTextId::FileNotUsersOwn);
  }
  if (::rename(QFile::encodeName(next).constData(), fileName.constData()) != 0) {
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
  const StoreReading reading;
  QSettings* s = reading.settings();
  SettingPairs out;
  if (!s) return out;
  RawLines file(s->fileName());
  s->beginGroup(section);
  QStringList keys = s->childKeys();
  keys.sort();
  for (const QString& k : keys) out.append({k, ValueText(file, section, k, s->value(k))});
  s->endGroup();
  return out;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) {
  const StoreReading reading;
  QSettings* s = reading.settings();
  if (!s) return defaultValue;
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
