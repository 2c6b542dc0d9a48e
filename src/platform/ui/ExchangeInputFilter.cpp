#include "platform/ui/ExchangeInputFilter.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qeventpoint_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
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

// A copy of the input event e to hand on later. A copy of a mouse, wheel,
// touch or tablet event shares its points with the pointing device's current
// ones, and the device's next event writes its own scene and global position
// into them (a release kept with the move after it would run where the
// pointer went, off the button it released): the copy takes points of its
// own, as they are now.
std::unique_ptr<QEvent> CopyOf(const QEvent* e) {
  std::unique_ptr<QEvent> copy(e->clone());
  if (copy->isPointerEvent()) {
    auto* p = static_cast<QPointerEvent*>(copy.get());
    for (qsizetype i = 0; i < p->pointCount(); ++i) QMutableEventPoint::detach(p->point(i));
  }
  return copy;
}

// The window system's events as the platform layer hands them to the
// program, before QGuiApplication has looked at them (which window a modal
// window blocks, which shortcut a key is, which mouse events a touch makes
// that no widget takes).
using Platform = QWindowSystemInterfacePrivate;
using PlatformEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;

template <class T>
std::unique_ptr<PlatformEvent> Copied(const PlatformEvent* e) {
  return std::make_unique<T>(*static_cast<const T*>(e));
}

// A copy of the platform's input event e to hand on later (the platform
// deletes its own once it has been handed on); none for an event of a kind
// the program does not keep, which goes on at once.
std::unique_ptr<PlatformEvent> CopyOf(const PlatformEvent* e) {
  switch (e->type) {
    case Platform::Close:
      return Copied<Platform::CloseEvent>(e);
    case Platform::Enter:
      return Copied<Platform::EnterEvent>(e);
    case Platform::Leave:
      return Copied<Platform::LeaveEvent>(e);
    case Platform::Mouse:
      return Copied<Platform::MouseEvent>(e);
    case Platform::Wheel:
      return Copied<Platform::WheelEvent>(e);
    case Platform::Key:
      return Copied<Platform::KeyEvent>(e);
    case Platform::Touch: {
      auto copy = std::make_unique<Platform::TouchEvent>(*static_cast<const Platform::TouchEvent*>(e));
      for (QEventPoint& point : copy->points) QMutableEventPoint::detach(point);
      return copy;
    }
    case Platform::Tablet:
      return Copied<Platform::TabletEvent>(e);
    case Platform::TabletEnterProximity:
      return Copied<Platform::TabletEnterProximityEvent>(e);
    case Platform::TabletLeaveProximity:
      return Copied<Platform::TabletLeaveProximityEvent>(e);
#ifndef QT_NO_CONTEXTMENU
    case Platform::ContextMenu:
      return Copied<Platform::ContextMenuEvent>(e);
#endif
#ifndef QT_NO_GESTURES
    case Platform::Gesture:
      return Copied<Platform::GestureEvent>(e);
#endif
    case Platform::EnterWhatsThisMode:
      return Copied<PlatformEvent>(e);
    default:
      return nullptr;
  }
}

// The window a platform input event is for; none for an event without one.
QWindow* WindowOf(const PlatformEvent* e) {
  switch (e->type) {
    case Platform::Close:
      return static_cast<const Platform::CloseEvent*>(e)->window;
    case Platform::Enter:
      return static_cast<const Platform::EnterEvent*>(e)->enter;
    case Platform::Leave:
      return static_cast<const Platform::LeaveEvent*>(e)->leave;
    case Platform::Mouse:
    case Platform::Wheel:
    case Platform::Key:
    case Platform::Touch:
    case Platform::Tablet:
#ifndef QT_NO_GESTURES
    case Platform::Gesture:
#endif
      return static_cast<const Platform::UserEvent*>(e)->window;
#ifndef QT_NO_CONTEXTMENU
    case Platform::ContextMenu:
      return static_cast<const Platform::ContextMenuEvent*>(e)->window;
#endif
    default:
      return nullptr;
  }
}

bool IsUserInput(const PlatformEvent* e) { return e->type & Platform::UserInputEvent; }

