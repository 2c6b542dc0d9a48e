#include "platform/ui/ExchangeInputFilter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/ExchangeScope.h"

// The window system's events are spontaneous, and Qt treats them so: a
// click gives the focus to the widget clicked only then. Input kept and run
// later is the window system's, and is marked so again (the class QEvent
// lets do it).
class QSpontaneKeyEvent {
 public:
  static void setSpontaneous(QEvent* e) { e->setSpontaneous(); }
};

namespace {

// Input of the user: what must not run while an exchange waits.
bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::EnterWhatsThisMode:
      return true;
    default:
      return false;
  }
}

// The input that makes a click (or its keyboard equivalent) on a control.
bool IsClickInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
      return true;
    default:
      return false;
  }
}

// One pass over everything pending, the user's input that the waits held
// back included. The waits leave that input queued in the window system's
// source of the event loop; the X11 one (on glib) looks at its queue again
// only after a wake-up of the loop, and the waits' own passes have used the
// last one up. Without a fresh one the pass would take none of the input,
// and it would stay queued until some later event happened to wake the loop:
// after the exchange, or after the whole operation.
void ProcessAllPending() {
  if (QAbstractEventDispatcher* d = QCoreApplication::eventDispatcher()) d->wakeUp();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The style option a scroll bar draws and hit-tests itself with.
QStyleOptionSlider OptionOf(const QScrollBar* bar) {
  struct Options : QScrollBar {
    using QScrollBar::initStyleOption;
  };
  QStyleOptionSlider o;
  (bar->*(&Options::initStyleOption))(&o);
  return o;
}

// Where a scroll bar's handle was taken: the grip's distance from the
// handle's leading edge along the bar, the handle's position then, and the
// button that holds it.
struct HandleGrip {
  int offset = 0;
  int from = 0;
  Qt::MouseButton button = Qt::LeftButton;
};

// The handle grip that the press e starts on bar, as the bar takes it: on
// the handle, or on the groove where the style moves the handle under the
// pointer and drags it from its middle. None when the press takes no handle
// (an arrow, a step of the groove, a button the bar ignores).
std::optional<HandleGrip> GripOf(const QScrollBar* bar, const QMouseEvent& e) {
  if (bar->minimum() == bar->maximum() || (e.buttons() & ~e.button())) return std::nullopt;
  QStyleOptionSlider o = OptionOf(bar);
  o.keyboardModifiers = e.modifiers();
  const QStyle* style = bar->style();
  const bool middleAbsolute = style->styleHint(QStyle::SH_ScrollBar_MiddleClickAbsolutePosition, &o, bar);
  const bool leftAbsolute = style->styleHint(QStyle::SH_ScrollBar_LeftClickAbsolutePosition, &o, bar);
  const bool left = e.button() == Qt::LeftButton;
  const bool middle = e.button() == Qt::MiddleButton;
  if (!left && !(middleAbsolute && middle)) return std::nullopt;
  const QPoint click = e.position().toPoint();
  const QStyle::SubControl part = style->hitTestComplexControl(QStyle::CC_ScrollBar, &o, click, bar);
  const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar);
  const bool across = bar->orientation() == Qt::Horizontal;
  if (part == QStyle::SC_ScrollBarSlider)
    return HandleGrip{across ? click.x() - handle.x() : click.y() - handle.y(), bar->sliderPosition(), e.button()};
  const bool groove = part == QStyle::SC_ScrollBarAddPage || part == QStyle::SC_ScrollBarSubPage;
  if (groove && ((middleAbsolute && middle) || (leftAbsolute && left)))
    return HandleGrip{(across ? handle.width() : handle.height()) / 2, bar->sliderPosition(), e.button()};
  return std::nullopt;
}

// Where the handle of bar stands when its grip is at `at`, as a move of the
// pointer there would put it: the handle's leading edge at the grip's
// distance before the pointer, or back where it was taken when the pointer
// is beyond the distance the style lets a drag go.
int HandlePositionAt(const QScrollBar* bar, const HandleGrip& grip, QPoint at) {
  QStyleOptionSlider o = OptionOf(bar);
  const QStyle* style = bar->style();
  const int reach = style->pixelMetric(QStyle::PM_MaximumDragDistance, &o, bar);
  if (reach >= 0 && !bar->rect().adjusted(-reach, -reach, reach, reach).contains(at)) return grip.from;
  const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, bar);
  const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar);
  int pos = 0;
  int first = 0;
  int last = 0;
  if (bar->orientation() == Qt::Horizontal) {
    pos = at.x();
    first = groove.x();
    last = groove.right() - handle.width() + 1;
    if (bar->layoutDirection() == Qt::RightToLeft) o.upsideDown = !o.upsideDown;
  } else {
    pos = at.y();
    first = groove.y();
    last = groove.bottom() - handle.height() + 1;
  }
  return QStyle::sliderValueFromPosition(o.minimum, o.maximum, pos - grip.offset - first, last - first,
                                         o.upsideDown);
}

