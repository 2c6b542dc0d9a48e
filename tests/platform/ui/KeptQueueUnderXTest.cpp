// The window system's input made during a tick that keeps input, through the
// X server of a virtual display (ctest entry kept_queue_under_xvfb): it runs
// after the tick as if it had waited in the window system's queue until then.
// A click that opens a modal dialog hands the keys after it to the dialog,
// under the dialog's rules (its mnemonic works, the window's shortcut does
// not); a scroll bar that keeps drags waits in the same queue as the other
// controls; the handle of a drag begun before the tick lands before the
// input that followed its release; keys typed while such a drag is held run
// after the tick. Offscreen the suite is skipped.
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/ui/ExchangeInputFilter.h"
#include "support/ScrollBarParts.h"
#include "support/XInput.h"
#include "support/XKeptInput.h"

// This file's names, kept apart from those of the other test files.
namespace kept_queue_test_file {

namespace {

using x_input::KeptWait;
using x_input::MoveTo;
using x_input::RunXdotool;
using x_input::TakeAllInput;
using x_input::TakeInputUntil;
using x_input::UnderX;

// A point of w in the screen's coordinates, as xdotool takes it.
struct ScreenPoint {
  std::string x, y;
};
ScreenPoint OnScreen(const QWidget* w, QPoint at) {
  const QPoint g = w->mapToGlobal(at);
  return {std::to_string(g.x()), std::to_string(g.y())};
}

// While it lives, the program hears nothing of the keyboard's focus: the X
// server moves it (Qt gives a modal dialog the focus itself when no window
// manager runs), but no window is told, as under a window manager that
// keeps the focus from a dialog.
class FocusNewsKept : public QAbstractNativeEventFilter {
 public:
  FocusNewsKept() { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~FocusNewsKept() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  FocusNewsKept(const FocusNewsKept&) = delete;
  FocusNewsKept& operator=(const FocusNewsKept&) = delete;
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // The event's code, its first byte (the top bit marks one sent by a
    // client): FocusIn and FocusOut of the X protocol.
    const int kind = *static_cast<const unsigned char*>(message) & 0x7f;
    return kind == kFocusIn || kind == kFocusOut;
  }

