// The instrument block of pages 3, 4 and 10 in the main window, offscreen:
// the pages shown through the page model, their buttons clicked, against
// simulated instruments on a pseudo-terminal.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "app/ui/Form1.h"
#include "app/ui/InstrumentBridgeUi.h"
#include "app/ui/MainMenus.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/Start.h"
#include "core/ui/PageWidgetsUi.h"
#include "instruments/DeviceOperations.h"
#include "instruments/InstrumentTable.h"
#include "instruments/ui/DevicePageUi.h"
#include "machine/NoLoadRun.h"
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/Colours.h"
#include "platform/DialogService.h"
#include "platform/ExchangeScope.h"
#include "support/MainWindowRig.h"
#include "support/RunEvents.h"
#include "support/SimDriverRig.h"
#include "support/SimWt130.h"
#include "support/SteppingClock.h"
#include "support/WindowTurns.h"

// This file's names, kept apart from those of the other test files.
namespace instrument_page_test_file {

namespace {

const QString kIskra = QString::fromUtf16(DevNameIskra_1b);
const QString kWt130 = QString::fromUtf16(DevNameWT130_1P2W);

class InstrumentPageTest : public MainWindowFixture<DriverRigTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 0;
  }
  // A simulated instrument behind COM3, chosen as the project's instrument
  // (not yet identified), and the page opened through the page model.
  template <class Responder>
  void Open(int page, const QString& device) {
    StartRig(std::make_unique<Responder>(), device);
    St().OnlineSampleState.DeviceIdentified = false;
    St().MeasurementDeviceID.clear();
    UnloadAndOpen(page);
    ASSERT_EQ(St().ProjectFlags.WizardPage, page);
    ASSERT_NE(LoadedPageForm(page), nullptr);
    boxes.clear();
  }
  // The colour numbers of three lamps, also checked against what they show.
  static std::vector<int32_t> Lamps(const std::array<QLabel*, 3>& leds) {
    std::vector<int32_t> out;
    for (QLabel* l : leds) {
      out.push_back(LampColour(l));
      if (out.back() != LedOff) {
        EXPECT_EQ(l->palette().color(QPalette::Window), ColourFromNumber(out.back())) << l->objectName().toStdString();
      }
    }
    return out;
  }
  static std::vector<bool> MenuStates() {
    std::vector<bool> out;
    for (const char* name : kTopLevelMenus) out.push_back(MenuItemEnabled(QString::fromUtf8(name)));
    return out;
  }
  // Page 10 with the instrument identified, ready for a no-load measurement
  // at 0.2 s.
  template <class Responder>
  FormF10* ReadyForNoLoad() {
    Open<Responder>(10, kIskra);
    auto* f = LoadedPage<FormF10>(10);
    EXPECT_NE(f, nullptr);
    if (!f) return nullptr;
    f->chkOnline->setChecked(true);
    f->cmdSetup->click();
    EXPECT_TRUE(f->cmdNoLoad->isEnabled()) << boxes.lastText().toStdString();
    St().Interval = 0.2;
    return f;
  }
  static QString DeviceIdLabel(QWidget* form) {
    auto* l = form->findChild<QLabel*>(QStringLiteral("lblDeviceID"));
    return l ? l->text() : QStringLiteral("<none>");
  }
};

const std::vector<int32_t> kRed{LedRed, LedOff, LedOff};
const std::vector<int32_t> kGreen{LedOff, LedOff, LedGreen};

// Input made while the program waits for the instrument: the simulated ISKRA
// runs an action (on its own thread) when its next request comes in, so the
// action happens inside the exchange, before and after this change alike.
class IskraWithUser : public IskraResponder {
 public:
  std::function<void()> atNextRequest;
  QByteArray Answer(const QByteArray& request) override {
    if (atNextRequest) {
      const std::function<void()> action = std::move(atNextRequest);
      atNextRequest = nullptr;
      action();
    }
    return IskraResponder::Answer(request);
  }
};

