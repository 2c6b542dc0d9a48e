#pragma once
// Acting on a modal dialog from a test: the action runs once the dialog of
// the given class is the active modal window, inside its event loop. A
// dialog of another class (or none) is closed, so that no test can hang on
// it; the test then fails on seen().
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

template <class Dialog>
class WhenShown {
 public:
  explicit WhenShown(std::function<void(Dialog&)> action) : seen_(std::make_shared<bool>(false)) {
    auto seen = seen_;
    QTimer::singleShot(0, [seen, action] {
      QWidget* w = QApplication::activeModalWidget();
      if (auto* d = qobject_cast<Dialog*>(w)) {
        *seen = true;
        action(*d);
      } else if (w) {
        w->close();
      }
    });
  }
  bool seen() const { return *seen_; }

 private:
  std::shared_ptr<bool> seen_;
};