 private:
  static constexpr int kFocusIn = 9;
  static constexpr int kFocusOut = 10;
};

// How the dialog that the window's opener shows ended.
struct DialogEnd {
  bool opened = false;
  bool ended = false;
  bool stayedOpen = false;  // nothing closed it; the test did
  int result = -1;
  QString text;  // the dialog's field as it ended
  int yesClicks = 0;
};

class KeptQueueUnderX : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!UnderX()) GTEST_SKIP() << "the input comes through an X server (kept_queue_under_xvfb)";
    auto* box = new QVBoxLayout(&window);
    opener = new QPushButton(QStringLiteral("Einstellungen …"), &window);
    field = new QLineEdit(&window);
    auto* row = new QHBoxLayout;
    bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 100);
    bar->setPageStep(10);
    bar->setFixedHeight(220);
    button = new QPushButton(QStringLiteral("Weiter"), &window);
    row->addWidget(bar);
    row->addWidget(button);
    box->addWidget(opener);
    box->addWidget(field);
    box->addLayout(row);
    quit = new QAction(QStringLiteral("Beenden"), &window);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutContext(Qt::WindowShortcut);
    window.addAction(quit);
    window.resize(300, 340);
    window.show();
    ASSERT_TRUE(RunEventsUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    ASSERT_NO_FATAL_FAILURE(FocusWindow());
    AttachExchangeWindow(&window);
    AddKeptDragControl(bar);
    QObject::connect(opener, &QPushButton::clicked, [this] { OpenDialog(); });
    QObject::connect(quit, &QAction::triggered, [this] { ++quits; });
    QObject::connect(bar, &QScrollBar::valueChanged, [this](int v) { effects.push_back("bar=" + std::to_string(v)); });
    QObject::connect(button, &QPushButton::clicked, [this] { effects.push_back("button"); });
  }

  void TearDown() override {
    if (held) RunXdotool({"mouseup", "1"});
    TakeInputUntil([] { return !KeptInputWaiting(); });
  }

  // The window gets the keyboard, and the program knows it. After a dialog
  // whose focus news the test kept from the program (FocusNewsKept), a
  // window manager may already have handed the keyboard back to the window
  // unheard: the X server then has no news for the focus set again, and
  // the program is told what it missed, as the X11 layer tells it when the
  // news comes.
  void FocusWindow() {
    const std::string id = std::to_string(qulonglong(window.winId()));
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", id.c_str()}));
    if (focusNewsWereKept) {
      focusNewsWereKept = false;
      TakeAllInput();
      if (!window.isActiveWindow())
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            window.windowHandle(), Qt::ActiveWindowFocusReason);
    }
    ASSERT_TRUE(TakeInputUntil([&] { return window.isActiveWindow(); })) << "the window did not get the keyboard";
  }

  // The modal dialog of the opener: a field with the focus and a button
  // "Ja" that accepts it. Nothing but the user's input is to close it; when
  // nothing has after a while, the test does, and notes it.
  void OpenDialog() {
    QDialog dialog(&window);
    std::optional<FocusNewsKept> noFocus;
    if (dialogTakesNoFocus) {
      noFocus.emplace();
      focusNewsWereKept = true;
      dialog.setAttribute(Qt::WA_ShowWithoutActivating);
      dialog.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    auto* box = new QVBoxLayout(&dialog);
    auto* text = new QLineEdit(&dialog);
    auto* yes = new QPushButton(QStringLiteral("&Ja"), &dialog);
    box->addWidget(text);
    box->addWidget(yes);
    QObject::connect(yes, &QPushButton::clicked, [&] {
      ++end.yesClicks;
      dialog.accept();
    });
    text->setFocus();
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, [&] {
      end.stayedOpen = true;
      dialog.reject();
    });
    cap.start(30000);
    end.opened = true;
    end.result = dialog.exec();
    end.text = text->text();
    end.ended = true;
  }

  // The handle at value v, and a point of the groove below it, in the
  // bar's coordinates.
  QPoint Handle(int v) const { return BarPart(bar, v, QStyle::SC_ScrollBarSlider).center(); }
  QPoint GrooveBelow(int v) const { return BarPart(bar, v, QStyle::SC_ScrollBarAddPage).center(); }

  // The mouse button pressed on the bar's handle at value 0, the bar down.
  void HoldHandle() {
    ASSERT_NO_FATAL_FAILURE(MoveTo(bar, Handle(0)));
    ASSERT_TRUE(RunXdotool({"mousedown", "1"}));
    held = true;
    ASSERT_TRUE(TakeInputUntil([&] { return bar->isSliderDown(); })) << "the handle was not taken";
  }
  // A click on the opener and then `keys`, all in one tick; after the tick
  // the dialog has opened and ended.
  void OpenerThenKeys(const std::vector<const char*>& keys) {
    end = DialogEnd{};
    quits = 0;
    ASSERT_NO_FATAL_FAILURE(FocusWindow());
    ASSERT_NO_FATAL_FAILURE(MoveTo(opener));
    std::vector<const char*> input = {"click", "1"};
    input.insert(input.end(), keys.begin(), keys.end());
    {
      KeptClicksTick tick;
      KeptWait(window, input);
      EXPECT_FALSE(end.opened) << "the click ran inside the tick";
    }
    EXPECT_TRUE(TakeInputUntil([&] { return end.ended; })) << "the dialog did not open";
    TakeAllInput();
  }

  bool Clicked() const { return std::find(effects.begin(), effects.end(), "button") != effects.end(); }

  void LetGo() {
    ASSERT_TRUE(RunXdotool({"mouseup", "1"}));
    held = false;
    ASSERT_TRUE(TakeInputUntil([&] { return !bar->isSliderDown(); })) << "the bar kept its handle";
  }

  QWidget window;
  QPushButton* opener = nullptr;
  QLineEdit* field = nullptr;
  QScrollBar* bar = nullptr;
  QPushButton* button = nullptr;
  QAction* quit = nullptr;
  DialogEnd end;
  bool dialogTakesNoFocus = false;  // the opener's dialog never gets the keyboard
  bool focusNewsWereKept = false;   // since the window last got the keyboard
  int quits = 0;
  std::vector<std::string> effects;  // the bar's values and the button's clicks, in their order
  bool held = false;                 // mouse button 1 is down
};

}  // namespace

