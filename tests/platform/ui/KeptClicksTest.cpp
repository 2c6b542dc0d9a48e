// Input kept during a tick's exchange: the window system's input (here
// handed to Qt's window system queue, as a platform plugin hands a user's
// input on) made while the tick waits for the instrument runs once after the
// tick has returned to the event loop, as it would run then: clicks, wheel
// notches and scroll bar drags; a click is dropped when its control went away
// or was disabled, or its tick ended the run. Input posted to a widget during
// the exchange is no input of the window system's, and is dropped.
#include <QApplication>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "support/ScrollBarParts.h"
#include "support/WindowSystemInput.h"

// This file's names, kept apart from those of the other test files.
namespace kept_clicks_test_file {

namespace {

using namespace window_system_input;

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Input posted straight to a widget, or handed to the window system's queue
// for the widget's window.
enum class Way { ToWidget, ToWindow };

// A press and a release of button at `at` of w, posted to w or made by the
// window system. pressOnly: the release does not come.
void PostClick(QWidget* w, QPoint at, Way way, bool pressOnly = false, Qt::MouseButton button = Qt::LeftButton) {
  if (way == Way::ToWindow) {
    Click(w, at, pressOnly, button);
    return;
  }
  const QPointF local = at;
  const QPointF global = w->mapToGlobal(local);
  QCoreApplication::postEvent(
      w, new QMouseEvent(QEvent::MouseButtonPress, local, local, global, button, button, Qt::NoModifier));
  if (!pressOnly)
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global, button,
                                                   Qt::NoButton, Qt::NoModifier));
}

class KeptClicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* box = new QVBoxLayout(&window);
    bar = new QTabBar(&window);
    bar->addTab(QStringLiteral("Einstellungen"));
    bar->addTab(QStringLiteral("Messwerte"));
    bar->addTab(QStringLiteral("Übersicht"));
    button = new QPushButton(QStringLiteral("Knopf"), &window);
    box->addWidget(bar);
    box->addWidget(button);
    window.show();
    Settle();
    AttachExchangeWindow(&window);
    QObject::connect(bar, &QTabBar::currentChanged, [this](int) {
      ++tabChanges;
      changedInExchange = changedInExchange || ExchangeRunning();
    });
    QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
  }

  QPoint SecondTab() const { return bar->tabRect(1).center(); }

  QWidget window;
  QTabBar* bar = nullptr;
  QPushButton* button = nullptr;
  int tabChanges = 0;
  bool changedInExchange = false;
  int buttonClicks = 0;
};

}  // namespace

