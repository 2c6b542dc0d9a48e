/*
 * Switches the project pages around one shared state, WizardPage, and leaves the forms to the
 * registered PageHost and the decisions to the registered PageChanges. A switch unloads the old
 * page, whose unload handler comes back through PageUnloaded, then sets WizardPage and calls
 * ShowCurrentPage. That order matters, because the unload path sets WizardPage to 0. Without a
 * host or rules the calls still run, but nothing is shown or stored.
 */
#include "core/PageModel.h"

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/Database.h"
#include "platform/MessageBoxService.h"
#include "core/WaitCursor.h"

namespace {
PageHost*& host() {
  static PageHost* h = nullptr;
  return h;
}
PageChanges*& rules() {
  static PageChanges* r = nullptr;
  return r;
}
int& showDepth() {
  static int d = 0;
  return d;
}
// Counts the nested ShowCurrentPage calls; the destructor takes the count back on every early
// return.
struct DepthGuard {
  DepthGuard() { ++showDepth(); }
  ~DepthGuard() { --showDepth(); }
};
}  // namespace

// Only the pointer is kept, so the object must live until another one or nullptr is installed.
void SetPageHost(PageHost* h) { host() = h; }
PageHost* CurrentPageHost() { return host(); }
void SetPageChanges(PageChanges* r) { rules() = r; }
void MachinePageStored() {
  if (rules()) rules()->MachinePageStored();
}

bool IsProjectPage(int page) { return (page >= 1 && page <= 6) || page == 8 || page == 9 || page == 10; }
bool PageNeedsMachine(int page) { return (page >= 4 && page <= 6) || page == 8 || page == 9; }
bool PageShowsDeviceId(int page) { return page == 5 || page == 6 || page == 8 || page == 9; }

// With the machine menu enabled, page 10 sits between 2 and 3, so page 3 goes back to 10 and 10 to
// 2; otherwise 3 goes straight to 2. ForwardTarget mirrors this, and both must be changed
// together.
int BackTarget(int page, bool engine) {
  switch (page) {
    case 1: return 0;
    case 2: return 1;
    case 3: return engine ? 10 : 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    case 8: return 6;
    case 9: return 8;
    case 10: return 2;
    default: return -1;
  }
}

int ForwardTarget(int page, bool engine) {
  switch (page) {
    case 1: return 2;
    case 2: return engine ? 10 : 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 6;
    case 6: return 8;
    case 8: return 9;
    case 10: return 3;
    default: return -1;  // page 9 has no forward button
  }
}

void ShowCurrentPage() {
  // A refused precondition opens page 10 by calling this routine again; page
  // 10 cannot refuse with the machine message, and the guard makes sure the
  // chain never goes deeper than that.
  if (showDepth() >= 2) return;
  DepthGuard depth;
  clsWaitCursor wait;
  wait.Show();
  if (!CanShowPage()) return;
  const int page = St().ProjectFlags.WizardPage;
  if (!IsProjectPage(page) || !host()) return;
  // The pages that show evaluation results find them up to date.
  if (rules()) rules()->PageOpening(page);
  // Set-up comes after PageOpening, so that the form reads results that are already recomputed.
  host()->SetUpPage(page);
  if (PageShowsDeviceId(page)) host()->AddDeviceIdLabel(page);
  host()->ShowPage(page);
}

bool CanShowPage() {
  auto& s = St();
  const int page = s.ProjectFlags.WizardPage;
  // Example: page 5 in configuration 2 without a usable machine shows the message, sets WizardPage
  // to 10 and shows that page in a nested call. The false returned then stops the outer call,
  // which would otherwise go on with page 5.
  if (PageNeedsMachine(page) && (s.iNetConfIndex == 2 || s.iNetConfIndex == 5) && !s.MachineUsable) {
    ShowMessageBox(LT(u"MachineMessages", 70), MsgButtons::Ok, MsgIcon::None);
    s.ProjectFlags.WizardPage = 10;
    ShowCurrentPage();
    return false;
  }
  if (page == 10) return !rules() || rules()->MachinePageAllowed();
  return true;
}

void UnloadCurrentPage() {
  // Copied first, since the unload handler may change WizardPage while UnloadPage runs.
  const int page = St().ProjectFlags.WizardPage;
  if (IsProjectPage(page) && host()) host()->UnloadPage(page);
}

void LeavePage() {
  // The store and the recomputing are one action of the user: another
  // program's hold is waited for once and told once.
  const db::ActionWaitScope action;
  auto& s = St();
  if (rules()) rules()->PageLeft(s.ProjectFlags.WizardPage, s.ProjectFlags.ProjectModified);
}

void StopPageTimer() {
  auto& s = St();
  const int page = s.ProjectFlags.WizardPage;
  if ((page == 4 || page == 10) && host()) host()->StopTimer(page);
  s.ProjectFlags.WizardPage = 0;
}

void RefreshCurrentPage() {
  const int page = St().ProjectFlags.WizardPage;
  if (IsProjectPage(page) && page != 10 && host()) host()->RefreshPage(page);
}

void PageUnloaded(int page, int32_t top, int32_t left) {
  auto& s = St();
  s.DialogTop = top;
  s.DialogLeft = left;
  // Page 10 keeps WizardPage and stores nothing here; GoFromPageTo clears the number for it.
  if (page == 10) return;
  // LeavePage must come first: it hands WizardPage to the rules, and StopPageTimer sets it to 0.
  LeavePage();
  StopPageTimer();
}

void UnloadAndOpen(int page) {
  const db::ActionWaitScope action;  // leaving one page and opening the next
  UnloadCurrentPage();
  // Set only after the unload, which would overwrite an earlier value with 0.
  St().ProjectFlags.WizardPage = static_cast<int16_t>(page);
  ShowCurrentPage();
}

void GoFromPageTo(int page, int target) {
  const db::ActionWaitScope action;  // as UnloadAndOpen
  if (host()) host()->UnloadPage(page);
  if (target <= 0) {
    // The other pages had WizardPage cleared by their unload handler; page 10 skips that step.
    if (page == 10) St().ProjectFlags.WizardPage = 0;
    return;
  }
  St().ProjectFlags.WizardPage = static_cast<int16_t>(target);
  ShowCurrentPage();
}

void GoFromPage(int page, bool forward) {
  const bool engine = host() && host()->EngineMenuEnabled();
  const int target = forward ? ForwardTarget(page, engine) : BackTarget(page, engine);
  // -1 means no such button and changes nothing, while 0 goes on and closes the page.
  if (target < 0) return;
  GoFromPageTo(page, target);
}
