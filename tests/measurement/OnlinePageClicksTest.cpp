// Page 4's clicks, wheel notches and scroll bar drags while a measurement
// reads the instrument, in the program as it starts: a new project measures
// the simulated ISKRA instrument, and the user clicks, turns the wheel or
// drags while a tick waits for it. The simulator makes the input when the
// tick's first request comes in, so it lands inside the tick's exchange. The
// input enters as a platform plugin hands it to the program: queued in Qt's
// window system interface, from which the event loop hands it on.
// Whatever the user does during a reading runs once the tick has returned,
// in its order, as it would then: a click on a button, a tab or the menu, a
// wheel notch and a drag of the bar; not on a control hidden, disabled or
// behind a dialog by then, and not at all when the tick ended the run. A
// drag begun between readings and released during one ends where the button
// was released, in the one-phase wiring and in a recorder's.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <atomic>
#include <functional>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "instruments/iskra/IskraProtocol.h"
#include "instruments/ui/FormH7.h"
#include "measurement/ui/FormF2.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/DialogService.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TickTimer.h"
#include "store/SetGridPaging.h"
#include "support/InstrumentSetUp.h"
#include "support/ScrollBarParts.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace online_page_clicks_test_file {

namespace {

// The ISKRA of the stand. When the next request comes in, it runs the
// user's action before it answers; once silenced it answers nothing more
// (every sample is invalid).
class IskraWithUser : public StandIskra {
 public:
  std::function<void()> atNextRequest;
  bool silenced = false;
  QByteArray Answer(const QByteArray& request) override {
    if (atNextRequest) {
      const std::function<void()> action = std::move(atNextRequest);
      atNextRequest = nullptr;
      action();
    }
    if (silenced) return {};
    return IskraResponder::Answer(request);
  }
};

// One event of the window system's input for the window that holds a
// widget, as a platform plugin hands it to the program: a mouse event
// (`button` pressed or released, or the mouse moved with Qt::NoButton) with
// `held` down after it, or a wheel notch (type QEvent::Wheel), at positions
// in the window's and the screen's device pixels.
struct WindowInput {
  QPointer<QWindow> window;
  QPointF local;
  QPointF global;
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  Qt::MouseButtons held = Qt::NoButton;
  QPoint angle;
};

// The input at `at` of w, for the window that holds w.
WindowInput AtWindowOf(QWidget* w, QPoint at) {
  WindowInput in;
  in.window = w->window()->windowHandle();
  const QPointF g = w->mapToGlobal(QPointF(at));
  in.local = QHighDpi::toNativeLocalPosition(w->window()->mapFromGlobal(g), in.window.data());
  in.global = QHighDpi::toNativeGlobalPosition(g, in.window.data());
  return in;
}

// The left mouse button at `at` of w. A move holds the button down.
WindowInput WindowMouse(QWidget* w, QEvent::Type type, QPoint at) {
  WindowInput in = AtWindowOf(w, at);
  in.type = type;
  in.button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  in.held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  return in;
}

// `button` pressed or released at `at` of w, with `held` down after it.
WindowInput WindowButton(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  WindowInput in = AtWindowOf(w, at);
  in.type = type;
  in.button = button;
  in.held = held;
  return in;
}

// A wheel notch (angle: 120 is one) at `at` of w.
WindowInput WindowWheel(QWidget* w, QPoint at, QPoint angle) {
  WindowInput in = AtWindowOf(w, at);
  in.type = QEvent::Wheel;
  in.angle = angle;
  return in;
}

// Queues the input behind the window system's events that came before it,
// as the platform layer does as it reads them: the event loop hands it on
// to the program, and a wait that keeps the user's input out leaves it
// queued. Qt offers a wheel notch only in the platform's default delivery,
// which queues it too: the offscreen platform does not ask for synchronous
// delivery.
void Queue(const WindowInput& in) {
  if (in.type == QEvent::Wheel) {
    QWindowSystemInterface::handleWheelEvent(in.window, in.local, in.global, QPoint(), in.angle);
    return;
  }
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      in.window, in.local, in.global, in.held, in.button, in.type);
}

// The user's input between readings: it meets the program at once.
void SendNow(const WindowInput& in) {
  Queue(in);
  QWindowSystemInterface::flushWindowSystemEvents();
}

// The window system's input queued when its turn comes among the posted
// events.
class InItsTurn : public QEvent {
 public:
  static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 1);
  explicit InItsTurn(std::function<void()> queue) : QEvent(kType), queue(std::move(queue)) {}
  std::function<void()> queue;
};

