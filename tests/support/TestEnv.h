#pragma once
// Common set-up for tests: a fresh program state, a temporary folder, a
// settings store inside it, a chosen decimal separator and a message-box
// recorder.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStore.h"
#include "platform/SystemInfo.h"

class KorvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    ResetProgramState();
    SetSettingsFileForTests(tmp.filePath(QStringLiteral("settings.ini")));
    SetLocaleDecimalSeparatorForTests(QChar(u','));
    SetProgramFolderForTests(tmp.path());
    SetDefaultTexts();
  }
  void TearDown() override {
    SetSettingsFileForTests(QString());
    SetLocaleDecimalSeparatorForTests(QChar());
    SetProgramFolderForTests(QString());
    ResetProgramState();
  }
  QString path(const QString& name) const { return tmp.filePath(name); }

  QTemporaryDir tmp;
  MessageBoxRecorder boxes;
};
