// Page 4's clicks while a measurement reads the instrument, in the program
// as it starts: a new project measures the simulated ISKRA instrument, and
// the user clicks while a tick waits for it. The simulator makes the clicks
// when the tick's first request comes in, so they land inside the tick's
// exchange. A click on a tab runs once the tick has returned; a click on a
// button or a menu is dropped, and so is a tab click in the tick that ends
// the run.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <atomic>
#include <functional>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "instruments/iskra/IskraProtocol.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/DialogService.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TickTimer.h"
#include "support/InstrumentSetUp.h"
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

// Input made on the window's thread and posted from the simulator's, once.
// The last event posted is a mark: when it is handled, every click before it
// has met the program.
class UserInput : public QObject {
 public:
  // A click of the left mouse button at `at` of w.
  void Click(QWidget* w, QPoint at) {
    const QPointF g = w->mapToGlobal(QPointF(at));
    Add(w, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    Add(w, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  }
  void Post() {
    for (auto& [target, event] : events_) QCoreApplication::postEvent(target, event.release());
    events_.clear();
    QCoreApplication::postEvent(this, new QEvent(QEvent::User));
  }
  // Noted when the mark is handled.
  bool handled = false;
  bool handledInExchange = false;
  TickTimer* tickTimer = nullptr;  // noted too: whether a tick of it ran then
  bool handledInTick = false;

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) return QObject::event(e);
    handled = true;
    handledInExchange = ExchangeRunning();
    handledInTick = tickTimer && tickTimer->TickRunning();
    return true;
  }

 private:
  void Add(QObject* target, QEvent* e) { events_.emplace_back(target, std::unique_ptr<QEvent>(e)); }
  std::vector<std::pair<QObject*, std::unique_ptr<QEvent>>> events_;
};

class OnlinePageClicksTest : public StartWithPagesFixture {
 protected:
  // The program started, a new project whose instrument (the simulated ISKRA
  // in the one-phase wiring) page 3's self-diagnosis has identified, and
  // page 4 shown on its tab "Einstellungen".
  void StartOnPage4() {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    boxes.setDefault(MsgResult::No);
    dialogs.answerFile(path(QStringLiteral("Klicks")));
    mnuNew_Click();
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    sim = std::make_unique<SimInstrument>(std::make_unique<IskraWithUser>());
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(St().ComPort);

    UnloadAndOpenPage(3);
    ASSERT_NO_FATAL_FAILURE(
        instrument_set_up::ChooseAndDiagnose(qobject_cast<FormF3*>(LoadedPageForm(3)), DevNameIskra_1b, boxes));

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
    // handler): the tab shown then, once the user has clicked.
    QObject::connect(f4->Timer1, &QTimer::timeout, [this] {
      if (input && input->handled && tabAtTickEnd.isEmpty()) tabAtTickEnd = f4->tabPage->SelectedKey();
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
  int wiringClicks = 0;
  int tabChanges = 0;
  size_t baseline = 0;
};

}  // namespace

TEST_F(OnlinePageClicksTest, TabClickDuringATickRunsAfterItButtonsMenusAndTheRunsLastTickDropTheirs) {
  ASSERT_NO_FATAL_FAILURE(StartOnPage4());
  f4->cmdSTART->click();
  ASSERT_TRUE(f4->Timer1->isActive());
  ASSERT_TRUE(RunEventsUntil([&] { return f4->Online->Run().SamplesRead() >= 1; }));

  // A tick reads the instrument: the user clicks "?" (the wiring), the menu
  // "Datei" and the tab "Messwerte".
  ASSERT_TRUE(f4->cmdInfo->isEnabled() && f4->cmdInfo->isVisible());
  {
    auto made = std::make_unique<UserInput>();
    made->Click(f4->cmdInfo, f4->cmdInfo->rect().center());
    QMenuBar* bar = Form1::Existing()->menuBar();
    ASSERT_FALSE(bar->actions().isEmpty());
    made->Click(bar, bar->actionGeometry(bar->actions().first()).center());
    made->Click(f4->tabPage->Bar(), TabCentre(QStringLiteral("B")));
    tabChanges = 0;
    AtNextRequest(std::move(made));
  }
  ASSERT_TRUE(RunEventsUntil([&] { return !tabAtTickEnd.isEmpty(); }));
  EXPECT_TRUE(input->handledInExchange && input->handledInTick) << "the clicks came outside the tick's exchange";
  EXPECT_EQ(tabAtTickEnd, QStringLiteral("A")) << "the tab changed before the tick returned";
  EXPECT_TRUE(RunEventsUntil([&] { return f4->tabPage->SelectedKey() == QStringLiteral("B"); }));
  EXPECT_TRUE(f4->Timer1->isActive());
  // Once: a further turn of the loop changes nothing.
  QCoreApplication::processEvents();
  EXPECT_EQ(tabChanges, 1);
  EXPECT_EQ(wiringClicks, 0);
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
  EXPECT_TRUE(RunEventsUntil([&] { return after.handled; }));
  EXPECT_EQ(wiringClicks, 1);
  EXPECT_EQ(f4->tabPage->SelectedKey(), QStringLiteral("A"));
}

}  // namespace online_page_clicks_test_file
