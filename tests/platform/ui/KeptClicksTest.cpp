// Clicks kept during a tick's exchange: a click on a control a page keeps
// clicks for, made while the tick waits for the instrument, runs once after
// the tick has returned to the event loop; every other click is dropped, and
// so is a kept one whose control went away, was disabled, or whose tick
// ended the run. Wheel notches and scroll bar drags are kept the same way on
// the controls that keep them. The input is posted during the exchange, to
// the widget or to its window (as the window system hands a user's input
// on).
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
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

// This file's names, kept apart from those of the other test files.
namespace kept_clicks_test_file {

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

enum class Way { ToWidget, ToWindow };

// A press and a release of button on the middle of w, posted to w or to its
// window. pressOnly: the release does not come.
void PostClick(QWidget* w, QPoint at, Way way, bool pressOnly = false, Qt::MouseButton button = Qt::LeftButton) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  QObject* receiver = w;
  QPointF local = at;
  if (way == Way::ToWindow) {
    receiver = w->window()->windowHandle();
    local = w->window()->mapFromGlobal(global);
  }
  QCoreApplication::postEvent(receiver, new QMouseEvent(QEvent::MouseButtonPress, local, local, global, button,
                                                        button, Qt::NoModifier));
  if (!pressOnly)
    QCoreApplication::postEvent(receiver, new QMouseEvent(QEvent::MouseButtonRelease, local, local, global, button,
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
    AddKeptClickControl(bar);
    QObject::connect(bar, &QTabBar::currentChanged, [this](int) {
      ++tabChanges;
      changedInExchange = changedInExchange || ExchangeRunning();
    });
    QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
  }
  void TearDown() override { RemoveKeptClickControl(bar); }

  QPoint SecondTab() const { return bar->tabRect(1).center(); }

  QWidget window;
  QTabBar* bar = nullptr;
  QPushButton* button = nullptr;
  int tabChanges = 0;
  bool changedInExchange = false;
  int buttonClicks = 0;
};

}  // namespace

