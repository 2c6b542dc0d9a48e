#pragma once
// Runs the window's events until a condition holds. The cap of a minute only
// stops a test whose condition never comes; it is no bound on the code.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <functional>

// Runs the event loop until done() holds; false when a minute passed first.
inline bool RunEventsUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 60000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}
