#pragma once
// The window's side of an instrument exchange (platform/ExchangeScope.h).
// While an exchange runs:
// - the waits process the window's events other than user input, so the
//   window repaints, follows resizes and runs the timers of other windows;
// - the wait pointer shows that the program is busy;
// - the user's input (mouse, keys, wheel, touch, shortcuts, closing a window)
//   is dropped, not run after the exchange;
// - except a click on a control that ends the running operation (page 4's
//   stop, page 10's no-load cancel, the address search's cancel): it is held
//   and goes on to the control after the exchange, or as soon as the
//   operation asks for it (TakeEndOperationClick, once its reading is in);
// - except a click on a control that a page keeps clicks for, made during
//   one of its ticks (KeptClicksTick): it runs once after that tick;
// - a message box that the exchange itself opens gets its input as usual.
#include <QObject>
#include <functional>

class QWidget;

// A window that talks to the instrument attaches itself: while at least one
// attached window lives, exchanges keep the program's windows alive. Without
// one (a run without windows) an exchange processes no events at all.
void AttachExchangeWindow(QObject* window);

// A control that ends the running operation. Only an enabled control counts:
// a click on a disabled one is dropped like any other input. The control
// leaves the list when it is deleted.
void AddEndOperationControl(QWidget* control);
void RemoveEndOperationControl(QWidget* control);

// A control whose mouse clicks (press and release of one button) are kept
// during the exchanges of a tick that keeps clicks, instead of dropped: page
// 4's tabs, grids and scroll bar while a measurement reads the instrument. A
// click on a widget inside the control counts as well, a click on a disabled
// one is dropped. A page adds its controls while it is shown and removes them
// when it is hidden; a control leaves the list when it is deleted.
void AddKeptClickControl(QWidget* control);
void RemoveKeptClickControl(QWidget* control);

// A tick that keeps the clicks on those controls made during its exchanges.
// When it ends, they are run once each, in their order, after the tick has
// returned to the event loop, each one only if its widget still exists, is
// enabled and shown, no exchange is running and no dialog stands in its way,
// and goesOn still holds then. Drop() forgets them (the tick ended the run).
// Clicks made during an exchange outside such a tick are dropped as before.
class KeptClicksTick {
 public:
  explicit KeptClicksTick(std::function<bool()> goesOn);
  ~KeptClicksTick();
  KeptClicksTick(const KeptClicksTick&) = delete;
  KeptClicksTick& operator=(const KeptClicksTick&) = delete;
  void Drop() { dropped_ = true; }

 private:
  std::function<bool()> goesOn_;
  bool dropped_ = false;
};