// A click that opens a modal dialog and the keys after it, all made in one
// tick: after the tick the dialog opens and the keys reach it, as they would
// had the program only then read them. The window's Ctrl+Q does not run
// behind the dialog; the dialog's mnemonic does.
TEST_F(KeptQueueUnderX, TheKeysAfterAClickThatOpensADialogReachTheDialog) {
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    QString text;
    int result;
    int yesClicks;
  };
  const std::vector<Case> cases = {
      {"typing and Escape", {"key", "a", "b", "c", "Escape"}, QStringLiteral("abc"), QDialog::Rejected, 0},
      {"the window's Ctrl+Q and Escape", {"key", "ctrl+q", "key", "Escape"}, QString(), QDialog::Rejected, 0},
      {"the dialog's mnemonic", {"key", "alt+j"}, QString(), QDialog::Accepted, 1},
  };
  // (xdotool's "type" would take the rest of the arguments as its text.)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(OpenerThenKeys(c.keys));
    EXPECT_FALSE(end.stayedOpen) << "the dialog stayed open";
    EXPECT_EQ(end.text, c.text) << end.text.toStdString();
    EXPECT_EQ(end.result, c.result);
    EXPECT_EQ(end.yesClicks, c.yesClicks);
    EXPECT_EQ(quits, 0) << "the window's shortcut ran behind its dialog";
  }
}

// A dialog that the kept click opens and that never gets the keyboard from
// the window system: the keys behind it wait for its focus only a while,
// then go to it all the same (its field, Escape closing it). The window
// stays the active one meanwhile, and its shortcuts still do not run behind
// the dialog: neither its Ctrl+Q nor a shortcut of its widgets (as a page
// has its own), which Qt itself holds back only while the dialog has the
// focus.
TEST_F(KeptQueueUnderX, KeysBehindADialogWithoutTheFocusReachItAfterAWhile) {
  int pageKeys = 0;
  QAction pageKey(&window);
  pageKey.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  pageKey.setShortcutContext(Qt::WidgetWithChildrenShortcut);
  window.addAction(&pageKey);
  QObject::connect(&pageKey, &QAction::triggered, [&] { ++pageKeys; });
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    QString text;
  };
  const std::vector<Case> cases = {
      {"typing and Escape", {"key", "x", "y", "Escape"}, QStringLiteral("xy")},
      {"the window's shortcuts and Escape", {"key", "ctrl+q", "ctrl+p", "Escape"}, QString()},
  };
  dialogTakesNoFocus = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pageKeys = 0;
    ASSERT_NO_FATAL_FAILURE(OpenerThenKeys(c.keys));
    EXPECT_FALSE(end.stayedOpen) << "the keys never reached the dialog";
    EXPECT_EQ(end.text, c.text) << end.text.toStdString();
    EXPECT_EQ(end.result, int(QDialog::Rejected));
    EXPECT_EQ(quits, 0) << "the window's shortcut ran behind its dialog";
    EXPECT_EQ(pageKeys, 0) << "the shortcut of the window's widgets ran behind its dialog";
  }
}

// The tick moves the focus (as a page that refreshes its controls may): the
// keys typed during the tick go to the field that had it as the tick began.
TEST_F(KeptQueueUnderX, KeysOfATickGoWhereTheFocusWasAsItBegan) {
  field->clear();
  field->setFocus();
  ASSERT_TRUE(TakeInputUntil([&] { return field->hasFocus(); }));
  {
    KeptClicksTick tick;
    KeptWait(window, {"key", "x", "y"});
    button->setFocus();
  }
  EXPECT_TRUE(TakeInputUntil([&] { return field->text() == QStringLiteral("xy"); })) << field->text().toStdString();
  EXPECT_TRUE(field->hasFocus());
}

// Without a dialog the window's shortcut made during the tick runs once,
// after it.
TEST_F(KeptQueueUnderX, AShortcutOfTheTickRunsOnceAfterIt) {
  {
    KeptClicksTick tick;
    KeptWait(window, {"key", "ctrl+q"});
    EXPECT_EQ(quits, 0) << "the shortcut ran inside the tick";
  }
  EXPECT_TRUE(TakeInputUntil([&] { return quits > 0; })) << "the shortcut did not run";
  TakeAllInput();
  EXPECT_EQ(quits, 1);
}