// The clicks on the second tab and on a button made during a tick's
// exchange run once each, after the tick, as the window system hands them
// on then; input posted to a widget during the exchange, which is no input
// of the window system, is dropped (a key on the tab bar would go on to the
// third tab).
TEST_F(KeptClicksTest, ClicksDuringATickRunOnceAfterItInputToAWidgetIsDropped) {
  bar->setCurrentIndex(0);
  tabChanges = 0;
  {
    KeptClicksTick tick;
    {
      ExchangeScope exchange;
      PostClick(bar, SecondTab(), Way::ToWindow);
      PostClick(button, button->rect().center(), Way::ToWindow);
      QCoreApplication::postEvent(bar, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
      QCoreApplication::postEvent(bar, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
      ExchangeWaiting();
    }
    // Between two exchanges of the tick, and in the next one.
    { ExchangeScope exchange; }
    EXPECT_EQ(bar->currentIndex(), 0) << "the click ran during the tick";
  }
  EXPECT_EQ(bar->currentIndex(), 0) << "the click ran before the tick returned to the event loop";
  Settle();
  EXPECT_EQ(bar->currentIndex(), 1);
  EXPECT_EQ(tabChanges, 1);
  EXPECT_FALSE(changedInExchange);
  EXPECT_EQ(buttonClicks, 1);
  // Outside an exchange the same clicks are taken at once.
  bar->setCurrentIndex(0);
  PostClick(bar, SecondTab(), Way::ToWidget);
  PostClick(button, button->rect().center(), Way::ToWidget);
  Settle();
  EXPECT_EQ(bar->currentIndex(), 1);
  EXPECT_EQ(buttonClicks, 2);
}

// Text that an input method commits (it hands it to the focus widget, not
// to the window) during a tick between keys typed into the window keeps its
// place among them. The window system's keys wait in its queue through an
// exchange's waits and reach the program as the exchange ends, the input
// method's text comes as it is made: the key before the text is handed on
// at the end of the tick's first exchange, the text comes during the second
// one's wait, and the key after it is made after that wait.
TEST_F(KeptClicksTest, TextOfAnInputMethodKeepsItsPlaceAmongTheKeys) {
  auto* field = new QLineEdit(&window);
  field->show();
  window.activateWindow();
  field->setFocus();
  Settle();
  ASSERT_TRUE(field->hasFocus());
  QWindow* handle = window.windowHandle();
  {
    KeptClicksTick tick;
    {
      ExchangeScope exchange;
      Key(handle, Qt::Key_A, QStringLiteral("a"));
      ExchangeWaiting();
    }
    ExchangeScope exchange;
    QMetaObject::invokeMethod(
        field,
        [] {
          QInputMethodEvent commit;
          commit.setCommitString(QStringLiteral("\u00e9"));
          if (QObject* to = QGuiApplication::focusObject()) QCoreApplication::sendEvent(to, &commit);
        },
        Qt::QueuedConnection);
    ExchangeWaiting();
    Key(handle, Qt::Key_B, QStringLiteral("b"));
    ExchangeWaiting();
    EXPECT_EQ(field->text(), QString()) << "input ran inside the tick";
  }
  Settle();
  EXPECT_EQ(field->text(), QStringLiteral("a\u00e9b")) << field->text().toStdString();
}

// A grid and a scroll bar keep their clicks the same way: the cell clicked
// is selected after the tick, and the bar moves by one page, once.
TEST_F(KeptClicksTest, GridAndScrollBarClicksDuringATickRunOnceAfterIt) {
  QWidget other;
  auto* box = new QHBoxLayout(&other);
  auto* grid = new QTableWidget(5, 3, &other);
  auto* scroll = new QScrollBar(Qt::Vertical, &other);
  scroll->setRange(0, 100);
  scroll->setPageStep(10);
  box->addWidget(grid);
  box->addWidget(scroll);
  other.resize(400, 300);
  other.show();
  Settle();
  AttachExchangeWindow(&other);
  int steps = 0;
  QObject::connect(scroll, &QScrollBar::actionTriggered, [&](int) { ++steps; });
  for (const Way way : {Way::ToWindow}) {
    SCOPED_TRACE(way == Way::ToWidget ? "posted to the widget" : "made by the window system");
    grid->setCurrentCell(0, 0);
    scroll->setValue(0);
    steps = 0;
    {
      KeptClicksTick tick;
      ExchangeScope exchange;
      PostClick(grid->viewport(), grid->visualRect(grid->model()->index(2, 1)).center(), way);
      PostClick(scroll, QPoint(scroll->width() / 2, scroll->height() * 3 / 4), way);
      ExchangeWaiting();
    }
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(scroll->value(), 0);
    Settle();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(scroll->value(), 10);
    EXPECT_EQ(steps, 1);
  }
}

// A kept click that must not run: each case ends with the tab unchanged.
TEST_F(KeptClicksTest, KeptClickIsDroppedWhenItsTickOrControlForbidsIt) {
  struct Case {
    const char* what;
    std::function<void(QTabBar*)> beforeClick;      // before the exchange
    std::function<void(QTabBar*)> duringExchange;   // after the click was posted
    std::function<void(QTabBar*)> afterTick;        // before the event loop runs
    bool inTick = true;
    bool pressOnly = false;
    bool dropTick = false;
    // The window system's input is kept whole in a tick and runs as if made
    // once the tick is over: where that runs the click, the tab changes.
    bool windowInputRuns = false;
  };
  auto nothing = [](QTabBar*) {};
  const Case cases[] = {
      {"made during an exchange outside a tick", nothing, nothing, nothing, false},
      {"the tick ended the run", nothing, nothing, nothing, true, false, true},
      {"the release did not come in the tick", nothing, nothing, nothing, true, true, false, true},
      {"the tab bar was disabled at the click", [](QTabBar* bar) { bar->setEnabled(false); },
       [](QTabBar* bar) { bar->setEnabled(true); }, nothing, true, false, false, true},
      {"the tab bar was disabled after the click", nothing, nothing,
       [](QTabBar* bar) { bar->setEnabled(false); }},
      {"the tab bar was hidden after the click", nothing, nothing, [](QTabBar* bar) { bar->hide(); }},
      {"an exchange runs at the click's turn", nothing, nothing,
       [](QTabBar*) {
         // The turn of the event loop comes inside the next exchange's wait
         // (the window system's input waits for its end).
         ExchangeScope exchange;
         ExchangeWaiting();
       },
       true, false, false, true},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::ToWindow}) {
      SCOPED_TRACE(c.what);
      bar->setCurrentIndex(0);
      tabChanges = 0;
      c.beforeClick(bar);
      {
        std::optional<KeptClicksTick> tick;
        if (c.inTick) tick.emplace();
        {
          ExchangeScope exchange;
          PostClick(bar, SecondTab(), way, c.pressOnly);
          ExchangeWaiting();
          c.duringExchange(bar);
        }
        if (tick && c.dropTick) tick->Drop();
      }
      c.afterTick(bar);
      Settle();
      EXPECT_EQ(tabChanges, way == Way::ToWindow && c.windowInputRuns ? 1 : 0);
      bar->setEnabled(true);
      bar->show();
      Settle();
    }
  }
}