// Input posted from the simulator's thread, once, and queued on the
// window's thread in its turn, as the platform layer queues the window
// system's events as it reads them: each for the window that holds its
// widget, at that widget's position then. The last event posted is a mark:
// when it is handled, every event before it is in the window system's
// queue.
class UserInput : public QObject {
 public:
  // A click of the left mouse button at `at` of w.
  void Click(QWidget* w, QPoint at) {
    Button(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Button(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // The left button pressed, moved with it held, and released at `at` of w.
  void Press(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonPress, at); }
  void Move(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseMove, at); }
  void Release(QWidget* w, QPoint at) { Mouse(w, QEvent::MouseButtonRelease, at); }
  // Any button pressed or released, or the mouse moved (button
  // Qt::NoButton), with `held` down after it.
  void Button(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    InTurn([w, type, at, button, held] { Queue(WindowButton(w, type, at, button, held)); });
  }
  // A notch of the wheel.
  void Wheel(QWidget* w, QPoint at, QPoint angle) {
    InTurn([w, at, angle] { Queue(WindowWheel(w, at, angle)); });
  }
  void Post() {
    for (auto& event : events_) QCoreApplication::postEvent(this, event.release());
    events_.clear();
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }
  // True once the mark has been handled and the window system's queue has
  // handed every event before it on to the program.
  bool HandedOn() const { return handled && QWindowSystemInterface::windowSystemEventsQueued() == 0; }
  // Noted when the mark is handled.
  bool handled = false;
  std::function<void()> atMark;  // run then
  bool handledInExchange = false;
  TickTimer* tickTimer = nullptr;  // noted too: whether a tick of it ran then
  bool handledInTick = false;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == InItsTurn::kType) {
      static_cast<InItsTurn*>(e)->queue();
      return true;
    }
    if (e->type() != QEvent::User) return QObject::event(e);
    handled = true;
    handledInExchange = ExchangeRunning();
    handledInTick = tickTimer && tickTimer->TickRunning();
    if (atMark) atMark();
    return true;
  }

 private:
  void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    InTurn([w, type, at] { Queue(WindowMouse(w, type, at)); });
  }
  void InTurn(std::function<void()> queue) { events_.push_back(std::make_unique<InItsTurn>(std::move(queue))); }
  std::vector<std::unique_ptr<InItsTurn>> events_;
};

class OnlinePageClicksTest : public StartWithPagesFixture {
 protected:
  // The program started, a new project (of the configuration chosen on page
  // 2, when one is given) whose instrument (the simulated ISKRA in the given
  // wiring, by default the one-phase one) page 3's self-diagnosis has
  // identified, and page 4 shown on its tab "Einstellungen".
  void StartOnPage4(const char16_t* device = DevNameIskra_1b, int configuration = -1) {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    boxes.setDefault(MsgResult::No);
    dialogs.answerFile(path(QStringLiteral("Klicks")));
    mnuNew_Click();
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    sim = std::make_unique<SimInstrument>(std::make_unique<IskraWithUser>());
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(St().ComPort);

    if (configuration >= 0) {
      UnloadAndOpenPage(2);
      auto* f2 = qobject_cast<FormF2*>(LoadedPageForm(2));
      ASSERT_TRUE(f2);
      f2->optNetConf[size_t(configuration)]->click();
      ASSERT_EQ(St().iNetConfIndex, configuration);
    }
    UnloadAndOpenPage(3);
    ASSERT_NO_FATAL_FAILURE(
        instrument_set_up::ChooseAndDiagnose(qobject_cast<FormF3*>(LoadedPageForm(3)), device, boxes));

    UnloadAndOpenPage(4);
    f4 = qobject_cast<FormF4*>(LoadedPageForm(4));
    ASSERT_TRUE(f4);
    ASSERT_TRUE(f4->isVisible());
    f4->tabPage->SelectTab(QStringLiteral("A"));
    ASSERT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("A"));
    // The wiring button counts its clicks instead of showing its dialog.
    QObject::disconnect(f4->cmdInfo, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(f4->cmdInfo, &QPushButton::clicked, [this] { ++wiringClicks; });
    QObject::connect(f4->tabPage->Bar(), &QTabBar::currentChanged, [this](int) { ++tabChanges; });
    // Noted as each tick of the page's clock returns (after the page's own
    // handler), once the user has clicked: the tab shown then and the clicks
    // on "?".
    QObject::connect(f4->Timer1, &QTimer::timeout, [this] {
      if (!input || !input->handled || !tabAtTickEnd.isEmpty()) return;
      tabAtTickEnd = f4->tabPage->SelectedKey();
      wiringClicksAtTickEnd = wiringClicks;
    });
    boxes.clear();
    baseline = boxes.shown.size();
  }

  // The user's input, made during the next request the instrument gets.
  void AtNextRequest(std::unique_ptr<UserInput> made, bool silence = false) {
    input = std::move(made);
    input->tickTimer = f4->Timer1;
    tabAtTickEnd.clear();
    UserInput* posted = input.get();
    sim->WithResponder([&](SimResponder& r) {
      auto& iskra = static_cast<IskraWithUser&>(r);
      iskra.atNextRequest = [posted, silence, &iskra] {
        posted->Post();
        iskra.silenced = silence;
      };
    });
  }

  QPoint TabCentre(const QString& key) const {
    return f4->tabPage->Bar()->tabRect(f4->tabPage->IndexOfKey(key)).center();
  }

  DialogRecorder dialogs;
  std::unique_ptr<SimInstrument> sim;
  FormF4* f4 = nullptr;
  std::unique_ptr<UserInput> input;
  QString tabAtTickEnd;
  int wiringClicksAtTickEnd = -1;
  int wiringClicks = 0;
  int tabChanges = 0;
  size_t baseline = 0;
};

}  // namespace

