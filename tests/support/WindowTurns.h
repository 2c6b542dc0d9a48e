#pragma once
// The window's turns during an operation, on a clock the test drives
// (SteppingClock.h): an event posted to the application that posts itself
// again each time it runs, as any event of another window would come. Each
// run while the operation is under way notes the clock's time, so the
// largest stretch without a turn is known exactly, in the time the program
// itself read while it worked.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

#include "support/SteppingClock.h"

// The window gets a turn at least this often while a long operation or an
// instrument wait runs, measured on the program's clock.
inline constexpr std::chrono::milliseconds kWindowTurnSpacing{20};

class WindowTurns : public QObject {
 public:
  // inside: true while the operation is under way (LongOperationRunning,
  // ExchangeRunning); runs outside it are not noted.
  WindowTurns(const SteppingClock& clock, std::function<bool()> inside) : clock_(clock), inside_(std::move(inside)) {}

  // Runs at each run inside the operation, after its time is noted (input
  // the test makes meanwhile).
  std::function<void()> onRun;

  // The operation begins now: notes the time and posts the first event.
  void Begin() {
    begin_ = end_ = clock_.Time();
    runs_.clear();
    active_ = true;
    QCoreApplication::postEvent(this, new QEvent(Type()));
  }
  // The operation has ended: notes the time; no event is posted any more.
  void End() {
    end_ = clock_.Time();
    active_ = false;
  }

  // The times of the runs inside the operation.
  const std::vector<std::chrono::nanoseconds>& Runs() const { return runs_; }
  // The operation's length on the clock.
  std::chrono::nanoseconds Length() const { return end_ - begin_; }
  // The longest stretch without a run, from Begin to End.
  std::chrono::nanoseconds LargestGap() const {
    std::chrono::nanoseconds last = begin_, gap{0};
    for (std::chrono::nanoseconds t : runs_) {
      gap = std::max(gap, t - last);
      last = t;
    }
    return std::max(gap, end_ - last);
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != Type()) return QObject::event(e);
    if (!active_) return true;
    if (inside_()) {
      runs_.push_back(clock_.Time());
      if (onRun) onRun();
    }
    QCoreApplication::postEvent(this, new QEvent(Type()));
    return true;
  }

 private:
  static QEvent::Type Type() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
  }

  const SteppingClock& clock_;
  std::function<bool()> inside_;
  std::vector<std::chrono::nanoseconds> runs_;
  std::chrono::nanoseconds begin_{0}, end_{0};
  bool active_ = false;
};