namespace {

// The left button at `at` of w, posted to w or made by the window system; a
// move holds the button down.
void PostMouse(QWidget* w, QEvent::Type type, QPoint at, Way way) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  if (way == Way::ToWindow) {
    Mouse(w, type, at, button, held);
    return;
  }
  const QPointF local = at;
  QCoreApplication::postEvent(
      w, new QMouseEvent(type, local, local, w->mapToGlobal(local), button, held, Qt::NoModifier));
}

// A notch of the wheel down at `at` of w, posted likewise.
void PostNotch(QWidget* w, QPoint at, Way way) {
  if (way == Way::ToWindow) {
    Notch(w, at);
    return;
  }
  const QPointF local = at;
  QCoreApplication::postEvent(w, new QWheelEvent(local, w->mapToGlobal(local), QPoint(), QPoint(0, -120),
                                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
}

// The left button at `at` of w, as the window system hands it on while the
// event loop runs: at once.
void SendToWindow(QWidget* w, QEvent::Type type, QPoint at) {
  PostMouse(w, type, at, Way::ToWindow);
  HandOnNow();
}

// Counts the timer events of a widget that reach the program: installed on
// the application after the exchange's filter, it looks at them first.
class TimerEvents : public QObject {
 public:
  explicit TimerEvents(QObject* of) : of_(of) { QCoreApplication::instance()->installEventFilter(this); }
  ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj == of_ && e->type() == QEvent::Timer) ++count;
    return false;
  }

 private:
  QObject* of_;
};

// A window with a grid and a scroll bar that keep wheel notches (the bar its
// drags too) and a spin box that keeps none.
class KeptDragsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* box = new QHBoxLayout(&window);
    grid = new QTableWidget(60, 4, &window);
    bar = new QScrollBar(Qt::Vertical, &window);
    bar->setRange(0, 100);
    bar->setPageStep(10);
    bar->setMinimumHeight(200);
    spin = new QSpinBox(&window);
    box->addWidget(grid);
    box->addWidget(bar);
    box->addWidget(spin);
    window.resize(400, 300);
    window.show();
    Settle();
    AttachExchangeWindow(&window);
    AddKeptDragControl(bar);
  }
  void TearDown() override {
    RemoveKeptDragControl(bar);
  }

  // Where the handle of the bar standing at v is taken: just below its top.
  QPoint Grip(int v) const { return {bar->width() / 2, BarPart(bar, v, QStyle::SC_ScrollBarSlider).top() + 2}; }
  QPoint Above() const { return {bar->width() / 2, -40}; }
  QPoint Below() const { return {bar->width() / 2, bar->height() + 40}; }
  // The spin box's arrows (its text field passes no notch on).
  QPoint OverArrows() const { return {spin->width() - 4, spin->height() / 2}; }

  QWidget window;
  QTableWidget* grid = nullptr;
  QScrollBar* bar = nullptr;
  QSpinBox* spin = nullptr;
};

}  // namespace

