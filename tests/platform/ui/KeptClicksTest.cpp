// Clicks kept during a tick's exchange: a click on a control a page keeps
// clicks for, made while the tick waits for the instrument, runs once after
// the tick has returned to the event loop; every other click is dropped, and
// so is a kept one whose control went away, was disabled, or whose tick
// ended the run. The clicks are posted during the exchange, to the widget or
// to its window (as the window system hands a user's click on).
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"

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
  };
  auto nothing = [](QTabBar*) {};
  const Case cases[] = {
      {"made during an exchange outside a tick", nothing, nothing, nothing, false},
      {"the tick ended the run", nothing, nothing, nothing, true, false, true},
      {"the run did not go on until the click's turn", nothing, nothing, nothing, true, false, false, false},
      {"the release did not come in the tick", nothing, nothing, nothing, true, true},
      {"the tab bar was disabled at the click", [](QTabBar* bar) { bar->setEnabled(false); },
       [](QTabBar* bar) { bar->setEnabled(true); }, nothing},
      {"the tab bar was disabled after the click", nothing, nothing,
       [](QTabBar* bar) { bar->setEnabled(false); }},
      {"the tab bar was hidden after the click", nothing, nothing, [](QTabBar* bar) { bar->hide(); }},
      {"the tab bar no longer keeps clicks", [](QTabBar* bar) { RemoveKeptClickControl(bar); }, nothing,
       nothing},
      {"an exchange runs at the click's turn", nothing, nothing,
       [](QTabBar*) {
         // The turn of the event loop comes inside the next exchange's wait.
         ExchangeScope exchange;
         ExchangeWaiting();
       }},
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
      EXPECT_EQ(tabChanges, 0);
      bar->setEnabled(true);
      bar->show();
      AddKeptClickControl(bar);
      Settle();
    }
  }
}

}  // namespace kept_clicks_test_file
