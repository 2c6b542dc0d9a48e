// A user working with page 4 while it measures: the program's own start-up
// builds the window, the simulated ISKRA on a pseudo-terminal answers a
// sample a second, and the keys and clicks come through the X server of a
// virtual display, made by xdotool from a thread of their own while the
// program reads the instrument (ctest entry run_input_session_under_xvfb).
// Whatever the user does during a reading is carried out after it, once, in
// its order: clicks on the page's buttons, tabs and grids, a dialog opened
// over the page, keys typed into a dialog. A click on "Messung STOP" made
// during the reading that ends the run by itself starts no new run.
// Offscreen the suite is skipped.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/Form1.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "measurement/OnlineRun.h"
#include "measurement/ui/FormF4.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "support/InstrumentSetUp.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"
#include "support/XInput.h"

// This file's names, kept apart from those of the other test files.
namespace run_input_session_test_file {

namespace {

using x_input::RunXdotool;
using x_input::TakeAllInput;
using x_input::UnderX;

std::string Number(long long n) { return std::to_string(n); }

// The user's hands: a thread that runs xdotool command lines one after the
// other, each after a pause of its own, while the window's thread runs the
// program. A line may also wait until the instrument has been asked more
// than a given number of times before it runs.
class Hands {
 public:
  explicit Hands(const SimInstrument* sim) : sim_(sim), thread_([this] { Run(); }) {}
  ~Hands() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Do(std::vector<std::string> line, std::chrono::milliseconds pause = std::chrono::milliseconds(0),
          size_t afterRequests = 0) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      lines_.push_back({std::move(line), pause, afterRequests});
      ++given_;
    }
    wake_.notify_all();
  }
  // Every line given has run.
  bool Idle() const { return done_ == given_; }
  int Failed() const { return failed_; }

 private:
  struct Line {
    std::vector<std::string> args;
    std::chrono::milliseconds pause;
    size_t afterRequests;
  };

  void Run() {
    for (;;) {
      Line line;
      {
        std::unique_lock<std::mutex> hold(lock_);
        wake_.wait(hold, [this] { return stop_ || !lines_.empty(); });
        if (stop_) return;
        line = std::move(lines_.front());
        lines_.pop_front();
      }
      std::this_thread::sleep_for(line.pause);
      while (line.afterRequests > 0 && sim_ && sim_->Requests().size() <= line.afterRequests && !stop_)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::vector<const char*> args;
      for (const std::string& a : line.args) args.push_back(a.c_str());
      if (!RunXdotool(args)) ++failed_;
      ++done_;
    }
  }

  const SimInstrument* sim_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Line> lines_;
  bool stop_ = false;
  std::atomic<int> given_{0};
  std::atomic<int> done_{0};
  std::atomic<int> failed_{0};
  std::thread thread_;
};

// A click of the left button at the middle of `at` in w, held for `hold`
// milliseconds.
std::vector<std::string> ClickAt(const QWidget* w, QPoint at, int hold, const char* button = "1") {
  const QPoint g = w->mapToGlobal(at);
  char held[16];
  std::snprintf(held, sizeof held, "%.3f", hold / 1000.0);
  return {"mousemove", Number(g.x()), Number(g.y()), "mousedown", button, "sleep", held, "mouseup", button};
}
std::vector<std::string> Click(const QWidget* w, int hold) { return ClickAt(w, w->rect().center(), hold); }

// The n-th of the clicks on one control: its hold (40 to 250 ms) and the
// pause before it, which moves it along the second of the run's interval
// from one click to the next, so that the clicks fall on every phase of a
// reading: before it, into each of its exchanges, across two of them, after
// it.
int HoldOf(int n) { return 40 + (n * 71) % 211; }
// The pause is longer than a double click's interval: two clicks on one
// place stay two clicks.
std::chrono::milliseconds PauseOf(int n) { return std::chrono::milliseconds(450 + (n * 337) % 1000); }

constexpr int kClicks = 30;