// Wheel notches over the grid and the bar made during a tick's exchange run
// once after the tick, as the same notches outside an exchange do; a notch
// over the spin box is dropped.
TEST_F(KeptDragsTest, WheelNotchesDuringATickRunOnceAfterItOverTheControlsThatKeepThem) {
  QScrollBar* rows = grid->verticalScrollBar();
  const QPoint overCells = grid->viewport()->rect().center();
  const QPoint overBar = bar->rect().center();
  spin->setValue(5);
  PostNotch(grid->viewport(), overCells, Way::ToWindow);
  PostNotch(bar, overBar, Way::ToWindow);
  PostNotch(spin, OverArrows(), Way::ToWindow);
  Settle();
  const int rowsNotch = rows->value();
  const int barNotch = bar->value();
  ASSERT_GT(rowsNotch, 0);
  ASSERT_GT(barNotch, 0);
  ASSERT_EQ(spin->value(), 4);
  for (const Way way : {Way::ToWindow}) {
    SCOPED_TRACE(way == Way::ToWidget ? "posted to the widget" : "made by the window system");
    rows->setValue(0);
    bar->setValue(0);
    spin->setValue(5);
    {
      KeptClicksTick tick;
      ExchangeScope exchange;
      PostNotch(grid->viewport(), overCells, way);
      PostNotch(bar, overBar, way);
      PostNotch(spin, OverArrows(), way);
      ExchangeWaiting();
    }
    EXPECT_EQ(rows->value(), 0) << "the notch ran before the tick returned to the event loop";
    EXPECT_EQ(bar->value(), 0);
    Settle();
    EXPECT_EQ(rows->value(), rowsNotch);
    EXPECT_EQ(bar->value(), barNotch);
    // The window system's input is kept whole in a tick: the notch over the
    // spin box runs as well.
    EXPECT_EQ(spin->value(), way == Way::ToWindow ? 4 : 5);
  }
}

// A drag of the bar's handle made during a tick ends where the button was
// released: when the press, the moves and the release came during the
// exchange, and when the release came only after the exchange, before the
// kept drag ran. (The window system hands a release at a new place on after
// a move there, which Qt makes where the platform sends none.)
TEST_F(KeptDragsTest, DragOfTheBarDuringATickEndsWhereTheButtonWasReleased) {
  const auto Release = [this](Way way) {
    PostMouse(bar, QEvent::MouseMove, Above(), way);
    PostMouse(bar, QEvent::MouseButtonRelease, Above(), way);
  };
  for (const Way way : {Way::ToWindow}) {
    for (const bool releasedInExchange : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << (way == Way::ToWidget ? "posted to the widget" : "made by the window system")
                   << (releasedInExchange ? ", released in the exchange" : ", released after it"));
      bar->setValue(50);
      {
        KeptClicksTick tick;
        {
          ExchangeScope exchange;
          PostMouse(bar, QEvent::MouseButtonPress, Grip(50), way);
          PostMouse(bar, QEvent::MouseMove, Below(), way);
          if (releasedInExchange) Release(way);
          ExchangeWaiting();
        }
        if (!releasedInExchange) {
          // Between the exchange and the kept drag's turn.
          PostMouse(bar, QEvent::MouseMove, Below(), way);
          Release(way);
        }
        EXPECT_EQ(bar->value(), 50) << "the drag ran during the tick";
      }
      Settle();
      EXPECT_EQ(bar->value(), 0);
      EXPECT_FALSE(bar->isSliderDown());
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
  }
}

namespace {

// Waits inside an exchange until the bar's auto-repeat has come due at
// least once (a stuck test gives up after a minute).
void WaitForARepeat(QScrollBar* bar) {
  TimerEvents repeats(bar);
  QElapsedTimer limit;
  limit.start();
  while (repeats.count == 0 && limit.elapsed() < 60000) ExchangeWaiting();
  ASSERT_GT(repeats.count, 0);
}

}  // namespace

