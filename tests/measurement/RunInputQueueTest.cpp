// Two actions of the user made back to back inside one of page 4's readings
// (ctest entry run_input_queue_under_xvfb): they are carried out after the
// reading as if they had waited in the window system's queue until then,
// the same events in the same order, each to the window and widget it
// would reach then, under the modal rules that hold then:
// - "?" clicked, then Escape or Space: the wiring dialog the click opens
//   takes the key and closes, and no second dialog opens;
// - a right click on the value caption, then Down Down: the column-order
//   dialog opens and its selection has moved two rows;
// - a click into the value grid's scroll bar below the handle, then a tab:
//   the grid has moved one page, once, and the tab is shown;
// - a tap (press and release at once, the pointer moved away right after)
//   on the legend symbol, on "?" and on a tab is carried out once.
// Each is checked against the same actions made where no reading overlaps
// them. The spacing of the readings each test saw is printed (not checked).
// Offscreen the suite is skipped.
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/ProgramState.h"
#include "evaluation/ui/FormH3.h"
#include "support/RunInputRig.h"
#include "support/ScrollBarParts.h"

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

 private:
  void Run() {
    const auto start = std::chrono::steady_clock::now();
    size_t seen = sim_->Requests().size();
    while (!stop_) {
      const size_t n = sim_->Requests().size();
      if (n > seen) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::lock_guard<std::mutex> hold(lock_);
        for (; seen < n; ++seen) times_.push_back(ms);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  const SimInstrument* sim_;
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

class RunInputQueue : public run_input_rig::RunInputRig {
 protected:
  void SetUp() override {
    RunInputRig::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    clock = std::make_unique<RequestClock>(sim.get());
  }

  void TearDown() override {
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

  // Gives the hands a line that runs as the next reading's first request
  // reaches the instrument. Called between two ticks (from the test's own
  // loop, not from a wait inside a reading).
  void InReading(std::vector<std::string> line) {
    armed_ = sim->Requests().size();
    line_ = hands->Do(std::move(line), std::chrono::milliseconds(0), armed_);
    inside_ = true;
  }

  // Gives the hands a line right after a reading has ended: it is over long
  // before the next one begins, half a second later.
  void BetweenReadings(std::vector<std::string> line) {
    const size_t asked = sim->Requests().size();
    ASSERT_TRUE(RunEventsUntil([&] { return sim->Requests().size() > asked; }));
    armed_ = sim->Requests().size();
    line_ = hands->Do(std::move(line));
    inside_ = false;
  }

  // Where the last line given fell, once it has run: inside a reading when
  // its first action came after the reading's first request and its last
  // before the reading's last exchange began; between readings when no
  // request came while it ran.
  Overlap Fell() const {
    const run_input_rig::Hands::Asked a = hands->AskedAround(line_);
    if (inside_)
      return a.atStart > armed_ && a.atEnd < armed_ + kRequestsPerReading ? Overlap::Inside
                                                                          : Overlap::Neither;
    return a.atStart == armed_ && a.atEnd == armed_ ? Overlap::Between : Overlap::Neither;
  }

  // Repeats one(n), which makes its actions with InReading and checks their
  // outcome, until they have fallen inside a reading kTimes times (a
  // heavily loaded machine may stretch a line past its reading's end; the
  // outcome must be the same then, but it does not count).
  void InsideReadings(const std::function<void(int)>& one) {
    int inside = 0, n = 0;
    for (; inside < kTimes && n < 3 * kTimes; ++n) {
      one(n);
      if (HasFatalFailure()) return;
      EXPECT_TRUE(hands->Idle());
      if (Fell() == Overlap::Inside) ++inside;
    }
    EXPECT_EQ(inside, kTimes) << "only " << inside << " of " << n
                              << " pairs of actions fell inside a reading";
  }

  // The same, kTimes over, where no reading overlaps the actions.
  void BetweenReadingsTimes(int times, const std::function<void(int)>& one) {
    int between = 0, n = 0;
    for (; between < times && n < 3 * times; ++n) {
      one(n);
      if (HasFatalFailure()) return;
      if (Fell() == Overlap::Between) ++between;
    }
    EXPECT_EQ(between, times) << "only " << between << " of " << n
                              << " pairs of actions fell between readings";
  }

  // A point of the main window away from the page's controls.
  static QPoint FarPoint() {
    QWidget* top = Form1::Existing();
    return top->mapToGlobal(QPoint(top->width() - 4, top->height() - 4));
  }

  std::unique_ptr<RequestClock> clock;

 private:
  size_t armed_ = 0;
  int line_ = -1;
  bool inside_ = false;
};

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
TEST_F(RunInputQueue, AKeyRightAfterAClickOnInfoClosesTheDialogTheClickOpened) {
  ASSERT_NO_FATAL_FAILURE(ShowTab(0));
  DialogWatch watch([](QWidget*) {});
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

  // Nothing doubled comes after the last one: a tab clicked after it is
  // shown once it has been dealt with.
  const int shown = watch.Shown();
  QTabBar* bar = f4->tabPage->Bar();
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
TEST_F(RunInputQueue, DownKeysRightAfterARightClickOnTheCaptionMoveTheColumnOrderSelection) {
  ASSERT_NO_FATAL_FAILURE(ShowTab(1));
  // The list's current row as the dialog closes; the dialog is closed with
  // Escape once it stands, made after the keys of the test.
  int rowAtClose = -100;
  int otherDialogs = 0;
  DialogWatch watch([&](QWidget* dialog) {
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