// Notes whether a mouse button pressed on a control is still down: the
// presses and releases that reached the control itself; on a scroll bar,
// also where a press took its handle, until that button is released (the
// bar keeps the mouse until the last button is, but only the button that
// took the handle moves it).
class PressWatch : public QObject {
 public:
  explicit PressWatch(QWidget* control) : QObject(control), control_(control) { control->installEventFilter(this); }
  QWidget* Control() const { return control_; }
  bool Pressed() const { return pressed_; }
  // The handle the pressed button holds; none when it holds no handle or
  // has been released.
  const std::optional<HandleGrip>& Grip() const { return grip_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (obj != control_) return false;
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // Seen before the control takes it: the handle still stands where
        // the press found it.
        if (!pressed_) {
          const auto* bar = qobject_cast<const QScrollBar*>(control_);
          grip_ = bar ? GripOf(bar, *static_cast<QMouseEvent*>(e)) : std::nullopt;
        }
        pressed_ = true;
        break;
      case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(e);
        if (grip_ && m->button() == grip_->button) grip_.reset();
        if (m->buttons() == Qt::NoButton) {
          pressed_ = false;
          grip_.reset();
        }
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QWidget* control_;
  bool pressed_ = false;
  std::optional<HandleGrip> grip_;
};

class ExchangeInputFilter : public QObject, public ExchangeWindow {
 public:
  void Attach(QObject* window) {
    if (!window || !attached_.insert(window).second) return;
    QObject::connect(window, &QObject::destroyed, this, [this, window] {
      attached_.erase(window);
      if (attached_.empty()) SetExchangeWindow(nullptr);
    });
    SetExchangeWindow(this);
  }

  // A list of controls, each once; controls that are gone drop out.
  class Controls {
   public:
    void Add(QWidget* control) {
      Prune();
      if (control && std::find(list_.begin(), list_.end(), control) == list_.end()) list_.emplace_back(control);
    }
    void Remove(QWidget* control) {
      list_.erase(std::remove(list_.begin(), list_.end(), control), list_.end());
      Prune();
    }
    const std::vector<QPointer<QWidget>>& List() const { return list_; }

   private:
    void Prune() {
      list_.erase(std::remove_if(list_.begin(), list_.end(), [](const QPointer<QWidget>& c) { return !c; }),
                  list_.end());
    }
    std::vector<QPointer<QWidget>> list_;
  };

  void AddControl(QWidget* control) { controls_.Add(control); }
  void RemoveControl(QWidget* control) { controls_.Remove(control); }
  void AddKeptControl(QWidget* control) { keptControls_.Add(control); }
  void RemoveKeptControl(QWidget* control) { keptControls_.Remove(control); }
  void AddWheelControl(QWidget* control) { wheelControls_.Add(control); }
  void RemoveWheelControl(QWidget* control) { wheelControls_.Remove(control); }

  void AddDragControl(QWidget* control) {
    PruneDrags();
    if (!control || WatchOf(control)) return;
    drags_.emplace_back(new PressWatch(control));
  }
  void RemoveDragControl(QWidget* control) {
    if (PressWatch* w = WatchOf(control)) delete w;
    PruneDrags();
  }

  void TickBegins() {
    if (keepingTicks_++ > 0) return;
    focusAtBegin_ = QApplication::focusWidget();
    modalAtTick_ = QApplication::activeModalWidget();
    Install();
  }

  void TickEnds(bool dropped, std::function<bool()> goesOn) {
    if (--keepingTicks_ > 0) return;
    auto kept = std::make_shared<std::vector<Kept>>(std::move(kept_));
    kept_.clear();
    int open = open_;
    open_ = -1;
    // A press whose release did not come during the tick is no click; on a
    // control that keeps drags it goes on after the tick, the button held.
    if (open >= 0 && !(*kept)[size_t(open)].drag) {
      kept->erase(kept->begin() + open);
      open = -1;
    }
    // The window system's input made during the tick, kept in its order,
    // runs once the tick has returned to the event loop, as if it had been
    // made then, unless the tick ended the run.
    if (dropped) DropQueuedInput();
    else ReplayAfterTheTick();
    if (dropped || kept->empty()) {
      Watch(HeldDrag() != nullptr);
      return;
    }
    // Until the kept input runs, the held button's moves and its release go
    // to the drag it belongs to.
    pending_ = kept;
    pendingOpen_ = open;
    Watch(open >= 0);
    // Queued: it runs once the tick has returned to the event loop.
    QMetaObject::invokeMethod(
        this, [this, kept, goesOn = std::move(goesOn)] { RunKept(*kept, goesOn); }, Qt::QueuedConnection);
  }

  void ExchangeBegins() override {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    active_ = true;
    modalAtBegin_ = QApplication::activeModalWidget();
    // The buttons whose press reached a widget before the wait: their
    // releases still belong to those widgets.
    pressedBefore_ = QGuiApplication::mouseButtons() & ~droppedButtons_;
    Install();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }

  void ExchangeWaiting() override {
    if (!active_) return;
    // Window-system input stays queued here; it meets the filter when the
    // exchange ends. Posted events (paint, resize, timers) run now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

  void TakeEndOperationClick() override {
    if (!active_) return;
    // Input still queued by the window system meets the filter first.
    ProcessAllPending();
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) {
      if (!h.receiver) continue;
      passing_ = h.receiver;
      QCoreApplication::sendEvent(h.receiver, h.event.get());
      passing_ = nullptr;
    }
  }

  void ExchangeEnds() override {
    if (!active_) return;
    // Whatever input came meanwhile goes through the filter now, so that it
    // is dropped instead of running after the exchange (in a tick that
    // keeps input, kept for after the tick).
    ProcessAllPending();
    active_ = false;
    modalAtBegin_ = nullptr;
    // A drag begun during a tick and still held: its moves and release that
    // come before its kept input runs belong to it.
    Watch(HeldDrag() != nullptr);
    QGuiApplication::restoreOverrideCursor();
    // A click on the control that ends the operation goes on to it now.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held)
      if (h.receiver) QCoreApplication::postEvent(h.receiver, h.event.release());
    // The releases kept for their widgets wait for the end of every wait
    // that follows before the event loop runs (the next exchange of the
    // same operation begins at once): they go to the widgets from the event
    // loop, outside any wait, so that a wait never takes them for new input.
    if (!releasesAfter_.empty()) {
      for (Held& h : releasesAfter_) releasesWaiting_.push_back(std::move(h));
      releasesAfter_.clear();
      RunAfterWaits(this, [this] { DeliverReleases(); });
    }
    pressedBefore_ = Qt::NoButton;
    Install();
  }

  // Before a message box opens: in a tick that keeps input, what the user
  // did before the box appeared is dropped, so that a queued Return or Space
  // cannot close the box unseen (a box of the tick ends the run).
  void BoxOpens() override {
    if (keepingTicks_ > 0) DropQueuedInput();
  }

  // True from the end of a tick that kept input until that input has run:
  // the next tick waits for it.
  bool KeptInputWaiting() const { return !captured_.empty() || replayPosted_; }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    if (e == replaying_) return false;  // kept input running now
    if (Capturing() && Capture(obj, e)) return true;
    if (!active_) return DropsReleaseOfDroppedPress(e) || WatchHeldDrag(obj, e);
    const QEvent::Type t = e->type();
    if (obj && obj == passing_) return false;  // a held click going on to its control
    if (t == QEvent::Close) return e->spontaneous() && !InModalOpenedMeanwhile(obj);  // the user closing a window
    // The auto-repeat of a scroll bar held down before the exchange waits.
    if (t == QEvent::Timer) return obj && obj == PressedDrag();
    if (!IsUserInput(t) || InModalOpenedMeanwhile(obj)) return false;
    // A release while a button pressed on a control that keeps drags before
    // the exchange is down goes on, so that the control is not left pressed
    // and holding the mouse; in a tick, the handle that the release of its
    // own button lets go of goes where it was released after the tick. The
    // release of another button's press kept in the tick is kept as well.
    if (t == QEvent::MouseButtonRelease && EndsDrag(obj)) {
      const auto& m = *static_cast<QMouseEvent*>(e);
      if (obj == PressedDrag()) {
        KeepLanding(static_cast<QWidget*>(obj), m);
      } else if (ReleasesOpen(m)) {
        if (QWidget* top = WidgetOf(qobject_cast<QWindow*>(obj))) Keep(TargetOf(top, e), e, top);
      }
      return false;
    }
    if (t == QEvent::MouseButtonRelease) {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(e)->button();
      // The release of a press dropped during the wait goes with it.
      if (DropsReleaseOfDroppedPress(e)) return true;
      // The release of a press that reached its widget before the wait: the
      // window hands it to that widget, which takes it once the wait is
      // over, so that no button stays pressed and no click is half done.
      if (pressedBefore_ & button) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        pressedBefore_ &= ~button;
        releasesAfter_.push_back({QPointer<QObject>(w), std::unique_ptr<QEvent>(e->clone())});
        return true;
      }
    }
    if (auto* w = qobject_cast<QWidget*>(obj)) {
      if (IsClickInput(t) && EndControlOf(w))
        held_.push_back({QPointer<QObject>(w), std::unique_ptr<QEvent>(e->clone())});
      else if (!Keep(w, e, w))
        NoteDroppedPress(e);
      return true;
    }
    if (auto* window = qobject_cast<QWindow*>(obj)) {
      // The window hands mouse and key events on to its widgets: those for a
      // control that ends the operation go on and are held there. Input kept
      // for later is taken here, so that nothing of it (the focus, the mouse
      // grab) happens during the exchange.
      QWidget* top = WidgetOf(window);
      QWidget* target = TargetOf(top, e);
      if (IsClickInput(t) && target && EndControlOf(target)) return false;
      if (!top || !Keep(target, e, top)) NoteDroppedPress(e);
      return true;
    }
    return true;  // actions and shortcuts of the windows
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  // Input kept during a tick for one widget, in that widget's coordinates:
  // a wheel notch, or a press with, on a control that keeps drags, the last
  // move of its button, and its release.
  struct Kept {
    QPointer<QWidget> target;
    std::unique_ptr<QWheelEvent> wheel;
    std::unique_ptr<QMouseEvent> press;
    std::unique_ptr<QMouseEvent> move;
    std::unique_ptr<QMouseEvent> release;  // none: the button is still held
    bool drag = false;                     // target is a control that keeps drags
    // The release of a handle drag begun before the tick, which the bar
    // has had at once: where it came and the handle's grip.
    std::optional<HandleGrip> landing;
    QPoint landingAt;
  };