// The arrow of the bar held down when an exchange begins: its auto-repeat
// waits while the exchange runs and goes on after it; the release ends it.
TEST_F(KeptDragsTest, HeldArrowWaitsDuringAnExchangeAndGoesOnAfterIt) {
  bar->setValue(0);
  const QPoint arrow = BarPart(bar, 0, QStyle::SC_ScrollBarAddLine).center();
  SendToWindow(bar, QEvent::MouseButtonPress, arrow);
  ASSERT_EQ(bar->value(), 1);
  {
    ExchangeScope exchange;
    ASSERT_NO_FATAL_FAILURE(WaitForARepeat(bar));
    EXPECT_EQ(bar->value(), 1) << "the arrow repeated during the exchange";
  }
  QElapsedTimer limit;
  limit.start();
  while (bar->value() < 2 && limit.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_GE(bar->value(), 2) << "the arrow did not go on after the exchange";
  SendToWindow(bar, QEvent::MouseButtonRelease, arrow);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// The arrow or the groove of the bar held down before an exchange and
// released during it, in a tick and outside one: the repeat, which waits
// during the exchange, ends with the release, which reaches the bar as the
// exchange ends (its waits leave the window system's input queued); no step
// follows it, also not once the tick is over.
TEST_F(KeptDragsTest, HeldArrowOrGrooveReleasedDuringAnExchangeStopsThere) {
  int steps = 0;
  QObject::connect(bar, &QAbstractSlider::actionTriggered, [&](int) { ++steps; });
  for (const QStyle::SubControl part : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarAddPage}) {
    for (const bool inTick : {true, false}) {
      SCOPED_TRACE(testing::Message() << (part == QStyle::SC_ScrollBarAddLine ? "arrow" : "groove")
                                      << (inTick ? ", in a tick" : ", outside a tick"));
      bar->setValue(0);
      steps = 0;
      const QPoint at = BarPart(bar, 0, part).center();
      SendToWindow(bar, QEvent::MouseButtonPress, at);
      ASSERT_EQ(steps, 1);
      ASSERT_NE(RepeatOf(bar), QAbstractSlider::SliderNoAction);
      const int stepped = bar->value();
      {
        std::optional<KeptClicksTick> tick;
        if (inTick) tick.emplace();
        {
          ExchangeScope exchange;
          ASSERT_NO_FATAL_FAILURE(WaitForARepeat(bar));
          PostMouse(bar, QEvent::MouseButtonRelease, at, Way::ToWindow);
          ExchangeWaiting();
        }
        EXPECT_EQ(RepeatOf(bar), QAbstractSlider::SliderNoAction) << "the release did not end the repeat";
      }
      Settle();
      EXPECT_EQ(steps, 1);
      EXPECT_EQ(bar->value(), stepped);
      EXPECT_EQ(RepeatOf(bar), QAbstractSlider::SliderNoAction);
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
  }
}

namespace {

// The point of bar at `along` pixels along it, across its middle.
QPoint Along(const QScrollBar* b, int along) {
  return b->orientation() == Qt::Horizontal ? QPoint(along, b->height() / 2) : QPoint(b->width() / 2, along);
}

// Where the handle of b standing at v begins and how long it is, along b.
int HandleStart(const QScrollBar* b, int v) {
  const QRect r = BarPart(b, v, QStyle::SC_ScrollBarSlider);
  return b->orientation() == Qt::Horizontal ? r.left() : r.top();
}
int HandleLength(const QScrollBar* b, int v) {
  const QRect r = BarPart(b, v, QStyle::SC_ScrollBarSlider);
  return b->orientation() == Qt::Horizontal ? r.width() : r.height();
}

// The handle of b taken `grip` pixels into it, dragged to `moved` and
// released at `released`, all at once: the value it ends at.
int DragOutsideAnExchange(QScrollBar* b, int from, int grip, int moved, int released) {
  b->setValue(from);
  SendToWindow(b, QEvent::MouseButtonPress, Along(b, HandleStart(b, from) + grip));
  SendToWindow(b, QEvent::MouseMove, Along(b, moved));
  SendToWindow(b, QEvent::MouseMove, Along(b, released));
  SendToWindow(b, QEvent::MouseButtonRelease, Along(b, released));
  return b->value();
}

}  // namespace

// A drag of the handle begun before a tick and released during its
// exchange: the release goes to the bar as the exchange ends (it is let go
// of; the exchange's waits leave the window system's input queued), the bar
// stands still until the tick is over, and then it ends where the same drag
// made outside an exchange ends, the grip's offset within the handle taken
// into account; for a vertical bar and a horizontal one in both directions
// of writing, the handle taken near either end.
TEST_F(KeptDragsTest, HandleDragBegunBeforeATickAndReleasedInItEndsAfterItWhereTheButtonWasReleased) {
  QWidget other;
  auto* box = new QVBoxLayout(&other);
  auto* across = new QScrollBar(Qt::Horizontal, &other);
  across->setRange(0, 100);
  across->setPageStep(10);
  across->setMinimumWidth(300);
  box->addWidget(across);
  other.resize(360, 60);
  other.show();
  Settle();
  AttachExchangeWindow(&other);
  AddKeptDragControl(across);
  bool inTick = false;
  int changesInTick = 0;
  for (QScrollBar* b : {bar, across})
    QObject::connect(b, &QAbstractSlider::valueChanged, [&](int) { changesInTick += inTick ? 1 : 0; });

  for (QScrollBar* b : {bar, across}) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      if (b == bar && direction == Qt::RightToLeft) continue;
      b->setLayoutDirection(direction);
      const int length = HandleLength(b, 50);
      ASSERT_GE(length, 12);
      const int size = b->orientation() == Qt::Horizontal ? b->width() : b->height();
      for (const int grip : {2, length - 3}) {
        for (const int released : {size / 2 + 7, size / 3, size + 40}) {
          for (const Way way : {Way::ToWindow}) {
            SCOPED_TRACE(testing::Message()
                         << (b == bar ? "vertical" : "horizontal")
                         << (direction == Qt::RightToLeft ? ", right to left" : "") << ", grip " << grip
                         << ", released at " << released
                         << (way == Way::ToWidget ? ", to the widget" : ", by the window system"));
            const int moved = HandleStart(b, 50) + grip + 12;
            const int expected = DragOutsideAnExchange(b, 50, grip, moved, released);
            b->setValue(50);
            SendToWindow(b, QEvent::MouseButtonPress, Along(b, HandleStart(b, 50) + grip));
            SendToWindow(b, QEvent::MouseMove, Along(b, moved));
            const int before = b->value();
            ASSERT_TRUE(b->isSliderDown());
            ASSERT_NE(before, 50);
            changesInTick = 0;
            {
              inTick = true;
              KeptClicksTick tick;
              {
                ExchangeScope exchange;
                PostMouse(b, QEvent::MouseMove, Along(b, released), way);
                PostMouse(b, QEvent::MouseButtonRelease, Along(b, released), way);
                ExchangeWaiting();
              }
              EXPECT_FALSE(b->isSliderDown()) << "the release did not reach the bar as the exchange ended";
              EXPECT_EQ(b->value(), before) << "the bar moved during the tick";
              inTick = false;
            }
            EXPECT_EQ(changesInTick, 0);
            EXPECT_EQ(b->value(), before) << "the bar moved before the tick returned to the event loop";
            Settle();
            EXPECT_EQ(b->value(), expected);
            EXPECT_FALSE(b->isSliderDown());
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
          }
        }
        // The grip counts: released in the middle, the handle taken near
        // its other end ends elsewhere.
        const int middle = size / 2 + 7;
        EXPECT_NE(DragOutsideAnExchange(b, 50, 2, HandleStart(b, 50) + 14, middle),
                  DragOutsideAnExchange(b, 50, length - 3, HandleStart(b, 50) + length + 9, middle));
      }
    }
  }
  RemoveKeptDragControl(across);
}