// A click into the groove of a bar that keeps drags and then a click on a
// button, in one tick: the bar pages once, then the button is clicked, each
// time.
TEST_F(KeptQueueUnderX, AGrooveClickAndAButtonClickRunInTheirOrder) {
  for (int round = 1; round <= 5 && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    bar->setValue(0);
    // Taken anew each round: each kept wait moves the window a little.
    const ScreenPoint groove = OnScreen(bar, GrooveBelow(0));
    const ScreenPoint at = OnScreen(button, button->rect().center());
    TakeAllInput();
    effects.clear();
    {
      KeptClicksTick tick;
      KeptWait(window, {"mousemove", groove.x.c_str(), groove.y.c_str(), "click", "1", "mousemove", at.x.c_str(),
                        at.y.c_str(), "click", "1"});
      EXPECT_TRUE(effects.empty()) << "input ran inside the tick";
    }
    EXPECT_TRUE(TakeInputUntil([&] { return bar->value() == 10 && Clicked(); })) << "the input did not run";
    TakeAllInput();
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(effects, (std::vector<std::string>{"bar=10", "button"}));
  }
}

// The handle taken and moved before the tick, let go of during it at
// another point, then a click on the button: after the tick the handle
// stands where the same drag made without a tick puts it, and the button's
// click runs after that.
TEST_F(KeptQueueUnderX, AHandleLetGoOfInTheTickLandsBeforeTheClickAfterIt) {
  const QPoint along(0, 20), to(0, 70);
  const ScreenPoint release = OnScreen(bar, Handle(0) + to);
  const ScreenPoint at = OnScreen(button, button->rect().center());

  // The drag without a tick.
  ASSERT_NO_FATAL_FAILURE(HoldHandle());
  ASSERT_NO_FATAL_FAILURE(MoveTo(bar, Handle(0) + along));
  ASSERT_TRUE(TakeInputUntil([&] { return bar->value() > 0; }));
  const int midway = bar->value();
  ASSERT_NO_FATAL_FAILURE(MoveTo(bar, Handle(0) + to));
  ASSERT_TRUE(TakeInputUntil([&] { return bar->value() > midway; }));
  ASSERT_NO_FATAL_FAILURE(LetGo());
  const int landing = bar->value();
  ASSERT_LT(landing, 100);

  bar->setValue(0);
  ASSERT_NO_FATAL_FAILURE(HoldHandle());
  ASSERT_NO_FATAL_FAILURE(MoveTo(bar, Handle(0) + along));
  ASSERT_TRUE(TakeInputUntil([&] { return bar->value() == midway; }));
  effects.clear();
  {
    KeptClicksTick tick;
    KeptWait(window, {"mousemove", release.x.c_str(), release.y.c_str(), "mouseup", "1", "mousemove", at.x.c_str(),
                      at.y.c_str(), "click", "1"});
    held = false;
    EXPECT_TRUE(effects.empty()) << "input ran inside the tick";
  }
  EXPECT_TRUE(TakeInputUntil([&] { return Clicked(); })) << "the button was not clicked";
  TakeAllInput();
  EXPECT_FALSE(bar->isSliderDown());
  EXPECT_EQ(bar->value(), landing);
  EXPECT_EQ(effects, (std::vector<std::string>{"bar=" + std::to_string(landing), "button"}));
}

// Keys typed during the tick while a drag of the bar begun before it is
// held reach the focused field after the tick, in their order.
TEST_F(KeptQueueUnderX, KeysTypedWhileAHandleIsHeldRunAfterTheTick) {
  field->setFocus();
  ASSERT_TRUE(TakeInputUntil([&] { return field->hasFocus(); }));
  ASSERT_NO_FATAL_FAILURE(HoldHandle());
  ASSERT_TRUE(field->hasFocus());
  {
    KeptClicksTick tick;
    KeptWait(window, {"type", "xy"});
    EXPECT_EQ(field->text(), QString()) << "keys ran inside the tick";
  }
  EXPECT_TRUE(TakeInputUntil([&] { return field->text().size() >= 2; })) << field->text().toStdString();
  EXPECT_EQ(field->text(), QStringLiteral("xy"));
  ASSERT_NO_FATAL_FAILURE(LetGo());
  EXPECT_EQ(field->text(), QStringLiteral("xy"));
}

}  // namespace kept_queue_test_file
