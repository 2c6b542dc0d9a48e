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
// - a message box that the exchange itself opens gets its input as usual.
#include <QObject>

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
