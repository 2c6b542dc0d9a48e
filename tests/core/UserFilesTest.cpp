// Where the program's files live: the program's own data beside the
// executable, the projects in the user's documents, the motor database the
// program writes in the user's data folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/ProgSettings.h"
#include "core/Start.h"
#include "app/ui/Start.h"
#include "platform/SettingsStore.h"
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

}  // namespace

}  // namespace user_files_test_file