TEST_F(OnlinePageClicksTest, ClicksDuringATickRunAfterItInTheirOrderTheRunsLastTickDropsThem) {
  ASSERT_NO_FATAL_FAILURE(StartOnPage4());
  f4->cmdSTART->click();
  ASSERT_TRUE(f4->Timer1->isActive());
  ASSERT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() >= 1; }));

  // A tick reads the instrument: the user clicks "?" (the wiring), the tab
  // "Messwerte" and the menu "Datei". After the tick each runs in its turn,
  // as it would then: "?" while its tab is still shown; the menu, locked
  // during a run, does not open.
  ASSERT_TRUE(f4->cmdInfo->isEnabled() && f4->cmdInfo->isVisible());
  QMenuBar* menus = Form1::Existing()->menuBar();
  ASSERT_FALSE(menus->actions().isEmpty());
  QAction* fileMenu = menus->actions().first();
  ASSERT_TRUE(fileMenu->menu());
  ASSERT_FALSE(fileMenu->isEnabled()) << "the menus are not locked during the run";
  {
    auto made = std::make_unique<UserInput>();
    made->Click(f4->cmdInfo, f4->cmdInfo->rect().center());
    made->Click(f4->tabPage->Bar(), TabCentre(QStringLiteral("B")));
    made->Click(menus, menus->actionGeometry(fileMenu).center());
    tabChanges = 0;
    AtNextRequest(std::move(made));
  }
  ASSERT_TRUE(RunEventsUntil([&] { return !tabAtTickEnd.isEmpty(); }));
  EXPECT_TRUE(input->handledInExchange && input->handledInTick) << "the clicks came outside the tick's exchange";
  EXPECT_EQ(tabAtTickEnd, QStringLiteral("A")) << "the tab changed before the tick returned";
  EXPECT_EQ(wiringClicksAtTickEnd, 0) << "the button was clicked before the tick returned";
  EXPECT_TRUE(RunEventsUntil([&] { return f4->tabPage->SelectedKey() == QStringLiteral("B"); }));
  EXPECT_TRUE(RunEventsUntil([&] { return !KeptInputWaiting(); }));
  EXPECT_EQ(wiringClicks, 1);
  EXPECT_TRUE(f4->Timer1->isActive());
  // Once: a further turn of the loop changes nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(tabChanges, 1);
  EXPECT_EQ(wiringClicks, 1);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

  // The tick that ends the run: the instrument has stopped answering, and
  // the run ends with the invalid sample that uses up its retries. The user
  // clicks the tab "Einstellungen" while that sample is read.
  AtNextRequest(std::make_unique<UserInput>(), true);
  ASSERT_TRUE(RunEventsUntil([&] { return St().ErrorCounters.RetryCounter == 1; }));
  ASSERT_TRUE(f4->Online->Run().Active());
  {
    auto made = std::make_unique<UserInput>();
    made->Click(f4->tabPage->Bar(), TabCentre(QStringLiteral("A")));
    tabChanges = 0;
    AtNextRequest(std::move(made), true);
  }
  ASSERT_TRUE(RunEventsUntil([&] { return !f4->Timer1->isActive(); }));
  EXPECT_FALSE(f4->Online->Run().Active());
  EXPECT_TRUE(input->handledInExchange && input->handledInTick) << "the click came outside the tick's exchange";
  EXPECT_GT(boxes.shown.size(), baseline) << "the silent instrument was not reported";
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("B"));
  EXPECT_EQ(tabChanges, 0);

  // Without a tick the same clicks are taken at once.
  UserInput after;
  after.Click(f4->tabPage->Bar(), TabCentre(QStringLiteral("A")));
  after.Click(f4->cmdInfo, f4->cmdInfo->rect().center());
  after.Post();
  EXPECT_TRUE(RunEventsUntil([&] { return after.HandedOn(); }));
  EXPECT_EQ(wiringClicks, 2);
  EXPECT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("A"));
}

namespace {

// Counts the wheel notches that reach the widget it watches: it only looks.
class WheelCount : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Wheel) ++count;
    return false;
  }
};