// A drag of the handle begun before a tick and released during its
// exchange, when something forbids the landing: the bar stays where the drag
// had put it before the exchange, let go of; when nothing does, it lands.
TEST_F(KeptDragsTest, HandleReleasedInATickStaysWhereItStoodWhenTheTickOrBarForbidsTheLanding) {
  QDialog dialog(&window);
  dialog.setModal(true);
  struct Case {
    const char* what;
    std::function<void()> afterTick;  // before the event loop runs
    bool inTick = true;
    bool dropTick = false;
    bool lands = false;
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"nothing forbids it", nothing, true, false, true},
      {"released during an exchange outside a tick", nothing, false},
      {"the tick ended the run", nothing, true, true},
      {"the bar was disabled after the tick", [this] { bar->setEnabled(false); }},
      {"the bar was hidden after the tick", [this] { bar->hide(); }},
      {"a dialog holds the window", [&dialog] { dialog.show(); }},
      // Put off until after the wait, as the rest of the queue.
      {"an exchange runs at the landing's turn",
       [] {
         ExchangeScope exchange;
         ExchangeWaiting();
       },
       true, false, true},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::ToWindow}) {
      SCOPED_TRACE(c.what);
      bar->setValue(50);
      SendToWindow(bar, QEvent::MouseButtonPress, Grip(50));
      SendToWindow(bar, QEvent::MouseMove, Grip(50) + QPoint(0, 20));
      const int moved = bar->value();
      ASSERT_GT(moved, 50);
      {
        std::optional<KeptClicksTick> tick;
        if (c.inTick) tick.emplace();
        {
          ExchangeScope exchange;
          PostMouse(bar, QEvent::MouseButtonRelease, Below(), way);
          ExchangeWaiting();
        }
        if (tick && c.dropTick) tick->Drop();
      }
      c.afterTick();
      Settle();
      dialog.hide();
      bar->setEnabled(true);
      bar->show();
      Settle();
      EXPECT_EQ(bar->value(), c.lands ? bar->maximum() : moved);
      EXPECT_FALSE(bar->isSliderDown());
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
  }
}

