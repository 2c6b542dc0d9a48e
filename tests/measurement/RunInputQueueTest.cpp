// Two actions of the user made back to back inside one of page 4's readings
// (ctest entries run_input_queue_under_xvfb, and under the window manager
// openbox run_input_queue_under_openbox): they are carried out after the
// reading as if they had waited in the window system's queue until then,
// the same events in the same order, each to the window and widget it
// would reach then, under the modal rules that hold then:
// - "?" clicked, then Escape or Space: the wiring dialog the click opens
//   takes the key and closes, and no second dialog opens;
// - a dialog open as the reading begins closed inside it, then a click on
//   the main window: the dialog closes and the click is carried out once;
// - "?", Escape, "?", Escape, the last Escape just after the reading: both
//   dialogs open and each closes by its Escape;
// - a right click on the value caption, then Down Down: the column-order
//   dialog opens and its selection has moved two rows;
// - a click into the value grid's scroll bar below the handle, then a tab:
//   the grid has moved one page, once, and the tab is shown;
// - a tap (press and release at once, the pointer moved away right after)
//   on the legend symbol, on "?" and on a tab is carried out once, and so
//   is a finger's tap on a touch screen.
// Each is checked against the same actions made where no reading overlaps
// them. The spacing of the readings each test saw is printed (not checked).
// Offscreen the suite is skipped.
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ProgramState.h"
#include "evaluation/ui/FormH3.h"
#include "instruments/ui/FormH7.h"
#include "support/RunInputRig.h"
#include "support/ScrollBarParts.h"
#include "support/TouchInput.h"

