#pragma once
// Page 4 measuring while a user works with it through the X server of a
// virtual display: the program's own start-up builds the window, the
// simulated ISKRA on a pseudo-terminal answers a sample a second, and the
// keys and clicks are made by xdotool from a thread of their own (the
// user's hands) while the window's thread runs the program and reads the
// instrument. Shared by the run's input tests under X (TestsUnderX.sh);
// offscreen they are skipped.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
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

namespace run_input_rig {

inline std::string Number(long long n) { return std::to_string(n); }

// The user's hands: a thread that runs xdotool command lines one after the
// other, each after a pause of its own, while the window's thread runs the
// program. A line may also wait until the instrument has been asked more
// than a given number of times, and until a condition of its own holds,
// before it runs. In place of xdotool a line may make a call (on the hands'
// thread), as for input that does not come through the X server.
class Hands {
 public:
  using Clock = std::chrono::steady_clock;
  // How many requests the instrument had received as a line began (after
  // its wait) and as it had ended, and when.
  struct Asked {
    size_t atStart = 0;
    size_t atEnd = 0;
    Clock::time_point startedAt;
    Clock::time_point endedAt;
  };

  explicit Hands(const SimInstrument* sim) : sim_(sim), thread_([this] { Run(); }) {}
  ~Hands() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  // Gives a line; returns its number (0 for the first one given).
  int Do(std::vector<std::string> line, std::chrono::milliseconds pause = std::chrono::milliseconds(0),
         size_t afterRequests = 0, std::function<bool()> ready = {}) {
    return Give({std::move(line), {}, pause, afterRequests, std::move(ready)});
  }
  // Gives a line that makes `call`; the same waits as Do.
  int Call(std::function<void()> call, std::chrono::milliseconds pause = std::chrono::milliseconds(0),
           size_t afterRequests = 0, std::function<bool()> ready = {}) {
    return Give({{}, std::move(call), pause, afterRequests, std::move(ready)});
  }
  // Every line given has run.
  bool Idle() const { return done_ == given_; }
  int Failed() const { return failed_; }
  // The requests around the line numbered `line`, once it has run.
  Asked AskedAround(int line) const {
    std::lock_guard<std::mutex> hold(lock_);
    return line >= 0 && size_t(line) < asked_.size() ? asked_[size_t(line)] : Asked{};
  }

 private:
  struct Line {
    std::vector<std::string> args;
    std::function<void()> call;
    std::chrono::milliseconds pause{0};
    size_t afterRequests = 0;
    std::function<bool()> ready;
  };

  int Give(Line line) {
    int number = 0;
    {
      std::lock_guard<std::mutex> hold(lock_);
      number = given_;
      lines_.push_back(std::move(line));
      ++given_;
    }
    wake_.notify_all();
    return number;
  }
  bool Stopping() {
    std::lock_guard<std::mutex> hold(lock_);
    return stop_;
  }

  size_t Requests() const { return sim_ ? sim_->Requests().size() : 0; }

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
      while (line.afterRequests > 0 && sim_ && sim_->Requests().size() <= line.afterRequests && !Stopping())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      while (line.ready && !line.ready() && !Stopping())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Asked asked;
      asked.atStart = Requests();
      asked.startedAt = Clock::now();
      if (line.call) {
        line.call();
      } else {
        std::vector<const char*> args;
        for (const std::string& a : line.args) args.push_back(a.c_str());
        if (!x_input::RunXdotool(args)) ++failed_;
      }
      asked.atEnd = Requests();
      asked.endedAt = Clock::now();
      {
        std::lock_guard<std::mutex> hold(lock_);
        asked_.push_back(asked);
      }
      ++done_;
    }
  }

  const SimInstrument* sim_;
  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Line> lines_;
  bool stop_ = false;
  std::vector<Asked> asked_;
  std::atomic<int> given_{0};
  std::atomic<int> done_{0};
  std::atomic<int> failed_{0};
  std::thread thread_;
};

// The xdotool words of a pause of ms milliseconds within one line.
inline std::vector<std::string> Sleep(int ms) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", ms / 1000.0);
  return {"sleep", text};
}

// The xdotool words that put the pointer at `at` in w.
inline std::vector<std::string> MoveTo(const QWidget* w, QPoint at) {
  const QPoint g = w->mapToGlobal(at);
  return {"mousemove", Number(g.x()), Number(g.y())};
}

// A click of the left button at `at` in w, held for `hold` milliseconds.
inline std::vector<std::string> ClickAt(const QWidget* w, QPoint at, int hold, const char* button = "1") {
  std::vector<std::string> line = MoveTo(w, at);
  const std::vector<std::string> held = Sleep(hold);
  for (const std::string& word : {std::string("mousedown"), std::string(button), held[0], held[1],
                                  std::string("mouseup"), std::string(button)})
    line.push_back(word);
  return line;
}
inline std::vector<std::string> Click(const QWidget* w, int hold) {
  return ClickAt(w, w->rect().center(), hold);
}

// One line of xdotool words made of several.
inline std::vector<std::string> Line(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> line;
  for (const auto& part : parts) line.insert(line.end(), part.begin(), part.end());
  return line;
}

// The program started, a new project measured from the simulated ISKRA on
// page 4, the main window shown and active, a second's interval.
class RunInputRig : public StartWithPagesFixture {
 protected:
  void SetUp() override {
    StartWithPagesFixture::SetUp();
    if (!x_input::UnderX()) GTEST_SKIP() << "the user's input comes through an X server (TestsUnderX.sh)";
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
    ASSERT_TRUE(x_input::RunXdotool({"windowfocus", "--sync", Number(qlonglong(top->winId())).c_str()}));
    ASSERT_TRUE(RunEventsUntil([&] { return top->isActiveWindow(); }));
    x_input::TakeAllInput();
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
    ASSERT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount >= 2; }))
        << boxes.lastText().toStdString();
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
// closes, and hands it to `opened`. With a limit set, a dialog still open
// that long after it was seen is closed by the watch (rejected) and counted
// as given up: what should have closed it never came.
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
        since_.start();
        opened_(modal);
      }
      if (current_ && limitMs_ > 0 && since_.elapsed() > limitMs_) {
        if (auto* dialog = qobject_cast<QDialog*>(current_.data())) {
          ++givenUp_;
          since_.start();
          dialog->reject();
        }
      }
    });
    timer_.start();
  }
  // Closes a dialog that stays open longer than ms (0: never).
  void GiveUpAfter(int ms) { limitMs_ = ms; }
  int Shown() const { return shown_; }
  int Closed() const { return closed_; }
  int GivenUp() const { return givenUp_; }
  QWidget* Current() const { return current_; }

 private:
  std::function<void(QWidget*)> opened_;
  QTimer timer_;
  QPointer<QWidget> current_;
  QElapsedTimer since_;
  int limitMs_ = 0;
  int shown_ = 0;
  int closed_ = 0;
  int givenUp_ = 0;
};

}  // namespace run_input_rig
