#pragma once
// The page model: the main window shows at most one project page at a time,
// chosen by WizardPage (1..6, 8, 9, 10; there is no page 7). This module
// switches pages, checks each page's precondition, stores a modified project
// when a page is left and gives the back/forward sequence of the pages'
// buttons. The page forms themselves live on the window side, which
// registers a PageHost. As with the UiBridge, every request of the window
// side does nothing until the shell overrides it.
#include <cstdint>

// The page of the online measurement.
inline constexpr int PageOnline = 4;
// The page of the machine data.
inline constexpr int PageMachine = 10;

class PageHost {
 public:
  virtual ~PageHost() = default;
  // Loads the page form when needed and runs its set-up procedure (argument 1).
  virtual void SetUpPage(int /*page*/) {}
  // Puts the instrument's identification on the page form.
  virtual void AddDeviceIdLabel(int /*page*/) {}
  // Shows the page form inside the main window, not modal.
  virtual void ShowPage(int /*page*/) {}
  // Unloads the page form; its unload handler runs (PageUnloaded).
  virtual void UnloadPage(int /*page*/) {}
  // Stops the timer of page 4 or page 10.
  virtual void StopTimer(int /*page*/) {}
  virtual void RefreshPage(int /*page*/) {}
  // True while the main window's machine menu (mnuEngine) is enabled.
  virtual bool EngineMenuEnabled() const { return false; }
};

// Installs the window side; nullptr: pages are neither shown nor unloaded.
void SetPageHost(PageHost* host);

// What the program decides on a change of page, beyond showing the page:
// the shell installs its rules at start-up (app/PageChanges.h). Without them
// (or where a rule is not overridden) pages change and nothing else happens.
class PageChanges {
 public:
  virtual ~PageChanges() = default;
  // Before the page is set up: the pages with evaluation results find them
  // up to date.
  virtual void PageOpening(int /*page*/) {}
  // The precondition of the machine page of its own (a usable motor
  // database).
  virtual bool MachinePageAllowed() { return true; }
  // The page of WizardPage is left: a modified project is stored and what
  // depends on the edited sets is computed again.
  virtual void PageLeft(int /*page*/, bool /*modified*/) {}
  // The machine page stored the project machine as it was left: what
  // depends on the machine is computed again.
  virtual void MachinePageStored() {}
};
void SetPageChanges(PageChanges* rules);
// Called by the machine page when leaving it stored the project machine.
void MachinePageStored();
PageHost* CurrentPageHost();

// 1..6, 8, 9, 10.
bool IsProjectPage(int page);
// Pages 4, 5, 6, 8, 9 need a usable machine in configurations 2 and 5.
bool PageNeedsMachine(int page);
// Pages 5, 6, 8, 9 carry the instrument's identification.
bool PageShowsDeviceId(int page);

// Targets of a page's buttons: 0 = none (the page closes, no page is shown),
// -1 = the page has no such button.
int BackTarget(int page, bool engineMenuEnabled);
int ForwardTarget(int page, bool engineMenuEnabled);

// Shows the page of WizardPage (precondition, set-up, device-ID label, show).
void ShowCurrentPage();
// The precondition of the page of WizardPage; a refused machine page opens
// page 10 instead and returns false.
bool CanShowPage();
// Unloads the page form of WizardPage; nothing for other numbers.
void UnloadCurrentPage();
// Stores a modified project; recomputes after the value editor. One action
// of the user (db::ActionWaitScope), as is the whole change of page of
// UnloadAndOpen and GoFromPage(To).
void LeavePage();
// Stops the timer of page 4 or 10; WizardPage := 0.
void StopPageTimer();
// Redraws the page of WizardPage (pages 1..6, 8, 9).
void RefreshCurrentPage();

// The unload handler of a page form: position into DialogTop/DialogLeft,
// then (not for page 10) LeavePage and StopPageTimer.
void PageUnloaded(int page, int32_t top, int32_t left);

// A menu command's switch: UnloadCurrentPage; WizardPage := page; ShowCurrentPage.
void UnloadAndOpen(int page);

// A page's back or forward button: the page unloads itself, WizardPage :=
// the target, ShowCurrentPage (nothing is shown for target 0).
void GoFromPage(int page, bool forward);
// As GoFromPage to an explicit target (a page whose own checks decide).
void GoFromPageTo(int page, int target);