class RunInputSession : public StartWithPagesFixture {
 protected:
  void SetUp() override {
    StartWithPagesFixture::SetUp();
    if (!UnderX()) GTEST_SKIP() << "the user's input comes through an X server (run_input_session_under_xvfb)";
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    ASSERT_NO_FATAL_FAILURE(
        instrument_set_up::NewProjectOnPage4(dialogs, path(QStringLiteral("Messung")), sim, f4, boxes));
    St().Interval = 1;
    boxes.clear();
    QWidget* top = Form1::Existing();
    ASSERT_NE(top, nullptr);
    top->show();
    top->raise();
    ASSERT_TRUE(RunEventsUntil([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", Number(qlonglong(top->winId())).c_str()}));
    ASSERT_TRUE(RunEventsUntil([&] { return top->isActiveWindow(); }));
    TakeAllInput();
    hands = std::make_unique<Hands>(sim.get());
  }

  void TearDown() override {
    hands.reset();
    if (f4 && f4->Online->Run().Active()) {
      f4->cmdSTART->click();
      EXPECT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); }));
    }
    StartWithPagesFixture::TearDown();
  }

  void StartTheRun() {
    f4->cmdSTART->click();
    ASSERT_TRUE(f4->Online->Run().Active());
    ASSERT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount >= 2; })) << boxes.lastText().toStdString();
  }

  void ShowTab(int index) {
    QTabBar* bar = f4->tabPage->Bar();
    f4->tabPage->SelectTab(QString(QChar(u'A' + index)));
    ASSERT_TRUE(RunEventsUntil([&] { return bar->currentIndex() == index; }));
  }

  // Runs the window's events until done() holds and the hands are idle,
  // while the run goes on.
  bool Until(const std::function<bool()>& done) {
    return RunEventsUntil([&] { return hands->Idle() && done(); });
  }

  // The modal window over the main window, if any.
  static QWidget* DialogOver() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != Form1::Existing() ? modal : nullptr;
  }

  DialogRecorder dialogs;
  std::unique_ptr<SimInstrument> sim;
  FormF4* f4 = nullptr;
  std::unique_ptr<Hands> hands;
};

// Watches the dialogs that open over the main window, from whatever loop
// runs (the dialogs' own included): counts each one as it opens and as it
// closes, and hands it to `opened`.
class DialogWatch {
 public:
  explicit DialogWatch(std::function<void(QWidget*)> opened) : opened_(std::move(opened)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (current_ && !current_->isVisible()) current_ = nullptr;
      if (!current_ && shown_ > closed_) ++closed_;
      if (!current_ && modal && modal != Form1::Existing() && modal->isVisible()) {
        current_ = modal;
        ++shown_;
        opened_(modal);
      }
    });
    timer_.start();
  }
  int Shown() const { return shown_; }
  int Closed() const { return closed_; }
  QWidget* Current() const { return current_; }

 private:
  std::function<void(QWidget*)> opened_;
  QTimer timer_;
  QPointer<QWidget> current_;
  int shown_ = 0;
  int closed_ = 0;
};

}  // namespace

