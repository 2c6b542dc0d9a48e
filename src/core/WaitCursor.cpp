#include "core/WaitCursor.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {
// The pointer belongs to the window system; without a GUI application (a
// command-line run) there is nothing to show.
bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }
}  // namespace

void clsWaitCursor::Show() {
  if (shown_ || !HaveGui()) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  shown_ = true;
}

clsWaitCursor::~clsWaitCursor() {
  if (shown_ && HaveGui()) QGuiApplication::restoreOverrideCursor();
}
