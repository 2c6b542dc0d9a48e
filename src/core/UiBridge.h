#pragma once
// What the program's logic may ask of the window side: the main window
// registers an implementation at start-up; without one every request is a
// no-op, which is what tests of the logic see.
#include <QString>
#include <cstdint>

class UiBridge {
 public:
  virtual ~UiBridge() = default;
  // Redraws the page shown in the main window (page model).
  virtual void RefreshCurrentPage() {}
  // Shows the open project's file name in the main window's status bar.
  virtual void ShowProjectFileName() {}
  // Puts the open project's name into the main window's caption.
  virtual void SetMainCaption() {}
  // Saves the open project under a name chosen in the save dialog (titled
  // title) and goes on with that file. False when nothing was saved.
  virtual bool SaveProjectCopyAs(const QString& /*title*/) { return false; }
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
  // True while LockMainMenus holds the menus locked.
  virtual bool MainMenusLocked() const { return false; }

  // Instrument status on the pages 3, 4 and 10 (arguments are page numbers).
  // The fill colour (a colour number; 0x8000000F = the button-face colour,
  // "off") of a status lamp: pages 3 and 10 have lamps 0 red, 1 yellow and
  // 2 green; page 4 has one lamp, index 0.
  virtual void SetLedColour(int /*page*/, int /*lamp*/, int32_t /*colour*/) {}
  // Page 3: the instrument-transformer controls and the counter-reset button.
  virtual void EnableF3DeviceControls(bool /*enable*/) {}
  virtual void EnableF3ResetButton(bool /*enable*/) {}
  // Page 4: start and drop buttons; mode 1 follows the project's set count,
  // any other mode disables both.
  virtual void EnableF4Buttons(int /*mode*/) {}
  // Pages 4 and 10: the label of the instrument's transformer values
  // (index 0 voltage, 1 current).
  virtual void SetDevTransLabel(int /*page*/, int /*index*/, const QString& /*text*/) {}
  // Page 10: the no-load button.
  virtual void EnableNoLoadButton(bool /*enable*/) {}
  // The caption of the run button: page 4 cmdSTART, page 10 cmdNoLoad.
  virtual void SetRunButtonCaption(int /*page*/, const QString& /*caption*/) {}
  // A page's back and forward buttons; a page's scale bar.
  virtual void SetNavButtons(int /*page*/, bool /*enabled*/) {}
  virtual void DrawScaleBar(int /*page*/, bool /*withLabels*/) {}
  // Page 10: its instrument controls usable again (enable) or locked while a
  // diagnosis ("Setup") or a no-load run ("Leer") is under way.
  virtual void SetMotorDataOnlineMode(bool /*enable*/, const QString& /*mode*/) {}
  // The system's short warning sound.
  virtual void Beep() {}
  // The motor database file is missing: offers the switch to another one
  // (modal). True when a compatible database is now in use; false when the
  // user cancelled or closed it, and without a window side.
  virtual bool OfferMotorDbSwitch() { return false; }

  // The language menu: item i (from 1) of a language file, the tick on item
  // i alone (-1: no item ticked), and the menu captions from the text table
  // (MenuCaptions) put on the main window's menus.
  virtual void AddLanguageMenuItem(int /*index*/, const QString& /*caption*/, const QString& /*file*/) {}
  virtual void TickLanguageMenuItem(int /*index*/) {}
  virtual void ApplyMenuCaptions() {}
  // Qt's own dialogs and buttons in this language ("de", "fr", ...; "" for
  // Qt's English).
  virtual void UseQtLanguage(const QString& /*code*/) {}
};

UiBridge& Ui();
// Installs the window side; nullptr restores the no-op bridge.
void SetUiBridge(UiBridge* bridge);
