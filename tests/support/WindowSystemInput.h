#pragma once
// The user's input as a platform plugin hands it to Qt: into the window
// system's queue, from which the event loop takes each event in its turn
// and QGuiApplication makes the window's events of it. A wait that excludes
// user input leaves it queued, exactly like real input.
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "support/TouchInput.h"

namespace window_system_input {

using Async = QWindowSystemInterface::AsynchronousDelivery;

// The window system's time of an event: each a second after the one
// before, so that no two presses make a double click.
inline ulong NextTimestamp() {
  static ulong stamp = 0;
  return stamp += 1000;
}

// `button` pressed or released at `at` of w, or the pointer moved there
// (button: Qt::NoButton), with `held` down after it, for w's window.
inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  const QPointF local = w->window()->mapFromGlobal(global);
  QWindowSystemInterface::handleMouseEvent<Async>(w->window()->windowHandle(), NextTimestamp(), local, global,
                                                  held, button, type);
}

// A press and a release of button at `at` of w. pressOnly: the release
// does not come.
inline void Click(QWidget* w, QPoint at, bool pressOnly = false, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(w, QEvent::MouseButtonPress, at, button, button);
  if (!pressOnly) Mouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// A notch of the wheel down at `at` of w (the wheel has no delivery of its
// own to choose: it goes the default way, queued).
inline void Notch(QWidget* w, QPoint at) {
  const QPointF global = w->mapToGlobal(QPointF(at));
  QWindowSystemInterface::handleWheelEvent(w->window()->windowHandle(), NextTimestamp(),
                                           w->window()->mapFromGlobal(global), global, QPoint(),
                                           QPoint(0, -120));
}

// A key pressed and released for window, with the text it types.
inline void Key(QWindow* window, int key, const QString& text = QString()) {
  for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
    QWindowSystemInterface::handleKeyEvent<Async>(window, NextTimestamp(), t, key, Qt::NoModifier, text);
}

// Each letter of text typed for window (the key of a letter is its capital).
inline void Type(QWindow* window, const QString& text) {
  for (const QChar c : text) Key(window, c.toUpper().unicode(), QString(c));
}

// The queue taken at once, as the event loop does when nothing waits.
inline void HandOnNow() { QWindowSystemInterface::flushWindowSystemEvents(); }

// One finger put down on (state Pressed) or lifted from (Released) `at` of
// w, as the platform reports it (support/TouchInput.h).
inline void Touch(QWidget* w, QPoint at, QEventPoint::State state) {
  touch_input::Touch(w->window()->windowHandle(), w->mapToGlobal(at), state, NextTimestamp());
}

// A tap: one finger put down on `at` of w and lifted there.
inline void Tap(QWidget* w, QPoint at) {
  Touch(w, at, QEventPoint::State::Pressed);
  Touch(w, at, QEventPoint::State::Released);
}

}  // namespace window_system_input
