/*
 * Tracks per field whether the user typed and whether the last check refused the value, and runs
 * checks by two paths. Losing the focus only marks the field as queued and starts a zero timer,
 * which runs the check from the event loop. A commit runs the pending checks at once and clears
 * the queued marks, so a timer still under way finds nothing to do. Both paths meet in RunCheck,
 * whose busy flag makes the focus filter and further commits stand back until it ends.
 */
#include "platform/ui/FieldChecks.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

FieldCheckGroup::FieldCheckGroup(QWidget* form) : QObject(form), form_(form) {}

void FieldCheckGroup::Add(QWidget* field, Check check) {
  if (!field) return;
  fields_.push_back(Field{field, std::move(check)});
  // An editable combo box holds the focus itself; its line edit reports the
  // typing.
  field->installEventFilter(this);
  QLineEdit* edit = qobject_cast<QLineEdit*>(field);
  // A combo box that is not editable has no line edit, so typing is never noted and its check
  // never runs.
  if (auto* combo = qobject_cast<QComboBox*>(field)) edit = combo->lineEdit();
  if (edit) {
    // The lambda keeps the widget, not the Field: a later Add can move the vector's elements.
    QWidget* key = field;
    connect(edit, &QLineEdit::textEdited, this, [this, key] {
      if (Field* f = Find(key)) f->typed = true;
    });
  }
}

void FieldCheckGroup::AddCheckFree(QWidget* control) {
  if (control) checkFree_.emplace_back(control);
}

FieldCheckGroup::Field* FieldCheckGroup::Find(const QObject* watched) {
  for (Field& f : fields_)
    if (f.widget == watched) return &f;
  return nullptr;
}

bool FieldCheckGroup::Pending(const QWidget* field) const {
  for (const Field& f : fields_)
    if (f.widget == field) return f.typed || f.rejected;
  return false;
}

void FieldCheckGroup::Reset() {
  for (Field& f : fields_) f.typed = f.rejected = f.queued = false;
}

bool FieldCheckGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut || busy_) return QObject::eventFilter(watched, event);
  Field* f = Find(watched);
  if (!f || !(f->typed || f->rejected)) return QObject::eventFilter(watched, event);
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
    return QObject::eventFilter(watched, event);
  // The focus already sits on the control it goes to.
  QWidget* to = QApplication::focusWidget();
  for (const QPointer<QWidget>& c : checkFree_)
    if (c && to && (to == c || c->isAncestorOf(to))) return QObject::eventFilter(watched, event);
  if (!f->queued) {
    f->queued = true;
    QPointer<QWidget> widget = f->widget;
    QTimer::singleShot(0, this, [this, widget] { RunQueued(widget); });
  }
  return QObject::eventFilter(watched, event);
}

void FieldCheckGroup::RunQueued(QWidget* widget) {
  // A deleted field leaves a null pointer, which Find would match to any entry whose widget is
  // gone too.
  Field* f = widget ? Find(widget) : nullptr;
  if (!f || !f->queued) return;
  f->queued = false;
  // The window went away meanwhile (its page was left): nothing to check.
  if (form_ && !form_->isVisible()) return;
  if (!(f->typed || f->rejected)) return;
  RunCheck(*f);
}

bool FieldCheckGroup::RunCheck(Field& f) {
  busy_ = true;
  f.queued = false;
  const bool ok = !f.check || f.check();
  f.typed = false;
  f.rejected = !ok;
  if (!ok && f.widget) {
    QWidget* w = f.widget;
    if (!w->isVisible() && reveal_) reveal_(w);
    w->setFocus(Qt::OtherFocusReason);
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
    if (edit) edit->selectAll();
  }
  // Cleared only after setFocus, whose focus-out event on another field must still be ignored.
  busy_ = false;
  return ok;
}

bool FieldCheckGroup::Commit() { return CommitFields(true); }

bool FieldCheckGroup::CommitTyped() { return CommitFields(false); }

bool FieldCheckGroup::CommitFields(bool withRejected) {
  if (busy_) return false;
  for (Field& f : fields_) {
    if (!f.widget || !(f.typed || (withRejected && f.rejected))) {
      // With CommitTyped, a field already rejected and just left loses its queued check here, so
      // its warning does not return.
      f.queued = false;
      continue;
    }
    if (!RunCheck(f)) return false;
  }
  return true;
}
