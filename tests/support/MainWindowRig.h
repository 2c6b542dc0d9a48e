#pragma once
// The main window as start-up leaves it, for tests that drive its menus and
// pages: program defaults, the user's projects folder, an (empty) motor database file in the
// program folder, the window's bridge installed.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/UiBridge.h"
#include "app/ui/Form1.h"
#include "core/ui/PageForm.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"

inline void StartMainWindowForTest(const QString& programFolder, UiBridge& bridge) {
  QApplication::setQuitOnLastWindowClosed(false);
  QDir().mkpath(ProjectsFolder());
  InitDefaults();
  InitProgramInfo();
  St().MotorDbPath = QDir(programFolder).filePath(QStringLiteral("MOTOR_DB.MDB"));
  QFile m(St().MotorDbPath);
  ASSERT_TRUE(m.open(QIODevice::WriteOnly));
  SetUiBridge(&bridge);
  Form1::Instance();
}

inline void StopMainWindowForTest() {
  DestroyAllPageForms();
  Form1::Unload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  SetUiBridge(nullptr);
  SetPageHost(nullptr);
}

// A fixture with the main window started before and stopped after each test.
// Base is KorvTest or a fixture built on it; questions are answered No.
template <class Base>
class MainWindowFixture : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    StartMainWindowForTest(this->tmp.path(), bridge);
    this->boxes.setDefault(MsgResult::No);
  }
  void TearDown() override {
    StopMainWindowForTest();
    Base::TearDown();
  }
  Form1& form() { return Form1::Instance(); }
  // Creates project "name" in the test folder through the new command.
  QString newProject(const QString& name) {
    dialogs.answerFile(this->path(name));
    mnuNew_Click();
    return this->path(name + QStringLiteral(".MDB"));
  }
  static QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  Form1UiBridge bridge;
  DialogRecorder dialogs;
};
