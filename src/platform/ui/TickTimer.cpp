#include "platform/ui/TickTimer.h"

#include <QPointer>

void TickTimer::timerEvent(QTimerEvent* e) {
  if (running_) return;  // skipped: the running tick is not re-entered
  running_ = true;
  QPointer<TickTimer> self(this);
  // Emits timeout; the handlers run inside.
  QTimer::timerEvent(e);
  if (self) running_ = false;
}
