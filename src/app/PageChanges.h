#pragma once
// The shell's decisions on a change of page: the pages with evaluation
// results (6, 8, 9) are evaluated before they are shown, the machine page
// needs its motor database, a page left with changes stores the project and
// computes again what depends on the edited sets, and a machine stored on
// leaving the machine page gives every set its operating point again.

// Registers the shell's rules with the page model (start-up).
void InstallPageChanges();