// This file's names, kept apart from those of the other test files.
namespace run_input_queue_test_file {

namespace {

using run_input_rig::ClickAt;
using run_input_rig::DialogWatch;
using run_input_rig::Line;
using run_input_rig::MoveTo;
using run_input_rig::Number;
using run_input_rig::Sleep;
using x_input::TakeAllInput;

// How often each pair of actions is made inside a reading.
constexpr int kTimes = 12;
// The exchanges of one reading of the one-phase ISKRA.
constexpr size_t kRequestsPerReading = 4;
// A case that has missed this often inside readings has shown its fault.
constexpr int kMissesEnough = 100;
// How long an effect of input already made may take to show once its
// reading is over. Far more than it takes on a busy machine: only input
// that was lost, or went elsewhere, waits that long.
constexpr int kEffectMs = 5000;

// Runs the window's events until done() holds; false when ms passed first.
bool Within(int ms, const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// The times at which the instrument received its requests, in milliseconds
// from the clock's start, as a thread beside the program sees them come.
class RequestClock {
 public:
  explicit RequestClock(const SimInstrument* sim) : sim_(sim), thread_([this] { Run(); }) {}
  ~RequestClock() {
    stop_ = true;
    thread_.join();
  }
  std::vector<double> Times() const {
    std::lock_guard<std::mutex> hold(lock_);
    return times_;
  }
  // When the request with this index in the instrument's log came, in
  // milliseconds from the clock's start; none when it came before the
  // clock started or has not been seen yet.
  std::optional<double> TimeOf(size_t request) const {
    std::lock_guard<std::mutex> hold(lock_);
    if (request < first_ || request - first_ >= times_.size()) return std::nullopt;
    return times_[request - first_];
  }
  // Milliseconds from the clock's start to t.
  double At(std::chrono::steady_clock::time_point t) const {
    return std::chrono::duration<double, std::milli>(t - start_).count();
  }

 private:
  void Run() {
    size_t seen = first_;
    while (!stop_) {
      const size_t n = sim_->Requests().size();
      if (n > seen) {
        const double ms = At(std::chrono::steady_clock::now());
        std::lock_guard<std::mutex> hold(lock_);
        for (; seen < n; ++seen) times_.push_back(ms);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const SimInstrument* sim_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  const size_t first_ = sim_->Requests().size();
  mutable std::mutex lock_;
  std::vector<double> times_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The times at which readings began: a request after a pause of more than
// 300 ms (the exchanges of one reading follow each other closely).
std::vector<double> ReadingStarts(const std::vector<double>& requests) {
  std::vector<double> starts;
  for (size_t i = 0; i < requests.size(); ++i)
    if (i == 0 || requests[i] - requests[i - 1] > 300) starts.push_back(requests[i]);
  return starts;
}

// Where a reading's two actions fell.
enum class Overlap { Inside, Between, Neither };

// No reading has been found yet for a line to wait behind.
constexpr size_t kNoBoundary = size_t(-1);

// Runs then() from whatever loop runs (a dialog's own included) once ready()
// holds; gives up after kEffectMs. The polling timer is a child of owner.
void WhenTrue(QObject* owner, std::function<bool()> ready, std::function<void()> then) {
  auto* timer = new QTimer(owner);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, since, ready = std::move(ready), then = std::move(then)] {
    const bool now = ready();
    if (!now && !since->hasExpired(kEffectMs)) return;
    timer->stop();
    timer->deleteLater();
    if (now) then();
  });
  timer->start();
}

class RunInputQueue : public run_input_rig::RunInputRig {
 protected:
  using Asked = run_input_rig::Hands::Asked;
  using TimePoint = run_input_rig::Hands::Clock::time_point;

  void SetUp() override {
    RunInputRig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    clock = std::make_unique<RequestClock>(sim.get());
    requestsAtTickEnd_ = sim->Requests().size();
    // Connected after the page's own handler, this runs as each tick has
    // ended, its kept input not yet run: the ends of the readings.
    tickEnds_ = QObject::connect(f4->Timer1, &QTimer::timeout, [this] {
      const size_t n = sim->Requests().size();
      if (n == requestsAtTickEnd_) return;
      {
        std::lock_guard<std::mutex> hold(tickLock_);
        readingEnds_.push_back({n, run_input_rig::Hands::Clock::now()});
      }
      requestsAtTickEnd_ = n;
    });
  }

  void TearDown() override {
    QObject::disconnect(tickEnds_);
    opened = nullptr;
    if (clock) ReportReadingSpacing();
    clock.reset();
    RunInputRig::TearDown();
  }

  // The spacing of the readings the test saw, for reading off the grid of
  // the run's interval: how many, the least, the most and the mean.
  void ReportReadingSpacing() {
    const std::vector<double> starts = ReadingStarts(clock->Times());
    if (starts.size() < 2) return;
    double least = 1e9, most = 0, sum = 0;
    for (size_t i = 1; i < starts.size(); ++i) {
      const double d = starts[i] - starts[i - 1];
      least = std::min(least, d);
      most = std::max(most, d);
      sum += d;
    }
    const double mean = sum / double(starts.size() - 1);
    RecordProperty("readings", int(starts.size()));
    RecordProperty("reading_spacing_ms_min", int(least + 0.5));
    RecordProperty("reading_spacing_ms_max", int(most + 0.5));
    RecordProperty("reading_spacing_ms_mean", int(mean + 0.5));
    std::cout << "[ readings ] " << starts.size() << " readings, spacing min " << int(least + 0.5)
              << " ms, max " << int(most + 0.5) << " ms, mean " << int(mean + 0.5) << " ms\n";
  }

  // A wait for the hands: it holds once the next reading's first request
  // (with `into`, its request 1 + into) has reached the instrument. The next
  // reading is the one after any reading under way as the wait begins, so
  // it may be armed from anywhere, also from a wait inside a reading (as the
  // dialog watch's timer runs). The reading's boundary (the requests before
  // it) is noted in armed_ for Fell.
  std::function<bool()> NextReading(size_t into = 0) {
    auto boundary = std::make_shared<std::atomic<size_t>>(kNoBoundary);
    armed_ = boundary;
    inside_ = true;
    return [this, boundary, into] {
      if (*boundary == kNoBoundary) {
        const size_t ended = requestsAtTickEnd_;
        if (sim->Requests().size() != ended) return false;  // a reading runs: its end first
        *boundary = ended;
      }
      return sim->Requests().size() > *boundary + into;
    };
  }

  // Gives the hands a line that runs as the next reading's first request (or
  // its request 1 + into) reaches the instrument.
  void InReading(std::vector<std::string> line, size_t into = 0) {
    std::function<bool()> ready = NextReading(into);
    line_ = hands->Do(std::move(line), std::chrono::milliseconds(0), 0, std::move(ready));
  }
  void InReading(std::function<void()> call) {
    std::function<bool()> ready = NextReading();
    line_ = hands->Call(std::move(call), std::chrono::milliseconds(0), 0, std::move(ready));
  }

  // A wait for the hands that holds as soon as the next reading has ended,
  // its tick over: over half a second before the one after it begins.
  std::function<bool()> AfterNextReading() {
    auto boundary = std::make_shared<std::atomic<size_t>>(kNoBoundary);
    armed_ = boundary;
    inside_ = false;
    const size_t from = requestsAtTickEnd_;
    return [this, boundary, from] {
      const size_t ended = requestsAtTickEnd_;
      if (ended <= from || sim->Requests().size() != ended) return false;
      *boundary = ended;
      return true;
    };
  }
  void AfterReading(std::vector<std::string> line) {
    std::function<bool()> ready = AfterNextReading();
    line_ = hands->Do(std::move(line), std::chrono::milliseconds(0), 0, std::move(ready));
  }
  void AfterReading(std::function<void()> call) {
    std::function<bool()> ready = AfterNextReading();
    line_ = hands->Call(std::move(call), std::chrono::milliseconds(0), 0, std::move(ready));
  }

  // A wait for the hands that holds once the reading the last line was
  // armed for has ended, its tick over.
  std::function<bool()> ArmedReadingEnded() const {
    std::shared_ptr<std::atomic<size_t>> boundary = armed_;
    return
        [this, boundary] { return boundary && *boundary != kNoBoundary && requestsAtTickEnd_ > *boundary; };
  }

  // Gives the hands a line right after a reading has ended: it is over long
  // before the next one begins, half a second later.
  void BetweenReadings(std::vector<std::string> line) {
    const size_t asked = sim->Requests().size();
    ASSERT_TRUE(RunEventsUntil([&] { return sim->Requests().size() > asked; }));
    armed_ = std::make_shared<std::atomic<size_t>>(sim->Requests().size());
    line_ = hands->Do(std::move(line));
    inside_ = false;
  }

  // Where the last line given fell, once it has run: inside a reading when
  // its first action came after the reading's first request and its last
  // before the reading's last exchange began; between readings when no
  // request came while it ran.
  Overlap Fell() const {
    const Asked a = hands->AskedAround(line_);
    const size_t armed = Armed();
    if (armed == kNoBoundary) return Overlap::Neither;
    if (inside_)
      return a.atStart > armed && a.atEnd < armed + kRequestsPerReading ? Overlap::Inside : Overlap::Neither;
    return a.atStart == armed && a.atEnd == armed ? Overlap::Between : Overlap::Neither;
  }
  // The requests before the reading the last line was armed for.
  size_t Armed() const { return armed_ ? armed_->load() : kNoBoundary; }
  int LastLine() const { return line_; }

  // When the tick of the reading after `boundary` requests ended; none when
  // it has not yet.
  std::optional<TimePoint> ReadingEnd(size_t boundary) const {
    std::lock_guard<std::mutex> hold(tickLock_);
    for (const auto& e : readingEnds_)
      if (e.first > boundary) return e.second;
    return std::nullopt;
  }
  // True while the reading after `boundary` requests runs (on the GUI
  // thread: its tick has not ended).
  bool InsideReadingAfter(size_t boundary) const {
    return boundary != kNoBoundary && requestsAtTickEnd_ == boundary && sim->Requests().size() > boundary;
  }

  // Repeats one(n), which makes its actions with InReading and checks their
  // outcome, until they have fallen inside a reading kTimes times (a
  // heavily loaded machine may stretch a line past its reading's end; the
  // outcome must be the same then, but it does not count). `arranged`, when
  // given, says whether they fell as the case needs in place of Fell. A
  // case whose outcome has missed kMissesEnough times (`misses`, when
  // given, counts them) has shown its fault: its further tries are left
  // out.
  void InsideReadings(const std::function<void(int)>& one, const std::function<bool()>& arranged = {},
                      const std::function<int()>& misses = {}) {
    int inside = 0, n = 0;
    for (; inside < kTimes && n < 3 * kTimes; ++n) {
      if (misses && misses() >= kMissesEnough) {
        std::cout << "[ left out ] the tries after " << n << ", " << misses() << " of them missed\n";
        return;
      }
      one(n);
      if (HasFatalFailure()) return;
      EXPECT_TRUE(hands->Idle());
      if (arranged ? arranged() : Fell() == Overlap::Inside) ++inside;
    }
    EXPECT_EQ(inside, kTimes) << "only " << inside << " of " << n
                              << " pairs of actions fell inside a reading";
  }

  // The same, kTimes over, where no reading overlaps the actions.
  void BetweenReadingsTimes(int times, const std::function<void(int)>& one,
                            const std::function<bool()>& arranged = {}) {
    int between = 0, n = 0;
    for (; between < times && n < 3 * times; ++n) {
      one(n);
      if (HasFatalFailure()) return;
      if (arranged ? arranged() : Fell() == Overlap::Between) ++between;
    }
    EXPECT_EQ(between, times) << "only " << between << " of " << n
                              << " pairs of actions fell between readings";
  }

  // A point of the main window away from the page's controls.
  static QPoint FarPoint() {
    QWidget* top = Form1::Existing();
    return top->mapToGlobal(QPoint(top->width() - 4, top->height() - 4));
  }

  // A dialog opened where no reading runs and closed inside the next
  // reading, then, 100 ms after the close, a click on the main window.
  struct CloseThenClick {
    std::string name;
    std::vector<std::string> open;                            // opens the dialog
    std::function<std::vector<std::string>(QWidget*)> close;  // closes it, once it has the keyboard
    std::function<std::vector<std::string>()> click;          // the click after it
    std::function<bool(bool)> done;  // the click's effect (asked with false before, to note the state)
  };
  struct CloseOutcome {
    int times = 0;
    int closed = 0;   // the dialog closed by its close, no other dialog
    int carried = 0;  // the click after it carried out once
    std::string Text() const {
      std::ostringstream o;
      o << "of " << times << ": " << closed << " dialogs closed by the close, " << carried
        << " clicks after it carried out";
      return o.str();
    }
  };

  // One try of c: the dialog opened at once, and once it is shown and has
  // the keyboard, its close and the click after it made inside the next
  // reading (`inside`) or right after the next reading.
  void CloseThenClickOnce(const run_input_rig::DialogWatch& watch, const CloseThenClick& c, bool inside,
                          CloseOutcome& out) {
    const int shown = watch.Shown(), givenUp = watch.GivenUp();
    c.done(false);
    bool armed = false;
    QObject scope;
    bool seen = false;
    opened = [&](QWidget* dialog) {
      if (seen) return;
      seen = true;
      hands->Do(x_input::FocusWords(qulonglong(dialog->winId())));
      QPointer<QWidget> d(dialog);
      WhenTrue(
          &scope,
          [d] { return !d || (d->isActiveWindow() && d->windowHandle() && d->windowHandle()->isExposed()); },
          [&, d] {
            if (!d) return;
            std::vector<std::string> line = Line({c.close(d), Sleep(100), c.click()});
            if (inside)
              InReading(std::move(line));
            else
              AfterReading(std::move(line));
            armed = true;
          });
    };
    hands->Do(c.open);
    // The dialog opens, waits for its reading and closes (or is given up);
    // the click's effect follows at once.
    Within(3 * kEffectMs, [&] {
      return armed && hands->Idle() && watch.Shown() > shown && watch.Closed() == watch.Shown();
    });
    Within(kEffectMs, [&] { return c.done(true); });
    opened = nullptr;
    TakeAllInput();
    ++out.times;
    out.closed += watch.Shown() == shown + 1 && watch.Closed() == watch.Shown() && watch.GivenUp() == givenUp;
    out.carried += c.done(true);
  }

  // Each case of cases made between readings (twice) and inside readings
  // (kTimes), after `before` has set the page up for it.
  void CloseThenClickCases(const run_input_rig::DialogWatch& watch, const std::vector<CloseThenClick>& cases,
                           const std::function<void()>& before) {
    for (const CloseThenClick& c : cases) {
      SCOPED_TRACE(c.name);
      CloseOutcome between;
      BetweenReadingsTimes(2, [&](int) {
        before();
        CloseThenClickOnce(watch, c, false, between);
      });
      EXPECT_EQ(between.closed, between.times) << c.name << " between readings " << between.Text();
      EXPECT_EQ(between.carried, between.times) << c.name << " between readings " << between.Text();
      CloseOutcome inside;
      InsideReadings(
          [&](int) {
            before();
            CloseThenClickOnce(watch, c, true, inside);
          },
          {}, [&] { return inside.times - std::min(inside.closed, inside.carried); });
      EXPECT_EQ(inside.closed, inside.times) << c.name << " inside a reading " << inside.Text();
      EXPECT_EQ(inside.carried, inside.times) << c.name << " inside a reading " << inside.Text();
    }
  }

  std::unique_ptr<RequestClock> clock;
  // Handed each dialog the test's watch sees open while it is set (the
  // watch's own handling then stands back).
  std::function<void(QWidget*)> opened;

 private:
  std::shared_ptr<std::atomic<size_t>> armed_;
  int line_ = -1;
  bool inside_ = false;
  // The requests the instrument had received as the last tick that read it
  // ended, and each reading's end (its requests then, and when).
  std::atomic<size_t> requestsAtTickEnd_{0};
  mutable std::mutex tickLock_;
  std::vector<std::pair<size_t, TimePoint>> readingEnds_;
  QMetaObject::Connection tickEnds_;
};

// The words of a click with the left button on the middle of w, held 40 ms.
std::vector<std::string> ClickOn(const QWidget* w) { return ClickAt(w, w->rect().center(), 40); }

using touch_input::TouchPad;

// The words of a click on the close button of the frame a window manager
// drew around the top-level widget w: openbox's title bar (its layout
// "NLIMC") ends at the right with the close button, a square as high as the
// bar's inside.
std::vector<std::string> FrameCloseClick(const QWidget* w) {
  const QRect frame = w->frameGeometry();
  const QMargins m = w->windowHandle()->frameMargins();
  const int bar = m.top() - m.left();  // the title bar's height: the top less the border
  const QPoint at(frame.right() - m.right() - bar / 2, frame.top() + m.left() + bar / 2);
  const std::vector<std::string> held = Sleep(40);
  return {"mousemove", Number(at.x()), Number(at.y()), "mousedown", "1", held[0], held[1], "mouseup", "1"};
}

// ---------------------------------------------------------------------------
// "?" clicked (held 60 ms), a key 100 ms after its release.

// The keys, as xdotool names them.
constexpr const char* kKeys[] = {"Escape", "space"};

// The wiring dialog's outcomes over a number of clicks on "?" each followed
// by the key.
struct WiringOutcome {
  int times = 0;
  int opened = 0;         // clicks that opened a dialog
  int closedByKey = 0;    // ... exactly one, that the key then closed
  int secondDialogs = 0;  // dialogs beyond the one a click opened
  std::string Text() const {
    std::ostringstream o;
    o << "of " << times << ": " << opened << " opened one dialog, " << closedByKey << " closed by the key, "
      << secondDialogs << " further dialogs";
    return o.str();
  }
};

// "?" clicked and a key made right after it, inside a reading: the wiring
// dialog opens, the key reaches it and closes it, as it does where no
// reading overlaps the two (and with no run at all); no second dialog; the
// run goes on.
//
// The wiring dialog open as a reading begins and closed inside it, then a
// tab clicked 100 ms after the close: the dialog closes and the tab is
// shown. Closed by Escape and by its "OK"; under a window manager by Alt+F4
// and by its frame's close button instead (the manager closes the window
// through the window system).
//
// "?", Escape, "?", Escape, 90 ms apart, the last Escape made just after
// the reading's end: both dialogs open and each closes by its Escape.
TEST_F(RunInputQueue, AKeyRightAfterAClickOnInfoClosesTheDialogTheClickOpened) {
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  DialogWatch watch([&](QWidget* dialog) {
    if (auto handle = opened) handle(dialog);
  });
  // A dialog the key did not close is closed by the watch.
  watch.GiveUpAfter(kEffectMs);
  const auto lineFor = [&](const char* key) {
    return Line({ClickAt(f4->cmdInfo, f4->cmdInfo->rect().center(), 60), Sleep(100), {"key", key}});
  };
  // One click and key, made by give(line); its outcome added to out.
  const auto once = [&](const char* key, const std::function<void(std::vector<std::string>)>& give,
                        WiringOutcome& out) {
    const int shown = watch.Shown(), givenUp = watch.GivenUp();
    give(lineFor(key));
    // The dialog opens and closes (by the key, or given up).
    Within(2 * kEffectMs, [&] {
      return hands->Idle() && watch.Shown() > shown && watch.Closed() == watch.Shown() &&
             !f4->cmdInfo->isDown();
    });
    ++out.times;
    if (watch.Shown() - shown >= 1) ++out.opened;
    if (watch.Shown() - shown == 1 && watch.Closed() == watch.Shown() && watch.GivenUp() == givenUp)
      ++out.closedByKey;
    out.secondDialogs += std::max(watch.Shown() - shown - 1, 0);
  };

  // Without a run: the control.
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    WiringOutcome control;
    for (int n = 0; n < 2; ++n)
      once(
          key, [&](std::vector<std::string> line) { hands->Do(std::move(line)); }, control);
    ASSERT_EQ(control.closedByKey, control.times) << "without a run " << control.Text();
    ASSERT_EQ(control.secondDialogs, 0);
  }

  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    // The same between two readings.
    WiringOutcome between;
    BetweenReadingsTimes(2, [&](int) {
      once(
          key, [&](std::vector<std::string> line) { BetweenReadings(std::move(line)); }, between);
    });
    EXPECT_EQ(between.closedByKey, between.times) << "between readings " << between.Text();

    WiringOutcome inside;
    InsideReadings([&](int) {
      once(
          key, [&](std::vector<std::string> line) { InReading(std::move(line)); }, inside);
    });
    EXPECT_EQ(inside.opened, inside.times) << "inside a reading " << inside.Text();
    EXPECT_EQ(inside.closedByKey, inside.times) << "inside a reading " << inside.Text();
    EXPECT_EQ(inside.secondDialogs, 0) << "inside a reading " << inside.Text();
  }

  QTabBar* bar = f4->tabPage->Bar();
  // The dialog open as the reading begins, closed inside it, a tab after.
  {
    const auto closeWith = [](std::vector<std::string> words) { return [words](QWidget*) { return words; }; };
    const auto clickOK = [](QWidget* dialog) {
      auto* h7 = qobject_cast<FormH7*>(dialog);
      return h7 ? ClickOn(h7->cmdOK) : std::vector<std::string>();
    };
    // The window manager's closes under one, the dialog's own without (the
    // run's time is the bound).
    std::vector<std::pair<std::string, std::function<std::vector<std::string>(QWidget*)>>> closes;
    if (x_input::UnderWindowManager())
      closes = {{"Alt+F4", closeWith({"key", "alt+F4"})}, {"the frame's close button", FrameCloseClick}};
    else
      closes = {{"Escape", closeWith({"key", "Escape"})}, {"\"OK\"", clickOK}};
    ASSERT_NO_FATAL_FAILURE(ShowTab(0));
    std::vector<CloseThenClick> cases;
    for (const auto& [how, close] : closes)
      cases.push_back({"wiring dialog closed by " + how + ", then a tab", ClickOn(f4->cmdInfo), close,
                       [bar] { return ClickAt(bar, bar->tabRect(1).center(), 40); },
                       [bar](bool) { return bar->currentIndex() == 1; }});
    CloseThenClickCases(watch, cases, [&] { ShowTab(0); });
  }

  // "?", Escape, "?", Escape, the last one just after the reading.
  {
    ASSERT_NO_FATAL_FAILURE(ShowTab(0));
    const QPoint info = f4->cmdInfo->mapToGlobal(f4->cmdInfo->rect().center());
    // The first three, begun at the reading's second request (some 100 ms
    // after its first): about 250 ms, over before the reading's tick ends
    // (some 420 ms after its first request). (xdotool's "click" waits
    // 100 ms after the release.)
    const std::vector<std::string> click = Line({{"mousedown", "1"}, Sleep(20), {"mouseup", "1"}});
    const std::vector<std::string> escape = {"key", "Escape"};
    const std::vector<std::string> three =
        Line({{"mousemove", Number(info.x()), Number(info.y())}, click, Sleep(90), escape, Sleep(90), click});
    struct Outcome {
      int times = 0;
      int both = 0;      // two dialogs, each closed by its Escape, none given up
      int one = 0;       // only one dialog opened
      int leftOpen = 0;  // dialogs nothing closed (the watch gave them up)
      std::string Text() const {
        std::ostringstream o;
        o << "of " << times << ": " << both << " opened two dialogs that their Escapes closed, " << one
          << " opened only one, " << leftOpen << " dialogs were left open";
        return o.str();
      }
    };
    int first = -1, last = -1;
    // When the last Escapes began: after their reading's first request, after its end.
    std::vector<double> afterStart, afterEnd;
    const auto once = [&](bool inside, Outcome& out) {
      const int shown = watch.Shown(), givenUp = watch.GivenUp();
      if (inside) {
        InReading(three, 1);
        first = LastLine();
        last = hands->Do(escape, std::chrono::milliseconds(0), 0, ArmedReadingEnded());
      } else {
        AfterReading(three);
        first = LastLine();
        last = hands->Do(escape, std::chrono::milliseconds(90));
      }
      Within(2 * kEffectMs, [&] {
        return hands->Idle() && watch.Shown() >= shown + 2 && watch.Closed() == watch.Shown() &&
               !f4->cmdInfo->isDown();
      });
      TakeAllInput();
      ++out.times;
      out.both += watch.Shown() == shown + 2 && watch.Closed() == watch.Shown() && watch.GivenUp() == givenUp;
      out.one += watch.Shown() == shown + 1;
      out.leftOpen += watch.GivenUp() - givenUp;
    };
    // Inside: the three before the reading's tick ended, the last Escape
    // after it and before the next reading.
    const auto arranged = [&] {
      const Asked a = hands->AskedAround(first), b = hands->AskedAround(last);
      const size_t from = Armed();
      const std::optional<TimePoint> end = ReadingEnd(from);
      if (from == kNoBoundary || !end) return false;
      const bool fell =
          a.atStart > from && a.endedAt < *end && b.startedAt > *end && b.atEnd == from + kRequestsPerReading;
      if (fell) {
        if (const std::optional<double> start = clock->TimeOf(from))
          afterStart.push_back(clock->At(b.startedAt) - *start);
        afterEnd.push_back(clock->At(b.startedAt) - clock->At(*end));
      }
      return fell;
    };
    const auto between = [&] {
      const Asked a = hands->AskedAround(first), b = hands->AskedAround(last);
      return Armed() != kNoBoundary && a.atStart == Armed() && b.atEnd == Armed();
    };
    Outcome control;
    BetweenReadingsTimes(2, [&](int) { once(false, control); }, between);
    EXPECT_EQ(control.both, control.times) << "between readings " << control.Text();
    Outcome inReading;
    InsideReadings([&](int) { once(true, inReading); }, arranged,
                   [&] { return inReading.times - inReading.both; });
    EXPECT_EQ(inReading.both, inReading.times) << "the last Escape after the reading " << inReading.Text();
    if (!afterStart.empty() && !afterEnd.empty())
      std::cout << "[ timing ] the last Escape began "
                << int(*std::min_element(afterStart.begin(), afterStart.end())) << ".."
                << int(*std::max_element(afterStart.begin(), afterStart.end()))
                << " ms after the reading's first request, "
                << int(*std::min_element(afterEnd.begin(), afterEnd.end())) << ".."
                << int(*std::max_element(afterEnd.begin(), afterEnd.end())) << " ms after its end\n";
  }

  // Nothing doubled comes after the last one: a tab clicked after it is
  // shown once it has been dealt with.
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  const int shown = watch.Shown();
  hands->Do(ClickAt(bar, bar->tabRect(1).center(), 60));
  ASSERT_TRUE(Until([&] { return bar->currentIndex() == 1 && !DialogOver(); }));
  TakeAllInput();
  EXPECT_EQ(watch.Shown(), shown);
  EXPECT_FALSE(f4->cmdInfo->isDown());
  // The run goes on.
  ASSERT_TRUE(f4->Online->Run().Active());
  const int32_t sets = St().SetViewState.SetCount;
  EXPECT_TRUE(Until([&] { return St().SetViewState.SetCount > sets; }));
  EXPECT_EQ(hands->Failed(), 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// ---------------------------------------------------------------------------
// A right click on the value caption, then Down Down.

// The right click opens the column-order dialog and the keys made right
// after it move its selection two rows down from where it stands when the
// dialog opens, as they do where no reading overlaps them; the test then
// closes the dialog with Escape.
//
// The column-order dialog open as a reading begins and closed inside it
// (by "Abbrechen", by Escape), then 100 ms after the close a right click on
// a legend symbol of the caption (its colour asked for) or a click on a tab:
// the dialog closes and the click is carried out once.
TEST_F(RunInputQueue, DownKeysRightAfterARightClickOnTheCaptionMoveTheColumnOrderSelection) {
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  // The list's current row as the dialog closes; the dialog is closed with
  // Escape once it stands, made after the keys of the test.
  int rowAtClose = -100;
  int otherDialogs = 0;
  DialogWatch watch([&](QWidget* dialog) {
    if (auto handle = opened) return handle(dialog);
    auto* h3 = qobject_cast<FormH3*>(dialog);
    if (!h3) {
      ++otherDialogs;
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
      return;
    }
    QObject::connect(h3, &QDialog::finished, [h3, &rowAtClose] { rowAtClose = h3->lstOrder->currentRow(); });
    hands->Do(Line({x_input::FocusWords(qulonglong(dialog->winId())), {"key", "Escape"}}));
  });
  watch.GiveUpAfter(kEffectMs);
  const QRect caption = f4->flxHeader->visualRect(f4->flxHeader->model()->index(0, 1));
  ASSERT_TRUE(caption.isValid());
  const auto rightClick = [&] { return ClickAt(f4->flxHeader->viewport(), caption.center(), 60, "3"); };
  const auto withKeys = [&] {
    return Line({rightClick(), Sleep(40), {"key", "Down"}, Sleep(40), {"key", "Down"}});
  };
  // One line made by give(); the row the dialog closed with (-100 when no
  // dialog, or not one, opened).
  const auto once = [&](std::vector<std::string> line,
                        const std::function<void(std::vector<std::string>)>& give) {
    const int shown = watch.Shown();
    rowAtClose = -100;
    give(std::move(line));
    Within(2 * kEffectMs,
           [&] { return hands->Idle() && watch.Shown() > shown && watch.Closed() == watch.Shown(); });
    EXPECT_EQ(watch.Shown(), shown + 1) << "the right click opened " << watch.Shown() - shown << " dialogs";
    return watch.Shown() == shown + 1 && watch.Closed() == watch.Shown() ? rowAtClose : -100;
  };
  const auto now = [&](std::vector<std::string> line) { hands->Do(std::move(line)); };

  // Without a run: where the selection stands as the dialog opens, and
  // where the keys put it.
  const int start = once(rightClick(), now);
  ASSERT_NE(start, -100);
  const int moved = once(withKeys(), now);
  ASSERT_EQ(moved, start + 2) << "without a run the keys moved the selection from row " << start;
  ASSERT_EQ(watch.GivenUp(), 0);

  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  BetweenReadingsTimes(2, [&](int) {
    EXPECT_EQ(once(withKeys(), [&](std::vector<std::string> line) { BetweenReadings(std::move(line)); }),
              start + 2)
        << "between readings";
  });

  std::vector<int> rows;
  InsideReadings([&](int) {
    rows.push_back(once(withKeys(), [&](std::vector<std::string> line) { InReading(std::move(line)); }));
  });
  const auto movedTwo = std::count(rows.begin(), rows.end(), start + 2);
  std::ostringstream seen;
  for (int r : rows) seen << ' ' << (r == -100 ? std::string("-") : std::to_string(r));
  EXPECT_EQ(movedTwo, long(rows.size()))
      << "inside a reading the selection stood at row " << start + 2 << " in " << movedTwo << " of "
      << rows.size() << " dialogs; rows at close:" << seen.str() << " (from row " << start << ")";

  // The dialog open as the reading begins, closed inside it, a click after
  // (without a window manager: under one the wiring dialog's test has it).
  if (!x_input::UnderWindowManager()) {
    KGrid* header = f4->flxHeader;
    QTabBar* tabs = f4->tabPage->Bar();
    int legendCol = -1;
    for (int c = 1; c < header->Cols() && legendCol < 0; ++c)
      if (!header->CellPicture(1, c).isNull() && header->ColData(c) >= 0 &&
          header->ColData(c) < QuantityCount)
        legendCol = c;
    ASSERT_GE(legendCol, 0) << "the caption shows no legend symbol";
    const QPoint legend = header->visualRect(header->model()->index(1, legendCol)).center();
    int colours = 0;
    const auto cancel = [](QWidget* dialog) {
      auto* h3 = qobject_cast<FormH3*>(dialog);
      return h3 ? ClickOn(h3->cmdCancel) : std::vector<std::string>();
    };
    const std::vector<CloseThenClick> cases = {
        {"column order closed by \"Abbrechen\", then a right click on a legend symbol", rightClick(), cancel,
         [header, legend] { return ClickAt(header->viewport(), legend, 40, "3"); },
         [&](bool after) {
           if (!after) colours = dialogs.colourRequests;
           return dialogs.colourRequests == colours + 1;
         }},
        {"column order closed by Escape, then a tab", rightClick(),
         [](QWidget*) { return std::vector<std::string>{"key", "Escape"}; },
         [tabs] { return ClickAt(tabs, tabs->tabRect(0).center(), 40); },
         [tabs](bool) { return tabs->currentIndex() == 0; }},
    };
    CloseThenClickCases(watch, cases, [&] { ShowTab(1); });
  }
  EXPECT_EQ(watch.GivenUp(), 0);
  EXPECT_EQ(otherDialogs, 0);
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
}

// ---------------------------------------------------------------------------
// A click into the value grid's scroll bar below the handle, then a tab.

// The click pages the grid down once, by a page, and the tab clicked right
// after it is shown; afterwards the grid stays where the click put it while
// the run stores further sets, as between readings.
TEST_F(RunInputQueue, AClickIntoTheGridsBarThenATabPageOnceAndShowTheTab) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  QScrollBar* bar = f4->ScrollFlex;
  QTabBar* tabs = f4->tabPage->Bar();
  ASSERT_EQ(tabs->tabText(0), QStringLiteral("Einstellungen"));
  // Sets enough that a page down from the top stays short of the last
  // step (where the grid follows the run); the run adds more meanwhile.
  ASSERT_TRUE(RunEventsUntil([&] { return bar->maximum() > bar->minimum() + bar->pageStep() + 1; }))
      << "the run gave the bar no range: max " << bar->maximum() << ", page " << bar->pageStep();
  int changes = 0;
  QObject::connect(bar, &QScrollBar::valueChanged, [&](int) { ++changes; });

  struct Outcome {
    int times = 0, pagedOnce = 0, tabShown = 0, stayed = 0;  // stayed: of those watched
    std::string Text() const {
      std::ostringstream o;
      o << "of " << times << ": " << pagedOnce << " paged once, " << tabShown << " showed the tab, " << stayed
        << " stayed through the next reading";
      return o.str();
    }
  };
  std::string firstMiss;
  // One click and tab made by give(); with `stay`, the grid is then
  // watched through the next reading.
  const auto once = [&](const std::function<void(std::vector<std::string>)>& give, bool stay, Outcome& out) {
    ASSERT_NO_FATAL_FAILURE(ShowTab(1));
    bar->setValue(bar->minimum());
    const int from = bar->value(), step = bar->pageStep();
    ASSERT_GT(bar->maximum(), from + step + 1);
    const QRect groove = BarPart(bar, from, QStyle::SC_ScrollBarAddPage);
    ASSERT_TRUE(groove.isValid() && groove.height() > 4) << "no groove below the handle";
    changes = 0;
    give(Line({ClickAt(bar, groove.center(), 40), Sleep(60), ClickAt(tabs, tabs->tabRect(0).center(), 40)}));
    const bool tab = Within(kEffectMs, [&] { return hands->Idle() && tabs->currentIndex() == 0; });
    TakeAllInput();
    ++out.times;
    out.tabShown += tab;
    const bool paged = bar->value() == from + step && changes == 1 &&
                       RepeatOf(bar) == QAbstractSlider::SliderNoAction && !bar->isSliderDown();
    out.pagedOnce += paged;
    if (!paged && firstMiss.empty())
      firstMiss = "value " + std::to_string(from) + " -> " + std::to_string(bar->value()) + " (page " +
                  std::to_string(step) + ") in " + std::to_string(changes) + " changes";
    if (!stay) return;
    // Through the next reading the grid stays where it is.
    const int after = bar->value();
    const int32_t sets = St().SetViewState.SetCount;
    ASSERT_TRUE(Until([&] { return St().SetViewState.SetCount > sets; }));
    out.stayed += bar->value() == after && St().SetViewState.FirstVisibleSet[0] == after;
  };

  // Between readings: a page down, once; the tab; the grid stays.
  Outcome between;
  BetweenReadingsTimes(2, [&](int) {
    once([&](std::vector<std::string> l) { BetweenReadings(std::move(l)); }, true, between);
  });
  ASSERT_EQ(between.pagedOnce, between.times) << "between readings " << between.Text() << "; " << firstMiss;
  ASSERT_EQ(between.tabShown, between.times) << "between readings " << between.Text();
  ASSERT_EQ(between.stayed, between.times) << "between readings " << between.Text();

  Outcome inside;
  // Watching the grid through the next reading costs that reading: every
  // fourth time.
  int stays = 0;
  InsideReadings([&](int n) {
    const bool stay = n % 4 == 3;
    stays += stay;
    once([&](std::vector<std::string> l) { InReading(std::move(l)); }, stay, inside);
  });
  EXPECT_EQ(inside.pagedOnce, inside.times)
      << "inside a reading " << inside.Text() << "; first miss: " << firstMiss;
  EXPECT_EQ(inside.tabShown, inside.times) << "inside a reading " << inside.Text();
  EXPECT_EQ(inside.stayed, stays) << "inside a reading " << inside.Text();
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
}

// ---------------------------------------------------------------------------
// Taps: press and release at once, the pointer moved away right after.

// The legend symbol of the value caption (its visibility toggles), "?"
// (its dialog opens, then closed with Escape) and a tab (shown): a tap on
// each made inside a reading is carried out exactly once.
//
// A finger's tap on a touch screen (pressed, lifted 40 ms later) on a tab
// and on "?" is carried out once too, between readings and inside one (Qt
// makes a click of it), and a widget that takes touch itself gets the tap's
// begin and end, once.
TEST_F(RunInputQueue, ATapInsideAReadingIsCarriedOutOnce) {
  ASSERT_NO_FATAL_FAILURE(StartTheRun());
  DialogWatch watch([&](QWidget* dialog) {
    hands->Do(Line({x_input::FocusWords(qulonglong(dialog->winId())), {"key", "Escape"}}));
  });
  watch.GiveUpAfter(kEffectMs);
  QTabBar* tabs = f4->tabPage->Bar();
  KGrid* header = f4->flxHeader;

  // The first column of the caption whose legend row shows a symbol.
  int legendCol = -1;
  for (int c = 1; c < header->Cols() && legendCol < 0; ++c)
    if (!header->CellPicture(1, c).isNull() && header->ColData(c) >= 0 && header->ColData(c) < QuantityCount)
      legendCol = c;
  ASSERT_GE(legendCol, 0) << "the caption shows no legend symbol";
  const int q = int(header->ColData(legendCol));
  const auto toggled = [](int32_t v) { return v == 0 ? 1 : (v == 1 ? 0 : std::abs(v - 1)); };

  // A target: its tab, where to tap, and whether the tap has been carried
  // out (asked once before it, with done(false), to note the state).
  struct Target {
    const char* name;
    int tab;
    std::function<QPoint()> at;  // global
    std::function<bool(bool)> done;
  };
  int32_t legendBefore = 0;
  int shownBefore = 0, tabTo = 0;
  const std::vector<Target> targets = {
      {"legend symbol", 1,
       [&] {
         return header->viewport()->mapToGlobal(
             header->visualRect(header->model()->index(1, legendCol)).center());
       },
       [&](bool after) {
         if (!after) legendBefore = St().QuantityVisible[size_t(q)];
         return St().QuantityVisible[size_t(q)] == toggled(legendBefore);
       }},
      {"\"?\"", 0, [&] { return f4->cmdInfo->mapToGlobal(f4->cmdInfo->rect().center()); },
       [&](bool after) {
         if (!after) shownBefore = watch.Shown();
         return watch.Shown() == shownBefore + 1 && watch.Closed() == watch.Shown();
       }},
      {"tab", -1, [&] { return tabs->mapToGlobal(tabs->tabRect(tabTo).center()); },
       [&](bool after) {
         if (!after) tabTo = tabs->currentIndex() == 0 ? 1 : 0;
         return tabs->currentIndex() == tabTo;
       }},
  };

  const QPoint far = FarPoint();
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    if (t.tab >= 0) {
      ASSERT_NO_FATAL_FAILURE(ShowTab(t.tab));
    }
    int carried = 0, times = 0;
    InsideReadings([&](int) {
      t.done(false);
      const QPoint at = t.at();
      InReading({"mousemove", Number(at.x()), Number(at.y()), "click", "1", "mousemove", Number(far.x()),
                 Number(far.y())});
      ++times;
      if (Within(kEffectMs, [&] { return hands->Idle() && t.done(true) && !DialogOver(); })) ++carried;
    });
    EXPECT_EQ(carried, times) << t.name << ": " << carried << " of " << times << " taps carried out";
  }

  // Touch taps, with a widget that takes touch itself in a corner of the
  // main window. They reach Qt beside the X server, so a window manager
  // changes nothing for them: made only without one.
  if (!x_input::UnderWindowManager()) {
    QWidget* top = Form1::Existing();
    TouchPad pad(top);
    pad.setFixedSize(32, 32);
    pad.move(4, top->height() - pad.height() - 4);
    pad.show();
    pad.raise();
    const QPointer<QWindow> window = top->windowHandle();
    size_t padBefore = 0;
    std::vector<Target> touched = {targets[1], targets[2]};
    touched.push_back({"touch widget", -1, [&] { return pad.mapToGlobal(pad.rect().center()); },
                       [&](bool after) {
                         if (!after) padBefore = pad.seen.size();
                         return pad.seen.size() == padBefore + 2 && pad.seen[padBefore] == QEvent::TouchBegin &&
                                pad.seen[padBefore + 1] == QEvent::TouchEnd;
                       }});
    // The press and the release handed to the window system: from the
    // hands' thread through the GUI thread, which counts in `inReading`
    // those it handed on while the reading the line was armed for ran.
    auto inReading = std::make_shared<std::atomic<int>>(0);
    const auto tapAt = [&](QPoint at) {
      *inReading = 0;
      return [this, window, at, inReading] {
        const auto note = [this, inReading] {
          if (InsideReadingAfter(Armed())) ++*inReading;
        };
        touch_input::TouchFromThread(window, at, QEventPoint::State::Pressed, note);
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        touch_input::TouchFromThread(window, at, QEventPoint::State::Released, note);
      };
    };
    for (const Target& t : touched) {
      SCOPED_TRACE(std::string("touch on ") + t.name);
      if (t.tab >= 0) {
        ASSERT_NO_FATAL_FAILURE(ShowTab(t.tab));
      }
      const auto once = [&](bool inside, int& carried, int& times) {
        t.done(false);
        const QPoint at = t.at();
        if (inside)
          InReading(tapAt(at));
        else
          AfterReading(tapAt(at));
        ++times;
        if (Within(kEffectMs, [&] { return hands->Idle() && t.done(true) && !DialogOver(); })) {
          TakeAllInput();
          carried += t.done(true);
        }
      };
      int carried = 0, times = 0;
      BetweenReadingsTimes(2, [&](int) { once(false, carried, times); });
      EXPECT_EQ(carried, times) << "touch on " << t.name << " between readings: " << carried << " of "
                                << times << " taps carried out";
      carried = times = 0;
      InsideReadings([&](int) { once(true, carried, times); },
                     [&] { return Fell() == Overlap::Inside && *inReading == 2; },
                     [&] { return times - carried; });
      EXPECT_EQ(carried, times) << "touch on " << t.name << " inside a reading: " << carried << " of "
                                << times << " taps carried out";
    }
  }

  // Nothing doubled comes after the last one.
  const int shown = watch.Shown();
  const int32_t legend = St().QuantityVisible[size_t(q)];
  const int to = tabs->currentIndex() == 0 ? 1 : 0;
  hands->Do(ClickAt(tabs, tabs->tabRect(to).center(), 60));
  ASSERT_TRUE(Until([&] { return tabs->currentIndex() == to && !DialogOver(); }));
  TakeAllInput();
  EXPECT_EQ(watch.Shown(), shown);
  EXPECT_EQ(St().QuantityVisible[size_t(q)], legend);
  EXPECT_EQ(watch.GivenUp(), 0);
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_EQ(hands->Failed(), 0);
}

}  // namespace
}  // namespace run_input_queue_test_file