  // Where a position of from's is in target. The widgets' own geometry
  // maps it: the global position an event carries can be stale in events
  // made ahead of their delivery.
  static QPointF MapTo(QWidget* target, QWidget* from, QPointF at) {
    return from == target ? at : target->mapFromGlobal(from->mapToGlobal(at));
  }

  // The mouse event e again, for target; e's position is from's.
  static std::unique_ptr<QMouseEvent> EventFor(QWidget* target, const QMouseEvent& e, QWidget* from) {
    return Again(target, e.type(), MapTo(target, from, e.position()), e.button(), e.buttons(), e);
  }

  // A mouse event at `at` of target, with the modifiers and the device of
  // e. It is made anew each time it is sent, with the global position of
  // now.
  static std::unique_ptr<QMouseEvent> Again(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
                                            Qt::MouseButtons buttons, const QMouseEvent& e) {
    const QPointF global = target->mapToGlobal(at);
    return std::make_unique<QMouseEvent>(type, at, target->window()->mapFromGlobal(global), global, button, buttons,
                                         e.modifiers(), e.pointingDevice());
  }
  static void SendTo(QWidget* target, const QMouseEvent& e) {
    QCoreApplication::sendEvent(target, Again(target, e.type(), e.position(), e.button(), e.buttons(), e).get());
  }

