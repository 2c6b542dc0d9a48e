// A quick tap (press and release back to back, as a touchpad makes it) on a
// button during a tick that keeps input, made through the X server of a
// virtual display (ctest entry quick_tap_under_xvfb). The pointer goes on
// at once: away over the window, out of the window, or not at all; the tap
// comes inside an exchange of the tick or between two of its exchanges.
// Once the tick's input has run, the button was clicked once and is up.
// Each case taps twelve times. A wheel notch over a scroll bar, the pointer
// moved away at once, scrolls that bar. Offscreen the suite is skipped.
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "support/RunEvents.h"
#include "support/XInput.h"
#include "support/XKeptInput.h"

// This file's names, kept apart from those of the other test files.
namespace quick_tap_test_file {

namespace {

using x_input::RunXdotool;
using x_input::TakeAllInput;
using x_input::TakeInputUntil;
using x_input::UnderX;

// Where the pointer goes right after the tap.
enum class Then { Stays, AwayInTheWindow, OutOfTheWindow };
// When the tap comes: inside an exchange of the tick, or between two.
enum class During { AnExchange, TheGap };

class QuickTapUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UnderX()) GTEST_SKIP() << "the input comes through an X server (quick_tap_under_xvfb)";
    button = new QPushButton(QStringLiteral("Messen"), &window);
    button->setGeometry(20, 20, 120, 40);
    bar = new QScrollBar(Qt::Vertical, &window);
    bar->setGeometry(380, 20, 20, 200);
    bar->setRange(0, 1000);
    window.resize(420, 320);
    window.move(100, 100);
    ASSERT_NO_FATAL_FAILURE(x_input::ShowForInput(window));
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
  }

  static std::vector<std::string> MoveArgs(QPoint g) {
    return {"mousemove", "--sync", std::to_string(g.x()), std::to_string(g.y())};
  }

  static bool Xdotool(const std::vector<std::string>& args) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return RunXdotool(argv);
  }

  // The tap on the button, and the pointer's move right after it.
  std::vector<std::string> TapArgs(Then then) const {
    std::vector<std::string> args{"click", "1"};
    if (then == Then::Stays) return args;
    QPoint to = window.mapToGlobal(QPoint(window.width() - 20, window.height() - 20));
    if (then == Then::OutOfTheWindow) {
      const QRect screen = window.screen()->geometry();
      to = screen.bottomRight() - QPoint(10, 10);
    }
    const std::vector<std::string> move = MoveArgs(to);
    args.insert(args.end(), move.begin(), move.end());
    return args;
  }

  // An exchange of the tick: the user does `during`, and it reaches the
  // program's queue while nothing of it runs. A move of the window made
  // after it shows when it has: the window system hands its events on in
  // their order, and the waits' turns take the move, not the input.
  void KeptWait(const std::vector<std::string>& during) {
    ExchangeScope exchange;
    QWindow* handle = window.windowHandle();
    const QPoint to = handle->position() + (handle->position().x() > 40 ? QPoint(-3, 0) : QPoint(3, 0));
    if (!during.empty()) {
      EXPECT_TRUE(Xdotool(during));
    }
    EXPECT_TRUE(Xdotool({"windowmove", std::to_string(qulonglong(window.winId())), std::to_string(to.x()),
                         std::to_string(to.y())}));
    QElapsedTimer cap;
    cap.start();
    while (handle->position() != to && !cap.hasExpired(60000)) ExchangeWaiting();
    EXPECT_EQ(handle->position(), to) << "the window did not move";
  }

  void MoveTo(QPoint global) {
    EXPECT_TRUE(Xdotool(MoveArgs(global)));
    TakeAllInput();
  }

  // Taps the button twelve times in ticks that keep input; the number of
  // taps after which the button was clicked once and is up.
  int TapTwelveTimes(Then then, During during) {
    int whole = 0;
    for (int i = 0; i < 12; ++i) {
      clicks = 0;
      MoveTo(button->mapToGlobal(button->rect().center() + QPoint(i % 3 - 1, 0)));
      {
        KeptClicksTick tick;
        if (during == During::AnExchange) {
          KeptWait(TapArgs(then));
        } else {
          KeptWait({});
          EXPECT_TRUE(Xdotool(TapArgs(then)));
          KeptWait({});
        }
        EXPECT_EQ(clicks, 0) << "the tap ran inside the tick";
      }
      // All of the tick's input is in; once it has run, the tap has done
      // what it does.
      EXPECT_TRUE(TakeInputUntil([] { return !KeptInputWaiting(); }));
      if (clicks == 1 && !button->isDown()) ++whole;
      else ADD_FAILURE() << "tap " << i + 1 << ": clicks " << clicks << ", button down " << button->isDown();
    }
    return whole;
  }

  QWidget window;
  QPushButton* button = nullptr;
  QScrollBar* bar = nullptr;
  int clicks = 0;
};

}  // namespace

TEST_F(QuickTapUnderX, APointerLeftWhereItTappedClicksOnce) {
  EXPECT_EQ(TapTwelveTimes(Then::Stays, During::AnExchange), 12);
}

TEST_F(QuickTapUnderX, APointerMovedAwayAtOnceClicksOnce) {
  EXPECT_EQ(TapTwelveTimes(Then::AwayInTheWindow, During::AnExchange), 12);
}

TEST_F(QuickTapUnderX, APointerMovedOutOfTheWindowClicksOnce) {
  EXPECT_EQ(TapTwelveTimes(Then::OutOfTheWindow, During::AnExchange), 12);
}

TEST_F(QuickTapUnderX, ATapBetweenTwoExchangesOfTheTickClicksOnce) {
  EXPECT_EQ(TapTwelveTimes(Then::AwayInTheWindow, During::TheGap), 12);
}

// The notch runs over the bar, not where the pointer went after it.
TEST_F(QuickTapUnderX, AWheelNotchWithThePointerMovedAwayScrollsTheBarItCameOver) {
  for (int i = 0; i < 12; ++i) {
    const int before = bar->value();
    MoveTo(bar->mapToGlobal(bar->rect().center()));
    {
      KeptClicksTick tick;
      std::vector<std::string> during{"click", "5"};
      const std::vector<std::string> away = MoveArgs(window.mapToGlobal(QPoint(200, window.height() - 20)));
      during.insert(during.end(), away.begin(), away.end());
      KeptWait(during);
    }
    EXPECT_TRUE(TakeInputUntil([] { return !KeptInputWaiting(); }));
    EXPECT_GT(bar->value(), before) << "notch " << i + 1 << " did not scroll the bar";
  }
}

}  // namespace quick_tap_test_file
