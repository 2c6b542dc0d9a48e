#include "platform/ui/TickTimer.h"

#include <QPointer>

#include "platform/ExchangeScope.h"

void TickTimer::timerEvent(QTimerEvent* e) {
  if (running_) return;  // skipped: the running tick is not re-entered
  if (LongOperationRunning()) return;  // skipped: another operation is under way
  running_ = true;
  QPointer<TickTimer> self(this);
  // Emits timeout; the handlers run inside.
  QTimer::timerEvent(e);
  if (self) running_ = false;
}
