#pragma once
// The user's input through the X server (support/XInput.h) made while an
// exchange waits: the pointer put on a widget, and the wait of a tick that
// keeps input, during which the user does something that reaches the
// program's queue without running.
#include <QCursor>
#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "platform/ExchangeScope.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "support/RunEvents.h"
#include "support/XInput.h"

namespace x_input {

// The pointer moved onto `at` of w (w's coordinates), and what that move
// brought taken.
inline void MoveTo(const QWidget* w, QPoint at) {
  const QPoint g = w->mapToGlobal(at);
  // xdotool's --sync waits until the pointer has moved, in vain (for many
  // seconds) when it stands there already.
  if (QCursor::pos() == g) return TakeAllInput();
  const std::string x = std::to_string(g.x()), y = std::to_string(g.y());
  ASSERT_TRUE(RunXdotool({"mousemove", "--sync", x.c_str(), y.c_str()}));
  TakeAllInput();
}
inline void MoveTo(const QWidget* w) { MoveTo(w, w->rect().center()); }

// The window shown, given the keyboard through the X server and attached as
// a window that talks to the instrument (its exchanges keep it alive).
inline void ShowForInput(QWidget& window) {
  window.show();
  ASSERT_TRUE(RunEventsUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
  const std::string id = std::to_string(qulonglong(window.winId()));
  ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", id.c_str()}));
  AttachExchangeWindow(&window);
}

// The wait of a tick that keeps input: the user does `during`, and it
// reaches the program's queue, while nothing of it runs. A move of the
// window made after it shows when it has: the window system hands its
// events on in their order, and the turns take the move, not the input.
// (QGuiApplication::sync would run the input.)
inline void KeptWait(const QWidget& window, const std::vector<const char*>& during) {
  ExchangeScope exchange;
  QWindow* handle = window.windowHandle();
  const QPoint to = handle->position() + (handle->position().x() > 40 ? QPoint(-3, 0) : QPoint(3, 0));
  const std::string id = std::to_string(qulonglong(window.winId())), x = std::to_string(to.x()),
                    y = std::to_string(to.y());
  EXPECT_TRUE(RunXdotool(during));
  EXPECT_TRUE(RunXdotool({"windowmove", id.c_str(), x.c_str(), y.c_str()}));
  QElapsedTimer cap;
  cap.start();
  while (handle->position() != to && !cap.hasExpired(60000)) ExchangeWaiting();
  EXPECT_EQ(handle->position(), to) << "the window did not move";
}

}  // namespace x_input
