// Test entry: a headless application object around the whole test run.
// Whatever a test reaches of the user's folders lies in a temporary home
// folder, never in the real user's.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/PlatformTextSource.h"

int main(int argc, char** argv) {
  QTemporaryDir home;
  if (!home.isValid()) return 2;
  qputenv("HOME", home.path().toLocal8Bit());
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR"})
    qunsetenv(var);
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  // Tests that reach the platform before any text table is filled read its
  // German texts as the program would.
  InstallPlatformTextSource();
  return RUN_ALL_TESTS();
}
