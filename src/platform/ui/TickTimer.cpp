#include "platform/ui/TickTimer.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimerEvent>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"

void TickTimer::timerEvent(QTimerEvent* e) {
  if (e->timerId() != timerId()) {
    QTimer::timerEvent(e);
    return;
  }
  // One tick on its way at a time: a timer that fires again before it ran
  // adds none.
  if (due_) return;
  due_ = true;
  QMetaObject::invokeMethod(this, &TickTimer::runTick, Qt::QueuedConnection);
}

void TickTimer::runTick() {
  due_ = false;
  if (!isActive()) return;             // stopped meanwhile
  if (running_) return;                // skipped: the running tick is not re-entered
  if (LongOperationRunning()) return;  // skipped: another operation is under way
  // The input kept during the last tick runs before the next one.
  if (KeptInputWaiting()) {
    due_ = true;
    QMetaObject::invokeMethod(this, &TickTimer::runTick, Qt::QueuedConnection);
    return;
  }
  running_ = true;
  QPointer<TickTimer> self(this);
  // Emits timeout as the timer's own event does; the handlers run inside.
  QTimerEvent tick(timerId());
  QTimer::timerEvent(&tick);
  if (self) running_ = false;
}
