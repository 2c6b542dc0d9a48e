#include "core/UiBridge.h"

#include <QtGlobal>

#include "core/NoWindowUi.h"

namespace {

int& faultCount() {
  static int count = 0;
  return count;
}

void ReportNoWindow(const char* request) {
  ++faultCount();
  qCritical("%s needs the main window, and there is none", request);
}

UiBridge& noWindow() {
  static NoWindowUi b;
  return b;
}
UiBridge*& current() {
  static UiBridge* b = nullptr;
  return b;
}
}  // namespace

UiBridge& Ui() { return current() ? *current() : noWindow(); }
void SetUiBridge(UiBridge* bridge) { current() = bridge; }
int UiFaultCount() { return faultCount(); }

// Nothing to show without a main window.
void NoWindowUi::RefreshCurrentPage() {}
void NoWindowUi::ShowProjectFileName() {}
void NoWindowUi::SetMainCaption() {}
void NoWindowUi::SetStatusPanelText(int, const QString&) {}
void NoWindowUi::SetFileDialogName(const QString&) {}
void NoWindowUi::ProgressBegin() {}
void NoWindowUi::ProgressSet(int, const QString&) {}
void NoWindowUi::ProgressEnd() {}
void NoWindowUi::Beep() {}
void NoWindowUi::AddLanguageMenuItem(int, const QString&, const QString&) {}
void NoWindowUi::TickLanguageMenuItem(int) {}
void NoWindowUi::ApplyMenuCaptions() {}
void NoWindowUi::UseQtLanguage(const QString&) {}
// The store has warned of the missing file; without a window no other file
// can be chosen, and the caller stops as on the user's cancel.
bool NoWindowUi::OfferMotorDbSwitch() { return false; }

// No menus without a main window.
void NoWindowUi::SetMenuEnabled(const QString&, bool) {}
bool NoWindowUi::MenuEnabled(const QString&) const { return false; }
void NoWindowUi::LockMainMenus(bool) {}
bool NoWindowUi::MainMenusLocked() const { return false; }

// No one to ask.
bool NoWindowUi::SaveProjectCopyAs(const QString&) {
  ReportNoWindow("SaveProjectCopyAs");
  return false;
}
