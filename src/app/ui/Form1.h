#pragma once
// The program's main window: menu bar, one page area that shows the open
// project page, and the status bar with its panels
//   1: program title and version,
//   2: file name of the open project (covered by the progress bar during long
//      operations),
//   3: progress percentage / motor database name.
// There is exactly one Form1, created on first use (Form1::Instance()).
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>
#include <vector>

#include "core/UiBridge.h"

class Form1 : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int PanelCount = 3;

  // The one main window; loads it on first use.
  static Form1& Instance();
  // The main window when it is loaded, else nullptr.
  static Form1* Existing();
  // Destroys the main window (the next Instance() loads a new one).
  static void Unload();

  // Status bar StatusBar1 and its panels, numbered from 1.
  QStatusBar* StatusBar1() const { return statusBar1_; }
  QLabel* Panel(int panel) const;  // nullptr outside 1..PanelCount
  void SetPanelText(int panel, const QString& text);
  QString PanelText(int panel) const;

  // The area in which the open project page is shown. Pages are added to
  // PageLayout() with the host as parent.
  QWidget* PageHostWidget() const { return pageHost_; }
  QVBoxLayout* PageLayout() const { return pageLayout_; }

  // Shows the window where the user left it (the per-user settings):
  // position, size and maximised state. A place off every screen opens on
  // the primary screen.
  void ShowAtStoredPlace();
  // Keeps the shown window's place in the per-user settings.
  void StorePlace() const;

  // The progress bar "PBar" (created on first use), wherever it is placed.
  QProgressBar* ProgressBar();

 protected:
  // The main window's unload; ignored when the user cancels the save question.
  void closeEvent(QCloseEvent* event) override;

 private:
  Form1();
  ~Form1() override;

  QStatusBar* statusBar1_ = nullptr;
  std::vector<QLabel*> panels_;
  QWidget* pageHost_ = nullptr;
  QVBoxLayout* pageLayout_ = nullptr;
  // Found once: a pass sets it up to two hundred times.
  QPointer<QProgressBar> progressBar_;
};

// The window side of the logic's UiBridge: writes status panels of Form1.
class Form1UiBridge : public UiBridge {
 public:
  void SetStatusPanelText(int panel, const QString& text) override;
  // Page model, menus and progress display (app/ui/Form1.cpp).
  void RefreshCurrentPage() override;
  void ShowProjectFileName() override;
  void SetMainCaption() override;
  bool SaveProjectCopyAs(const QString& title) override;
  void SetFileDialogName(const QString& name) override;
  void ProgressBegin() override;
  void ProgressSet(int value, const QString& percentText) override;
  void ProgressEnd() override;
  void SetMenuEnabled(const QString& menuName, bool enabled) override;
  bool MenuEnabled(const QString& menuName) const override;
  void LockMainMenus(bool restore) override;
  bool MainMenusLocked() const override;
  // The system sound (app/ui/InstrumentBridgeUi.cpp).
  void Beep() override;
  // The switch of the motor database (machine/ui/FormH11.cpp).
  bool OfferMotorDbSwitch() override;
  // The language menu and the language of Qt's own dialogs
  // (app/ui/MainMenus.cpp, app/ui/Start.cpp).
  void AddLanguageMenuItem(int index, const QString& caption, const QString& file) override;
  void TickLanguageMenuItem(int index) override;
  void ApplyMenuCaptions() override;
  void UseQtLanguage(const QString& code) override;
};

// The parts of the main window beyond its shell: the menu tree and its
// commands, the recent-files list, the page host of the page model, the
// common dialogs and the status-bar progress display.

void InstallMainWindowParts(Form1& form);

// The progress bar "PBar" of the main window (created on first use).
QProgressBar* ProgressBarOf(Form1& form);
// True while the progress display is shown.
bool ProgressShown();