bool IsRelease(const PlatformEvent* e) {
  return e->type == Platform::Mouse &&
         static_cast<const Platform::MouseEvent*>(e)->buttonType == QEvent::MouseButtonRelease;
}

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
  // The button whose press took the control while no other was down.
  Qt::MouseButton Holder() const { return holder_; }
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
          holder_ = static_cast<QMouseEvent*>(e)->button();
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
  Qt::MouseButton holder_ = Qt::NoButton;
  std::optional<HandleGrip> grip_;
};

class ExchangeInputFilter : public QObject, public ExchangeWindow, public QWindowSystemEventHandler {
 public:
  ExchangeInputFilter() {
    focusWait_.setSingleShot(true);
    QObject::connect(&focusWait_, &QTimer::timeout, this, [this] { ReplayNext(); });
  }

  // While a window that talks to the instrument lives, the window system's
  // input comes here first, as the platform layer hands it on.
  void Attach(QObject* window) {
    if (!window || !attached_.insert(window).second) return;
    QObject::connect(window, &QObject::destroyed, this, [this, window] {
      attached_.erase(window);
      if (!attached_.empty()) return;
      SetExchangeWindow(nullptr);
      Platform::removeWindowSystemEventhandler(this);
    });
    SetExchangeWindow(this);
    Platform::installWindowSystemEventHandler(this);
  }

  // An event of the window system as the platform layer hands it on: input
  // that is to wait is kept here, in its order, and handed on when it runs;
  // everything else goes on to QGuiApplication now.
  bool sendEvent(PlatformEvent* e) override {
    if (!IsUserInput(e) || !Keeps(e)) return HandOn(e);
    Captured c;
    c.platform = CopyOf(e);
    if (!c.platform) return HandOn(e);
    c.kind = e->type == Platform::Key ? Kind::Key : Kind::Window;
    c.receiver = WindowOf(e);
    c.forWindow = !c.receiver.isNull();
    Push(std::move(c));
    return true;
  }

  void AddControl(QWidget* control) {
    PruneControls();
    if (control && std::find(controls_.begin(), controls_.end(), control) == controls_.end())
      controls_.emplace_back(control);
  }
  void RemoveControl(QWidget* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    PruneControls();
  }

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

  // The window system's input made during the tick, kept in its order, runs
  // once the tick has returned to the event loop, as if it had been made
  // then, unless the tick ended the run.
  void TickEnds(bool dropped) {
    if (--keepingTicks_ > 0) return;
    if (dropped) DropQueuedInput();
    else ReplayAfterTheTick();
    Install();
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
    if (replayingKey_ > 0 && PassesWithKeptKey(obj, e)) return shortcutBlocked_ && e->type() == QEvent::Shortcut;
    if (e->type() == QEvent::InputMethod && KeepsText(obj)) return HoldText(obj, e);
    if (!active_) return DropsReleaseOfDroppedPress(e);
    const QEvent::Type t = e->type();
    if (obj && obj == passing_) return false;  // a held click going on to its control
    if (t == QEvent::Close) return e->spontaneous() && !InModalOpenedMeanwhile(obj);  // the user closing a window
    // The auto-repeat of a scroll bar held down before the exchange waits.
    if (t == QEvent::Timer) return obj && obj == PressedDrag();
    if (!IsUserInput(t) || InModalOpenedMeanwhile(obj)) return false;
    // A release while a button pressed on a control that keeps drags before
    // the exchange is down goes on, so that the control is not left pressed
    // and holding the mouse; in a tick, the handle that the release of its
    // own button lets go of goes where it was released after the tick.
    if (t == QEvent::MouseButtonRelease && EndsDrag(obj)) {
      if (obj == PressedDrag()) KeepLanding(static_cast<QWidget*>(obj), *static_cast<QMouseEvent*>(e));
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
        releasesAfter_.push_back({QPointer<QObject>(w), CopyOf(e)});
        return true;
      }
    }
    if (auto* w = qobject_cast<QWidget*>(obj)) {
      if (IsClickInput(t) && EndControlOf(w)) held_.push_back({QPointer<QObject>(w), CopyOf(e)});
      else NoteDroppedPress(e);
      return true;
    }
    if (auto* window = qobject_cast<QWindow*>(obj)) {
      // The window hands mouse and key events on to its widgets: those for a
      // control that ends the operation go on and are held there.
      QWidget* target = TargetOf(WidgetOf(window), e);
      if (IsClickInput(t) && target && EndControlOf(target)) return false;
      NoteDroppedPress(e);
      return true;
    }
    return true;  // actions and shortcuts of the windows
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  // One entry of the input kept during a tick (and after it until it has
  // run): an event of the window system as the platform layer handed it on
  // (a key among them, which goes where the keys go when it runs), text of
  // an input method (which goes where the keys go), or the landing of a
  // scroll bar's handle let go of during the tick.
  enum class Kind { Window, Key, Text, Landing };
  struct Captured {
    Kind kind = Kind::Window;
    // The window the event was for (none: it was for no window), the
    // widget of a landing.
    QPointer<QObject> receiver;
    std::unique_ptr<PlatformEvent> platform;  // an event of the window system
    std::unique_ptr<QEvent> event;            // text of an input method
    bool forWindow = false;                   // the event was for a window
    HandleGrip grip;  // a landing: the grip that held the handle
    QPoint at;        // and where its button came up, in the bar
    // Keys and text go to the window that has the focus when they run.
    bool ForFocus() const { return kind == Kind::Key || kind == Kind::Text; }
  };