// Thirty clicks each on "?" (its wiring dialog then closed with Escape), on
// a tab, on a cell of the value grid, and on "Abbrechen" of the column-order
// dialog opened from the value grid's caption: each one is carried out
// exactly once, none lost, none doubled, and no button stays pressed.
TEST_F(RunInputSession, EveryClickDuringARunIsCarriedOutOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  // The dialogs run their own loops: what the user does in them is made
  // from the watch, which runs there. The wiring dialog closes with Escape,
  // the column-order dialog with a click on "Abbrechen", made while the run
  // goes on.
  int cancels = 0;
  bool noCancel = false;
  DialogWatch watch([&](QWidget* dialog) {
    if (dialog->objectName() == QStringLiteral("FormH7"))
      hands->Do({"windowfocus", "--sync", Number(qlonglong(dialog->winId())), "key", "Escape"});
    if (dialog->objectName() == QStringLiteral("FormH3")) {
      auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
      if (!cancel) {
        noCancel = true;
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return;
      }
      hands->Do(Click(cancel, HoldOf(cancels)), PauseOf(cancels));
      ++cancels;
    }
  });

  // "?": each click opens the wiring dialog once.
  for (int n = 0; n < kClicks; ++n) {
    hands->Do(Click(f4->cmdInfo, HoldOf(n)), PauseOf(n));
    ASSERT_TRUE(Until([&] { return watch.Closed() == n + 1 && !f4->cmdInfo->isDown(); }))
        << "click " << n << " on \"?\": dialogs " << watch.Shown() << ", button down " << f4->cmdInfo->isDown();
  }
  EXPECT_EQ(watch.Shown(), kClicks);

  // A tab: every click shows the other one of two.
  QTabBar* bar = f4->tabPage->Bar();
  for (int n = 0; n < kClicks; ++n) {
    const int to = n % 2 == 0 ? 1 : 0;
    hands->Do(ClickAt(bar, bar->tabRect(to).center(), HoldOf(n)), PauseOf(n));
    ASSERT_TRUE(Until([&] { return bar->currentIndex() == to; })) << "click " << n << " on a tab was lost";
  }

  // A cell of the value grid, on tab B: each click reaches a cell once (as
  // its button goes down: the grid follows the run beneath it meanwhile,
  // and its rows may move as the sets fill it).
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  KGrid* grid = f4->flxvalues;
  int cellPresses = 0;
  QObject::connect(grid, &QTableWidget::cellPressed, [&](int, int) { ++cellPresses; });
  for (int n = 0; n < kClicks; ++n) {
    const QRect cell = grid->visualRect(grid->model()->index(1 + n % 2, 1));
    ASSERT_TRUE(cell.isValid());
    hands->Do(ClickAt(grid->viewport(), cell.center(), HoldOf(n)), PauseOf(n));
    ASSERT_TRUE(Until([&] { return cellPresses >= n + 1 && QGuiApplication::mouseButtons() == Qt::NoButton; }))
        << "click " << n << " on the grid was lost";
  }

  // "Abbrechen" of the column-order dialog, opened by a right click on the
  // caption row.
  const int shownBefore = watch.Shown();
  const QRect caption = f4->flxHeader->visualRect(f4->flxHeader->model()->index(0, 1));
  for (int n = 0; n < kClicks; ++n) {
    hands->Do(ClickAt(f4->flxHeader->viewport(), caption.center(), 60, "3"));
    ASSERT_TRUE(Until([&] { return watch.Closed() == shownBefore + n + 1; }))
        << "click " << n << " on \"Abbrechen\" was lost (dialogs " << watch.Shown() - shownBefore << ")";
    ASSERT_FALSE(noCancel);
  }

  // Nothing doubled comes after the last one.
  hands->Do(ClickAt(bar, bar->tabRect(0).center(), 60));
  ASSERT_TRUE(Until([&] { return bar->currentIndex() == 0; }));
  TakeAllInput();
  EXPECT_EQ(watch.Shown(), shownBefore + kClicks);
  EXPECT_EQ(cellPresses, kClicks);
  EXPECT_FALSE(f4->cmdInfo->isDown());
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// Keys typed into a dialog that stands over the page during the run, a
// character every 40 ms across readings, arrive whole and in their order;
// Return then closes it.
TEST_F(RunInputSession, KeysTypedIntoADialogDuringARunArriveWholeAndInOrder) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  for (const char* text : {"Leistung 4711 kW", "Motor 2 -- Probe B", "0123456789 abcdefghij"}) {
    QDialog dialog(Form1::Existing());
    auto* field = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* box = new QVBoxLayout(&dialog);
    box->addWidget(field);
    box->addWidget(ok);
    // The typing begins once the dialog stands; the dialog's own loop runs
    // the run meanwhile. A dialog that the keys never close is closed after
    // a minute, and the test fails.
    DialogWatch watch([&](QWidget* shown) {
      // (xdotool's "type" takes every word after it for text.)
      hands->Do({"windowfocus", "--sync", Number(qlonglong(shown->winId())), "type", "--delay", "40", text});
      hands->Do({"key", "Return"});
    });
    QTimer cap;
    cap.setSingleShot(true);
    QObject::connect(&cap, &QTimer::timeout, &dialog, &QDialog::reject);
    cap.start(60000);
    const int result = dialog.exec();
    EXPECT_EQ(result, int(QDialog::Accepted)) << "the dialog did not close with Return; its field holds \""
                                              << field->text().toStdString() << "\"";
    EXPECT_EQ(field->text().toStdString(), text);
    ASSERT_TRUE(Until([] { return true; }));
  }
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
}

