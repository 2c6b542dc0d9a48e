// Where the program's files live: the program's own data beside the
// executable, the projects in the user's documents, the motor database the
// program writes in the user's data folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include "core/ProgSettings.h"
#include "core/Start.h"
#include "app/ui/Start.h"
#include "platform/SettingsStore.h"
#include "support/NotPlainFiles.h"
#include "support/StartRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace user_files_test_file {

namespace {

const QByteArray kShippedContent = QByteArrayLiteral("shipped motor database");

class UserFilesTest : public StartFixture {
 protected:
  void TearDown() override {
    if (QFile::exists(shipped())) QFile::setPermissions(shipped(), QFile::ReadOwner | QFile::WriteOwner);
    StartFixture::TearDown();
  }
  // The shipped motor database in the program folder, read-only as installed.
  void shipMotorDb() {
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("MOTORDATABASE")));
    QFile f(path(QStringLiteral("MOTORDATABASE/MOTOR_DB.MDB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kShippedContent);
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  }
  static QByteArray content(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  QString storedMdb() const {
    return GetSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), QStringLiteral("<absent>"));
  }
  // Start-up as the program runs it, then a fresh state for the next start.
  void startProgram() {
    Main();
    UnloadStartForms();
  }

  QString userProjects() const { return path(QStringLiteral("home/Documents/KORVELTA")); }
  QString userCopy() const { return path(QStringLiteral("home/.local/share/KORVELTA/KORVELTA/MOTOR_DB.MDB")); }
  QString shipped() const { return path(QStringLiteral("MOTORDATABASE/MOTOR_DB.MDB")); }
};

TEST_F(UserFilesTest, FirstStartMakesProjectsFolderAndCopiesMotorDbWritable) {
  shipMotorDb();
  ASSERT_EQ(storedMdb(), QStringLiteral("<absent>"));
  startProgram();

  EXPECT_EQ(ProjectsFolder(), userProjects());
  EXPECT_TRUE(QFileInfo(userProjects()).isDir());
  EXPECT_EQ(QDir::current().canonicalPath(), QDir(userProjects()).canonicalPath());
  EXPECT_EQ(St().ProjectFileInfo.ProjectTitle, userProjects());
  EXPECT_EQ(St().ProgramSettings->ExportPath(), userProjects() + u'/');

  ASSERT_TRUE(QFileInfo(userCopy()).isFile());
  EXPECT_EQ(content(userCopy()), kShippedContent);
  EXPECT_TRUE(QFile::permissions(userCopy()) & QFile::WriteOwner) << "the copy of a read-only file must be writable";
  QFile writable(userCopy());
  EXPECT_TRUE(writable.open(QIODevice::ReadWrite));
  EXPECT_EQ(storedMdb(), userCopy());
  EXPECT_EQ(St().MotorDbPath, userCopy());
  // The program's own copy stays as shipped; no temporary copy is left.
  EXPECT_EQ(content(shipped()), kShippedContent);
  EXPECT_FALSE(QFile::permissions(shipped()) & QFile::WriteOwner);
  EXPECT_FALSE(QFile::exists(userCopy() + QStringLiteral(".part")));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UserFilesTest, LaterStartKeepsTheMdbSettingAndDoesNotCopyAgain) {
  shipMotorDb();
  startProgram();
  ASSERT_EQ(storedMdb(), userCopy());
  // The user's motor database changes; the shipped one is replaced by an update.
  {
    QFile f(userCopy());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("the user's motors");
  }
  ASSERT_TRUE(QFile::setPermissions(shipped(), QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(QFile::remove(shipped()));
  shipMotorDb();

  ResetProgramState();
  startProgram();
  EXPECT_EQ(content(userCopy()), QByteArray("the user's motors"));
  EXPECT_EQ(St().MotorDbPath, userCopy());

  // A database the user chose elsewhere stays chosen; nothing is copied.
  ASSERT_TRUE(QFile::remove(userCopy()));
  SaveSetting(QStringLiteral("Settings"), QStringLiteral("Mdb"), path(QStringLiteral("elsewhere/M.MDB")));
  ResetProgramState();
  startProgram();
  EXPECT_EQ(St().MotorDbPath, path(QStringLiteral("elsewhere/M.MDB")));
  EXPECT_EQ(storedMdb(), path(QStringLiteral("elsewhere/M.MDB")));
  EXPECT_FALSE(QFile::exists(userCopy()));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UserFilesTest, CopyWithoutSettingIsKeptAndMissingShippedDbStoresNothing) {
  // No shipped database: nothing is stored, so the next start tries again.
  startProgram();
  EXPECT_EQ(storedMdb(), QStringLiteral("<absent>"));
  EXPECT_EQ(St().MotorDbPath, shipped());
  EXPECT_FALSE(QFile::exists(userCopy()));

  // A copy from an earlier start whose setting was lost is the user's data:
  // it is taken as it is, not overwritten.
  shipMotorDb();
  ASSERT_TRUE(QDir().mkpath(QFileInfo(userCopy()).absolutePath()));
  {
    QFile f(userCopy());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kept");
  }
  ResetProgramState();
  startProgram();
  EXPECT_EQ(content(userCopy()), QByteArray("kept"));
  EXPECT_EQ(storedMdb(), userCopy());
  EXPECT_EQ(St().MotorDbPath, userCopy());
}

TEST_F(UserFilesTest, StartUpHandsTheProgramTitleToMessageBoxes) {
  SetMessageBoxDefaultTitle(QString());
  ShowMessageBox(QStringLiteral("before"));
  EXPECT_EQ(boxes.lastTitle(), QString());
  InitProgramInfo();
  ShowMessageBox(QStringLiteral("after"));
  EXPECT_EQ(boxes.lastTitle(), QStringLiteral("KORVELTA"));
  ShowMessageBox(QStringLiteral("own"), MsgButtons::Ok, MsgIcon::None, QStringLiteral("Achtung"));
  EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Achtung"));
}

// The start-up with a settings file that leads where the program must not
// read or write: to a device node or a pipe of the test's own, to another
// user's read-only file in that user's folder; and to nothing yet in a folder
// of the user's own. The window opens every time, the settings hold what
// could be read, nothing but the user's own new file is made, and one message
// names the file and why.
TEST_F(UserFilesTest, StartUpWithTheSettingsFileBehindALink) {
  enum Kind { Device, Pipe, OthersFile, Nothing };
  struct Case {
    const char* what;
    Kind kind;
  } cases[] = {{"a device node", Device},
               {"a pipe", Pipe},
               {"another user's read-only file", OthersFile},
               {"nothing yet, in a folder of the user", Nothing}};
  const QString link = path(QStringLiteral("config/KORVELTA.ini"));
  const QString kept = path(QStringLiteral("kept"));
  const QString target = kept + QStringLiteral("/KORVELTA.ini");
  const QByteArray theirs("[Settings]\nCycles=12\n");
  QStringList notRun;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramState();
    boxes.shown.clear();
    QDir(path(QStringLiteral("config"))).removeRecursively();
    QDir(kept).removeRecursively();
    QDir(path(QStringLiteral("home"))).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("config"))));
    ASSERT_TRUE(QDir().mkpath(kept));
    if (QFile::exists(shipped())) QFile::setPermissions(shipped(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(shipped());
    shipMotorDb();
    bool made = true;
    switch (c.kind) {
      case Device: made = notplain::MakeDeviceNode(target); break;
      case Pipe: ASSERT_TRUE(notplain::MakePipe(target)); break;
      case OthersFile: {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(theirs);
        f.close();
        made = notplain::GiveAway(target, 0444) && notplain::GiveAway(kept, 0755);
        break;
      }
      case Nothing: break;
    }
    if (!made) {
      notRun << QString::fromLatin1(c.what);
      continue;
    }
    ASSERT_TRUE(QFile::link(target, link));
    SetSettingsFileForTests(link);
    const struct stat before = notplain::Status(target);

    std::optional<notplain::PipeWatch> watch;
    if (c.kind == Pipe) watch.emplace(target);
    Main();
    if (watch) {
      EXPECT_FALSE(watch->finish()) << "the start-up waited on the pipe";
    }

    EXPECT_NE(Form1::Existing(), nullptr);
    EXPECT_EQ(QFile::symLinkTarget(link), target);
    // The motor database was copied for the user and is in use, whether
    // its setting could be kept or not.
    EXPECT_EQ(St().MotorDbPath, userCopy());
    EXPECT_EQ(St().ProgramSettings->Cycles(), c.kind == OthersFile ? 12 : 10);
    if (c.kind == Nothing) {
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(storedMdb(), userCopy());
      EXPECT_TRUE(QFileInfo(target).isFile());
    } else {
      const struct stat after = notplain::Status(target);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(boxes.shown.size(), 1u);
      const QString text = boxes.shown.empty() ? QString() : boxes.shown[0].text;
      EXPECT_TRUE(text.contains(QStringLiteral("\"%1\"").arg(target))) << text.toStdString();
      if (c.kind == OthersFile) {
        EXPECT_EQ(content(target), theirs);
        EXPECT_TRUE(text.contains(QStringLiteral("kann nicht geschrieben werden: Das Programm ersetzt nur eine "
                                                 "gewöhnliche Datei des Benutzers")))
            << text.toStdString();
      } else {
        EXPECT_TRUE(text.contains(QStringLiteral("ist keine gewöhnliche Datei und wird weder gelesen noch ersetzt")))
            << text.toStdString();
      }
    }
    EXPECT_EQ(QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("KORVELTA.ini")});
    UnloadStartForms();
  }
  if (!notRun.isEmpty()) GTEST_SKIP() << "not run without root: " << notRun.join(QStringLiteral(", ")).toStdString();
}

}  // namespace

}  // namespace user_files_test_file
