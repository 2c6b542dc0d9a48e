/*
 * Assembles the working parts of the main window and carries out the logic's UiBridge calls on it.
 * The progress display is a bracket: ProgressBegin() places the bar over panel 2 and disables the
 * window, ProgressSet() updates bar and percentage, and ProgressEnd() undoes both. Most other
 * bridge methods only forward to free functions.
 */
#include "app/ui/MainWindowParts.h"

#include <QProgressBar>

#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "app/PageChanges.h"
#include "app/ui/Form1.h"
#include "app/ui/MainMenus.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "machine/ui/FormH11.h"
#include "printing/ui/SimulationPrintF6.h"
#include "platform/DialogService.h"
#include "platform/ui/WidgetDialogs.h"

namespace {
bool& progressShown() {
  static bool shown = false;
  return shown;
}
}  // namespace

void InstallMainWindowParts(Form1& form) {
  // The menus come first, so that the lock state is reset for the newly built actions.
  BuildMainMenus(form);
  ResetMainMenuLock();
  InstallPageHost();
  InstallPageChanges();
  InstallSimulationTab();
  // A dialog service that is already set stays in place. The default one is static because only
  // its address is handed over.
  if (!HasDialogService()) {
    static WidgetDialogs dialogs;
    SetDialogService(&dialogs);
  }
}

QProgressBar* ProgressBarOf(Form1& form) {
  // The search goes through the window's whole widget tree, so the bar is also found while it sits
  // in a status panel.
  auto* bar = form.findChild<QProgressBar*>(QStringLiteral("PBar"));
  if (!bar) {
    bar = new QProgressBar(&form);
    bar->setObjectName(QStringLiteral("PBar"));
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    bar->hide();
  }
  return bar;
}

bool ProgressShown() { return progressShown(); }

void Form1UiBridge::ProgressBegin() {
  Form1& f = Form1::Instance();
  QProgressBar* bar = ProgressBarOf(f);
  PlaceControlInStatusPanel(f.StatusBar1(), bar, 2);
  bar->setValue(0);
  f.setEnabled(false);
  // Ended by the operation itself (ProgressEnd, also on an early return or
  // an exception through ProgressScope), never by the event loop: a message
  // box during the operation runs a nested loop while the operation goes on.
  progressShown() = true;
}

void Form1UiBridge::ProgressSet(int value, const QString& percentText) {
  Form1& f = Form1::Instance();
  // The bar's range is 0 to 100; QProgressBar ignores values outside it and keeps the last one.
  ProgressBarOf(f)->setValue(value);
  f.SetPanelText(3, percentText);
}

// Must follow each ProgressBegin(), or the window stays disabled.
void Form1UiBridge::ProgressEnd() {
  Form1& f = Form1::Instance();
  RestoreControlParent(ProgressBarOf(f), &f);
  f.SetPanelText(3, QString());
  f.setEnabled(true);
  progressShown() = false;
}

void Form1UiBridge::RefreshCurrentPage() { ::RefreshCurrentPage(); }
void Form1UiBridge::ShowProjectFileName() { ::ShowProjectFileName(); }
void Form1UiBridge::SetMainCaption() { ::SetMainCaption(); }
bool Form1UiBridge::SaveProjectCopyAs(const QString& title) { return ::SaveProjectCopyAs(title); }
// Existing() may give nullptr; unlike Instance(), it does not load the main window just to ask the
// question.
bool Form1UiBridge::OfferMotorDbSwitch() { return FormH11::ShowForMissingFile(Form1::Existing()); }
void Form1UiBridge::SetFileDialogName(const QString&) {
  // The file dialogs are built anew for every request; nothing is kept.
}
void Form1UiBridge::SetMenuEnabled(const QString& menuName, bool enabled) { SetMenuItemEnabled(menuName, enabled); }
bool Form1UiBridge::MenuEnabled(const QString& menuName) const { return MenuItemEnabled(menuName); }
void Form1UiBridge::LockMainMenus(bool restore) { ::LockMainMenus(restore); }
bool Form1UiBridge::MainMenusLocked() const { return ::MainMenusLocked(); }
