// The settings file as it lies on the disk: a file kept elsewhere behind a
// link, things left beside it under the name of its copy, and folders the
// store cannot write.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include <optional>
#include <vector>

#include "platform/PlatformTexts.h"
#include "platform/SettingsStore.h"
#include "support/NotPlainFiles.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace settings_store_test_file {

namespace {

struct Failure {
  SettingsFailure what;
  QString file;
  PlatformTextId reason;
};

class SettingsStoreTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetSettingsFailureListener([this](SettingsFailure what, const QString& file, PlatformTextId reason) {
      failures.push_back({what, file, reason});
    });
  }
  void TearDown() override {
    SetSettingsFailureListener({});
    KorvTest::TearDown();
  }

  static void writeFile(const QString& file, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  static QByteArray readFile(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  // The names in a folder, hidden ones included.
  static QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
  }
  static QString value(const QString& key) {
    return GetSetting(QStringLiteral("Settings"), key, QStringLiteral("<absent>"));
  }

  // Each case of a table begins with an empty folder of the settings file
  // (`inConfig`) and an empty folder elsewhere (`kept`), and nothing told.
  void startCase() {
    QDir(config).removeRecursively();
    QDir(kept).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_TRUE(QDir().mkpath(kept));
    failures.clear();
  }

  std::vector<Failure> failures;
  const QString config = path(QStringLiteral("config"));
  const QString kept = path(QStringLiteral("kept"));
  const QString inConfig = config + QStringLiteral("/KORVELTA.ini");
};

// A settings file kept in another folder behind a link stays a link; the
// file it points to gets the new values and keeps the old ones, and its copy
// is made and gone beside it, not beside the link.
TEST_F(SettingsStoreTest, LinkedSettingsFileStaysLinked) {
  struct Case {
    const char* what;
    QString linkTarget;  // as written into the link
    bool viaSecondLink;
    bool targetPresent;
  } cases[] = {
      {"link with a path relative to its folder", QStringLiteral("../kept/KORVELTA.ini"), false, true},
      {"link with an absolute path", path(QStringLiteral("kept/KORVELTA.ini")), false, true},
      {"link to a link", QStringLiteral("../kept/second.ini"), true, true},
      {"link to a file not there yet", QStringLiteral("../kept/KORVELTA.ini"), false, false},
  };
  const QString link = inConfig;
  const QString target = kept + QStringLiteral("/KORVELTA.ini");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startCase());
    if (c.targetPresent) writeFile(target, "[Settings]\nExport=/old/export\n");
    if (c.viaSecondLink) {
      ASSERT_TRUE(QFile::link(QStringLiteral("KORVELTA.ini"), kept + QStringLiteral("/second.ini")));
    }
    ASSERT_TRUE(QFile::link(c.linkTarget, link));
    SetSettingsFileForTests(link);

    EXPECT_TRUE(SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/MOTOR_DB.MDB")));
    EXPECT_TRUE(SaveSettings(QStringLiteral("MRU"), {{QStringLiteral("1"), QStringLiteral("/p/a.qor")}}));

    const QFileInfo linkInfo(link);
    EXPECT_TRUE(linkInfo.isSymLink());
    EXPECT_EQ(QFile::symLinkTarget(link), c.viaSecondLink ? kept + QStringLiteral("/second.ini") : target);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    const QByteArray text = readFile(target);
    EXPECT_TRUE(text.contains("Mdb=/new/MOTOR_DB.MDB")) << text.toStdString();
    EXPECT_TRUE(text.contains("1=/p/a.qor")) << text.toStdString();
    EXPECT_EQ(text.contains("Export=/old/export"), c.targetPresent) << text.toStdString();
    EXPECT_EQ(value(QStringLiteral("Mdb")), QStringLiteral("/new/MOTOR_DB.MDB"));
    // Nothing but the link beside the link; nothing but the file (and the
    // second link) beside the file.
    const QStringList besideTarget = c.viaSecondLink
                                         ? QStringList{QStringLiteral("KORVELTA.ini"), QStringLiteral("second.ini")}
                                         : QStringList{QStringLiteral("KORVELTA.ini")};
    EXPECT_EQ(names(config), QStringList{QStringLiteral("KORVELTA.ini")});
    EXPECT_EQ(names(kept), besideTarget);
  }
  EXPECT_TRUE(failures.empty());
}

