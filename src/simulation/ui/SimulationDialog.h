#pragma once
// The common frame of the simulation windows opened from tab "E" of the
// table page (machine choice, comparison, evaluation, print selection): one
// window of each kind at a time, shown in place of the page at the position
// the last of them was left at, the main menus out of reach while it is
// shown; leaving it by its button, Escape or the close box stores the
// position and brings the page back.
#include <QDialog>
#include <QPointer>
#include <QString>

#include "core/WaitCursor.h"
#include "evaluation/ui/FormF6.h"

class QBoxLayout;
class QCloseEvent;
class QPushButton;

class SimulationDialog : public QDialog {
  Q_OBJECT
 public:
  ~SimulationDialog() override;

 protected:
  // Places the window at the stored position with the common size and
  // locks the main menus (unless they are locked already).
  SimulationDialog(FormF6* page, QWidget* parent, const QString& name);

  // The shown window of kind D brought to the front, or a new one made
  // (waitCursor: under the wait cursor), shown in place of the page.
  template <class D>
  static D* OpenOnce(FormF6* page, bool waitCursor = false);
  // The window of kind D shown, or nullptr.
  template <class D>
  static D* Shown() {
    return static_cast<D*>(InstanceSlot<D>().data());
  }

  // Stores the position, gives up the window's slot, unlocks the menus,
  // hides the window, returns to the page (ReturnToPage) and deletes the
  // window later. Only the first call acts.
  void Unload();
  // Shows the page again after Unload; by default the page shows its sets
  // anew, as the window may have paged them.
  virtual void ReturnToPage();
  bool Unloaded() const { return unloaded_; }
  FormF6* Page() const { return page_; }
  // The page, which Unload then leaves alone.
  QPointer<FormF6> TakePage();
  // The window's closing button "OK" (cmdOK), alone at the right below what
  // box holds so far.
  QPushButton* AddOkButton(QBoxLayout* box);

  // Escape and the close box leave like the window's closing button.
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  template <class D>
  static QPointer<SimulationDialog>& InstanceSlot() {
    static QPointer<SimulationDialog> slot;
    return slot;
  }
  void ReleaseSlot();

  QPointer<FormF6> page_;
  QPointer<SimulationDialog>* slot_ = nullptr;
  bool unloaded_ = false;
  bool lockedMenus_ = false;
};

template <class D>
D* SimulationDialog::OpenOnce(FormF6* page, bool waitCursor) {
  QPointer<SimulationDialog>& slot = InstanceSlot<D>();
  if (SimulationDialog* shown = slot) {
    shown->raise();
    shown->activateWindow();
    return static_cast<D*>(shown);
  }
  clsWaitCursor wait;
  if (waitCursor) wait.Show();
  auto* f = new D(page, page ? page->window() : nullptr);
  slot = f;
  f->slot_ = &slot;
  if (page) page->hide();
  f->show();
  return f;
}
