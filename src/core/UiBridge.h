#pragma once
// What the program's logic may ask of the window side: the main window
// registers an implementation at start-up; without one every request is a
// no-op, which is what tests of the logic see.
#include <QString>

class UiBridge {
 public:
  virtual ~UiBridge() = default;
  // Redraws the page shown in the main window (page model).
  virtual void RefreshCurrentPage() {}
  // Shows the open project's file name in the main window's status bar.
  virtual void ShowProjectFileName() {}
  // Sets the text of a status-bar panel (1-based).
  virtual void SetStatusPanelText(int /*panel*/, const QString& /*text*/) {}
  // Sets the file name of the main window's file dialog.
  virtual void SetFileDialogName(const QString& /*name*/) {}

  // The progress bar over status panel 2 (StatusProgress): shown with value 0
  // and the main window disabled; a value with the percentage text of panel
  // 3; hidden again with panel 3 emptied and the main window enabled.
  virtual void ProgressBegin() {}
  virtual void ProgressSet(int /*value*/, const QString& /*percentText*/) {}
  virtual void ProgressEnd() {}

  // Enables or disables a menu of the main window by its name ("mnuEngine").
  virtual void SetMenuEnabled(const QString& /*menuName*/, bool /*enabled*/) {}
  virtual bool MenuEnabled(const QString& /*menuName*/) const { return false; }
  // Locks (restore false) or restores (true) the six top-level menus.
  virtual void LockMainMenus(bool /*restore*/) {}
};

UiBridge& Ui();
// Installs the window side; nullptr restores the no-op bridge.
void SetUiBridge(UiBridge* bridge);