// What lies under the name of the file's copy: a plain file left by a crash
// is replaced; a folder or a link is passed by and left as it is, and so is
// the file the link points to.
TEST_F(SettingsStoreTest, LeftoverCopyThatIsNoPlainFileIsPassedBy) {
  const QString file = path(QStringLiteral("settings.ini"));
  const QString copy = file + QStringLiteral(".new");
  const QString other = path(QStringLiteral("other.txt"));
  enum Kind { PlainFile, Folder, Link, HardLink };
  struct Case {
    const char* what;
    Kind kind;
  } cases[] = {
      {"a plain file", PlainFile}, {"a folder", Folder}, {"a link to another file", Link},
      {"a hard link of another file", HardLink}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(copy);
    QDir(copy).removeRecursively();
    writeFile(file, "[Settings]\nExport=/old/export\n");
    writeFile(other, "another file\n");
    switch (c.kind) {
      case PlainFile: writeFile(copy, "[Settings]\nExport=half written\n"); break;
      case Folder: writeFile(copy + QStringLiteral("/inside.txt"), "kept\n"); break;
      case Link: ASSERT_TRUE(QFile::link(other, copy)); break;
      case HardLink:
        ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(copy).constData()), 0);
        break;
    }

    EXPECT_TRUE(SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/db")));

    EXPECT_EQ(value(QStringLiteral("Mdb")), QStringLiteral("/new/db"));
    EXPECT_EQ(value(QStringLiteral("Export")), QStringLiteral("/old/export"));
    EXPECT_EQ(readFile(other), QByteArray("another file\n"));
    const QFileInfo left(copy);
    switch (c.kind) {
      case PlainFile:
      case HardLink: EXPECT_FALSE(left.exists() || left.isSymLink()); break;
      case Folder: EXPECT_EQ(readFile(copy + QStringLiteral("/inside.txt")), QByteArray("kept\n")); break;
      case Link: EXPECT_TRUE(left.isSymLink()); break;
    }
    // The copy of this write is gone, whatever name it had.
    const QStringList beside = names(tmp.path()).filter(QStringLiteral("settings.ini.new"));
    EXPECT_EQ(beside, c.kind == Folder || c.kind == Link ? QStringList{QStringLiteral("settings.ini.new")}
                                                         : QStringList{});
  }
  EXPECT_TRUE(failures.empty());
}