// Input for a control, made on the main thread and posted from any thread
// (the simulator's included) once.
class PostedInput {
 public:
  // A click of the left mouse button on the middle of w.
  static PostedInput Click(QWidget* w) {
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    PostedInput in;
    in.Add(w, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    in.Add(w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    return in;
  }
  // The space bar on w (a button's click from the keyboard).
  static PostedInput SpaceBar(QWidget* w) {
    PostedInput in;
    in.Add(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    in.Add(w, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    return in;
  }
  void Post() {
    for (auto& [target, event] : events_) QCoreApplication::postEvent(target, event.release());
    events_.clear();
  }

 private:
  void Add(QObject* target, QEvent* e) { events_.emplace_back(target, std::unique_ptr<QEvent>(e)); }
  std::vector<std::pair<QObject*, std::unique_ptr<QEvent>>> events_;
};

bool WaitCursorShown() {
  const QCursor* c = QGuiApplication::overrideCursor();
  return c && c->shape() == Qt::WaitCursor;
}

// A 10 ms timer of another window: counts its ticks handled while an
// exchange runs, and whether the wait pointer showed then.
struct OtherWindowTimer {
  QTimer timer;
  int ticksInExchange = 0;
  bool cursorShown = true;

  OtherWindowTimer() {
    timer.setInterval(10);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      if (!ExchangeRunning()) return;
      ++ticksInExchange;
      cursorShown = cursorShown && WaitCursorShown();
    });
  }
  void Start() { timer.start(); }
};

}  // namespace

TEST_F(InstrumentPageTest, Page3DiagnosisTransferAndResetOfAnIskraInstrument) {
  Open<IskraResponder>(3, kIskra);
  auto* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  // Set-up: the offered names, the project's instrument chosen, its wiring
  // texts, the lamps red and the instrument controls locked.
  QStringList names;
  for (int i = 0; i < f->cboSelect->count(); ++i) names << f->cboSelect->itemText(i);
  EXPECT_EQ(names, DevicesForConfiguration(0));
  EXPECT_EQ(f->cboSelect->currentText(), kIskra);
  EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("NNNN"));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f->lblWiringtext[size_t(i)]->text(), St().DeviceWiringInfo[i]) << i;
  EXPECT_FALSE(f->lblWiringtext[0]->text().isEmpty());
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdReset->isEnabled());
  EXPECT_FALSE(f->cmdDevTrans[0]->isEnabled());
  EXPECT_FALSE(f->cboDevTrans[0]->isEnabled());
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  const std::vector<bool> menus = MenuStates();

  f->cmdDiag->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(DeviceIdLabel(f), QStringLiteral("MI7130 1234"));
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(MenuStates(), menus);
  for (QWidget* w : std::initializer_list<QWidget*>{f->cboSelect, f->cmdDiag, f->cmdBack, f->cmdForw, f->cmdReset,
                                                     f->cmdDevTrans[0], f->cmdDevTrans[1], f->cboDevTrans[3]})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // The transformer boxes show what the instrument holds.
  EXPECT_EQ(f->cboDevTrans[0]->currentText(), NumberToLocalText(St().DevTransPrim[0]));
  EXPECT_EQ(f->cboDevTrans[3]->currentText(), NumberToLocalText(St().DevTransSec[1]));

  // A typed primary voltage is written to the instrument and read back.
  f->cboDevTrans[0]->setEditText(QStringLiteral("400"));
  f->cboDevTrans_LostFocus(0);
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 400);
  St().DevTransPrim[0] = 0;  // only the read-back can bring it back
  f->cboDevTrans[0]->setEditText(QStringLiteral("400"));
  f->cboDevTrans_LostFocus(0);
  f->cmdDevTrans[1]->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 400);
  EXPECT_EQ(f->cboDevTrans[0]->currentText(), QStringLiteral("400"));
  EXPECT_EQ(f->lblDevTrans[0]->text(), QStringLiteral("400 / ") + NumberToLocalText(St().DevTransSec[0]));
  EXPECT_TRUE(f->cmdDevTrans[1]->isEnabled());

  f->cmdReset->click();
  Device<IskraResponder>([](IskraResponder& d) { EXPECT_EQ(d.resetCount, 1); });
  EXPECT_TRUE(f->cmdReset->isEnabled());

  // Page 4 takes the instrument state over: transformer labels and the start
  // button of a project without sets.
  UnloadAndOpen(4);
  auto* f4 = LoadedPage<FormF4>(4);
  ASSERT_NE(f4, nullptr);
  EXPECT_EQ(f4->lblDevTrans[0]->text(), QStringLiteral("400 / ") + NumberToLocalText(St().DevTransSec[0]));
  EXPECT_TRUE(f4->cmdSTART->isEnabled());
  EXPECT_FALSE(f4->cmdDrop->isEnabled());
  EXPECT_EQ(DeviceIdLabel(f4), QStringLiteral("MI7130 1234"));
}

