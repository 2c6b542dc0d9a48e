// The waits of an exchange and the window: the wait keeps its length and
// order, gives the window a turn every few milliseconds, and the scopes of
// an operation nest so that the window begins and ends the exchange once.
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

#include "instruments/SerialLink.h"
#include "platform/ExchangeScope.h"
#include "platform/SerialPort.h"
#include "support/LoadTolerantBound.h"

// This file's names, kept apart from those of the other test files.
namespace exchange_wait_test_file {

namespace {

struct RecordingWindow : ExchangeWindow {
  QStringList calls;
  int waiting = 0;
  QElapsedTimer clock;
  qint64 last = 0, largestGap = 0;
  void ExchangeBegins() override {
    calls << QStringLiteral("begin");
    clock.start();
    last = 0;
  }
  void ExchangeWaiting() override {
    ++waiting;
    largestGap = std::max(largestGap, clock.elapsed() - last);
    last = clock.elapsed();
  }
  void ExchangeEnds() override { calls << QStringLiteral("end"); }
};

class ExchangeWaitTest : public ::testing::Test {
 protected:
  void TearDown() override { SetExchangeWindow(nullptr); }
  RecordingWindow window;
  QtSerialTransport port;  // closed: the wait only waits
};

}  // namespace

TEST_F(ExchangeWaitTest, WaitKeepsItsLengthAndGivesTheWindowItsTurns) {
  SetExchangeWindow(&window);
  const qint64 gap = SmallestGapOfTries(50, [&]() -> qint64 {
    window.calls.clear();
    window.waiting = 0;
    window.largestGap = 0;
    QElapsedTimer t;
    t.start();
    port.Wait(0.2);
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
    EXPECT_GT(window.waiting, 10);
    EXPECT_FALSE(ExchangeRunning());
    return ::testing::Test::HasFailure() ? -1 : window.largestGap;
  });
  EXPECT_GE(gap, 0);
  EXPECT_LT(gap, 50);

  // Zero waits nothing and gives no turn.
  window.calls.clear();
  window.waiting = 0;
  SetComPortTransportForTests(&port);
  WaitSeconds(0);
  SetComPortTransportForTests(nullptr);
  EXPECT_TRUE(window.calls.isEmpty());
  EXPECT_EQ(window.waiting, 0);
}

TEST_F(ExchangeWaitTest, ScopesOfAnOperationNestAroundItsWaits) {
  SetExchangeWindow(&window);
  {
    ExchangeScope operation;
    EXPECT_TRUE(ExchangeRunning());
    port.Wait(0.02);
    port.Wait(0.02);
    EXPECT_EQ(window.calls, QStringList{QStringLiteral("begin")});
    // A window registered or removed meanwhile: the open scope ends with the
    // window it began with.
    SetExchangeWindow(nullptr);
  }
  EXPECT_EQ(window.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
  EXPECT_FALSE(ExchangeRunning());

  // Without a window the waits only wait.
  window.calls.clear();
  window.waiting = 0;
  port.Wait(0.02);
  EXPECT_TRUE(window.calls.isEmpty());
  EXPECT_EQ(window.waiting, 0);
}

}  // namespace exchange_wait_test_file