class OnlinePageDragTest : public OnlinePageClicksTest {
 protected:
  // A run still going is stopped, as the user would before leaving: the
  // instrument's port is closed for the next test.
  void TearDown() override {
    if (f4 && f4->Online->Run().Active()) {
      f4->cmdSTART->click();
      EXPECT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); }));
    }
    OnlinePageClicksTest::TearDown();
  }

  // Page 4 on its values during a run, in the smallest window (the grid
  // shows its least rows), once the scroll bar pages through a few sets; the
  // bar stands at its first step.
  void StartRunOnValues(const char16_t* device = DevNameIskra_1b, int configuration = -1) {
    ASSERT_NO_FATAL_FAILURE(StartOnPage4(device, configuration));
    f4->window()->resize(f4->window()->width(), 1);
    f4->tabPage->SelectTab(QStringLiteral("B"));
    bar = f4->ScrollFlex;
    // Noted as the tick that handled the user's input returns (after the
    // page's own handler), then once what the tick kept has run.
    QObject::connect(f4->Timer1, &QTimer::timeout, [this] {
      if (!input || !input->handled || tickEnded) return;
      tickEnded = true;
      valueAtTickEnd = bar->value();
      downAtTickEnd = bar->isSliderDown();
      firstAtTickEnd = St().SetViewState.FirstVisibleSet[0];
      if (atTickEnd) atTickEnd();
      QMetaObject::invokeMethod(f4, [this] { afterTick = true; }, Qt::QueuedConnection);
    });
    f4->cmdSTART->click();
    ASSERT_TRUE(f4->Timer1->isActive());
    ASSERT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount >= GridRows(0) + 3; }));
    ASSERT_GE(bar->maximum(), 4);
    DragNow(-40);
    ASSERT_EQ(bar->value(), 1);
  }

  // Where the user takes the handle of the bar standing at v: just below
  // its top, so that it is on the handle also when the bar's range grows.
  QPoint Grip(int v) const { return {bar->width() / 2, BarPart(bar, v, QStyle::SC_ScrollBarSlider).top() + 2}; }
  // The height the grip is dragged to for the bar to stand at v.
  int GripY(int v) const { return Grip(v).y(); }

  // Between readings: the handle taken at its grip and dragged to y (beside
  // the bar when aside), then released there.
  void DragNow(int y, bool aside = false) {
    const QPoint to(aside ? -30 : bar->width() / 2, y);
    SendNow(WindowMouse(bar, QEvent::MouseButtonPress, Grip(bar->value())));
    SendNow(WindowMouse(bar, QEvent::MouseMove, to));
    SendNow(WindowMouse(bar, QEvent::MouseButtonRelease, to));
  }

  // The user's input made during the next reading; the window's events run
  // until what the tick kept has run.
  void DuringNextReading(std::unique_ptr<UserInput> made, bool silence = false) {
    tickEnded = afterTick = false;
    AtNextRequest(std::move(made), silence);
    ASSERT_TRUE(RunEventsUntil([&] { return afterTick && !KeptInputWaiting(); }));
    EXPECT_TRUE(input->handledInExchange && input->handledInTick) << "the input came outside the tick's exchange";
  }

  // The bar neither pressed nor holding the mouse.
  void ExpectBarLetGo() const {
    EXPECT_FALSE(bar->isSliderDown());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }

  QScrollBar* bar = nullptr;
  bool tickEnded = false;
  bool afterTick = false;
  int valueAtTickEnd = 0;
  bool downAtTickEnd = false;
  int32_t firstAtTickEnd = 0;
  std::function<void()> atTickEnd;  // run as the tick returns
};

}  // namespace