  // Input during an exchange for widget w (none: a window's move), its
  // position from's, kept when a tick keeps input and w is (inside) an
  // enabled control that keeps it: a wheel notch, a press, the moves of its
  // button on a control that keeps drags, and its release. The moves and
  // the release go with the press before them, to the press's widget, as
  // the mouse grab takes them there; a press without its release is
  // forgotten at the tick's end, unless its control keeps drags.
  // True when a press was kept (on a control that keeps clicks or drags,
  // in a tick).
  bool Keep(QWidget* w, QEvent* e, QWidget* from) {
    const QEvent::Type t = e->type();
    if (t == QEvent::Wheel) {
      if (Keeping() && w && WheelControlOf(w))
        kept_.push_back(KeptWheel(w, *static_cast<QWheelEvent*>(e), from));
      return false;
    }
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove) return false;
    const auto& m = *static_cast<QMouseEvent*>(e);
    if (t == QEvent::MouseButtonRelease && open_ < 0) {
      // The release of a drag kept in a tick before, whose kept input has
      // not run yet: the drag is whole now. Its moves here are lost.
      if (Kept* held = HeldDrag(); held && Release(*held, m, from)) Completed(held);
      return false;
    }
    if (!Keeping()) return false;
    if (t == QEvent::MouseButtonPress) {
      ForgetOpen();
      if (!w) return false;
      const bool drag = DragControlOf(w) != nullptr;
      if (!drag && !KeptControlOf(w)) return false;
      Kept k;
      k.target = w;
      k.press = EventFor(w, m, from);
      k.drag = drag;
      kept_.push_back(std::move(k));
      open_ = int(kept_.size()) - 1;
      return true;
    }
    if (open_ < 0) return false;
    Kept& open = kept_[size_t(open_)];
    if (!open.target) {
      ForgetOpen();
      return false;
    }
    if (t == QEvent::MouseMove) {
      FollowMove(open, m, from);
      return false;
    }
    if (Release(open, m, from)) open_ = -1;
    else ForgetOpen();
    return false;
  }

  // A tick keeps the input made during its exchanges, except while the
  // queued input is dropped (DropQueuedInput).
  bool Keeping() const { return keepingTicks_ > 0 && dropping_ == 0; }

  // The input queued meanwhile goes through the filter now and is dropped,
  // as at the end of an exchange: inside one, or in a short exchange of its
  // own. A release whose press reached its widget before still reaches it.
  void DropQueuedInput() {
    captured_.clear();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    ++dropping_;
    if (active_) {
      ProcessAllPending();
    } else {
      ExchangeScope drop;
    }
    --dropping_;
  }

  // The window system's input kept during a tick (and after it until it
  // has run), in its order; a key goes to the window with the focus.
  struct Captured {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    bool key = false;
  };

  // The window system's input is kept while a tick that keeps input runs,
  // and after it until the kept input has run (so that newer input never
  // passes older); not while the queued input is dropped, nor during a wait
  // that drops input.
  bool Capturing() const {
    if (dropping_ > 0) return false;
    if (keepingTicks_ > 0) return true;
    return !active_ && (!captured_.empty() || replayPosted_);
  }

  // Keeps e for obj when it is the window system's input: what the windows
  // get (mouse, wheel, keys, touch, closing the window) and the shortcuts
  // that keys made. A shortcut's question to the focus widget
  // (ShortcutOverride) is answered as the key comes; a dialog or box that
  // opened during the tick gets its input as usual.
  bool Capture(QObject* obj, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == QEvent::Shortcut) return Hold(obj, e, false);
    auto* window = qobject_cast<QWindow*>(obj);
    if (!window) return false;
    // While a drag of a control that keeps drags, begun before the tick, is
    // held, the rules of those drags hold (below): its release goes on at
    // once, so that the control is let go of, and lands after the tick.
    if (active_ && PressedDrag()) return false;
    // The mouse and the wheel on a control that keeps drags (page 4's scroll
    // bar), and the moves and release of a drag begun on it in the tick,
    // follow the rules of those drags (below).
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove ||
        t == QEvent::MouseButtonRelease || t == QEvent::Wheel) {
      if (HeldDrag()) return false;
      QWidget* under = TargetOf(WidgetOf(window), e);
      if (under && DragControlOf(under)) return false;
    }
    // A window closed by the user comes as the program's own close of a
    // window does (a dialog that ends): only during the tick is it the
    // user's, as the program closes no window of its own meanwhile.
    const bool close = t == QEvent::Close && e->spontaneous() && keepingTicks_ > 0;
    if ((!IsUserInput(t) && !close) || t == QEvent::ShortcutOverride) return false;
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && modal != modalAtTick_ && modal->windowHandle() == window)
      return false;
    return Hold(window, e, t == QEvent::KeyPress || t == QEvent::KeyRelease);
  }

  // Keeps a copy of e for `to`. Kept after the tick, behind input still to
  // run, it runs in its turn.
  bool Hold(QObject* to, QEvent* e, bool key) {
    captured_.push_back({QPointer<QObject>(to), std::unique_ptr<QEvent>(e->clone()), key});
    if (keepingTicks_ == 0) PostReplay();
    return true;
  }

  // After the tick: a key goes to the widget that had the focus as the tick
  // began, where the tick moved the focus and that widget can still take
  // it; the kept input runs from the event loop.
  void ReplayAfterTheTick() {
    if (captured_.empty()) return;
    QWidget* focus = focusAtBegin_;
    if (focus && focus != QApplication::focusWidget() && focus->isEnabled() && focus->isVisible() &&
        focus->focusPolicy() != Qt::NoFocus && focus->window() == QApplication::activeWindow())
      focus->setFocus(Qt::OtherFocusReason);
    PostReplay();
  }

  void PostReplay() {
    if (replayPosted_ || captured_.empty()) return;
    replayPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { ReplayNext(); }, Qt::QueuedConnection);
  }

  // Runs the kept input, oldest first, as the window system would hand it
  // on now: to its window, a key to the window that has the focus now.
  // Before each one the run of the rest is posted, so that a dialog it opens
  // meets the input that follows in its own loop; where no such loop ran
  // it, the rest runs here. Input for a window that a modal window other
  // than itself blocks, or that is hidden or gone, is dropped, as the window
  // system's is.
  void ReplayNext() {
    replayPosted_ = false;
    while (!captured_.empty()) {
      // Never inside a wait: after it (the wait keeps nothing of its own).
      if (ExchangeRunning()) {
        replayPosted_ = true;
        RunAfterWaits(&replayContext_, [this] { ReplayNext(); });
        return;
      }
      Captured c = std::move(captured_.front());
      captured_.pop_front();
      PostReplay();
      Replay(c);
    }
    if (!replayPosted_) Install();
  }

  void Replay(Captured& c) {
    QObject* to = c.key ? QGuiApplication::focusWindow() : c.receiver.data();
    if (!to) return;
    if (auto* window = qobject_cast<QWindow*>(to)) {
      QWidget* top = WidgetOf(window);
      if (!top || !top->isVisible()) return;
      if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != top) return;
    } else if (auto* w = qobject_cast<QWidget*>(to)) {
      if (QWidget* modal = QApplication::activeModalWidget(); modal && w->window() != modal) return;
    }
    // As the window system's own: a click gives the focus only then.
    QSpontaneKeyEvent::setSpontaneous(c.event.get());
    replaying_ = c.event.get();
    QCoreApplication::instance()->notify(to, c.event.get());
    replaying_ = nullptr;
  }

  // The releases kept for their widgets, now that no wait runs.
  void DeliverReleases() {
    std::vector<Held> releases = std::move(releasesWaiting_);
    releasesWaiting_.clear();
    for (Held& h : releases)
      if (h.receiver) QCoreApplication::sendEvent(h.receiver, h.event.get());
  }

  // A press dropped during the wait: its release is dropped as well, also
  // when it comes only after the wait.
  void NoteDroppedPress(QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) return;
    droppedButtons_ |= static_cast<QMouseEvent*>(e)->button();
    Install();
  }

  bool DropsReleaseOfDroppedPress(QEvent* e) {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    const Qt::MouseButton button = static_cast<QMouseEvent*>(e)->button();
    if (!(droppedButtons_ & button)) return false;
    droppedButtons_ &= ~button;
    if (!active_) Install();
    return true;
  }

  // The release m, for bar, of a drag begun before the exchange: when a
  // tick keeps input and m releases the button that holds the handle, the
  // handle goes where that button was released after the tick, as the moves
  // there would have put it that the exchange dropped. Another button's
  // release moves no handle.
  void KeepLanding(QWidget* bar, const QMouseEvent& m) {
    if (!Keeping()) return;
    PressWatch* watch = WatchOf(bar);
    if (!watch || !watch->Grip() || m.button() != watch->Grip()->button) return;
    Kept k;
    k.target = bar;
    k.landing = watch->Grip();
    k.landingAt = m.position().toPoint();
    kept_.push_back(std::move(k));
  }

  // The handle of the bar k lets go of, to where its release came; not
  // while a button holds the handle again. The bar may still be down for
  // another button that was pressed with it, which moves no handle.
  void Land(const Kept& k) const {
    auto* bar = qobject_cast<QScrollBar*>(k.target.data());
    if (!bar) return;
    const PressWatch* watch = WatchOf(bar);
    if (watch ? bool(watch->Grip()) : bar->isSliderDown()) return;
    bar->setSliderPosition(HandlePositionAt(bar, *k.landing, k.landingAt));
    if (bar->value() != bar->sliderPosition()) bar->triggerAction(QAbstractSlider::SliderMove);
  }

  // The move m of a held button, for the drag k.
  static void FollowMove(Kept& k, const QMouseEvent& m, QWidget* from) {
    if (k.drag && k.target && (m.buttons() & k.press->button())) k.move = EventFor(k.target, m, from);
  }

  // The release m for the press of k; false when it is another button's.
  static bool Release(Kept& k, const QMouseEvent& m, QWidget* from) {
    if (!k.target || k.press->button() != m.button()) return false;
    k.release = EventFor(k.target, m, from);
    // A scroll bar follows the pointer only on moves: the handle goes where
    // the button was released before it is released.
    if (k.drag) k.move = Again(k.target, QEvent::MouseMove, k.release->position(), Qt::NoButton, k.press->buttons(), m);
    return true;
  }

  // Whether m releases the button of the press kept in the tick whose
  // release has not come.
  bool ReleasesOpen(const QMouseEvent& m) const {
    return open_ >= 0 && kept_[size_t(open_)].press->button() == m.button();
  }

  void ForgetOpen() {
    if (open_ >= 0) kept_.erase(kept_.begin() + open_);
    open_ = -1;
  }

  static Kept KeptWheel(QWidget* target, const QWheelEvent& e, QWidget* from) {
    const QPointF local = MapTo(target, from, e.position());
    Kept k;
    k.target = target;
    k.wheel = std::make_unique<QWheelEvent>(local, target->mapToGlobal(local), e.pixelDelta(), e.angleDelta(),
                                            e.buttons(), e.modifiers(), e.phase(), e.inverted(), e.source(),
                                            e.pointingDevice());
    k.wheel->setTimestamp(e.timestamp());
    return k;
  }

  // Outside an exchange: the moves and the release of a drag begun during
  // the tick that come before its kept input runs (between the tick's
  // exchanges, or after the tick) belong to that drag; Qt would drop them,
  // as it never saw the press.
  bool WatchHeldDrag(QObject* obj, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
    Kept* k = HeldDrag();
    if (!k || !k->target) return false;
    auto* from = qobject_cast<QWidget*>(obj);
    if (auto* window = qobject_cast<QWindow*>(obj)) from = WidgetOf(window);
    if (!from) return false;
    const auto& m = *static_cast<QMouseEvent*>(e);
    if (t == QEvent::MouseMove) {
      if (!(m.buttons() & k->press->button())) return false;
      FollowMove(*k, m, from);
      return true;
    }
    if (!Release(*k, m, from)) return false;
    // The drag is whole now: it runs as one.
    Completed(k);
    Watch(false);
    return true;
  }

  // The drag begun during the tick whose button is still held: in the tick,
  // or kept to run after it.
  Kept* HeldDrag() {
    if (open_ >= 0) return kept_[size_t(open_)].drag ? &kept_[size_t(open_)] : nullptr;
    if (pending_ && pendingOpen_ >= 0 && size_t(pendingOpen_) < pending_->size())
      return &(*pending_)[size_t(pendingOpen_)];
    return nullptr;
  }

  // The held drag k has got its release.
  void Completed(const Kept* k) {
    if (open_ >= 0 && k == &kept_[size_t(open_)]) open_ = -1;
    else pendingOpen_ = -1;
  }

  // Runs the input kept during a tick, now that it has returned.
  void RunKept(std::vector<Kept>& kept, const std::function<bool()>& goesOn) {
    const int held = pending_.get() == &kept ? pendingOpen_ : -1;
    pending_.reset();
    pendingOpen_ = -1;
    Watch(false);
    for (size_t i = 0; i < kept.size(); ++i) {
      Kept& k = kept[i];
      // Asked before each one: the one before may have changed it.
      if (ExchangeRunning() || (goesOn && !goesOn())) return;
      QWidget* w = k.target;
      if (!w || !w->isEnabled() || !w->isVisible()) continue;
      // A dialog opened meanwhile holds the input of the windows behind it.
      if (QWidget* modal = QApplication::activeModalWidget(); modal && w->window() != modal) continue;
      if (k.wheel) {
        SendWheel(w, *k.wheel);
      } else if (k.landing) {
        Land(k);
      } else if (int(i) == held) {
        PressHeld(k);
      } else if (k.release) {
        SendTo(w, *k.press);
        if (k.move && k.target) SendTo(k.target, *k.move);
        if (k.target) SendTo(k.target, *k.release);
      }
    }
  }

  // The wheel notch for w, as it came; like the window's own, it goes on
  // to the parents while no widget takes it.
  static void SendWheel(QWidget* w, const QWheelEvent& e) {
    QPointF at = e.position();
    for (QPointer<QWidget> to = w; to;) {
      QWheelEvent notch(at, to->mapToGlobal(at), e.pixelDelta(), e.angleDelta(), e.buttons(), e.modifiers(),
                        e.phase(), e.inverted(), e.source(), e.pointingDevice());
      notch.setTimestamp(e.timestamp());
      QCoreApplication::sendEvent(to, &notch);
      if (!to || notch.isAccepted() || to->isWindow() || to->testAttribute(Qt::WA_NoMousePropagation)) return;
      at = to->mapToParent(at);
      to = to->parentWidget();
    }
  }

  // The press of a drag whose button is still held goes through its window,
  // as the user's did: the window takes the control as the one the button
  // went down on, and hands it the moves and the release still to come.
  static void PressHeld(const Kept& k) {
    QWidget* w = k.target;
    QWidget* window = w->window();
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    const auto send = [&](const QMouseEvent& e) {
      const QPointF at = w->mapTo(window, e.position());
      QMouseEvent again(e.type(), at, at, window->mapToGlobal(at), e.button(), e.buttons(), e.modifiers(),
                        e.pointingDevice());
      QCoreApplication::sendEvent(handle, &again);
    };
    // Something else lies under the press now: it is no press on w.
    if (window->childAt(w->mapTo(window, k.press->position()).toPoint()) != w) return;
    send(*k.press);
    if (k.move && k.target) send(*k.move);
  }

  // The filter stays on while an exchange runs or a drag is watched.
  void Watch(bool on) {
    watching_ = on;
    Install();
  }
  void Install() {
    const bool want = active_ || watching_ || droppedButtons_ != Qt::NoButton || keepingTicks_ > 0 ||
                      !captured_.empty() || replayPosted_;
    if (want == installed_) return;
    if (want) QCoreApplication::instance()->installEventFilter(this);
    else QCoreApplication::instance()->removeEventFilter(this);
    installed_ = want;
  }

  QWidget* KeptControlOf(QWidget* w) const { return EnabledControlOf(keptControls_, w); }
  QWidget* WheelControlOf(QWidget* w) const { return EnabledControlOf(wheelControls_, w); }

  static QWidget* EnabledControlOf(const Controls& controls, QWidget* w) {
    for (const QPointer<QWidget>& c : controls.List())
      if (c && c->isEnabled() && w->isEnabled() && (c == w || c->isAncestorOf(w))) return c;
    return nullptr;
  }

  QWidget* DragControlOf(QWidget* w) const {
    for (const QPointer<PressWatch>& d : drags_)
      if (d && d->Control()->isEnabled() && w->isEnabled() && d->Control() == w) return w;
    return nullptr;
  }

  // The control that keeps drags on which a mouse button is down.
  QWidget* PressedDrag() const {
    for (const QPointer<PressWatch>& d : drags_)
      if (d && d->Pressed()) return d->Control();
    return nullptr;
  }

  // A release for obj ends a drag on a control that keeps drags: at the
  // window, which hands it to the control the button went down on, and at
  // that control. Any other widget's release stays dropped.
  bool EndsDrag(QObject* obj) const {
    QWidget* pressed = PressedDrag();
    return pressed && (obj == pressed || qobject_cast<QWindow*>(obj));
  }

  PressWatch* WatchOf(QWidget* control) const {
    for (const QPointer<PressWatch>& d : drags_)
      if (d && d->Control() == control) return d;
    return nullptr;
  }
  void PruneDrags() {
    drags_.erase(std::remove_if(drags_.begin(), drags_.end(), [](const QPointer<PressWatch>& d) { return !d; }),
                 drags_.end());
  }

  QWidget* EndControlOf(QWidget* w) const {
    for (const QPointer<QWidget>& c : controls_.List())
      if (c && c->isEnabled() && (c == w || c->isAncestorOf(w))) return c;
    return nullptr;
  }

  // The widget of a window.
  static QWidget* WidgetOf(QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
    return nullptr;
  }

  // The widget a window's mouse, wheel or key event is meant for; top is
  // the window's widget. The window hands a mouse event or a wheel notch to
  // the widget under its position.
  static QWidget* TargetOf(QWidget* top, QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel: {
        if (!top) return nullptr;
        QWidget* under = top->childAt(static_cast<QSinglePointEvent*>(e)->position().toPoint());
        return under ? under : top;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return QApplication::focusWidget();
      default:
        return nullptr;
    }
  }

  // A message box or dialog that the exchange itself opened (a failure shown
  // by the dispatcher) takes its input as usual.
  bool InModalOpenedMeanwhile(QObject* obj) const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == modalAtBegin_) return false;
    if (auto* win = qobject_cast<QWindow*>(obj)) return modal->windowHandle() == win;
    // A widget, or an action or shortcut that belongs to one.
    for (QObject* o = obj; o; o = o->parent())
      if (auto* w = qobject_cast<QWidget*>(o)) return w->window() == modal;
    return false;
  }

  std::set<QObject*> attached_;
  Controls controls_;
  std::vector<Held> held_;
  // The releases of presses that reached their widgets before the wait, for
  // those widgets after it.
  std::vector<Held> releasesAfter_;
  // Those releases after the wait, until no wait runs.
  std::vector<Held> releasesWaiting_;
  Qt::MouseButtons pressedBefore_ = Qt::NoButton;
  // Buttons whose press was dropped and whose release has not come yet.
  Qt::MouseButtons droppedButtons_ = Qt::NoButton;
  Controls keptControls_;
  Controls wheelControls_;
  std::vector<QPointer<PressWatch>> drags_;
  std::vector<Kept> kept_;  // during a tick
  int open_ = -1;           // the press in kept_ whose release has not come
  int keepingTicks_ = 0;
  int dropping_ = 0;  // DropQueuedInput runs
  // The focus as the outermost keeping tick began.
  QPointer<QWidget> focusAtBegin_;
  // The modal window as it began: a modal window opened during the tick
  // takes its input as usual.
  QPointer<QWidget> modalAtTick_;
  // The window system's input kept during a tick (and after it until it
  // has run), in its order.
  std::deque<Captured> captured_;
  bool replayPosted_ = false;
  QEvent* replaying_ = nullptr;
  QObject replayContext_;
  // After the tick, until it runs: the kept input and its drag still held.
  std::shared_ptr<std::vector<Kept>> pending_;
  int pendingOpen_ = -1;
  QPointer<QWidget> modalAtBegin_;
  QPointer<QObject> passing_;
  bool active_ = false;
  bool watching_ = false;
  bool installed_ = false;
};