  // A tick keeps the input made during its exchanges, except while the
  // queued input is dropped (DropQueuedInput).
  bool Keeping() const { return keepingTicks_ > 0 && dropping_ == 0; }

  // The input queued meanwhile is dropped, as at the end of an exchange:
  // what the platform layer still holds goes through QGuiApplication to the
  // windows inside an exchange (this one, or a short one of its own), whose
  // filter drops it. A release whose press reached its widget before still
  // reaches it.
  void DropQueuedInput() {
    captured_.clear();
    awaited_ = nullptr;
    focusWait_.stop();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    ++dropping_;
    if (active_) {
      ProcessAllPending();
    } else {
      ExchangeScope drop;
    }
    --dropping_;
  }

  // Whether the window system's input event e waits in the queue: while a
  // tick that keeps input runs, and after it until the kept input has run
  // (so that newer input never passes older); not while the queued input is
  // dropped, nor during a wait that drops input (whose filter has its own
  // rules). A dialog or box opened during the tick takes its input as
  // usual, and so does a drag begun before the tick (below). A key that
  // comes while a dialog the kept input opened waits for its focus waits
  // with the keys before it.
  bool Keeps(const PlatformEvent* e) const {
    if (dropping_ > 0 || HeldDragsOwn(e)) return false;
    if (keepingTicks_ > 0) {
      QWindow* window = WindowOf(e);
      return !window || !InModalOpenedInTick(window);
    }
    if (active_) return false;
    if (!captured_.empty() || replayPosted_) return true;
    return e->type == Platform::Key && KeysAwaitDialog();
  }

  // The same for text of an input method, which the input method hands to
  // the focus object, not through the window system's queue.
  bool KeepsText(QObject* obj) const {
    if (dropping_ > 0) return false;
    if (keepingTicks_ > 0) return !InModalOpenedInTick(obj);
    if (active_) return false;
    return !captured_.empty() || replayPosted_ || KeysAwaitDialog();
  }