TEST_F(OnlinePageDragTest, WheelAndDragsDuringATickTakeEffectAfterItAsBetweenReadings) {
  ASSERT_NO_FATAL_FAILURE(StartRunOnValues());
  QScrollBar* columns = f4->flxvalues->horizontalScrollBar();
  QWidget* cells = f4->flxvalues->viewport();
  QTabBar* tabs = f4->tabPage->Bar();
  const QPoint overBar = bar->rect().center();
  const QPoint overCells = cells->rect().center();
  ASSERT_EQ(columns->value(), 0);
  ASSERT_GT(columns->maximum(), 0) << "the values need columns out of sight";

  // The notches that reach the tabs.
  WheelCount tabsWheel;
  tabs->installEventFilter(&tabsWheel);

  // Between readings: a notch down over the bar, one to the right over the
  // values (their columns move, the header's with them), and one over the
  // tabs.
  SendNow(WindowWheel(bar, overBar, QPoint(0, -120)));
  const int barNotch = bar->value();
  bar->setValue(1);
  SendNow(WindowWheel(cells, overCells, QPoint(0, -120)));
  EXPECT_EQ(bar->value(), barNotch) << "a notch down over the values pages the sets as over the bar";
  SendNow(WindowWheel(cells, overCells, QPoint(-120, 0)));
  const int columnsNotch = columns->value();
  EXPECT_EQ(f4->flxHeader->horizontalScrollBar()->value(), columnsNotch);
  SendNow(WindowWheel(tabs, TabCentre(QStringLiteral("B")), QPoint(0, -120)));
  ASSERT_GT(barNotch, 1);
  ASSERT_GT(columnsNotch, 0);
  ASSERT_EQ(tabsWheel.count, 1);
  f4->tabPage->SelectTab(QStringLiteral("B"));
  bar->setValue(1);
  columns->setValue(0);

  // The same notches during a reading: they run after the tick, the one
  // over the tabs as well (everything the user does during a reading is).
  {
    auto made = std::make_unique<UserInput>();
    made->Wheel(bar, overBar, QPoint(0, -120));
    made->Wheel(cells, overCells, QPoint(-120, 0));
    made->Wheel(tabs, TabCentre(QStringLiteral("B")), QPoint(0, -120));
    int columnsAtTickEnd = -1;
    atTickEnd = [&] { columnsAtTickEnd = columns->value(); };
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
    EXPECT_EQ(valueAtTickEnd, 1) << "the notch ran during the tick";
    EXPECT_EQ(columnsAtTickEnd, 0) << "the notch ran during the tick";
    atTickEnd = nullptr;
  }
  EXPECT_EQ(bar->value(), barNotch);
  EXPECT_EQ(columns->value(), columnsNotch);
  EXPECT_EQ(f4->flxHeader->horizontalScrollBar()->value(), columnsNotch);
  EXPECT_EQ(tabsWheel.count, 2) << "the notch over the tabs was dropped";
  bar->setValue(1);

  // On the tab "Einstellungen": a notch over the schedule grid and one over
  // the tabs during a reading reach them after the tick.
  f4->tabPage->SelectTab(QStringLiteral("A"));
  QWidget* schedule = f4->flxTimeControl->viewport();
  ASSERT_TRUE(schedule->isVisible());
  WheelCount scheduleWheel;
  schedule->installEventFilter(&scheduleWheel);
  {
    auto made = std::make_unique<UserInput>();
    made->Wheel(schedule, schedule->rect().center(), QPoint(0, -120));
    made->Wheel(tabs, TabCentre(QStringLiteral("A")), QPoint(0, -120));
    int scheduleAtTickEnd = -1;
    atTickEnd = [&] { scheduleAtTickEnd = scheduleWheel.count; };
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
    EXPECT_EQ(scheduleAtTickEnd, 0) << "the notch ran during the tick";
    atTickEnd = nullptr;
  }
  EXPECT_EQ(scheduleWheel.count, 1) << "the notch over the schedule was dropped";
  EXPECT_EQ(tabsWheel.count, 3) << "the notch over the tabs was dropped";
  schedule->removeEventFilter(&scheduleWheel);
  f4->tabPage->SelectTab(QStringLiteral("B"));

  // A notch down over the values during a reading pages the sets after the
  // tick, as between readings.
  {
    auto made = std::make_unique<UserInput>();
    made->Wheel(cells, overCells, QPoint(0, -120));
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
    EXPECT_EQ(valueAtTickEnd, 1) << "the notch ran during the tick";
  }
  EXPECT_EQ(bar->value(), barNotch);
  bar->setValue(1);

  // A drag begun during a reading, the button held past it: after the tick
  // the handle stands where the pointer went during the tick (below the
  // bar: the last step), and then follows the pointer, beside the bar too,
  // as it would between readings; it stays where it is released.
  {
    auto made = std::make_unique<UserInput>();
    made->Press(bar, Grip(1));
    made->Move(bar, QPoint(bar->width() / 2, bar->height() / 2));
    made->Move(bar, QPoint(bar->width() / 2, bar->height() + 40));
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
  }
  EXPECT_EQ(valueAtTickEnd, 1) << "the drag ran during the tick";
  EXPECT_FALSE(downAtTickEnd);
  EXPECT_TRUE(bar->isSliderDown());
  EXPECT_EQ(bar->value(), bar->maximum());
  SendNow(WindowMouse(bar, QEvent::MouseMove, QPoint(-30, GripY(2))));
  EXPECT_EQ(bar->value(), 2);
  SendNow(WindowMouse(bar, QEvent::MouseButtonRelease, QPoint(-30, GripY(2))));
  EXPECT_EQ(bar->value(), 2);
  ExpectBarLetGo();
  const int64_t read = f4->Online->Run().SamplesRead();
  ASSERT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() > read; }));
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(St().SetViewState.FirstVisibleSet[0], FirstSetForScrollValue(2, 0));

  // A drag begun and ended during a reading, up and then down: it ends
  // where the button was released (below the bar: the last step), not
  // where the pointer went first (above it).
  DragNow(-40);
  ASSERT_EQ(bar->value(), 1);
  {
    auto made = std::make_unique<UserInput>();
    made->Press(bar, Grip(1));
    made->Move(bar, QPoint(bar->width() / 2, -40));
    made->Move(bar, QPoint(bar->width() / 2, bar->height() + 40));
    made->Release(bar, QPoint(bar->width() / 2, bar->height() + 40));
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
  }
  EXPECT_EQ(valueAtTickEnd, 1) << "the drag ran during the tick";
  EXPECT_EQ(bar->value(), bar->maximum());
  ExpectBarLetGo();

  // A drag begun between readings and released in the next one: its moves
  // there are lost, but after the tick it ends where it was released (below
  // the bar: the last step); the mouse goes to other controls again.
  DragNow(-40);
  ASSERT_EQ(bar->value(), 1);
  SendNow(WindowMouse(bar, QEvent::MouseButtonPress, Grip(1)));
  SendNow(WindowMouse(bar, QEvent::MouseMove, QPoint(bar->width() / 2, GripY(2))));
  ASSERT_EQ(bar->value(), 2);
  ASSERT_TRUE(bar->isSliderDown());
  {
    auto made = std::make_unique<UserInput>();
    made->Move(bar, QPoint(bar->width() / 2, bar->height() + 40));
    made->Release(bar, QPoint(bar->width() / 2, bar->height() + 40));
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
  }
  EXPECT_FALSE(downAtTickEnd) << "the release did not end the drag in the tick";
  EXPECT_EQ(valueAtTickEnd, 2) << "the drag moved during the tick";
  EXPECT_EQ(bar->value(), bar->maximum());
  ExpectBarLetGo();
  SendNow(WindowMouse(tabs, QEvent::MouseButtonPress, TabCentre(QStringLiteral("A"))));
  SendNow(WindowMouse(tabs, QEvent::MouseButtonRelease, TabCentre(QStringLiteral("A"))));
  EXPECT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("A"));
  f4->tabPage->SelectTab(QStringLiteral("B"));

  // The arrow down held from a reading on: after the tick the bar steps
  // down, and goes on stepping while the button is held; the release ends
  // it.
  DragNow(-40);
  ASSERT_EQ(bar->value(), 1);
  int steps = 0;
  const QMetaObject::Connection counting =
      QObject::connect(bar, &QAbstractSlider::actionTriggered, [&](int) { ++steps; });
  const QPoint arrow = BarPart(bar, 1, QStyle::SC_ScrollBarAddLine).center();
  {
    auto made = std::make_unique<UserInput>();
    made->Press(bar, arrow);
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
  }
  EXPECT_EQ(valueAtTickEnd, 1) << "the press ran during the tick";
  EXPECT_EQ(bar->value(), 2);
  EXPECT_TRUE(RunEventsUntil([&] { return bar->value() >= 3; })) << "the arrow did not repeat";
  SendNow(WindowMouse(bar, QEvent::MouseButtonRelease, arrow));
  const int stepsAtRelease = steps;
  const int64_t readAtRelease = f4->Online->Run().SamplesRead();
  ASSERT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() > readAtRelease; }));
  EXPECT_EQ(steps, stepsAtRelease) << "the arrow went on stepping after the release";
  ExpectBarLetGo();
  QObject::disconnect(counting);
  EXPECT_TRUE(f4->Online->Run().Active());
}