// A drag of the bar's handle still held when the tick ends, and a wheel
// notch over it: they run after the tick as the window would take them then
// (the bar is pressed until the user's release); where that does not take
// them, or the tick ended the run, the bar stands where it stood, and not
// pressed.
TEST_F(KeptDragsTest, KeptNotchAndDragAreDroppedWhenTheirTickOrBarForbidsIt) {
  QDialog dialog(&window);
  dialog.setModal(true);
  struct Case {
    const char* what;
    std::function<void()> beforeInput;     // before the exchange
    std::function<void()> duringExchange;  // after the input was posted
    std::function<void()> afterTick;       // before the event loop runs
    bool inTick = true;
    bool dropTick = false;
    bool runs = false;
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"nothing forbids them", nothing, nothing, nothing, true, false, true},
      {"made during an exchange outside a tick", nothing, nothing, nothing, false},
      {"the tick ended the run", nothing, nothing, nothing, true, true},
      // What counts is the bar as the input runs.
      {"the bar was disabled at the input", [this] { bar->setEnabled(false); }, [this] { bar->setEnabled(true); },
       nothing, true, false, true},
      {"the bar was disabled after the input", nothing, nothing, [this] { bar->setEnabled(false); }},
      {"the bar was hidden after the input", nothing, nothing, [this] { bar->hide(); }},
      {"a dialog holds the window", nothing, nothing, [&dialog] { dialog.show(); }},
      {"the bar keeps no drags", [this] { RemoveKeptDragControl(bar); }, nothing, nothing, true, false, true},
      // Put off until after the wait, as the rest of the queue.
      {"an exchange runs at the input's turn", nothing, nothing,
       [] {
         ExchangeScope exchange;
         ExchangeWaiting();
       },
       true, false, true},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::ToWindow}) {
      SCOPED_TRACE(c.what);
      bar->setValue(50);
      c.beforeInput();
      {
        std::optional<KeptClicksTick> tick;
        if (c.inTick) tick.emplace();
        {
          ExchangeScope exchange;
          PostMouse(bar, QEvent::MouseButtonPress, Grip(50), way);
          PostMouse(bar, QEvent::MouseMove, Below(), way);
          PostNotch(bar, bar->rect().center(), way);
          ExchangeWaiting();
          c.duringExchange();
        }
        if (tick && c.dropTick) tick->Drop();
      }
      c.afterTick();
      Settle();
      dialog.hide();
      bar->setEnabled(true);
      bar->show();
      Settle();
      const int stands = c.runs ? bar->maximum() : 50;
      EXPECT_EQ(bar->value(), stands);
      EXPECT_EQ(bar->isSliderDown(), c.runs);
      SendToWindow(bar, QEvent::MouseButtonRelease, Below());
      EXPECT_EQ(bar->value(), stands);
      EXPECT_FALSE(bar->isSliderDown());
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
      AddKeptDragControl(bar);
    }
  }
}

}  // namespace kept_clicks_test_file
