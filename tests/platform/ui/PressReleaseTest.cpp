// A mouse button's press and release on either side of a wait that drops
// the user's input (an instrument exchange, a long operation), made through
// the X server of a virtual display (ctest entry press_release_under_xvfb).
// A release whose press reached a widget before the wait reaches that
// widget after it: the button comes up and its click is whole. A press
// dropped during the wait takes its release along, also one that comes only
// after the wait. Offscreen the suite is skipped.
#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <string>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "support/RunEvents.h"
#include "support/XInput.h"

// This file's names, kept apart from those of the other test files.
namespace press_release_test_file {

namespace {

using x_input::RunXdotool;
using x_input::TakeAllInput;
using x_input::UnderX;

// A field that counts the presses and releases that reach it.
class Pad : public QWidget {
 public:
  using QWidget::QWidget;
  int presses = 0, releases = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

class PressReleaseUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UnderX()) GTEST_SKIP() << "the input comes through an X server (press_release_under_xvfb)";
    auto* box = new QVBoxLayout(&window);
    button = new QPushButton(QStringLiteral("Selbstdiagnose"), &window);
    pad = new Pad(&window);
    pad->setMinimumSize(200, 100);
    box->addWidget(button);
    box->addWidget(pad);
    window.resize(300, 250);
    window.show();
    ASSERT_TRUE(RunEventsUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    const std::string id = std::to_string(qulonglong(window.winId()));
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", id.c_str()}));
    AttachExchangeWindow(&window);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
  }

  void MoveTo(QWidget* w) {
    const QPoint g = w->mapToGlobal(w->rect().center());
    const std::string x = std::to_string(g.x()), y = std::to_string(g.y());
    ASSERT_TRUE(RunXdotool({"mousemove", "--sync", x.c_str(), y.c_str()}));
    TakeAllInput();
  }

  // The wait: an exchange whose window takes its turns, during which the
  // user does `during`.
  static void Wait(const std::vector<const char*>& during) {
    ExchangeScope exchange;
    ExchangeWaiting();
    EXPECT_TRUE(RunXdotool(during));
    QGuiApplication::sync();
    ExchangeWaiting();
  }

  QWidget window;
  QPushButton* button = nullptr;
  Pad* pad = nullptr;
  int clicks = 0;
};

}  // namespace

// The button pressed before the wait and released during it: it is up
// after the wait and clicked once, not during the wait.
TEST_F(PressReleaseUnderX, AReleaseDuringAWaitReachesTheWidgetItsPressReached) {
  MoveTo(button);
  ASSERT_TRUE(RunXdotool({"mousedown", "1"}));
  ASSERT_TRUE(RunEventsUntil([&] {
    TakeAllInput();
    return button->isDown();
  }));
  bool clickedInTheWait = false;
  QObject::connect(button, &QPushButton::clicked, [&] { clickedInTheWait = clickedInTheWait || ExchangeRunning(); });
  Wait({"mouseup", "1"});
  TakeAllInput();
  EXPECT_FALSE(button->isDown()) << "the button was left pressed";
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(clickedInTheWait);
}

// A press on the field made during the wait is dropped, and so is its
// release, whether it comes during the wait or after it. A click after that
// reaches the field whole.
TEST_F(PressReleaseUnderX, APressDroppedDuringAWaitTakesItsReleaseAlong) {
  MoveTo(pad);
  Wait({"click", "1"});
  TakeAllInput();
  EXPECT_EQ(pad->presses, 0);
  EXPECT_EQ(pad->releases, 0);

  Wait({"mousedown", "1"});
  ASSERT_TRUE(RunXdotool({"mouseup", "1"}));
  TakeAllInput();
  EXPECT_EQ(pad->presses, 0);
  EXPECT_EQ(pad->releases, 0) << "the release of a dropped press came through";

  ASSERT_TRUE(RunXdotool({"click", "1"}));
  EXPECT_TRUE(RunEventsUntil([&] {
    TakeAllInput();
    return pad->releases == 1;
  }));
  EXPECT_EQ(pad->presses, 1);
}

}  // namespace press_release_test_file
