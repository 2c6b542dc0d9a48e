// A mouse button's press and release on either side of a wait that drops
// the user's input (an instrument exchange, a long operation), made through
// the X server of a virtual display (ctest entry press_release_under_xvfb).
// A release whose press reached a widget before the wait reaches that
// widget after it: the button comes up and its click is whole. A press
// dropped during the wait takes its release along, also one that comes only
// after the wait. Offscreen the suite is skipped.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <string>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/WidgetMessageBoxes.h"
#include "support/RunEvents.h"
#include "support/XInput.h"
#include "support/XKeptInput.h"

// This file's names, kept apart from those of the other test files.
namespace press_release_test_file {

namespace {

using x_input::MoveTo;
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
    ASSERT_NO_FATAL_FAILURE(x_input::ShowForInput(window));
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
  }

  // The button held down through the X server, before any wait; from now
  // on a click that runs inside a wait is noted.
  void HoldButtonDown() {
    MoveTo(button);
    ASSERT_TRUE(RunXdotool({"mousedown", "1"}));
    ASSERT_TRUE(RunEventsUntil([&] {
      TakeAllInput();
      return button->isDown();
    }));
    QObject::connect(button, &QPushButton::clicked, [this] { clickedInAWait = clickedInAWait || ExchangeRunning(); });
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

  // The wait of a tick that keeps input (support/XKeptInput.h).
  void KeptWait(const std::vector<const char*>& during) { x_input::KeptWait(window, during); }

  QWidget window;
  QPushButton* button = nullptr;
  Pad* pad = nullptr;
  int clicks = 0;
  bool clickedInAWait = false;
};

}  // namespace

// The button pressed before the wait and released during it: it is up
// after the wait and clicked once, not during the wait.
TEST_F(PressReleaseUnderX, AReleaseDuringAWaitReachesTheWidgetItsPressReached) {
  ASSERT_NO_FATAL_FAILURE(HoldButtonDown());
  Wait({"mouseup", "1"});
  TakeAllInput();
  EXPECT_FALSE(button->isDown()) << "the button was left pressed";
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(clickedInAWait);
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

// The button pressed before two waits that follow each other before the
// event loop runs (two exchanges of one operation), released during the
// first: it comes up after both and its click runs once, in neither wait.
TEST_F(PressReleaseUnderX, AReleaseOutlastsTheWaitsThatFollowBeforeTheLoopRuns) {
  ASSERT_NO_FATAL_FAILURE(HoldButtonDown());
  Wait({"mouseup", "1"});
  Wait({"mousemove", "--sync", "5", "5"});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(RunEventsUntil([&] {
    TakeAllInput();
    return clicks > 0;
  }));
  TakeAllInput();
  EXPECT_FALSE(button->isDown()) << "the button was left pressed";
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(clickedInAWait);
}

// In a tick that keeps input: keys typed into the window during the tick's
// exchange stay queued, and a message box that the tick then opens gets
// none of them (a Return would close it unseen); once the box is answered
// and the tick has ended, nothing of it runs (the box ended the run).
// Without a box, the keys typed during a tick arrive after it, in order.
TEST_F(PressReleaseUnderX, KeysOfATickWaitForItAndNoneReachesABoxOfTheTick) {
  auto* field = new QLineEdit(&window);
  field->show();
  field->setFocus();
  ASSERT_TRUE(RunEventsUntil([&] {
    TakeAllInput();
    return field->hasFocus();
  }));
  {
    KeptClicksTick tick;
    KeptWait({"type", "ab"});
    KeptWait({"type", "cd"});
    EXPECT_EQ(field->text(), QString()) << "keys ran inside the tick";
  }
  EXPECT_TRUE(RunEventsUntil([&] { return field->text() == QStringLiteral("abcd"); })) << field->text().toStdString();

  WidgetMessageBoxes real;
  MessageBoxService* before = CurrentMessageBoxService();
  SetMessageBoxService(&real);
  bool openAfterTheKeys = false;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    watch.stop();
    // Everything queued reaches the program: a Return kept for the box
    // would close it now.
    TakeAllInput();
    TakeAllInput();
    openAfterTheKeys = box->isVisible();
    if (box->isVisible()) box->done(QMessageBox::Cancel);
  });
  {
    KeptClicksTick tick;
    KeptWait({"type", "xy"});
    KeptWait({"key", "Return"});
    watch.start();
    ShowMessageBox(QStringLiteral("Das Gerät antwortet nicht."), MsgButtons::OkCancel);
    tick.Drop();
  }
  SetMessageBoxService(before);
  TakeAllInput();
  EXPECT_TRUE(openAfterTheKeys) << "a key typed before the box appeared closed it";
  EXPECT_EQ(field->text(), QStringLiteral("abcd"));
}

}  // namespace press_release_test_file