// Notes whether a press of the middle button reaches a widget; installed on
// the application, it only looks.
class MiddlePressed : public QObject {
 public:
  bool reached = false;

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress && obj->isWidgetType() &&
        static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
      reached = true;
    return false;
  }
};

// The handle taken between readings; during the next reading the middle
// button pressed over the values, the left one released below the bar (the
// last step), then the middle one released over the values beside the
// bar's first step: after the tick the bar stands where the left button
// was released, not where the middle one was, let go of, and the middle
// button's click has run then, not during the tick.
TEST_F(OnlinePageDragTest, HandleLandsWhereItsOwnButtonWasReleasedNotAnotherButton) {
  ASSERT_NO_FATAL_FAILURE(StartRunOnValues());
  QWidget* cells = f4->flxvalues->viewport();
  const QPoint overCells(cells->width() / 2, cells->mapFromGlobal(bar->mapToGlobal(Grip(1))).y());
  ASSERT_TRUE(cells->rect().contains(overCells)) << "the values lie beside the bar's first step";
  const QPoint belowBar(bar->width() / 2, bar->height() + 40);
  MiddlePressed middle;
  qApp->installEventFilter(&middle);
  bool middleAtTickEnd = true;
  atTickEnd = [&] { middleAtTickEnd = middle.reached; };

  SendNow(WindowMouse(bar, QEvent::MouseButtonPress, Grip(1)));
  SendNow(WindowMouse(bar, QEvent::MouseMove, QPoint(bar->width() / 2, GripY(2))));
  ASSERT_EQ(bar->value(), 2);
  ASSERT_TRUE(bar->isSliderDown());
  {
    const Qt::MouseButtons both = Qt::LeftButton | Qt::MiddleButton;
    auto made = std::make_unique<UserInput>();
    made->Button(cells, QEvent::MouseMove, overCells, Qt::NoButton, Qt::LeftButton);
    made->Button(cells, QEvent::MouseButtonPress, overCells, Qt::MiddleButton, both);
    made->Button(bar, QEvent::MouseMove, belowBar, Qt::NoButton, both);
    made->Button(bar, QEvent::MouseButtonRelease, belowBar, Qt::LeftButton, Qt::MiddleButton);
    made->Button(cells, QEvent::MouseMove, overCells, Qt::NoButton, Qt::MiddleButton);
    made->Button(cells, QEvent::MouseButtonRelease, overCells, Qt::MiddleButton, Qt::NoButton);
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
  }
  EXPECT_EQ(valueAtTickEnd, 2) << "the bar moved during the tick";
  EXPECT_FALSE(middleAtTickEnd) << "the middle button's click ran during the tick";
  EXPECT_EQ(bar->value(), bar->maximum());
  ExpectBarLetGo();
  EXPECT_TRUE(middle.reached) << "the middle button's click was not kept";
  qApp->removeEventFilter(&middle);
  atTickEnd = nullptr;
  const int64_t read = f4->Online->Run().SamplesRead();
  ASSERT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() > read; }));
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(f4->Online->Run().Active());
}

