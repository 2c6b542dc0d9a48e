// Test entry: a headless application object around the whole test run.
// Whatever a test reaches of the user's folders lies in a temporary home
// folder, never in the real user's.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/PlatformTextSource.h"
#include "platform/ExchangeScope.h"
#include "support/TurnFaults.h"

namespace {
// A fault from a turn of the window fails the test, unless planted.
void FailTurnFault(const char* what) {
  ++turn_faults::Seen();
  if (turn_faults::Planted() == 0) ADD_FAILURE() << "from a turn of the window: " << what;
}
}  // namespace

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
  SetTurnFaultObserverForTests(&FailTurnFault);
  return RUN_ALL_TESTS();
}