ExchangeInputFilter& Filter() {
  static ExchangeInputFilter* f = new ExchangeInputFilter;
  return *f;
}

}  // namespace

void AttachExchangeWindow(QObject* window) { Filter().Attach(window); }

void AddEndOperationControl(QWidget* control) { Filter().AddControl(control); }

void RemoveEndOperationControl(QWidget* control) { Filter().RemoveControl(control); }

void AddKeptClickControl(QWidget* control) { Filter().AddKeptControl(control); }

void RemoveKeptClickControl(QWidget* control) { Filter().RemoveKeptControl(control); }

void AddKeptWheelControl(QWidget* control) { Filter().AddWheelControl(control); }

void RemoveKeptWheelControl(QWidget* control) { Filter().RemoveWheelControl(control); }

void AddKeptDragControl(QWidget* control) { Filter().AddDragControl(control); }

void RemoveKeptDragControl(QWidget* control) { Filter().RemoveDragControl(control); }

bool KeptInputWaiting() { return Filter().KeptInputWaiting(); }

KeptClicksTick::KeptClicksTick(std::function<bool()> goesOn) : goesOn_(std::move(goesOn)) { Filter().TickBegins(); }

KeptClicksTick::~KeptClicksTick() { Filter().TickEnds(dropped_, std::move(goesOn_)); }
