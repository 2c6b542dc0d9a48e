#pragma once
// Common set-up for tests: a fresh program state, a temporary folder that is
// also the program folder, a settings store and the user's documents and
// data folders inside it, a chosen decimal separator and a message-box
// recorder.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/PageChanges.h"
#include "core/PageModel.h"
#include "evaluation/ui/FormF6.h"
#include "printing/ui/SimulationPrintF6.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"

class KorvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    ResetProgramState();
    SetSettingsFileForTests(tmp.filePath(QStringLiteral("settings.ini")));
    SetLocaleDecimalSeparatorForTests(QChar(u','));
    SetProgramFolderForTests(tmp.path());
    SetUserFoldersForTests(tmp.filePath(QStringLiteral("home/Documents")),
                           tmp.filePath(QStringLiteral("home/.local/share/KORVELTA/KORVELTA")));
    SetDefaultTexts();
    SetMessageBoxDefaultTitle(QStringLiteral("KORVELTA"));  // as start-up hands it over
    InstallPageChanges();  // as the shell does at start-up
    InstallSimulationTab();
    uiFaults = UiFaultCount();
  }
  void TearDown() override {
    EXPECT_EQ(UiFaultCount(), uiFaults) << "a question for the user was asked without a main window";
    SetSettingsFileForTests(QString());
    SetLocaleDecimalSeparatorForTests(QChar());
    SetProgramFolderForTests(QString());
    SetUserFoldersForTests(QString(), QString());
    SetMessageBoxDefaultTitle(QString());
    SetPageChanges(nullptr);
    SetSimulationTabFactory(nullptr);
    ResetProgramState();
  }
  QString path(const QString& name) const { return tmp.filePath(name); }

  QTemporaryDir tmp;
  MessageBoxRecorder boxes;
  int uiFaults = 0;
};
