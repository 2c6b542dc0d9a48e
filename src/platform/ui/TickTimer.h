#pragma once
// The timer of a page whose ticks talk to the instrument (page 4's sample
// tick, page 10's no-load tick). A tick's exchange lets the window's events
// run while it waits, and a message box shown by a tick runs its own event
// loop: a tick of the same timer that arrives meanwhile is not started. Nor
// is a tick started while a long operation of the program lets the window's
// events run (LongOperationRunning). The ticks that follow come as usual.
//
// A tick runs from the event loop's pass after the one its timer fired in,
// never in the same pass: the user's input that came while the window was
// held (a tick whose commit outlasted the interval, a commit that waited
// for the disk) is handled before the next tick reads the instrument, where
// input is dropped. So a run whose every sample takes longer than its
// interval still takes keys and clicks between two samples.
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
  void runTick();
  bool running_ = false;
  bool due_ = false;  // a tick is on its way to the next pass
};
