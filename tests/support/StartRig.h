#pragma once
// Tests of the start-up run in the test's program folder: the working folder
// is restored and the start-up windows are unloaded after each test.
#include <QDir>

#include "app/ui/Start.h"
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

  QString savedFolder;
};