// What a reading kept of the wheel and a drag on the bar is dropped when the
// bar is hidden or disabled by the time it would run, when a dialog holds
// the window then, and when the tick ended the run. Each time the user turns
// the wheel over the bar, takes its handle and moves it down; the button is
// released after the tick.
TEST_F(OnlinePageDragTest, WheelAndDragsOfATickAreDroppedWhenTheBarIsGoneBlockedOrTheRunEnded) {
  ASSERT_NO_FATAL_FAILURE(StartRunOnValues());
  const auto wheelAndDrag = [this](bool released, bool tabAFirst = false) {
    auto made = std::make_unique<UserInput>();
    if (tabAFirst) {
      made->Press(f4->tabPage->Bar(), TabCentre(QStringLiteral("A")));
      made->Release(f4->tabPage->Bar(), TabCentre(QStringLiteral("A")));
    }
    made->Wheel(bar, bar->rect().center(), QPoint(0, -120));
    made->Press(bar, Grip(1));
    made->Move(bar, QPoint(bar->width() / 2, bar->height() + 40));
    if (released) made->Release(bar, QPoint(bar->width() / 2, bar->height() + 40));
    return made;
  };
  const auto releaseNow = [this] {
    SendNow(WindowMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->width() / 2, bar->height() + 40)));
  };

  // The tabs clicked first during the reading: the tab "Einstellungen"
  // hides the bar before its turn comes.
  ASSERT_NO_FATAL_FAILURE(DuringNextReading(wheelAndDrag(true, true)));
  EXPECT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("A"));
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->value(), 1);
  ExpectBarLetGo();
  f4->tabPage->SelectTab(QStringLiteral("B"));

  // The bar disabled as the tick returns.
  atTickEnd = [this] { bar->setEnabled(false); };
  ASSERT_NO_FATAL_FAILURE(DuringNextReading(wheelAndDrag(false)));
  atTickEnd = nullptr;
  bar->setEnabled(true);
  releaseNow();
  EXPECT_EQ(bar->value(), 1);
  ExpectBarLetGo();

  // The wiring dialog opened between readings is still open when the tick
  // returns; it is closed once what the tick kept has had its turn.
  QObject::disconnect(f4->cmdInfo, &QPushButton::clicked, nullptr, nullptr);
  QObject::connect(f4->cmdInfo, &QPushButton::clicked,
                   [this] { FormH7::ShowWiring(St().MeasurementDevice, f4); });
  QWidget* dialog = nullptr;
  int valueBehindDialog = -1;
  bool downBehindDialog = true;
  atTickEnd = [&] {
    dialog = QApplication::activeModalWidget();
    QMetaObject::invokeMethod(
        f4,
        [&] {
          valueBehindDialog = bar->value();
          downBehindDialog = bar->isSliderDown();
          if (QWidget* open = QApplication::activeModalWidget()) open->close();
        },
        Qt::QueuedConnection);
  };
  tickEnded = afterTick = false;
  AtNextRequest(wheelAndDrag(false));
  f4->cmdInfo->click();
  atTickEnd = nullptr;
  ASSERT_TRUE(RunEventsUntil([&] { return afterTick; }));
  EXPECT_TRUE(input->handledInExchange && input->handledInTick) << "the input came outside the tick's exchange";
  ASSERT_NE(dialog, nullptr) << "no dialog was open as the tick returned";
  EXPECT_EQ(valueBehindDialog, 1);
  EXPECT_FALSE(downBehindDialog);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  releaseNow();
  EXPECT_EQ(bar->value(), 1);
  ExpectBarLetGo();

  // The tick that ends the run: the instrument has stopped answering, and
  // the run ends with the invalid sample that uses up its retries.
  AtNextRequest(std::make_unique<UserInput>(), true);
  ASSERT_TRUE(RunEventsUntil([&] { return St().ErrorCounters.RetryCounter == 1; }));
  ASSERT_TRUE(f4->Online->Run().Active());
  ASSERT_NO_FATAL_FAILURE(DuringNextReading(wheelAndDrag(false), true));
  EXPECT_FALSE(f4->Online->Run().Active());
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->value(), 1);
  ExpectBarLetGo();
  releaseNow();
  EXPECT_EQ(bar->value(), 1);
  ExpectBarLetGo();
}

namespace {

// A wiring, in the configuration that offers it.
struct Wiring {
  const char16_t* device;
  int configuration;
  const char* name;
};
void PrintTo(const Wiring& w, std::ostream* out) { *out << w.name; }

// Page 4 during a run in a wiring: the one-phase one, and the one-phase
// recorder's, whose readings take the most of each interval.
class OnlinePageReleaseTest : public OnlinePageDragTest, public ::testing::WithParamInterface<Wiring> {
 protected:
  // A click on the tab "Einstellungen" between readings shows it; back on
  // the values.
  void ExpectTabClickWorks() {
    QTabBar* tabs = f4->tabPage->Bar();
    SendNow(WindowMouse(tabs, QEvent::MouseButtonPress, TabCentre(QStringLiteral("A"))));
    SendNow(WindowMouse(tabs, QEvent::MouseButtonRelease, TabCentre(QStringLiteral("A"))));
    EXPECT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("A"));
    f4->tabPage->SelectTab(QStringLiteral("B"));
  }
  // The top of the handle of the bar standing at v.
  int HandleTop(int v) const { return BarPart(bar, v, QStyle::SC_ScrollBarSlider).top(); }
};

}  // namespace

