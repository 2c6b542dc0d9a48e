#pragma once
// Tests of the start-up run in the test's program folder: the working folder
// is restored and the start-up windows are unloaded after each test.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "app/ui/Form1.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/LanguageFiles.h"
#include "core/Start.h"
#include "core/PageModel.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"
#include "support/DemoProject.h"
#include "support/LanguageRig.h"
#include "support/TestEnv.h"

class StartFixture : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    savedFolder = QDir::currentPath();
  }
  void TearDown() override {
    UnloadStartForms();
    QDir::setCurrent(savedFolder);
    KorvTest::TearDown();
  }

  // The shipped motor database in the test's program folder, where the
  // start-up looks for it.
  void putShippedMotorDb() {
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("MOTORDATABASE")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"),
                            path(QStringLiteral("MOTORDATABASE/MOTOR_DB.MDB"))));
  }

  // The program's own start-up with the shipped motor database in the
  // program folder, in German or with the English language file chosen.
  void startProgram(bool english) {
    putShippedMotorDb();
    if (HasFatalFailure()) return;
    if (english) {
      const QByteArray bytes = langrig::EnglishFileBytes();
      ASSERT_FALSE(bytes.isEmpty());
      langrig::WriteLanguageFile(tmp.path(), QStringLiteral("English.lng"), bytes);
      SaveSetting(QStringLiteral("Settings"), QStringLiteral("LangFile"), QStringLiteral("English.lng"));
    }
    Main();
    ASSERT_NE(Form1::Existing(), nullptr);
    ASSERT_EQ(LanguageFileInUse(), english);
  }

  QString savedFolder;
};

// A start-up whose tests go on to the pages: their forms, and the windows
// they left to be deleted, go as well.
class StartWithPagesFixture : public StartFixture {
 protected:
  void TearDown() override {
    DestroyAllPageForms();
    StartFixture::TearDown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetPageHost(nullptr);
  }

  // A demo project of `sets` sets made beside the test and opened through
  // the file command, as a user opens it: the file dialog answers with it.
  void openDemoProject(int sets, DialogRecorder& dialogs, MessageBoxRecorder& boxes) {
    const QString file = path(QStringLiteral("Demo.MDB"));
    const QString motorDb = St().MotorDbPath;
    NewProjectData();
    ASSERT_EQ(MakeDemoProject(file, sets, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB")),
              QString());
    St().MotorDbPath = motorDb;
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen) << boxes.lastText().toStdString();
    boxes.setDefault(MsgResult::Ok);
  }
};