// "?" pressed just before a reading and released in its first exchange:
// the button comes up once the reading is over and its dialog opens once.
TEST_F(RunInputSession, AButtonPressedBeforeAReadingAndReleasedInItClicksOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  DialogWatch watch([&](QWidget* dialog) {
    hands->Do({"windowfocus", "--sync", Number(qlonglong(dialog->winId())), "key", "Escape"});
  });
  for (int n = 0; n < 3; ++n) {
    const QPoint g = f4->cmdInfo->mapToGlobal(f4->cmdInfo->rect().center());
    hands->Do({"mousemove", Number(g.x()), Number(g.y()), "mousedown", "1"});
    ASSERT_TRUE(Until([&] { return f4->cmdInfo->isDown(); }));
    // The release as the next reading's first request reaches the
    // instrument.
    hands->Do({"mouseup", "1"}, std::chrono::milliseconds(0), sim->Requests().size());
    ASSERT_TRUE(Until([&] { return watch.Closed() == n + 1 && !f4->cmdInfo->isDown(); }))
        << "dialogs " << watch.Shown() << ", button down " << f4->cmdInfo->isDown();
  }
  TakeAllInput();
  EXPECT_EQ(watch.Shown(), 3);
  EXPECT_TRUE(f4->Online->Run().Active());
}

// The instrument falls silent: the first reading of the run ends it. A click
// on "Messung STOP" made during that reading is dropped with it: it starts
// no new run.
TEST_F(RunInputSession, AStopClickDuringTheReadingThatEndsTheRunStartsNoNewOne) {
  ASSERT_TRUE(f4->cmdSTART->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  sim->SetFault(SimFault::Silent);
  int startClicks = 0;
  QObject::connect(f4->cmdSTART, &QPushButton::clicked, [&] { ++startClicks; });
  const size_t asked = sim->Requests().size();
  f4->cmdSTART->click();
  ASSERT_EQ(startClicks, 1);
  ASSERT_TRUE(f4->Online->Run().Active());
  // "Messung STOP" pressed as the instrument is asked and does not answer.
  hands->Do(Click(f4->cmdSTART, 80), std::chrono::milliseconds(0), asked);
  ASSERT_TRUE(Until([&] { return !f4->Online->Run().Active(); })) << "the silent instrument did not end the run";
  // The tab clicked after it shows that the click before it has been dealt
  // with.
  QTabBar* bar = f4->tabPage->Bar();
  hands->Do(ClickAt(bar, bar->tabRect(0).center(), 60));
  ASSERT_TRUE(Until([&] { return bar->currentIndex() == 0; }));
  TakeAllInput();
  EXPECT_EQ(startClicks, 1) << "the click made during the reading reached \"Messung START\"";
  EXPECT_FALSE(f4->Online->Run().Active());
  // A click on it now would have started a run.
  EXPECT_TRUE(f4->cmdSTART->isEnabled());
  EXPECT_EQ(St().SetViewState.SetCount, 0);
  EXPECT_FALSE(boxes.shown.empty()) << "the silent instrument was not reported";
}

}  // namespace run_input_session_test_file
