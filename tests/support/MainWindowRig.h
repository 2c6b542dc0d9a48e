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
#include "core/ui/Form1.h"
#include "core/ui/PageForm.h"
#include "core/ui/PageHostUi.h"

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
