#pragma once
// The answers of Ui() while no main window is installed (tests of the logic,
// the tools): there is nothing to show, so the requests that only show
// something are done with; there are no menus, so none is enabled or
// locked; the switch of a missing motor database is not offered (the store
// has warned of the file). Saving under a new name needs the user's choice:
// without a window it is refused and counted as a fault (UiFaultCount). A
// test's bridge that records some requests builds on it.
#include "core/UiBridge.h"

class NoWindowUi : public UiBridge {
 public:
  // Refused without a window: counted as a fault.
  bool SaveProjectCopyAs(const QString& title) override;
  // Not offered: the store has warned of the missing file.
  bool OfferMotorDbSwitch() override;

  // No menus: none is enabled or locked, and there is nothing to tick.
  bool MenuEnabled(const QString& menuName) const override;
  bool MainMenusLocked() const override;
  void SetMenuEnabled(const QString& menuName, bool enabled) override;
  void LockMainMenus(bool restore) override;
  void AddLanguageMenuItem(int index, const QString& caption, const QString& file) override;
  void TickLanguageMenuItem(int index) override;
  void ApplyMenuCaptions() override;

  // Nothing to show or sound.
  void RefreshCurrentPage() override;
  void ShowProjectFileName() override;
  void SetMainCaption() override;
  void SetStatusPanelText(int panel, const QString& text) override;
  void SetFileDialogName(const QString& name) override;
  void ProgressBegin() override;
  void ProgressSet(int value, const QString& percentText) override;
  void ProgressEnd() override;
  void Beep() override;
  void UseQtLanguage(const QString& code) override;
};
