#pragma once
// The window's side of an instrument exchange (platform/ExchangeScope.h).
// While an exchange runs:
// - the waits process the window's events other than user input, so the
//   window repaints, follows resizes and runs the timers of other windows;
// - the wait pointer shows that the program is busy;
// - during one of a page's ticks that keep input (KeptClicksTick: page 4's
//   readings while it measures, and the exchanges of its stop), the window
//   system's input (mouse, keys and the shortcuts they make, wheel, closing
//   a window, in every window of the program, a dialog over the page
//   included) is kept, in its order, across all exchanges of the tick;
//   nothing of it runs between two exchanges or inside a turn. Once the
//   tick has returned to the event loop it runs one event at a time, before
//   the next tick, as the window system would hand it on then: to its
//   window, a key to the window that has the focus then (within a window to
//   the widget that had the focus as the tick began, where the tick moved
//   the focus and that widget can still take it); input for a window that
//   is gone, hidden or blocked by a modal window other than itself is
//   dropped, and so is what falls on a disabled or hidden control. Input
//   made after the tick waits behind it. When the tick ended the run, its
//   input is dropped; a message box that the tick opens gets none of the
//   input made before it appeared; a dialog or box opened during the tick
//   takes its own input as usual;
// - outside such a tick the user's input is dropped, not run after the
//   exchange (the address search, page 3's diagnosis, transfer and reset,
//   page 10, the long operations):
// - except a click on a control that ends the running operation (page 4's
//   stop, page 10's no-load cancel, the address search's cancel): it is held
//   and goes on to the control after the exchange, or as soon as the
//   operation asks for it (TakeEndOperationClick, once its reading is in);
// - input that reaches a widget during a tick's exchange without its window
//   (an event posted to the widget, which the waits' turns deliver): a
//   click on a control that the page keeps clicks for, a wheel notch over
//   one it keeps the wheel for, and a drag on one it keeps drags for run
//   once after that tick (a drag whose button is still held goes on from
//   there); the rest is dropped;
// - except, where the window system's input is not kept, the releases while
//   a button pressed on a control that keeps drags before the exchange is
//   down: they go on to the control at once,
//   so the control is never left pressed and never keeps the mouse (the
//   drag's moves meanwhile are dropped, and its auto-repeat waits for the
//   exchange's end and ends with the release). In a tick, a scroll bar's
//   handle let go of by the release of the button that took it goes where
//   that button was released once the tick is over, as a move there would
//   have put it; another button's press and release are kept or dropped as
//   any other click;
// - the release of a mouse button whose press reached a widget before the
//   exchange goes to that widget from the event loop once no wait runs, also
//   when further waits follow before the loop runs (a button is not left
//   pressed, a click not half done, and no wait takes the release for new
//   input); a press dropped during the exchange is dropped with its
//   release, also when the release comes after;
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

// A control whose wheel notches are kept the same way: page 4's value grids
// and scroll bar. A notch over a widget inside the control counts as well;
// it runs as the same wheel event to the same widget.
void AddKeptWheelControl(QWidget* control);
void RemoveKeptWheelControl(QWidget* control);

// A control whose drags are kept as well: page 4's scroll bar. A press on it
// is kept with the last move of its button made during the tick and with its
// release. A drag begun and ended inside the tick runs as the press, a move
// to where the button was released, and the release: it ends where the user
// released it. A drag whose button is still held when the tick ends: a move
// or the release that comes before its turn still belongs to it (with the
// release it runs as a whole drag); at its turn, with the button still
// held, its press and last move go to the control through its window, as
// the user's press went, so that the moves and the release still to come
// reach the control: the handle follows the pointer, the auto-repeat of an
// arrow or the groove runs until the release. Only the control itself counts
// (a scroll bar, which has no children). A drag of the handle begun before
// the tick and released during it: the release goes to the control at once,
// and the handle goes where it was released after the tick (the grip's
// offset within the handle kept, as a move there would), like the input
// kept in the tick and with the same conditions.
void AddKeptDragControl(QWidget* control);
void RemoveKeptDragControl(QWidget* control);

// A tick that keeps the user's input made during its exchanges: the window
// system's, which runs once the tick has returned to the event loop, and
// the input posted on the controls above. The latter runs once each, in
// its order, after the tick, each only if its widget still exists, is
// enabled and shown, no exchange is running and no dialog stands in its way,
// and goesOn still holds then. Drop() drops both (the tick ended the run);
// a drag forgotten while its button is held does nothing, nor does its
// release. Input made during an exchange outside such a tick is dropped as
// before.
// True from the end of a tick that kept input until that input has run
// (or has opened a dialog): a page's next tick waits for it (TickTimer).
bool KeptInputWaiting();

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