// The scroll bar let go of during a reading, after a press made between
// readings. The handle, taken at its middle and moved a step, released
// during the reading a step further on: the bar and the grid stand
// still until the tick is over; then the bar ends where the same drag made
// between readings ends, and the grid shows the sets of that step. The
// arrow and the groove held down: the repeat stops at the release, and no
// step follows it, neither after the tick nor later. Each time the bar is
// let go of, and a click on a tab afterwards works.
TEST_P(OnlinePageReleaseTest, BarLetGoOfDuringAReadingEndsThereAsBetweenReadings) {
  ASSERT_NO_FATAL_FAILURE(StartRunOnValues(GetParam().device, GetParam().configuration));
  const int across = bar->width() / 2;
  const int grip = BarPart(bar, 1, QStyle::SC_ScrollBarSlider).height() / 2;
  const QPoint released(across, HandleTop(3) + grip);
  const auto dragBetweenReadings = [&](int gripAt) {
    bar->setValue(1);
    SendNow(WindowMouse(bar, QEvent::MouseButtonPress, QPoint(across, HandleTop(1) + gripAt)));
    SendNow(WindowMouse(bar, QEvent::MouseMove, QPoint(across, HandleTop(2) + gripAt)));
    SendNow(WindowMouse(bar, QEvent::MouseMove, released));
    SendNow(WindowMouse(bar, QEvent::MouseButtonRelease, released));
    return bar->value();
  };

  SendNow(WindowMouse(bar, QEvent::MouseButtonPress, QPoint(across, HandleTop(1) + grip)));
  SendNow(WindowMouse(bar, QEvent::MouseMove, QPoint(across, HandleTop(2) + grip)));
  ASSERT_EQ(bar->value(), 2);
  ASSERT_TRUE(bar->isSliderDown());
  const int32_t firstBefore = St().SetViewState.FirstVisibleSet[0];
  {
    auto made = std::make_unique<UserInput>();
    made->Move(bar, released);
    made->Release(bar, released);
    ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
  }
  EXPECT_FALSE(downAtTickEnd) << "the release did not reach the bar in the tick";
  EXPECT_EQ(valueAtTickEnd, 2) << "the bar moved during the tick";
  EXPECT_EQ(firstAtTickEnd, firstBefore) << "the grid moved during the tick";
  ExpectBarLetGo();
  const int landed = bar->value();
  const int32_t first = St().SetViewState.FirstVisibleSet[0];
  EXPECT_EQ(first, PageFirstSetForScrollValue(landed, 0, GridRows(0) + 1));
  EXPECT_EQ(f4->flxvalues->TextMatrix(0, 0).trimmed().toInt(), first) << "the grid did not follow the bar";
  // The same drag between readings, on the bar as it stands now (the tick
  // has added a set), ends at the same step; the grip's offset counts there.
  ASSERT_LT(grip, BarPart(bar, 1, QStyle::SC_ScrollBarSlider).height());
  const int between = dragBetweenReadings(grip);
  EXPECT_EQ(landed, between);
  ASSERT_NE(between, 2) << "the release point lies on no other step";
  ASSERT_NE(dragBetweenReadings(2), between) << "the grip's offset makes no difference here";
  ExpectBarLetGo();
  ExpectTabClickWorks();

  // The arrow up and the groove above the handle held from between readings
  // on, released during the next one. The bar starts from its last step
  // and steps away from it (on the last step the page follows the sets a
  // reading adds).
  int steps = 0;
  const QMetaObject::Connection counting =
      QObject::connect(bar, &QAbstractSlider::actionTriggered, [&](int) { ++steps; });
  for (const QStyle::SubControl part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarSubPage}) {
    SCOPED_TRACE(part == QStyle::SC_ScrollBarSubLine ? "the arrow" : "the groove");
    DragNow(bar->height() + 40);
    ASSERT_EQ(bar->value(), bar->maximum());
    const QPoint at = BarPart(bar, bar->maximum(), part).center();
    steps = 0;
    SendNow(WindowMouse(bar, QEvent::MouseButtonPress, at));
    ASSERT_EQ(steps, 1);
    ASSERT_NE(RepeatOf(bar), QAbstractSlider::SliderNoAction);
    int stepsAtRelease = -1;
    int valueAtRelease = -1;
    {
      auto made = std::make_unique<UserInput>();
      made->Release(bar, at);
      made->atMark = [&] {
        stepsAtRelease = steps;
        valueAtRelease = bar->value();
      };
      ASSERT_NO_FATAL_FAILURE(DuringNextReading(std::move(made)));
    }
    EXPECT_EQ(RepeatOf(bar), QAbstractSlider::SliderNoAction) << "the repeat goes on after the release";
    EXPECT_EQ(valueAtTickEnd, valueAtRelease) << "the bar stepped during the tick";
    EXPECT_EQ(steps, stepsAtRelease) << "a step followed the release";
    EXPECT_EQ(bar->value(), valueAtRelease);
    ExpectBarLetGo();
    const int64_t read = f4->Online->Run().SamplesRead();
    ASSERT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() > read; }));
    EXPECT_EQ(steps, stepsAtRelease) << "a step followed the release";
    ExpectTabClickWorks();
  }
  QObject::disconnect(counting);
  EXPECT_TRUE(f4->Online->Run().Active());
}

INSTANTIATE_TEST_SUITE_P(Wirings, OnlinePageReleaseTest,
                         ::testing::Values(Wiring{DevNameIskra_1b, -1, "OnePhase"},
                                           Wiring{DevNameIskra_1bRec, 3, "OnePhaseRecorder"}),
                         [](const ::testing::TestParamInfo<Wiring>& info) { return std::string(info.param.name); });

}  // namespace online_page_clicks_test_file
