#pragma once
// The window's side of an instrument exchange (platform/ExchangeScope.h).
// While an exchange runs the waits process the window's events other than
// user input, so the window repaints, follows resizes and runs the timers of
// other windows, and the wait pointer shows that the program is busy. What
// becomes of the user's input meanwhile depends on the wait:
//
// - In a tick that keeps input (KeptClicksTick: page 4's readings while it
//   measures, and the exchanges of its stop), the input behaves as if it
//   had waited in the window system's queue until the tick returned to the
//   event loop. It is held where the platform layer hands it to the
//   program, before Qt's application object has looked at it: every event
//   of the window system's input (mouse, wheel, keys, touch, tablet, the
//   pointer entering or leaving a window, closing a window, in every window
//   of the program), and the text an input method or compose key hands to
//   the focus, goes into one queue in its order. It runs from the event
//   loop, before the next tick, each event handed on as the window system
//   hands it on then: to the window it was made for, under the modal rules
//   that hold then (a click made after closing a dialog in the same tick
//   reaches the window behind it), a touch that no widget takes makes its
//   mouse events then. A key, and the text of an input method, goes where
//   keys go then (a popup, the window with the focus, the modal window that
//   blocks it) and meets the shortcuts then, none behind a modal window;
//   where the tick moved the focus, it is first put back where it was as
//   the tick began. Keys behind a dialog that the queue opened wait for its
//   focus (at most a quarter of a second). Input made after the tick waits
//   behind the queue, and so do keys made while a dialog the queue opened
//   waits for the focus. When the tick ended the run, the queue is dropped;
//   a message box that the tick opens gets none of the input made before
//   it appeared.
// - Every other wait drops the input (the address search, page 3's
//   diagnosis, transfer and reset, page 10, the long operations), except a
//   click on the control that ends the running operation (held and taken
//   after the exchange, or when the operation asks for it), the release of
//   a button whose press reached a widget before the wait (it reaches that
//   widget from the event loop once no wait runs, so no button is left
//   pressed), and a message box that the exchange itself opens; a press
//   dropped during the wait is dropped with its release.
//
// Page 4's scroll bar (a control that keeps drags) held by a press made
// before the wait keeps its own rules in both: its moves meanwhile are
// dropped and its auto-repeat waits, the release of the button that holds
// it goes on at once (the bar is let go of), and in a keeping tick the
// handle then lands where that button was released, in the release's place
// in the queue.
#include <QObject>

class QWidget;

// A window that talks to the instrument attaches itself: while at least one
// attached window lives, exchanges keep the program's windows alive, and the
// window system's input passes here before Qt takes it. Without one (a run
// without windows) an exchange processes no events at all.
void AttachExchangeWindow(QObject* window);

// A control that ends the running operation. Only an enabled control counts:
// a click on a disabled one is dropped like any other input. The control
// leaves the list when it is deleted.
void AddEndOperationControl(QWidget* control);
void RemoveEndOperationControl(QWidget* control);

// A control whose drags keep their own rules while a press made before the
// wait holds it (above): page 4's scroll bar. Only the control itself counts
// (a scroll bar, which has no children). A page adds it while it is shown
// and removes it when it is hidden; it leaves the list when it is deleted.
void AddKeptDragControl(QWidget* control);
void RemoveKeptDragControl(QWidget* control);

// True from the end of a tick that kept input until that input has run
// (or has opened a dialog): a page's next tick waits for it (TickTimer).
bool KeptInputWaiting();

// A tick that keeps the user's input made during its exchanges (above).
// Drop(): the tick ended the run, and its input is dropped.
class KeptClicksTick {
 public:
  KeptClicksTick();
  ~KeptClicksTick();
  KeptClicksTick(const KeptClicksTick&) = delete;
  KeptClicksTick& operator=(const KeptClicksTick&) = delete;
  void Drop() { dropped_ = true; }

 private:
  bool dropped_ = false;
};