TEST_F(InstrumentPageTest, Page3SilentInstrumentAndInstrumentChange) {
  Open<Wt130Responder>(3, kWt130);
  auto* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  const std::vector<bool> menus = MenuStates();
  sim->SetFault(SimFault::Silent);
  f->cmdDiag->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("COM3: ") + LT(u"DeviceMessages", 20));
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdReset->isEnabled());
  EXPECT_FALSE(f->cmdDevTrans[0]->isEnabled());
  EXPECT_TRUE(f->cmdDiag->isEnabled());
  EXPECT_TRUE(f->cmdForw->isEnabled());
  EXPECT_EQ(MenuStates(), menus);
  EXPECT_FALSE(port.IsOpen());

  // Switched on again: identified; the WT130 keeps no transformer values and
  // has no counters to reset.
  sim->SetFault(SimFault::None);
  boxes.clear();
  f->cmdDiag->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_FALSE(f->cmdReset->isEnabled());
  EXPECT_FALSE(f->cmdDevTrans[0]->isEnabled());
  // The buttons do nothing for an instrument that is not identified.
  St().OnlineSampleState.DeviceIdentified = false;
  sim->ClearLog();
  f->cmdReset_Click();
  f->cmdDevTrans_Click(0);
  EXPECT_TRUE(sim->Requests().empty());
  St().OnlineSampleState.DeviceIdentified = true;

  // Choosing another instrument: not identified any more, lamps red, wiring
  // texts of the new name, project modified. The same name again changes
  // nothing.
  St().MeasurementDeviceID = QStringLiteral("old id");
  St().ProjectFlags.ProjectModified = false;
  f->cboSelect->setCurrentIndex(f->cboSelect->findText(kWt130));
  emit f->cboSelect->activated(f->cboSelect->currentIndex());
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  f->cboSelect->setCurrentIndex(f->cboSelect->findText(kIskra));
  emit f->cboSelect->activated(f->cboSelect->currentIndex());
  EXPECT_EQ(St().MeasurementDevice, kIskra);
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_TRUE(St().MeasurementDeviceID.isEmpty());
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  GetDeviceWiringInfo(kIskra);
  EXPECT_EQ(f->lblWiringtext[0]->text(), St().DeviceWiringInfo[0]);
}

TEST_F(InstrumentPageTest, Page10DiagnosisAndNoLoadButton) {
  Open<IskraResponder>(10, kIskra);
  auto* f = LoadedPage<FormF10>(10);
  ASSERT_NE(f, nullptr);
  // The instrument block is usable only while "Über Schnittstelle ermitteln" is on.
  f->chkOnline->setChecked(true);
  EXPECT_EQ(f->cboSelect->currentText(), kIskra);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdNoLoad->isEnabled());
  EXPECT_EQ(f->lblDevTrans[0]->text(), QStringLiteral("-"));

  f->cmdSetup->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_TRUE(f->cmdNoLoad->isEnabled());
  EXPECT_TRUE(f->cboSelect->isEnabled());
  EXPECT_TRUE(f->cmdSetup->isEnabled());
  EXPECT_EQ(f->lblDevTrans[1]->text(),
            NumberToLocalText(St().DevTransPrim[1]) + QStringLiteral(" / ") + NumberToLocalText(St().DevTransSec[1]));
  EXPECT_EQ(DeviceIdLabel(f), QStringLiteral("MI7130 1234"));

  // A failed diagnosis leaves the no-load run locked, though the other
  // instrument controls are usable again.
  sim->SetFault(SimFault::Silent);
  f->cmdSetup->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(Lamps(f->shpLED), kRed);
  EXPECT_FALSE(f->cmdNoLoad->isEnabled());
  EXPECT_TRUE(f->cmdSetup->isEnabled());
  EXPECT_EQ(f->lblDevTrans[0]->text(), QStringLiteral("-"));
}

