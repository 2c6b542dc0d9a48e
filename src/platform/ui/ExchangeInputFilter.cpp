#include "platform/ui/ExchangeInputFilter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/ExchangeScope.h"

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

// The two halves of a mouse click.
bool IsPressOrRelease(QEvent::Type t) { return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease; }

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

  void TickBegins() { ++keepingTicks_; }

  void TickEnds(bool dropped, std::function<bool()> goesOn) {
    if (--keepingTicks_ > 0) return;
    auto clicks = std::make_shared<std::vector<KeptClick>>(std::move(kept_));
    kept_.clear();
    // A press whose release did not come during the tick is no click.
    if (!clicks->empty() && !clicks->back().release) clicks->pop_back();
    if (dropped || clicks->empty()) return;
    // Queued: it runs once the tick has returned to the event loop.
    QMetaObject::invokeMethod(
        this, [clicks, goesOn = std::move(goesOn)] { RunKeptClicks(*clicks, goesOn); }, Qt::QueuedConnection);
  }

  void ExchangeBegins() override {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    active_ = true;
    modalAtBegin_ = QApplication::activeModalWidget();
    app->installEventFilter(this);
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
    // is dropped instead of running after the exchange.
    ProcessAllPending();
    QCoreApplication::instance()->removeEventFilter(this);
    active_ = false;
    modalAtBegin_ = nullptr;
    QGuiApplication::restoreOverrideCursor();
    // A click on the control that ends the operation goes on to it now.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held)
      if (h.receiver) QCoreApplication::postEvent(h.receiver, h.event.release());
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (obj && obj == passing_) return false;  // a held click going on to its control
    if (t == QEvent::Close) return e->spontaneous() && !InModalOpenedMeanwhile(obj);  // the user closing a window
    if (!IsUserInput(t) || InModalOpenedMeanwhile(obj)) return false;
    if (auto* w = qobject_cast<QWidget*>(obj)) {
      if (IsClickInput(t) && EndControlOf(w))
        held_.push_back({QPointer<QObject>(w), std::unique_ptr<QEvent>(e->clone())});
      else if (IsPressOrRelease(t))
        Keep(w, *static_cast<QMouseEvent*>(e), true);
      return true;
    }
    if (qobject_cast<QWindow*>(obj)) {
      // The window hands mouse and key events on to its widgets: those for a
      // control that ends the operation go on and are held there. A click
      // kept for later is taken here, so that nothing of it (the focus, the
      // mouse grab) happens during the exchange.
      QWidget* target = TargetOf(e);
      if (IsClickInput(t) && target && EndControlOf(target)) return false;
      if (IsPressOrRelease(t) && target) Keep(target, *static_cast<QMouseEvent*>(e), false);
      return true;
    }
    return true;  // actions and shortcuts of the windows
  }

 private:
  struct Held {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };
  // A click kept during a tick: its press and release for the widget under
  // the press, in that widget's coordinates.
  struct KeptClick {
    QPointer<QWidget> target;
    std::unique_ptr<QMouseEvent> press;
    std::unique_ptr<QMouseEvent> release;
  };

  // The event e again, for target; atTarget: e was sent to target itself
  // (its position is target's), else to a window (the global one counts).
  static std::unique_ptr<QMouseEvent> EventFor(QWidget* target, const QMouseEvent& e, bool atTarget) {
    const QPointF global = e.globalPosition();
    const QPointF local = atTarget ? e.position() : target->mapFromGlobal(global);
    return std::make_unique<QMouseEvent>(e.type(), local, target->window()->mapFromGlobal(global), global, e.button(),
                                         e.buttons(), e.modifiers(), e.pointingDevice());
  }

  // A press or release during an exchange, for widget w: kept when a tick
  // keeps clicks and w is (inside) an enabled kept control. The release goes
  // with the press before it, to the press's widget, as the mouse grab takes
  // it there; the press without its release is forgotten.
  void Keep(QWidget* w, const QMouseEvent& e, bool atW) {
    if (keepingTicks_ == 0) return;
    const bool open = !kept_.empty() && !kept_.back().release;
    if (e.type() == QEvent::MouseButtonPress) {
      if (open) kept_.pop_back();
      if (KeptControlOf(w)) kept_.push_back({QPointer<QWidget>(w), EventFor(w, e, atW), nullptr});
      return;
    }
    if (!open) return;
    KeptClick& click = kept_.back();
    if (!click.target || click.press->button() != e.button()) {
      kept_.pop_back();
      return;
    }
    click.release = EventFor(click.target, e, atW && w == click.target);
  }

  // Runs the clicks kept during a tick, now that it has returned.
  static void RunKeptClicks(std::vector<KeptClick>& clicks, const std::function<bool()>& goesOn) {
    for (KeptClick& c : clicks) {
      // Asked before each click: the one before may have changed it.
      if (ExchangeRunning() || (goesOn && !goesOn())) return;
      QWidget* w = c.target;
      if (!w || !w->isEnabled() || !w->isVisible()) continue;
      // A dialog opened meanwhile holds the input of the windows behind it.
      if (QWidget* modal = QApplication::activeModalWidget(); modal && w->window() != modal) continue;
      QCoreApplication::sendEvent(w, c.press.get());
      if (c.target) QCoreApplication::sendEvent(c.target, c.release.get());
    }
  }


  QWidget* KeptControlOf(QWidget* w) const {
    for (const QPointer<QWidget>& c : keptControls_.List())
      if (c && c->isEnabled() && w->isEnabled() && (c == w || c->isAncestorOf(w))) return c;
    return nullptr;
  }


  QWidget* EndControlOf(QWidget* w) const {
    for (const QPointer<QWidget>& c : controls_.List())
      if (c && c->isEnabled() && (c == w || c->isAncestorOf(w))) return c;
    return nullptr;
  }

  // The widget a window's mouse or key event is meant for.
  static QWidget* TargetOf(QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return QApplication::widgetAt(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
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
  Controls keptControls_;
  std::vector<KeptClick> kept_;  // during a tick; the last one may wait for its release
  int keepingTicks_ = 0;
  QPointer<QWidget> modalAtBegin_;
  QPointer<QObject> passing_;
  bool active_ = false;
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

KeptClicksTick::KeptClicksTick(std::function<bool()> goesOn) : goesOn_(std::move(goesOn)) { Filter().TickBegins(); }

KeptClicksTick::~KeptClicksTick() { Filter().TickEnds(dropped_, std::move(goesOn_)); }
