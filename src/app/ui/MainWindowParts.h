#pragma once
// The parts of the main window beyond its shell: the menu tree and its
// commands, the recent-files list, the page host of the page model, the
// common dialogs and the status-bar progress display.
class Form1;
class QProgressBar;

void InstallMainWindowParts(Form1& form);

// The progress bar "PBar" of the main window (created on first use).
QProgressBar* ProgressBarOf(Form1& form);
// True while the progress display is shown.
bool ProgressShown();
