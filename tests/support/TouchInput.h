#pragma once
// A finger on a touch screen, handed to Qt the way the X11 platform layer
// hands a touch screen's events on: into the window system's queue of the
// GUI thread, where the program reads them in their turn among the mouse and
// key events (the virtual X server has no touch device of its own).
#include <QCoreApplication>
#include <QEventPoint>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QPointingDevice>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <vector>
#include <qpa/qwindowsysteminterface.h>

namespace touch_input {

// The touch screen, registered with the window system once (its events name
// it as their device); it lives as long as the application.
inline const QPointingDevice* TouchScreen() {
  static QPointingDevice* device = [] {
    auto* d = new QPointingDevice(QStringLiteral("test touch screen"), 4711,
                                  QInputDevice::DeviceType::TouchScreen, QPointingDevice::PointerType::Finger,
                                  QInputDevice::Capability::Position | QInputDevice::Capability::Area |
                                      QInputDevice::Capability::NormalizedPosition,
                                  10, 0, QString(), QPointingDeviceUniqueId(), QCoreApplication::instance());
    QWindowSystemInterface::registerInputDevice(d);
    return d;
  }();
  return device;
}

// One finger pressed (Pressed) or lifted (Released) at `global` on window w,
// queued as the platform layer queues it. Call on the GUI thread; the
// program takes it when it next reads the window system's events.
inline void Touch(QWindow* w, QPoint global, QEventPoint::State state, ulong timestamp = 0) {
  QWindowSystemInterface::TouchPoint p;
  p.id = 1;
  p.state = state;
  p.pressure = state == QEventPoint::State::Released ? 0.0 : 1.0;
  p.area = QRectF(QPointF(global) - QPointF(2, 2), QSizeF(4, 4));
  const QRect screen = w->screen() ? w->screen()->geometry() : QRect(0, 0, 1, 1);
  p.normalPosition = QPointF(double(global.x() - screen.x()) / screen.width(),
                             double(global.y() - screen.y()) / screen.height());
  if (timestamp)
    QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::AsynchronousDelivery>(w, timestamp,
                                                                                           TouchScreen(), {p});
  else
    QWindowSystemInterface::handleTouchEvent<QWindowSystemInterface::AsynchronousDelivery>(w, TouchScreen(),
                                                                                           {p});
}

// The same from another thread: handed to the GUI thread as a call of its
// own, which runs when the GUI thread next runs posted calls (the waits of
// an instrument exchange do, as the X11 layer's reading of the server does).
// `done`, when given, runs on the GUI thread right after.
inline void TouchFromThread(const QPointer<QWindow>& window, QPoint global, QEventPoint::State state,
                            std::function<void()> done = {}) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [window, global, state, done] {
        if (window) Touch(window, global, state);
        if (done) done();
      },
      Qt::QueuedConnection);
}

// A control that takes touch itself: it notes the touch events that reach
// it.
class TouchPad : public QWidget {
 public:
  explicit TouchPad(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_AcceptTouchEvents); }
  std::vector<QEvent::Type> seen;

 protected:
  bool event(QEvent* e) override {
    switch (e->type()) {
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::TouchCancel:
        seen.push_back(e->type());
        e->accept();
        return true;
      default:
        return QWidget::event(e);
    }
  }
};

}  // namespace touch_input
