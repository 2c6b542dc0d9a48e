/*
 * Ties the hidden page, the locked main menus and the single-window slot to the life of a
 * simulation window. The constructor takes the lock, and Unload gives everything back in one fixed
 * order, whichever way the window is left.
 */
#include "simulation/ui/SimulationDialog.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QPushButton>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/ui/DialogPlacementUi.h"
#include "core/UiBridge.h"
#include "platform/Twips.h"
#include "simulation/ui/SimulationTabF6.h"

SimulationDialog::SimulationDialog(FormF6* page, QWidget* parent, const QString& name)
    : QDialog(parent), page_(page) {
  setObjectName(name);
  setModal(false);
  PlaceRememberedDialog(this, QSize(TwipsToPixelsX(11310), TwipsToPixelsY(7300)));
  // While the page is hidden its menus stay out of reach.
  if (!Ui().MainMenusLocked()) {
    Ui().LockMainMenus(false);
    lockedMenus_ = true;
  }
}

// Covers a window destroyed without Unload, for example along with its parent. After Unload both
// steps do nothing, as slot_ is null and lockedMenus_ false.
SimulationDialog::~SimulationDialog() {
  ReleaseSlot();
  if (lockedMenus_) Ui().LockMainMenus(true);
}

void SimulationDialog::ReleaseSlot() {
  if (slot_ && *slot_ == this) slot_->clear();
  slot_ = nullptr;
}

QPointer<FormF6> SimulationDialog::TakePage() {
  QPointer<FormF6> page = page_;
  page_.clear();
  return page;
}

void SimulationDialog::Unload() {
  // The window lives on until the deferred deletion, so a second call could otherwise store the
  // position and show the page again.
  if (unloaded_) return;
  unloaded_ = true;
  auto& s = St();
  s.DialogLeft = int32_t(PixelsToTwipsX(x()));
  s.DialogTop = int32_t(PixelsToTwipsY(y()));
  // The slot is freed now because deleteLater acts only later; an Open in between must make a new
  // window, not raise this one.
  ReleaseSlot();
  if (lockedMenus_) {
    Ui().LockMainMenus(true);
    lockedMenus_ = false;
  }
  hide();
  ReturnToPage();
  deleteLater();
}

void SimulationDialog::ReturnToPage() {
  if (!page_) return;
  if (SimulationTabF6* tab = SimulationTabF6::Of(page_))
    tab->ReturnFromSimulationDialog();
  else
    page_->show();
}

void SimulationDialog::reject() { Unload(); }

void SimulationDialog::closeEvent(QCloseEvent* event) {
  // The close is refused because Unload hides and deletes the window itself.
  event->ignore();
  Unload();
}

QPushButton* SimulationDialog::AddOkButton(QBoxLayout* box) {
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  auto* ok = new QPushButton(LT(u"CommonWords", 1), this);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setAutoDefault(false);
  buttons->addWidget(ok);
  box->addLayout(buttons);
  return ok;
}