TEST_F(KorvTest, IntervalListFollowsTheInstrumentsSmallestInterval) {
  struct Case {
    const char* box;
    int oldFirst;  // first entry of the list before, 0: empty list
    int16_t minInterval;
    const char* expected;
  } cases[] = {
      {"3", 1, 5, "5"},
      {"30", 1, 5, "30"},
      {"1", 1, 2, "2"},
      {"5", 5, 1, "1"},
      {"4", 0, 2, "4"},
  };
  for (const Case& c : cases) {
    QComboBox box;
    box.setEditable(true);
    if (c.oldFirst)
      for (int i = c.oldFirst; i <= 10; ++i) box.addItem(QString::number(i));
    box.setEditText(QString::fromUtf8(c.box));
    St().MinInterval = c.minInterval;
    FillIntervalCombo(&box);
    EXPECT_EQ(box.count(), 11 - c.minInterval) << c.box;
    EXPECT_EQ(box.itemText(0), QString::number(c.minInterval)) << c.box;
    EXPECT_EQ(box.currentText(), QString::fromUtf8(c.expected)) << c.box;
    EXPECT_DOUBLE_EQ(St().Interval, QString::fromUtf8(c.expected).toDouble()) << c.box;
  }
}

// The diagnosis waits for the instrument (several fixed waits in a row); the
// window's events other than input keep running: on the program's clock,
// driven by the test, the window gets a turn at least every 20 ms of the
// waits, the wait pointer shows meanwhile, and the diagnosis ends as before.
TEST_F(InstrumentPageTest, WindowEventsRunWhileADiagnosisWaitsForTheInstrument) {
  Open<IskraResponder>(3, kIskra);
  auto* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // A read of the clock per slice of a wait takes as long as the slice.
  SteppingClock clock(std::chrono::milliseconds(5));
  WindowTurns turns(clock, [] { return ExchangeRunning(); });
  bool cursorShown = true;
  turns.onRun = [&] { cursorShown = cursorShown && WaitCursorShown(); };
  turns.Begin();
  f->cmdDiag->click();
  turns.End();
  // Long enough for the spacing to mean something.
  EXPECT_GE(turns.Length(), 10 * kWindowTurnSpacing);
  EXPECT_LE(turns.LargestGap(), kWindowTurnSpacing + clock.Step())
      << turns.Runs().size() << " turns in " << turns.Length().count() << " ns";
  EXPECT_GT(turns.Runs().size(), 5u);
  EXPECT_TRUE(cursorShown);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(ExchangeRunning());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(Lamps(f->shpLED), kGreen);
  EXPECT_FALSE(port.IsOpen());
}

// A click (or the space bar) on "Zähler zurücksetzen" made while the
// diagnosis runs is dropped: the instrument gets no reset, neither during
// the diagnosis nor after it. The same click outside an exchange resets.
TEST_F(InstrumentPageTest, InputDuringADiagnosisIsDroppedNotRunAfterwards) {
  Open<IskraWithUser>(3, kIskra);
  auto* f = LoadedPage<FormF3>(3);
  ASSERT_NE(f, nullptr);
  f->cmdDiag->click();
  ASSERT_TRUE(f->cmdReset->isEnabled());
  // The reset button lies on the settings tab, in the window as the user
  // sees it.
  form().show();
  ShowTabFrame(f->tabPage, QStringLiteral("B"));
  ASSERT_TRUE(f->cmdReset->isVisible());
  auto resets = [&] {
    int n = -1;
    Device<IskraWithUser>([&](IskraWithUser& d) { n = d.resetCount; });
    return n;
  };

  for (const bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard ? "space bar" : "mouse click");
    bool made = false;
    PostedInput input = keyboard ? PostedInput::SpaceBar(f->cmdReset) : PostedInput::Click(f->cmdReset);
    Device<IskraWithUser>([&](IskraWithUser& d) {
      d.atNextRequest = [&made, &input] {
        made = true;
        input.Post();
      };
    });
    f->cmdDiag->click();
    Device<IskraWithUser>([&](IskraWithUser&) { EXPECT_TRUE(made); });
    EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
    EXPECT_TRUE(f->cmdReset->isEnabled());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(resets(), 0);
  }

  // The posted click is a click: outside an exchange it resets.
  PostedInput::Click(f->cmdReset).Post();
  EXPECT_TRUE(RunEventsUntil([&] { return resets() == 1; }));
}