// The click on the second tab made during a tick's exchange changes the tab
// once, after the tick; a click on a button beside it is dropped, and so is
// a key on the tab bar (it would go on to the third tab).
TEST_F(KeptClicksTest, TabClickDuringATickRunsOnceAfterItAndAButtonClickIsDropped) {
  for (const Way way : {Way::ToWidget, Way::ToWindow}) {
    SCOPED_TRACE(way == Way::ToWidget ? "posted to the widget" : "posted to the window");
    bar->setCurrentIndex(0);
    tabChanges = 0;
    {
      KeptClicksTick tick([] { return true; });
      {
        ExchangeScope exchange;
        PostClick(bar, SecondTab(), way);
        PostClick(button, button->rect().center(), way);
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
    EXPECT_EQ(buttonClicks, 0);
  }
  // Outside an exchange the same clicks are taken at once.
  bar->setCurrentIndex(0);
  PostClick(bar, SecondTab(), Way::ToWidget);
  PostClick(button, button->rect().center(), Way::ToWidget);
  Settle();
  EXPECT_EQ(bar->currentIndex(), 1);
  EXPECT_EQ(buttonClicks, 1);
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
  AddKeptClickControl(grid);
  AddKeptClickControl(scroll);
  int steps = 0;
  QObject::connect(scroll, &QScrollBar::actionTriggered, [&](int) { ++steps; });
  for (const Way way : {Way::ToWidget, Way::ToWindow}) {
    SCOPED_TRACE(way == Way::ToWidget ? "posted to the widget" : "posted to the window");
    grid->setCurrentCell(0, 0);
    scroll->setValue(0);
    steps = 0;
    {
      KeptClicksTick tick([] { return true; });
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
    bool goesOn = true;
    // The window system's input (posted to the window) is kept whole in a
    // tick and runs as if made once the tick is over, whatever the controls
    // kept then: where that runs the click, the tab changes.
    bool windowInputRuns = false;
  };
  auto nothing = [](QTabBar*) {};
  const Case cases[] = {
      {"made during an exchange outside a tick", nothing, nothing, nothing, false},
      {"the tick ended the run", nothing, nothing, nothing, true, false, true},
      {"the run did not go on until the click's turn", nothing, nothing, nothing, true, false, false, false, true},
      {"the release did not come in the tick", nothing, nothing, nothing, true, true, false, true, true},
      {"the tab bar was disabled at the click", [](QTabBar* bar) { bar->setEnabled(false); },
       [](QTabBar* bar) { bar->setEnabled(true); }, nothing, true, false, false, true, true},
      {"the tab bar was disabled after the click", nothing, nothing,
       [](QTabBar* bar) { bar->setEnabled(false); }},
      {"the tab bar was hidden after the click", nothing, nothing, [](QTabBar* bar) { bar->hide(); }},
      {"the tab bar no longer keeps clicks", [](QTabBar* bar) { RemoveKeptClickControl(bar); }, nothing,
       nothing, true, false, false, true, true},
      {"an exchange runs at the click's turn", nothing, nothing,
       [](QTabBar*) {
         // The turn of the event loop comes inside the next exchange's wait
         // (the window system's input waits for its end).
         ExchangeScope exchange;
         ExchangeWaiting();
       },
       true, false, false, true, true},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::ToWidget, Way::ToWindow}) {
      SCOPED_TRACE(testing::Message() << c.what << (way == Way::ToWidget ? ", to the widget" : ", to the window"));
      bar->setCurrentIndex(0);
      tabChanges = 0;
      c.beforeClick(bar);
      {
        std::optional<KeptClicksTick> tick;
        if (c.inTick) tick.emplace([&c] { return c.goesOn; });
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
      AddKeptClickControl(bar);
      Settle();
    }
  }
}

namespace {

// The left button at `at` of w, posted to w or to its window; a move holds
// the button down.
void PostMouse(QWidget* w, QEvent::Type type, QPoint at, Way way) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  QObject* receiver = w;
  QPointF local = at;
  if (way == Way::ToWindow) {
    receiver = w->window()->windowHandle();
    local = w->window()->mapFromGlobal(global);
  }
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QCoreApplication::postEvent(receiver, new QMouseEvent(type, local, local, global, button, held, Qt::NoModifier));
}

// A notch of the wheel down at `at` of w, posted likewise.
void PostNotch(QWidget* w, QPoint at, Way way) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  QObject* receiver = w;
  QPointF local = at;
  if (way == Way::ToWindow) {
    receiver = w->window()->windowHandle();
    local = w->window()->mapFromGlobal(global);
  }
  QCoreApplication::postEvent(receiver, new QWheelEvent(local, global, QPoint(), QPoint(0, -120), Qt::NoButton,
                                                        Qt::NoModifier, Qt::NoScrollPhase, false));
}

// The left button at `at` of w, as the window system hands it on at once.
void SendToWindow(QWidget* w, QEvent::Type type, QPoint at) {
  const QPointF local = w->window()->mapFromGlobal(w->mapToGlobal(QPointF(at)));
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, local, local, w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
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
    AddKeptClickControl(grid);
    AddKeptWheelControl(grid);
    AddKeptWheelControl(bar);
    AddKeptDragControl(bar);
  }
  void TearDown() override {
    RemoveKeptClickControl(grid);
    RemoveKeptWheelControl(grid);
    RemoveKeptWheelControl(bar);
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
  for (const Way way : {Way::ToWidget, Way::ToWindow}) {
    SCOPED_TRACE(way == Way::ToWidget ? "posted to the widget" : "posted to the window");
    rows->setValue(0);
    bar->setValue(0);
    spin->setValue(5);
    {
      KeptClicksTick tick([] { return true; });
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
    // The window system's input (here: posted to the window) is kept whole
    // in a tick: the notch over the spin box runs as well.
    EXPECT_EQ(spin->value(), way == Way::ToWindow ? 4 : 5);
  }
}

// A drag of the bar's handle made during a tick ends where the button was
// released, not where the pointer was moved to last: when the press, the
// moves and the release came during the exchange, and when the release came
// only after the exchange, before the kept drag ran.
TEST_F(KeptDragsTest, DragOfTheBarDuringATickEndsWhereTheButtonWasReleased) {
  const auto Release = [this](Way way) { PostMouse(bar, QEvent::MouseButtonRelease, Above(), way); };
  for (const Way way : {Way::ToWidget, Way::ToWindow}) {
    for (const bool releasedInExchange : {true, false}) {
      SCOPED_TRACE(testing::Message() << (way == Way::ToWidget ? "posted to the widget" : "posted to the window")
                                      << (releasedInExchange ? ", released in the exchange" : ", released after it"));
      bar->setValue(50);
      {
        KeptClicksTick tick([] { return true; });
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

// The arrow of the bar held down when an exchange begins: its auto-repeat
// waits while the exchange runs and goes on after it; the release ends it.
TEST_F(KeptDragsTest, HeldArrowWaitsDuringAnExchangeAndGoesOnAfterIt) {
  bar->setValue(0);
  const QPoint arrow = BarPart(bar, 0, QStyle::SC_ScrollBarAddLine).center();
  SendToWindow(bar, QEvent::MouseButtonPress, arrow);
  ASSERT_EQ(bar->value(), 1);
  {
    ExchangeScope exchange;
    TimerEvents repeats(bar);
    QElapsedTimer limit;  // a stuck test only
    limit.start();
    while (repeats.count == 0 && limit.elapsed() < 60000) ExchangeWaiting();
    ASSERT_GT(repeats.count, 0);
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
// during the exchange, ends with the release; no step follows it, also not
// once the tick is over.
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
        if (inTick) tick.emplace([] { return true; });
        ExchangeScope exchange;
        TimerEvents repeats(bar);
        QElapsedTimer limit;  // a stuck test only
        limit.start();
        while (repeats.count == 0 && limit.elapsed() < 60000) ExchangeWaiting();
        ASSERT_GT(repeats.count, 0);
        PostMouse(bar, QEvent::MouseButtonRelease, at, Way::ToWindow);
        ExchangeWaiting();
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
// exchange: the release goes to the bar at once (it is let go of), the bar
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
          for (const Way way : {Way::ToWidget, Way::ToWindow}) {
            SCOPED_TRACE(testing::Message()
                         << (b == bar ? "vertical" : "horizontal")
                         << (direction == Qt::RightToLeft ? ", right to left" : "") << ", grip " << grip
                         << ", released at " << released << (way == Way::ToWidget ? ", to the widget" : ", to the window"));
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
              KeptClicksTick tick([] { return true; });
              {
                ExchangeScope exchange;
                PostMouse(b, QEvent::MouseMove, Along(b, released), way);
                PostMouse(b, QEvent::MouseButtonRelease, Along(b, released), way);
                ExchangeWaiting();
                EXPECT_FALSE(b->isSliderDown()) << "the release did not reach the bar at once";
              }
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

namespace {

// `button` pressed or released at `at` of w, with `held` down after it, as
// the window system hands it to w's window: at once, or in its turn among
// the events posted. The window system makes each event as it hands it on;
// so is this one, also when it is posted: a mouse event made ahead of its
// turn takes the global position of the next one made.
void SendButton(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  const QPointF local = w->window()->mapFromGlobal(global);
  QMouseEvent e(type, local, local, global, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
}
void PostButton(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMetaObject::invokeMethod(
      w, [w, type, at, button, held] { SendButton(w, type, at, button, held); }, Qt::QueuedConnection);
}

}  // namespace

// A drag of the handle begun before a tick, and during its exchange the
// right button pressed over the grid and the left one let go of: the handle
// lands where the left button was released, whenever the right one is
// released; the right button's click on the grid is kept as any other click
// (it selects its cell after the tick) when its release comes in the tick,
// and dropped when it does not.
TEST_F(KeptDragsTest, HandleLandsWhereTheButtonThatTookItWasReleasedNotAnotherButton) {
  enum class Right { ReleasedAfterLeft, ReleasedBeforeLeft, ReleasedAfterTheTick };
  const int cellRow = 6;
  const QModelIndex cell = grid->model()->index(cellRow, 1);
  const QPoint overCell = grid->visualRect(cell).center();
  ASSERT_TRUE(grid->viewport()->rect().contains(overCell));
  const QPoint leftAt = Along(bar, bar->height() * 3 / 4);
  const QPoint rightAt = grid->viewport()->mapTo(&window, overCell);
  const int moved = HandleStart(bar, 50) + 2 + 12;
  const int expected = DragOutsideAnExchange(bar, 50, 2, moved, leftAt.y());
  ASSERT_NE(expected, DragOutsideAnExchange(bar, 50, 2, moved, bar->mapFrom(&window, rightAt).y()))
      << "the right button's release point lies on the same step";
  const auto leftButton = [&](QEvent::Type type, Qt::MouseButtons held) {
    PostButton(bar, type, leftAt, Qt::LeftButton, held);
  };
  const auto rightButton = [&](QEvent::Type type, Qt::MouseButtons held) {
    PostButton(grid->viewport(), type, overCell, Qt::RightButton, held);
  };
  for (const Right right : {Right::ReleasedAfterLeft, Right::ReleasedBeforeLeft, Right::ReleasedAfterTheTick}) {
    SCOPED_TRACE(right == Right::ReleasedAfterLeft    ? "right released after left"
                 : right == Right::ReleasedBeforeLeft ? "right released before left"
                                                      : "right released after the tick");
    grid->setCurrentCell(0, 0);
    bar->setValue(50);
    SendToWindow(bar, QEvent::MouseButtonPress, Grip(50));
    SendToWindow(bar, QEvent::MouseMove, Along(bar, moved));
    const int before = bar->value();
    ASSERT_TRUE(bar->isSliderDown());
    ASSERT_NE(before, expected);
    {
      KeptClicksTick tick([] { return true; });
      {
        ExchangeScope exchange;
        rightButton(QEvent::MouseButtonPress, Qt::LeftButton | Qt::RightButton);
        if (right == Right::ReleasedBeforeLeft) {
          rightButton(QEvent::MouseButtonRelease, Qt::LeftButton);
          leftButton(QEvent::MouseButtonRelease, Qt::NoButton);
        } else {
          leftButton(QEvent::MouseButtonRelease, Qt::RightButton);
          if (right == Right::ReleasedAfterLeft) rightButton(QEvent::MouseButtonRelease, Qt::NoButton);
        }
        ExchangeWaiting();
      }
      EXPECT_EQ(bar->value(), before) << "the bar moved during the tick";
      EXPECT_EQ(grid->currentRow(), 0) << "the click ran during the tick";
    }
    Settle();
    if (right == Right::ReleasedAfterTheTick) {
      SendButton(grid->viewport(), QEvent::MouseButtonRelease, overCell, Qt::RightButton, Qt::NoButton);
      Settle();
    }
    EXPECT_EQ(bar->value(), expected);
    EXPECT_EQ(grid->currentRow(), right == Right::ReleasedAfterTheTick ? 0 : cellRow);
    EXPECT_FALSE(bar->isSliderDown());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }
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
    bool goesOn = true;
    bool lands = false;
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"nothing forbids it", nothing, true, false, true, true},
      {"released during an exchange outside a tick", nothing, false},
      {"the tick ended the run", nothing, true, true},
      {"the run did not go on until the landing's turn", nothing, true, false, false},
      {"the bar was disabled after the tick", [this] { bar->setEnabled(false); }},
      {"the bar was hidden after the tick", [this] { bar->hide(); }},
      {"a dialog holds the window", [&dialog] { dialog.show(); }},
      {"an exchange runs at the landing's turn",
       [] {
         ExchangeScope exchange;
         ExchangeWaiting();
       }},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::ToWidget, Way::ToWindow}) {
      SCOPED_TRACE(testing::Message() << c.what << (way == Way::ToWidget ? ", to the widget" : ", to the window"));
      bar->setValue(50);
      SendToWindow(bar, QEvent::MouseButtonPress, Grip(50));
      SendToWindow(bar, QEvent::MouseMove, Grip(50) + QPoint(0, 20));
      const int moved = bar->value();
      ASSERT_GT(moved, 50);
      {
        std::optional<KeptClicksTick> tick;
        if (c.inTick) tick.emplace([&c] { return c.goesOn; });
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

// A wheel notch over the bar and a drag of its handle still held when the
// tick ends: when nothing forbids them they run after the tick (the bar is
// pressed until the user's release); kept when they must not run, they
// leave the bar where it stood, and not pressed.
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
    bool goesOn = true;
    bool runs = false;
    // The window system's notch (posted to the window) over a bar that does
    // not keep it then is kept whole in a tick and runs after it.
    bool windowNotchRuns = false;
  };
  auto nothing = [] {};
  const Case cases[] = {
      {"nothing forbids them", nothing, nothing, nothing, true, false, true, true},
      {"made during an exchange outside a tick", nothing, nothing, nothing, false},
      {"the tick ended the run", nothing, nothing, nothing, true, true},
      {"the run did not go on until the input's turn", nothing, nothing, nothing, true, false, false},
      {"the bar was disabled at the input", [this] { bar->setEnabled(false); }, [this] { bar->setEnabled(true); },
       nothing, true, false, true, false, true},
      {"the bar was disabled after the input", nothing, nothing, [this] { bar->setEnabled(false); }},
      {"the bar was hidden after the input", nothing, nothing, [this] { bar->hide(); }},
      {"a dialog holds the window", nothing, nothing, [&dialog] { dialog.show(); }},
      {"the bar no longer keeps its wheel and drags",
       [this] {
         RemoveKeptWheelControl(bar);
         RemoveKeptDragControl(bar);
       },
       nothing, nothing, true, false, true, false, true},
      {"an exchange runs at the input's turn", nothing, nothing,
       [] {
         ExchangeScope exchange;
         ExchangeWaiting();
       }},
  };
  for (const Case& c : cases) {
    for (const Way way : {Way::ToWidget, Way::ToWindow}) {
      SCOPED_TRACE(testing::Message() << c.what << (way == Way::ToWidget ? ", to the widget" : ", to the window"));
      bar->setValue(50);
      c.beforeInput();
      {
        std::optional<KeptClicksTick> tick;
        if (c.inTick) tick.emplace([&c] { return c.goesOn; });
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
      const int notch = way == Way::ToWindow && c.windowNotchRuns ? bar->singleStep() * 3 : 0;
      const int stands = c.runs ? bar->maximum() : 50 + notch;
      EXPECT_EQ(bar->value(), stands);
      EXPECT_EQ(bar->isSliderDown(), c.runs);
      SendToWindow(bar, QEvent::MouseButtonRelease, Below());
      EXPECT_EQ(bar->value(), stands);
      EXPECT_FALSE(bar->isSliderDown());
      EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
      AddKeptWheelControl(bar);
      AddKeptDragControl(bar);
    }
  }
}

}  // namespace kept_clicks_test_file
