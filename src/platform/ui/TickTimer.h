#pragma once
// The timer of a page whose ticks talk to the instrument (page 4's sample
// tick, page 10's no-load tick). A tick's exchange lets the window's events
// run while it waits, and a message box shown by a tick runs its own event
// loop: a tick of the same timer that arrives meanwhile is not started. Nor
// is a tick started while a long operation of the program lets the window's
// events run (LongOperationRunning). The ticks that follow come as usual.
#include <QTimer>

class TickTimer : public QTimer {
  Q_OBJECT
 public:
  explicit TickTimer(QObject* parent = nullptr) : QTimer(parent) {}
  // True while a tick of this timer runs.
  bool TickRunning() const { return running_; }

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  bool running_ = false;
};
