#pragma once
// What the program's logic may ask of the main window: the main window
// registers an implementation at start-up. Without one, Ui() answers as
// core/NoWindowUi.h says. The pages hear the instrument code through
// core/PageSignals.h.
#include <QString>
#include <cstdint>

class UiBridge {
 public:
  virtual ~UiBridge() = default;
  // Redraws the page shown in the main window (page model).
  virtual void RefreshCurrentPage() = 0;
  // Shows the open project's file name in the main window's status bar.
  virtual void ShowProjectFileName() = 0;
  // Puts the open project's name into the main window's caption.
  virtual void SetMainCaption() = 0;
  // Saves the open project under a name chosen in the save dialog (titled
  // title) and goes on with that file. False when nothing was saved.
  virtual bool SaveProjectCopyAs(const QString& title) = 0;
  // Sets the text of a status-bar panel (1-based).
  virtual void SetStatusPanelText(int panel, const QString& text) = 0;
  // Sets the file name of the main window's file dialog.
  virtual void SetFileDialogName(const QString& name) = 0;

  // The progress bar over status panel 2 (StatusProgress): shown with value 0
  // and the main window disabled; a value with the percentage text of panel
  // 3; hidden again with panel 3 emptied and the main window enabled.
  virtual void ProgressBegin() = 0;
  virtual void ProgressSet(int value, const QString& percentText) = 0;
  virtual void ProgressEnd() = 0;

  // Enables or disables a menu of the main window by its name ("mnuEngine").
  virtual void SetMenuEnabled(const QString& menuName, bool enabled) = 0;
  virtual bool MenuEnabled(const QString& menuName) const = 0;
  // Locks (restore false) or restores (true) the six top-level menus.
  virtual void LockMainMenus(bool restore) = 0;
  // True while LockMainMenus holds the menus locked.
  virtual bool MainMenusLocked() const = 0;

  // The system's short warning sound.
  virtual void Beep() = 0;
  // The motor database file is missing: offers the switch to another one
  // (modal). True when a compatible database is now in use; false when the
  // user cancelled or closed it.
  virtual bool OfferMotorDbSwitch() = 0;

  // The language menu: item i (from 1) of a language file, the tick on item
  // i alone (-1: no item ticked), and the menu captions from the text table
  // (MenuCaptions) put on the main window's menus.
  virtual void AddLanguageMenuItem(int index, const QString& caption, const QString& file) = 0;
  virtual void TickLanguageMenuItem(int index) = 0;
  virtual void ApplyMenuCaptions() = 0;
  // Qt's own dialogs and buttons in this language ("de", "fr", ...; "" for
  // Qt's English).
  virtual void UseQtLanguage(const QString& code) = 0;
};

UiBridge& Ui();
// Installs the window side; nullptr: no main window.
void SetUiBridge(UiBridge* bridge);

// How many requests reached Ui() without a main window that needed one (a
// question for the user). Each is also logged as a critical message; the
// tests fail a test that raises the count.
int UiFaultCount();