  // True while a dialog or box that the kept input opened has not had the
  // focus yet: opened by the entry that is running now (in its own loop),
  // or the one whose focus the keys wait for, at most kFocusWaitMs.
  bool KeysAwaitDialog() const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !modal->windowHandle()) return false;
    if (QGuiApplication::focusWindow() == modal->windowHandle()) return false;
    if (replayDepth_ > 0 && modal != modalSeen_) return true;
    return modal == awaited_ && !focusDeadline_.hasExpired();
  }

  // The moves and the holding button's release while a control that keeps
  // drags is held by a press made before the tick follow the rules of
  // those drags: they go on at once (the filter drops the moves, the
  // release lets the control go and keeps its landing in its place).
  bool HeldDragsOwn(const PlatformEvent* e) const {
    const PressWatch* watch = PressedWatch();
    if (!watch || e->type != Platform::Mouse) return false;
    const auto* m = static_cast<const Platform::MouseEvent*>(e);
    if (m->buttonType == QEvent::MouseMove) return true;
    return m->buttonType == QEvent::MouseButtonRelease && m->button == watch->Holder();
  }

  // Keeps a copy of the text e for `to`, behind the window system's input
  // that came before it: the platform layer hands the keys it does not
  // take on through its queue, but the text of the keys an input method
  // takes straight to the focus object, so the keys before the text are
  // taken from that queue first.
  bool HoldText(QObject* to, QEvent* e) {
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    Captured c;
    c.kind = Kind::Text;
    c.receiver = to;
    c.event = CopyOf(e);
    Push(std::move(c));
    return true;
  }

  void Push(Captured c) {
    captured_.push_back(std::move(c));
    if (keepingTicks_ == 0) PostReplay();
    Install();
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
    modalSeen_ = QApplication::activeModalWidget();
    PostReplay();
  }

  void PostReplay() {
    if (replayPosted_ || captured_.empty()) return;
    replayPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { ReplayNext(); }, Qt::QueuedConnection);
  }

  // Runs the kept input, oldest first, as the window system would hand it
  // on now. Before each one the run of the rest is posted, so that a dialog
  // it opens meets the input that follows in its own loop; where no such
  // loop ran it, the rest runs here. Keys behind a dialog or box that the
  // kept input opened wait until that window has the focus, at most
  // kFocusWaitMs; then they go to it.
  void ReplayNext() {
    replayPosted_ = false;
    while (!captured_.empty()) {
      // Never inside a wait: after it (the wait keeps nothing of its own).
      if (ExchangeRunning()) {
        replayPosted_ = true;
        RunAfterWaits(&replayContext_, [this] { ReplayNext(); });
        return;
      }
      NoteModal();
      if (captured_.front().ForFocus() && FocusAwaited()) {
        replayPosted_ = true;
        return;
      }
      Captured c = std::move(captured_.front());
      captured_.pop_front();
      PostReplay();
      ++replayDepth_;
      Replay(c);
      --replayDepth_;
    }
    if (replayPosted_) return;
    // A dialog or box that the last entry opened without a loop of its own:
    // the keys that come before it has the focus wait for it.
    NoteModal();
    Install();
  }

  static constexpr int kFocusWaitMs = 250;

  // A modal window that came or went since the last entry ran: the keys
  // after it wait for its focus.
  void NoteModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == modalSeen_) return;
    modalSeen_ = modal;
    awaited_ = modal;
    focusDeadline_ = QDeadlineTimer(kFocusWaitMs);
  }

  // True while the keys wait for the focus of the modal window that came;
  // the wait ends when it has the focus, is gone, or the time is up.
  bool FocusAwaited() {
    QWidget* modal = awaited_;
    QWindow* handle = modal ? modal->windowHandle() : nullptr;
    if (!handle || !modal->isVisible() || modal != QApplication::activeModalWidget() ||
        QGuiApplication::focusWindow() == handle || focusDeadline_.hasExpired()) {
      awaited_ = nullptr;
      focusWait_.stop();
      return false;
    }
    if (!focusWatched_) {
      focusWatched_ = true;
      QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (!focusWait_.isActive()) return;
        focusWait_.stop();
        QMetaObject::invokeMethod(this, [this] { ReplayNext(); }, Qt::QueuedConnection);
      });
    }
    if (!focusWait_.isActive()) focusWait_.start(int(std::max<qint64>(1, focusDeadline_.remainingTime())));
    return true;
  }

  void Replay(Captured& c) {
    switch (c.kind) {
      case Kind::Landing:
        Land(c);
        return;
      case Kind::Key:
        ReplayKey(c);
        return;
      case Kind::Text:
        if (QObject* to = KeyTarget()) Send(to, c.event.get());
        return;
      case Kind::Window:
        break;
    }
    // The window system sends no input to a window that has gone or is
    // hidden now, except the release of a button, which still ends its
    // press for Qt (which notes the buttons held down even where no window
    // takes the release).
    auto* window = qobject_cast<QWindow*>(c.receiver.data());
    if (c.forWindow && (!window || !window->isVisible()) && !IsRelease(c.platform.get())) return;
    HandOn(c.platform.get());
  }

  // Hands the window system's event e on to QGuiApplication, which takes
  // it as it takes the window system's input: under the modal rules that
  // hold now, the shortcuts of a key looked up now, mouse events made from
  // a touch that no widget takes.
  bool HandOn(PlatformEvent* e) { return QWindowSystemEventHandler::sendEvent(e); }

  // As the window system's own: a click gives the focus only then.
  void Send(QObject* to, QEvent* e) {
    QSpontaneKeyEvent::setSpontaneous(e);
    QEvent* before = replaying_;
    replaying_ = e;
    QCoreApplication::instance()->notify(to, e);
    replaying_ = before;
  }

  // A kept key goes where the window system sends keys now: to a popup
  // that is open (Qt hands it on to the popup's focus widget), else to the
  // window that has the focus, or to the modal window that blocks it. A
  // press first meets the shortcuts, as the window system's keys do: Qt
  // asks the focus widget and looks the key up among the shortcuts of the
  // active window. A shortcut whose window a modal window blocks does not
  // run: its key goes to the modal window as that key.
  void ReplayKey(Captured& c) {
    auto* k = static_cast<Platform::KeyEvent*>(c.platform.get());
    QPointer<QWindow> to = KeyWindow(k->window);
    QWidget* top = to ? WidgetOf(to) : nullptr;
    if (!top || !top->isVisible()) return;
    k->window = to;
    k->flags &= ~PlatformEvent::NullWindow;
    ++replayingKey_;
    shortcutBlocked_ = false;
    HandOn(k);
    --replayingKey_;
    if (!shortcutBlocked_ || !to) return;
    QKeyEvent key(k->keyType, k->key, k->modifiers, k->nativeScanCode, k->nativeVirtualKey, k->nativeModifiers,
                  k->unicode, k->repeat, k->repeatCount, k->device);
    key.setTimestamp(k->timestamp);
    Send(to, &key);
  }

  // Where the text of an input method goes now: where the keys go.
  static QObject* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
      return popup->focusWidget() ? popup->focusWidget() : popup;
    QWindow* window = KeyWindow(nullptr);
    if (!window) return nullptr;
    QObject* focus = window->focusObject();
    return focus ? focus : window;
  }

  // During a kept key's shortcut lookup: its question to the focus widget
  // and its shortcut go their way, except a shortcut that a modal window
  // blocks (filtered; the key then goes to the modal window).
  bool PassesWithKeptKey(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) return true;
    if (e->type() != QEvent::Shortcut) return false;
    if (BlockedByModal(obj)) shortcutBlocked_ = true;
    return true;
  }

  static QWindow* KeyWindow(QWindow* keptFor) {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
    QWindow* focus = QGuiApplication::focusWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
      QWidget* top = focus ? WidgetOf(focus) : nullptr;
      if (top != modal) return modal->windowHandle();
    }
    return focus ? focus : keptFor;
  }

  // Whether a modal window blocks the window of the shortcut or action obj.
  static bool BlockedByModal(QObject* obj) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !obj) return false;
    QWidget* owner = nullptr;
    if (auto* action = qobject_cast<QAction*>(obj)) {
      for (QObject* o : action->associatedObjects())
        if ((owner = qobject_cast<QWidget*>(o))) break;
    }
    for (QObject* o = obj; o && !owner; o = o->parent()) owner = qobject_cast<QWidget*>(o);
    return owner && owner->window() != modal;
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
  // handle goes where that button was released, in its place among the
  // input kept. Another button's release moves no handle.
  void KeepLanding(QWidget* bar, const QMouseEvent& m) {
    if (!Keeping()) return;
    PressWatch* watch = WatchOf(bar);
    if (!watch || !watch->Grip() || m.button() != watch->Grip()->button) return;
    Captured c;
    c.kind = Kind::Landing;
    c.receiver = bar;
    c.grip = *watch->Grip();
    c.at = m.position().toPoint();
    Push(std::move(c));
  }

  // The handle of the bar a landing lets go of, to where its release came;
  // not while a button holds the handle again, nor where the bar can take
  // no input now. The bar may still be down for another button that was
  // pressed with it, which moves no handle.
  void Land(const Captured& c) const {
    auto* bar = qobject_cast<QScrollBar*>(c.receiver.data());
    if (!bar || !bar->isEnabled() || !bar->isVisible()) return;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && bar->window() != modal) return;
    const PressWatch* watch = WatchOf(bar);
    if (watch ? bool(watch->Grip()) : bar->isSliderDown()) return;
    bar->setSliderPosition(HandlePositionAt(bar, c.grip, c.at));
    if (bar->value() != bar->sliderPosition()) bar->triggerAction(QAbstractSlider::SliderMove);
  }

  void Install() {
    const bool want = active_ || droppedButtons_ != Qt::NoButton || keepingTicks_ > 0 || !captured_.empty() ||
                      replayPosted_;
    if (want == installed_) return;
    if (want) QCoreApplication::instance()->installEventFilter(this);
    else QCoreApplication::instance()->removeEventFilter(this);
    installed_ = want;
  }

  // The watch of the control that keeps drags on which a mouse button is
  // down.
  const PressWatch* PressedWatch() const {
    for (const QPointer<PressWatch>& d : drags_)
      if (d && d->Pressed()) return d;
    return nullptr;
  }
  QWidget* PressedDrag() const {
    const PressWatch* watch = PressedWatch();
    return watch ? watch->Control() : nullptr;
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
  void PruneControls() {
    controls_.erase(
        std::remove_if(controls_.begin(), controls_.end(), [](const QPointer<QWidget>& c) { return !c; }),
        controls_.end());
  }

  QWidget* EndControlOf(QWidget* w) const {
    for (const QPointer<QWidget>& c : controls_)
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

  // Whether obj (a window, a widget, or an action or shortcut that belongs
  // to one) is of the modal window `modal`.
  static bool OfModal(QWidget* modal, QObject* obj) {
    if (auto* win = qobject_cast<QWindow*>(obj)) return modal->windowHandle() == win;
    for (QObject* o = obj; o; o = o->parent())
      if (auto* w = qobject_cast<QWidget*>(o)) return w->window() == modal;
    return false;
  }

  // A message box or dialog that the exchange itself opened (a failure shown
  // by the dispatcher) takes its input as usual.
  bool InModalOpenedMeanwhile(QObject* obj) const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != modalAtBegin_ && OfModal(modal, obj);
  }
  // The same for a box or dialog that the tick opened.
  bool InModalOpenedInTick(QObject* obj) const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != modalAtTick_ && OfModal(modal, obj);
  }

  std::set<QObject*> attached_;
  // The controls that end the running operation.
  std::vector<QPointer<QWidget>> controls_;
  std::vector<Held> held_;
  // The releases of presses that reached their widgets before the wait, for
  // those widgets after it.
  std::vector<Held> releasesAfter_;
  // Those releases after the wait, until no wait runs.
  std::vector<Held> releasesWaiting_;
  Qt::MouseButtons pressedBefore_ = Qt::NoButton;
  // Buttons whose press was dropped and whose release has not come yet.
  Qt::MouseButtons droppedButtons_ = Qt::NoButton;
  std::vector<QPointer<PressWatch>> drags_;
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
  int replayDepth_ = 0;     // kept input runs (a dialog it opened included)
  int replayingKey_ = 0;    // a kept key meets the shortcuts
  bool shortcutBlocked_ = false;
  QObject replayContext_;
  // The modal window as the last kept entry ran, and the one whose focus
  // the keys wait for, until when.
  QPointer<QWidget> modalSeen_;
  QPointer<QWidget> awaited_;
  QDeadlineTimer focusDeadline_;
  QTimer focusWait_;
  bool focusWatched_ = false;
  QPointer<QWidget> modalAtBegin_;
  QPointer<QObject> passing_;
  bool active_ = false;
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

void AddKeptDragControl(QWidget* control) { Filter().AddDragControl(control); }

void RemoveKeptDragControl(QWidget* control) { Filter().RemoveDragControl(control); }

bool KeptInputWaiting() { return Filter().KeptInputWaiting(); }

KeptClicksTick::KeptClicksTick() { Filter().TickBegins(); }

KeptClicksTick::~KeptClicksTick() { Filter().TickEnds(dropped_); }