// The control that ends the running operation (page 4's stop, page 10's
// no-load cancel) is the one exception: its click during an exchange is
// taken after the exchange. Disabled, it counts as any other control.
TEST_F(InstrumentPageTest, EndOperationClickDuringAnExchangeIsTakenAfterIt) {
  struct Case {
    int page;
    bool enabled;
    int expectedClicks;
  } cases[] = {{4, true, 1}, {10, true, 1}, {10, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.page << (c.enabled ? "" : ", disabled"));
    Open<IskraWithUser>(c.page, kIskra);
    ASSERT_NE(LoadedPageForm(c.page), nullptr);
    QPushButton* control = c.page == 4 ? static_cast<QPushButton*>(LoadedPage<FormF4>(4)->cmdSTART)
                                       : LoadedPage<FormF10>(10)->cmdNoLoad;
    control->setEnabled(c.enabled);
    // Only the moment of the click counts here, not what the page does with it.
    QObject::disconnect(control, &QPushButton::clicked, nullptr, nullptr);
    std::vector<bool> clickedInExchange;
    const QMetaObject::Connection conn =
        QObject::connect(control, &QPushButton::clicked, [&] { clickedInExchange.push_back(ExchangeRunning()); });
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
    ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
    PostedInput stop = PostedInput::Click(control);
    Device<IskraWithUser>([&](IskraWithUser& d) { d.atNextRequest = [&stop] { stop.Post(); }; });
    {
      // As a tick of the run: one sample read.
      ExchangeScope exchange;
      St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
      EXPECT_TRUE(RunDeviceCommand(CmdMeasure)) << Error().toStdString();
      EXPECT_TRUE(clickedInExchange.empty());
    }
    port.inner.Close();
    if (c.expectedClicks > 0) {
      EXPECT_TRUE(RunEventsUntil([&] { return !clickedInExchange.empty(); }));
    } else {
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(clickedInExchange, std::vector<bool>(size_t(c.expectedClicks), false));
    QObject::disconnect(conn);
    sim.reset();
  }
}

// "Abbrechen" clicked on page 10 while a no-load reading is exchanged ends
// the measurement after that exchange, even when it is the reading that
// would have completed it: the fields are emptied, the port is closed, and
// the click does not go on to start a second measurement.
TEST_F(InstrumentPageTest, NoLoadCancelDuringAReadingEndsTheMeasurementAfterIt) {
  FormF10* f = ReadyForNoLoad<IskraWithUser>();
  ASSERT_NE(f, nullptr);
  // The replies are the same every time: the seventh reading would end the
  // run with the means. The click comes with its first request.
  PostedInput cancel = PostedInput::Click(f->cmdNoLoad);
  int readingsWhenClicked = -1;
  std::function<void()> atRequest;
  atRequest = [&] {
    if (St().NoLoadSampleCount < 6) {
      sim->Responder<IskraWithUser>().atNextRequest = atRequest;
      return;
    }
    readingsWhenClicked = St().NoLoadSampleCount;
    cancel.Post();
  };
  Device<IskraWithUser>([&](IskraWithUser& d) { d.atNextRequest = atRequest; });
  f->cmdNoLoad->click();
  ASSERT_TRUE(f->Timer1->isActive());
  EXPECT_TRUE(RunEventsUntil([&] { return !f->Timer1->isActive(); }));
  ASSERT_EQ(readingsWhenClicked, 6);
  EXPECT_EQ(St().NoLoadSampleCount, 6) << "the reading during the click does not count";
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(f->cmdNoLoad->text(), QStringLiteral("Leerlaufdaten ermitteln"));
  for (QLineEdit* e : f->txtLeerlauf) EXPECT_EQ(e->text(), QString());
  // Nothing is left over to start the measurement again.
  const size_t requests = sim->Requests().size();
  for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_FALSE(f->Timer1->isActive());
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(sim->Requests().size(), requests);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// An instrument unplugged while the no-load measurement runs: the first
// failed reading is reported, the ones after it are not; the measurement
// ends with message 6 after twelve readings as before.
TEST_F(InstrumentPageTest, NoLoadReadingsFailingOneAfterAnotherAreReportedOnce) {
  FormF10* f = ReadyForNoLoad<IskraWithUser>();
  ASSERT_NE(f, nullptr);
  f->cmdNoLoad->click();
  ASSERT_TRUE(f->Timer1->isActive());
  ASSERT_TRUE(RunEventsUntil([&] { return St().NoLoadSampleCount >= 1; }));
  sim.reset();  // the instrument is gone: writing to its port fails
  EXPECT_TRUE(RunEventsUntil([&] { return !f->Timer1->isActive(); }));
  ASSERT_EQ(boxes.shown.size(), 2u) << boxes.lastText().toStdString();
  EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("COM3: "))) << boxes.shown[0].text.toStdString();
  EXPECT_TRUE(boxes.shown[1].text.startsWith(QStringLiteral("Es sind Fehler bei der Leerlaufmessung aufgetreten.")))
      << boxes.shown[1].text.toStdString();
  EXPECT_GT(St().OnlineSampleState.SampleCount, NoLoadRun::ReadingsTolerated);
  for (QLineEdit* e : f->txtLeerlauf) EXPECT_EQ(e->text(), QString());
}

