// "Abbrechen" on page 10 while the no-load measurement reads the simulated
// ISKRA on a pseudo-terminal. The user presses the button (a mouse click or
// the space bar) with request k of the run: the simulator makes the input
// before it answers, so it lands while the program waits for the instrument.
//
// Offscreen the input is posted to the button. Under an X server
// (QT_QPA_PLATFORM=xcb, ctest entry no_load_cancel_under_xvfb) xdotool makes
// it: the X server's input, reaching the program as a user's does.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>
#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <atomic>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/ui/InstrumentBridgeUi.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "instruments/DeviceOperations.h"
#include "instruments/iskra/IskraProtocol.h"
#include "machine/ui/FormF10.h"
#include "platform/ui/TabStrip.h"
#include "support/MainWindowRig.h"
#include "support/RunEvents.h"
#include "support/SimDriverRig.h"
#include "support/XInput.h"

// This file's names, kept apart from those of the other test files.
namespace no_load_cancel_test_file {

namespace {

const QString kIskra = QString::fromUtf16(DevNameIskra_1b);
// A single-phase reading asks for U, I, f and the angle.
constexpr int kRequestsPerReading = 4;

// The ISKRA of the stand that runs the user's action when request `at` of
// the run comes in, before it answers.
class IskraWithUser : public StandIskra {
 public:
  int at = 0;
  int seen = 0;
  std::function<void()> action;
  QByteArray Answer(const QByteArray& request) override {
    if (++seen == at && action) action();
    return IskraResponder::Answer(request);
  }
};

using x_input::RunXdotool;
using x_input::TakeAllInput;
using x_input::TakeInputUntil;
using x_input::UnderX;

enum class UserInput { Mouse, SpaceBar };

class NoLoadCancelTest : public MainWindowFixture<DriverRigTest> {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    newProject(QStringLiteral("p"));
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    St().iNetConfIndex = 0;
    StartRig(std::make_unique<IskraWithUser>(), kIskra);
    // The instrument's own waits: the click has the time a user has.
    port.factor = 0;
    UnloadAndOpen(10);
    page = LoadedPage<FormF10>(10);
    ASSERT_NE(page, nullptr);
    // The tab "Leerlaufdaten" with the instrument block switched on.
    page->tabAsync->SelectTab(QStringLiteral("B"));
    page->chkOnline->setChecked(true);
    St().OnlineSampleState.DeviceIdentified = true;
    ApplyNoLoadOnlineState(*page);
    ASSERT_TRUE(page->cmdNoLoad->isEnabled());
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
    St().Interval = 0.5;
    boxes.clear();
  }

