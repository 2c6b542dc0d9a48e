#pragma once
// Typed values taken when the user leaves the field, as the window's fields
// did: a field's check runs when the focus moves from it to another control
// of the window, once the user has typed into it (or while it still holds a
// value its check rejected).
//
// - A check that rejects the value has shown its warning; the focus goes back
//   to the field, its text selected. Focus changes made while a check runs
//   (the warning box, the focus going back) start no further checks, so two
//   rejected fields never pass the focus to and fro.
// - The check runs after the focus change has been handled, never inside it:
//   a warning shown while the mouse button goes down on another control would
//   leave that control half pressed. Buttons therefore call Commit() first
//   and act only when it succeeds; the focus going to a check-free control
//   (a cancel button) runs no check at all.
// - The window becoming inactive, a drop-down list opening and the window
//   hiding are not a leave of the field.
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include <QWidget>

class FieldCheckGroup : public QObject {
  Q_OBJECT
 public:
  // check: takes the field's value; false when it rejected it (its warning
  // shown, nothing stored).
  using Check = std::function<bool()>;

  // form: the window or page of the fields; checks wait while it is hidden.
  explicit FieldCheckGroup(QWidget* form);

  // field: a QLineEdit or an editable QComboBox.
  void Add(QWidget* field, Check check);
  // The focus moving to this control runs no check (a cancel button).
  void AddCheckFree(QWidget* control);
  // Shows a field that lies on a hidden part of the window (another tab)
  // before the focus goes back to it.
  void SetRevealer(std::function<void(QWidget*)> reveal) { reveal_ = std::move(reveal); }

  // Runs the checks of every field typed into or still rejected, in the
  // order they were added, up to the first rejection. False when a field
  // rejected its value (the focus is back in it).
  bool Commit();
  // The same for the fields typed into since their last check only (a
  // rejected value already warned about is not warned about again).
  bool CommitTyped();
  // Forgets what was typed (after the fields were filled by the program).
  void Reset();

  // The field was typed into since its last check, or holds a rejected value.
  bool Pending(const QWidget* field) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Field {
    QPointer<QWidget> widget;
    Check check;
    bool typed = false;     // typed into since the last check
    bool rejected = false;  // the last check rejected the value
    bool queued = false;    // a check waits to run after a focus change
  };
  Field* Find(const QObject* watched);
  bool RunCheck(Field& f);
  bool CommitFields(bool withRejected);
  void RunQueued(QWidget* widget);

  QPointer<QWidget> form_;
  std::vector<Field> fields_;
  std::vector<QPointer<QWidget>> checkFree_;
  std::function<void(QWidget*)> reveal_;
  bool busy_ = false;
};
