#include "platform/DesktopPrograms.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace {

// One folder list of the environment: its absolute folders in order, or the
// defaults where it is unset or names none (a relative folder counts as
// none).
QStringList Folders(const QProcessEnvironment& env, const QString& name, const QStringList& defaults) {
  QStringList out;
  for (const QString& f : env.value(name).split(u':', Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(f)) out << QDir::cleanPath(f);
  return out.isEmpty() ? defaults : out;
}

QString Folder(const QProcessEnvironment& env, const QString& name, const QString& belowHome) {
  const QString home = env.value(QStringLiteral("HOME"));
  const QStringList defaults = home.isEmpty() ? QStringList{} : QStringList{home + u'/' + belowHome};
  const QStringList f = Folders(env, name, defaults);
  return f.value(0);
}

// A key file (desktop entries, association lists, the MIME cache) as groups
// of key/value pairs; the first value of a key in a group counts.
using KeyFile = QHash<QString, QHash<QString, QString>>;

std::optional<KeyFile> ReadKeyFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  KeyFile out;
  QString group;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw).trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    if (line.startsWith(u'[') && line.endsWith(u']')) {
      group = line.mid(1, line.size() - 2);
      continue;
    }
    const int eq = line.indexOf(u'=');
    if (eq <= 0) continue;
    auto& keys = out[group];
    const QString key = line.left(eq).trimmed();
    if (!keys.contains(key)) keys.insert(key, line.mid(eq + 1).trimmed());
  }
  return out;
}

// The list of a value ("a;b;"), blanks and empty items left out.
QStringList Items(const QString& value) {
  QStringList out;
  for (const QString& item : value.split(u';', Qt::SkipEmptyParts))
    if (const QString t = item.trimmed(); !t.isEmpty()) out << t;
  return out;
}

// The items a group gives a type (types compare in any letter case).
QStringList ItemsFor(const KeyFile& file, const QString& group, const QString& type) {
  const auto g = file.constFind(group);
  if (g == file.cend()) return {};
  for (auto it = g->cbegin(); it != g->cend(); ++it)
    if (it.key().compare(type, Qt::CaseInsensitive) == 0) return Items(it.value());
  return {};
}

bool ListsType(const QStringList& types, const QString& type) {
  for (const QString& t : types)
    if (t.compare(type, Qt::CaseInsensitive) == 0) return true;
  return false;
}

class Lookup {
 public:
  Lookup(const QString& type, const QProcessEnvironment& env) : type_(type) {
    const QString configHome = Folder(env, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
    const QStringList configDirs = Folders(env, QStringLiteral("XDG_CONFIG_DIRS"), {QStringLiteral("/etc/xdg")});
    const QString dataHome = Folder(env, QStringLiteral("XDG_DATA_HOME"), QStringLiteral(".local/share"));
    const QStringList dataDirs = Folders(env, QStringLiteral("XDG_DATA_DIRS"),
                                         {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
    for (const QString& d : env.value(QStringLiteral("XDG_CURRENT_DESKTOP")).split(u':', Qt::SkipEmptyParts))
      desktops_ << d.toLower();
    paths_ = env.value(QStringLiteral("PATH")).split(u':', Qt::SkipEmptyParts);
    if (paths_.isEmpty()) paths_ = {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")};

    if (!configHome.isEmpty()) configFolders_ << configHome;
    configFolders_ << configDirs;
    if (!dataHome.isEmpty()) applications_ << dataHome + QStringLiteral("/applications");
    for (const QString& d : dataDirs) applications_ << d + QStringLiteral("/applications");
    // A program's id names the entry of the first applications folder that
    // holds it; those of later folders are hidden by it.
    for (int i = 0; i < applications_.size(); ++i) {
      QDirIterator it(applications_[i], {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString file = it.next();
        QString id = QDir(applications_[i]).relativeFilePath(file);
        id.replace(u'/', u'-');
        if (!entries_.contains(id)) entries_.insert(id, {file, i});
      }
    }
  }

  // The lists and entries in their rank, the first that names a program
  // for the type decides.
  bool Found() {
    for (const QString& folder : configFolders_)
      if (FoundInLists(folder)) return true;
    for (int i = 0; i < applications_.size(); ++i) {
      if (FoundInLists(applications_[i])) return true;
      if (FoundInEntries(i)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    QString file;
    int folder;  // index into applications_
  };

  // The association lists of a folder: the desktops' own first.
  bool FoundInLists(const QString& folder) {
    QStringList lists;
    for (const QString& d : desktops_) lists << folder + u'/' + d + QStringLiteral("-mimeapps.list");
    lists << folder + QStringLiteral("/mimeapps.list");
    for (const QString& list : lists) {
      const std::optional<KeyFile> file = ReadKeyFile(list);
      if (!file) continue;
      const QStringList named = ItemsFor(*file, QStringLiteral("Default Applications"), type_) +
                                ItemsFor(*file, QStringLiteral("Added Associations"), type_);
      for (const QString& id : named)
        if (!removed_.contains(id) && Usable(id)) return true;
      for (const QString& id : ItemsFor(*file, QStringLiteral("Removed Associations"), type_)) removed_.insert(id);
    }
    return false;
  }

  // The program entries of an applications folder, and its MIME cache.
  bool FoundInEntries(int folder) {
    for (auto it = entries_.cbegin(); it != entries_.cend(); ++it) {
      if (it->folder != folder || removed_.contains(it.key())) continue;
      const std::optional<KeyFile> file = ReadKeyFile(it->file);
      if (file && Usable(*file) && ListsType(Items((*file)[QStringLiteral("Desktop Entry")].value(
                                                       QStringLiteral("MimeType"))),
                                                   type_))
        return true;
    }
    if (const std::optional<KeyFile> cache = ReadKeyFile(applications_[folder] + QStringLiteral("/mimeinfo.cache")))
      for (const QString& id : ItemsFor(*cache, QStringLiteral("MIME Cache"), type_))
        if (!removed_.contains(id) && Usable(id)) return true;
    return false;
  }

  bool Usable(const QString& id) {
    const auto it = entries_.constFind(id);
    if (it == entries_.cend()) return false;
    const std::optional<KeyFile> file = ReadKeyFile(it->file);
    return file && Usable(*file);
  }

  // An application's entry, not hidden, whose TryExec program is there.
  bool Usable(const KeyFile& file) const {
    const auto group = file.constFind(QStringLiteral("Desktop Entry"));
    if (group == file.cend()) return false;
    if (group->value(QStringLiteral("Type")) != u"Application") return false;
    if (group->value(QStringLiteral("Hidden")) == u"true") return false;
    const QString tryExec = group->value(QStringLiteral("TryExec"));
    return tryExec.isEmpty() || ProgramThere(tryExec);
  }

  bool ProgramThere(const QString& program) const {
    auto executable = [](const QString& path) {
      const QFileInfo info(path);
      return info.isFile() && info.isExecutable();
    };
    if (program.contains(u'/')) return QDir::isAbsolutePath(program) && executable(program);
    for (const QString& dir : paths_)
      if (executable(dir + u'/' + program)) return true;
    return false;
  }

  QString type_;
  QStringList desktops_;
  QStringList paths_;
  QStringList configFolders_;
  QStringList applications_;
  QHash<QString, Entry> entries_;
  QSet<QString> removed_;
};

}  // namespace

bool DesktopHasProgramFor(const QString& mimeType, const QProcessEnvironment& env) {
  return Lookup(mimeType, env).Found();
}