  // The user's press of "Abbrechen", made from the simulator's thread.
  std::function<void()> Press(UserInput how) {
    if (UnderX()) {
      if (how == UserInput::Mouse) return [] { RunXdotool({"click", "1"}); };
      return [] { RunXdotool({"key", "space"}); };
    }
    // The events are made here, on the window's thread, and posted from the
    // simulator's.
    QPushButton* b = page->cmdNoLoad;
    std::vector<std::shared_ptr<QEvent*>> events;
    auto add = [&](QEvent* e) {
      events.push_back(std::make_shared<QEvent*>(e));
      unposted_.push_back(events.back());
    };
    if (how == UserInput::Mouse) {
      const QPointF p(b->width() / 2.0, b->height() / 2.0);
      const QPointF g = b->mapToGlobal(p);
      add(new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
      add(new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    } else {
      add(new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
      add(new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" ")));
    }
    return [b, events] {
      for (const auto& e : events) QCoreApplication::postEvent(b, std::exchange(*e, nullptr));
    };
  }

  // The page as the user has it: the button has the focus; under X the main
  // window is shown and active and the pointer rests on the button.
  void ReadyTheUser() {
    QWidget* top = page->cmdNoLoad->window();
    if (UnderX()) {
      ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is missing";
      top->show();
      top->raise();
      ASSERT_TRUE(RunEventsUntil([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
      const QByteArray id = QByteArray::number(qulonglong(top->winId()));
      ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", id.constData()}));
      ASSERT_TRUE(RunEventsUntil([&] { return top->isActiveWindow(); }));
      const QPoint g = page->cmdNoLoad->mapToGlobal(page->cmdNoLoad->rect().center());
      const QByteArray x = QByteArray::number(g.x()), y = QByteArray::number(g.y());
      ASSERT_TRUE(RunXdotool({"mousemove", "--sync", x.constData(), y.constData()}));
      ASSERT_TRUE(TakeInputUntil([&] { return QApplication::widgetAt(QCursor::pos()) == page->cmdNoLoad; }))
          << "the pointer does not rest on the button";
    }
    page->cmdNoLoad->setFocus();
  }

  QStringList Fields() const {
    QStringList t;
    for (QLineEdit* e : page->txtLeerlauf) t << e->text();
    return t;
  }

  void TearDown() override {
    if (sim) Device<IskraWithUser>([](IskraWithUser& d) { d.action = nullptr; });
    for (auto& e : unposted_) delete std::exchange(*e, nullptr);
    MainWindowFixture::TearDown();
  }

  FormF10* page = nullptr;
  // Input made and not posted.
  std::vector<std::shared_ptr<QEvent*>> unposted_;
};

// "Abbrechen" pressed while request k of the run is exchanged: the reading
// under way is completed, then the run ends as the cancel ends it (timer
// off, port closed, fields empty, the button starts again), no request
// follows and the press does not start a second measurement. The seventh
// reading (requests 25..28) would have completed the run with the means.
TEST_F(NoLoadCancelTest, CancelDuringAReadingEndsTheRunOnceThatReadingIsIn) {
  ReadyTheUser();
  const struct {
    int k;
    UserInput how;
  } cases[] = {{1, UserInput::Mouse},  {3, UserInput::Mouse},  {4, UserInput::Mouse},    {9, UserInput::Mouse},
               {10, UserInput::Mouse}, {21, UserInput::Mouse}, {28, UserInput::Mouse},   {2, UserInput::SpaceBar},
               {8, UserInput::SpaceBar}, {26, UserInput::SpaceBar}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pressed at request " << c.k << (c.how == UserInput::Mouse ? "" : ", space bar"));
    sim->ClearLog();
    auto pressed = std::make_shared<std::atomic<bool>>(false);
    const std::function<void()> press = Press(c.how);
    Device<IskraWithUser>([&](IskraWithUser& d) {
      d.seen = 0;
      d.at = c.k;
      d.action = [pressed, press] {
        press();
        *pressed = true;
      };
    });

    page->cmdNoLoad->click();
    ASSERT_TRUE(page->Timer1->isActive());
    ASSERT_EQ(page->cmdNoLoad->text(), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(RunEventsUntil([&] { return *pressed && !page->Timer1->isActive(); }));
    const int readingOfThePress = (c.k + kRequestsPerReading - 1) / kRequestsPerReading;
    EXPECT_EQ(int(sim->Requests().size()), readingOfThePress * kRequestsPerReading)
        << "the reading under way is completed, none follows";

    // Whatever input is left reaches the page now: nothing starts again.
    TakeAllInput();
    EXPECT_FALSE(page->Timer1->isActive());
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(int(sim->Requests().size()), readingOfThePress * kRequestsPerReading);
    EXPECT_EQ(Fields(), QStringList(4, QString()));
    EXPECT_EQ(page->cmdNoLoad->text(), QStringLiteral("Leerlaufdaten ermitteln"));
    EXPECT_TRUE(page->cboSelect->isEnabled());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    Device<IskraWithUser>([](IskraWithUser& d) { d.action = nullptr; });
    if (HasFailure()) break;
  }
}

}  // namespace

}  // namespace no_load_cancel_test_file