// A tick of page 4's sample timer or of page 10's no-load timer that
// arrives while a tick's exchange runs is not started; the ticks after it
// come as usual.
TEST_F(InstrumentPageTest, TickArrivingDuringATicksExchangeIsNotStarted) {
  for (const int pageNo : {4, 10}) {
    SCOPED_TRACE(testing::Message() << "page " << pageNo);
    Open<IskraWithUser>(pageNo, kIskra);
    TickTimer* timer = pageNo == 4 ? LoadedPage<FormF4>(4)->Timer1 : LoadedPage<FormF10>(10)->Timer1;
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
    ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
    sim->ClearLog();

    // The tick reads one sample (in place of what the page does with it). It
    // never comes by itself (one hour), only when the test posts it.
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    int ticks = 0, running = 0, mostAtOnce = 0;
    const QMetaObject::Connection conn = QObject::connect(timer, &QTimer::timeout, [&] {
      ++ticks;
      mostAtOnce = std::max(mostAtOnce, ++running);
      St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
      EXPECT_TRUE(RunDeviceCommand(CmdMeasure)) << Error().toStdString();
      --running;
    });
    timer->start(3600 * 1000);
    const int id = timer->timerId();
    QObject* target = timer;
    auto postTick = [target, id] { QCoreApplication::postEvent(target, new QTimerEvent(id)); };

    // The second tick arrives with the first request of the first tick.
    Device<IskraWithUser>([&](IskraWithUser& d) { d.atNextRequest = postTick; });
    OtherWindowTimer other;
    other.Start();
    postTick();
    EXPECT_TRUE(RunEventsUntil([&] { return ticks >= 1 && !timer->TickRunning(); }));
    other.timer.stop();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(mostAtOnce, 1);
    EXPECT_GT(other.ticksInExchange, 0);
    EXPECT_TRUE(other.cursorShown);
    const size_t oneSample = sim->Requests().size();
    EXPECT_GT(oneSample, 0u);

    // The next tick runs.
    postTick();
    EXPECT_TRUE(RunEventsUntil([&] { return ticks >= 2 && !timer->TickRunning(); }));
    EXPECT_EQ(sim->Requests().size(), 2 * oneSample);
    timer->stop();
    QObject::disconnect(conn);
    port.inner.Close();
    sim.reset();
  }
}

}  // namespace instrument_page_test_file