// A change that cannot be written leaves the file as it was, returns false
// and tells the listener the file and why.
TEST_F(SettingsStoreTest, ChangeThatCannotBeWrittenIsToldWithItsReason) {
  // A file stands where the settings folder would be.
  writeFile(path(QStringLiteral("config")), "not a folder\n");
  SetSettingsFileForTests(path(QStringLiteral("config/settings.ini")));
  EXPECT_FALSE(SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/db")));
  EXPECT_FALSE(ReplaceSettingsSection(QStringLiteral("MRU"), {{QStringLiteral("1"), QStringLiteral("/p/a.qor")}}));
  EXPECT_FALSE(DeleteSetting(QStringLiteral("MRU")));
  ASSERT_EQ(failures.size(), 3u);
  for (const Failure& f : failures) {
    EXPECT_EQ(f.file, path(QStringLiteral("config/settings.ini")));
    EXPECT_EQ(f.reason, PlatformTextId::FileNoFolder);
  }
  EXPECT_EQ(readFile(path(QStringLiteral("config"))), QByteArray("not a folder\n"));

  // The settings file's own name taken by a folder.
  failures.clear();
  const QString file = path(QStringLiteral("settings.ini"));
  ASSERT_TRUE(QDir().mkpath(file));
  SetSettingsFileForTests(file);
  EXPECT_FALSE(SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/db")));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].what, SettingsFailure::NotWritten);
  EXPECT_EQ(failures[0].file, file);
  EXPECT_EQ(failures[0].reason, PlatformTextId::FileNotUsersOwn);
  EXPECT_TRUE(QFileInfo(file).isDir());
  EXPECT_TRUE(names(file).isEmpty());
  EXPECT_TRUE(names(tmp.path()).filter(QStringLiteral("settings.ini.new")).isEmpty());

  // A folder the user may not write (root writes every folder: then the
  // case says nothing).
  failures.clear();
  const QString locked = path(QStringLiteral("locked"));
  writeFile(locked + QStringLiteral("/settings.ini"), "[Settings]\nExport=/old/export\n");
  SetSettingsFileForTests(locked + QStringLiteral("/settings.ini"));
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  if (!QFileInfo(locked).isWritable()) {
    EXPECT_FALSE(SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/db")));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].reason, PlatformTextId::FileNoFolder);
    EXPECT_EQ(value(QStringLiteral("Export")), QStringLiteral("/old/export"));
    EXPECT_EQ(value(QStringLiteral("Mdb")), QStringLiteral("<absent>"));
  }
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A settings file that is no plain file, reached directly or through a link:
// a device node and a pipe of the test's own, a folder, a loop of links. A
// read opens none of them, waits for nothing and finds an empty store; a
// write replaces none of them; each is told with the thing the name leads to.
TEST_F(SettingsStoreTest, SettingsFileThatIsNoPlainFileIsNeitherOpenedNorReplaced) {
  enum Kind { Device, Pipe, Folder, Loop };
  struct Case {
    const char* what;
    Kind kind;
    bool linked;
  } cases[] = {
      {"a link to a device node", Device, true}, {"a device node", Device, false},
      {"a link to a pipe", Pipe, true},          {"a pipe", Pipe, false},
      {"a link to a folder", Folder, true},      {"a link to itself", Loop, false},
  };
  bool deviceSkipped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startCase());
    const QString thing = c.linked ? kept + QStringLiteral("/KORVELTA.ini") : inConfig;
    switch (c.kind) {
      case Device:
        if (!notplain::MakeDeviceNode(thing)) {
          deviceSkipped = true;
          continue;
        }
        break;
      case Pipe: ASSERT_TRUE(notplain::MakePipe(thing)); break;
      case Folder: ASSERT_TRUE(QDir().mkpath(thing)); break;
      case Loop: ASSERT_TRUE(QFile::link(QStringLiteral("KORVELTA.ini"), thing)); break;
    }
    if (c.linked) {
      ASSERT_TRUE(QFile::link(thing, inConfig));
    }
    SetSettingsFileForTests(inConfig);
    const struct stat before = notplain::Status(thing);

    std::optional<notplain::PipeWatch> watch;
    if (c.kind == Pipe) watch.emplace(thing);
    const SettingPairs section = GetAllSettings(QStringLiteral("Settings"));
    const QString one = value(QStringLiteral("Mdb"));
    const bool saved = SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/db"));
    if (watch) {
      EXPECT_FALSE(watch->finish()) << "the store waited on the pipe";
    }

    EXPECT_TRUE(section.isEmpty());
    EXPECT_EQ(one, QStringLiteral("<absent>"));
    EXPECT_FALSE(saved);
    const struct stat after = notplain::Status(thing);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    if (c.linked) {
      EXPECT_EQ(QFile::symLinkTarget(inConfig), thing);
    }
    EXPECT_EQ(names(config), QStringList{QStringLiteral("KORVELTA.ini")});
    EXPECT_EQ(names(kept), c.linked ? QStringList{QStringLiteral("KORVELTA.ini")} : QStringList{});
    EXPECT_EQ(failures.size(), 3u);
    for (size_t i = 0; i < failures.size() && i < 3; ++i) {
      EXPECT_EQ(failures[i].what, i < 2 ? SettingsFailure::NotRead : SettingsFailure::NotWritten);
      EXPECT_EQ(failures[i].file, thing);
      EXPECT_EQ(failures[i].reason, PlatformTextId::FileNotUsersOwn);
    }
  }
  if (deviceSkipped) GTEST_SKIP() << "no device node could be made (that needs root): those cases were not run";
}

// The store writes only a plain file of the user who runs the program, or a
// new one in a folder of that user: another user's read-only file in that
// user's folder, reached through a link or lying where the settings file
// belongs, is read but left as it is, and a link that leads nowhere yet into
// another user's folder makes nothing there; a link into a folder of the
// user's own makes the file there.
TEST_F(SettingsStoreTest, OnlyAPlainFileOfTheUserIsReplaced) {
  enum Kind { OthersFile, NothingInOthersFolder, NothingInOwnFolder };
  struct Case {
    const char* what;
    Kind kind;
    bool linked;
  } cases[] = {
      {"a link to another user's read-only file", OthersFile, true},
      {"another user's read-only file in place of the settings file", OthersFile, false},
      {"a link into another user's folder, leading nowhere yet", NothingInOthersFolder, true},
      {"a link into the user's own folder, leading nowhere yet", NothingInOwnFolder, true},
  };
  const QByteArray theirs("[Settings]\nExport=/their/export\n");
  bool othersSkipped = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(startCase());
    const QString target = c.linked ? kept + QStringLiteral("/KORVELTA.ini") : inConfig;
    if (c.kind == OthersFile) writeFile(target, theirs);
    if (c.kind != NothingInOwnFolder) {
      if (!(c.kind != OthersFile || notplain::GiveAway(target, 0444)) ||
          !(!c.linked || notplain::GiveAway(kept, 0755))) {
        othersSkipped = true;
        continue;
      }
    }
    if (c.linked) {
      ASSERT_TRUE(QFile::link(target, inConfig));
    }
    SetSettingsFileForTests(inConfig);
    const struct stat before = notplain::Status(target);

    const bool saved = SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("/new/db"));

    if (c.linked) {
      EXPECT_EQ(QFile::symLinkTarget(inConfig), target);
    }
    if (c.kind == NothingInOwnFolder) {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(failures.empty());
      EXPECT_TRUE(QFileInfo(target).isFile());
      EXPECT_EQ(value(QStringLiteral("Mdb")), QStringLiteral("/new/db"));
      EXPECT_EQ(names(kept), QStringList{QStringLiteral("KORVELTA.ini")});
      continue;
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].what, SettingsFailure::NotWritten);
    EXPECT_EQ(failures[0].file, target);
    EXPECT_EQ(failures[0].reason, PlatformTextId::FileNotUsersOwn);
    EXPECT_EQ(value(QStringLiteral("Mdb")), QStringLiteral("<absent>"));
    if (c.kind == OthersFile) {
      const struct stat after = notplain::Status(target);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, notplain::kOtherUser);
      EXPECT_EQ(after.st_mode & 0777, 0444u);
      EXPECT_EQ(readFile(target), theirs);
      EXPECT_EQ(value(QStringLiteral("Export")), QStringLiteral("/their/export"));
    } else {
      EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_EQ(names(config), QStringList{QStringLiteral("KORVELTA.ini")});
    EXPECT_EQ(names(kept), c.linked && c.kind == OthersFile ? QStringList{QStringLiteral("KORVELTA.ini")}
                                                            : QStringList{});
  }
  if (othersSkipped) GTEST_SKIP() << "no file could be given to another user (that needs root): those cases were not run";
}

}  // namespace

}  // namespace settings_store_test_file
