#pragma once
// The shell's decisions on a change of page: the pages with evaluation
// results (6, 8, 9) are evaluated before they are shown, the machine page
// needs its motor database, and a page left with changes stores the project
// and computes again what depends on the edited sets.
#include "core/PageModel.h"

class ShellPageChanges : public PageChanges {
 public:
  void PageOpening(int page) override;
  bool MachinePageAllowed() override;
  void PageLeft(int page, bool modified) override;
};

// Registers the shell's rules with the page model (start-up).
void InstallPageChanges();
