// The waits of an exchange and the window: the wait keeps its length and
// order, gives the window a turn every few milliseconds, and the scopes of
// an operation nest so that the window begins and ends the exchange once.
// The lengths and the turns are checked on a program clock the test drives.
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

#include "instruments/SerialLink.h"
#include "platform/ExchangeScope.h"
#include "platform/ProgramClock.h"
#include "platform/SerialPort.h"
#include "support/SteppingClock.h"

// This file's names, kept apart from those of the other test files.
namespace exchange_wait_test_file {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

struct RecordingWindow : ExchangeWindow {
  QStringList calls;
  int waiting = 0;
  const SteppingClock* clock = nullptr;  // when set: the turns' times are noted
  nanoseconds last{0}, largestGap{0};
  void ExchangeBegins() override {
    calls << QStringLiteral("begin");
    if (clock) last = clock->Time();
  }
  void ExchangeWaiting() override {
    ++waiting;
    if (!clock) return;
    largestGap = std::max(largestGap, clock->Time() - last);
    last = clock->Time();
  }
  void ExchangeEnds() override {
    calls << QStringLiteral("end");
    if (clock) largestGap = std::max(largestGap, clock->Time() - last);
  }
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
  {
    SteppingClock clock(milliseconds(1));
    window.clock = &clock;
    const nanoseconds before = clock.Time();
    port.Wait(0.2);
    const nanoseconds waited = clock.Time() - before;
    window.clock = nullptr;
    // Its length on the program's clock: at least the 0.2 s, and it ends
    // within a slice of them.
    EXPECT_GE(waited, milliseconds(200));
    EXPECT_LE(waited, milliseconds(205));
    EXPECT_EQ(window.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));
    // A turn for the window at least every few milliseconds throughout.
    EXPECT_GT(window.waiting, 40);
    EXPECT_LE(window.largestGap, milliseconds(5));
    EXPECT_FALSE(ExchangeRunning());
  }

  // On the system's clock the wait takes its time, too (read as the wait
  // reads it: to a tenth of a millisecond).
  window.calls.clear();
  const double t0 = PerfSeconds();
  port.Wait(0.2);
  EXPECT_GE(PerfSeconds() - t0, 0.2);
  EXPECT_EQ(window.calls, (QStringList{QStringLiteral("begin"), QStringLiteral("end")}));

  // Zero waits nothing and gives no turn: no time passes on the clock.
  window.calls.clear();
  window.waiting = 0;
  SteppingClock clock(milliseconds(1));
  SetComPortTransportForTests(&port);
  WaitSeconds(0);
  SetComPortTransportForTests(nullptr);
  EXPECT_EQ(clock.Time(), nanoseconds(0));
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

// A long operation gives the window a turn once 20 ms have passed on the
// program's clock since the end of the last one: not sooner, and not a read
// of the clock later.
TEST_F(ExchangeWaitTest, LongOperationTurnsComeEvery20MsOfTheProgramsClock) {
  SetExchangeWindow(&window);
  SteppingClock clock(milliseconds(1));
  window.clock = &clock;
  std::vector<nanoseconds> turns;
  {
    ExchangeScope operation;
    LongOperationTurnNow();
    for (int i = 0; i < 500; ++i) {
      const int before = window.waiting;
      LongOperationTurn();
      if (window.waiting > before) turns.push_back(clock.Time());
    }
  }
  ASSERT_GE(turns.size(), 20u);
  // The first turn counts from the end of the one given at once.
  nanoseconds last = milliseconds(1);
  for (nanoseconds t : turns) {
    EXPECT_GE(t - last, milliseconds(20));
    EXPECT_LE(t - last, milliseconds(20) + clock.Step());
    last = t + clock.Step();  // the end of the turn
  }
  // Outside a scope nothing happens, not even a read of the clock.
  const long long reads = clock.Reads();
  LongOperationTurn();
  EXPECT_EQ(clock.Reads(), reads);
}

// The program's time goes on from where it was when a clock is put in place
// and when the system's comes back: a long operation's turns and a wait
// never see it go back.
TEST(ProgramClockTest, TimeGoesOnAcrossAChangeOfClock) {
  const nanoseconds atStart = ProgramClockNow();
  nanoseconds driven{0};
  {
    SteppingClock clock(std::chrono::seconds(100));
    EXPECT_EQ(ProgramClockNow(), atStart) << "the first read goes on from the time read last";
    EXPECT_EQ(ProgramClockNow(), atStart + std::chrono::seconds(100));
    clock.Advance(std::chrono::seconds(50));
    driven = ProgramClockNow();
    EXPECT_EQ(driven, atStart + std::chrono::seconds(250));
  }
  // Far ahead of the system's clock now: it goes on from there.
  const nanoseconds after = ProgramClockNow();
  EXPECT_GE(after, driven);
  EXPECT_GE(ProgramClockNow(), after);
}

}  // namespace exchange_wait_test_file
