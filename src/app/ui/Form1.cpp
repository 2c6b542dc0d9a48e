#include "app/ui/Form1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

#include "app/PageChanges.h"
#include "app/ui/InstrumentBridgeUi.h"
#include "app/ui/MainMenus.h"
#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "core/DialogPlacement.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/RecentFiles.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/DialogPlacementUi.h"
#include "evaluation/ui/SetPageDialogsUi.h"
#include "machine/ui/FormH11.h"
#include "platform/DialogService.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "platform/ui/WidgetDialogs.h"
#include "printing/ui/SimulationPrintF6.h"

namespace {
Form1*& theForm() {
  static Form1* f = nullptr;
  return f;
}
}  // namespace

Form1& Form1::Instance() {
  if (!theForm()) theForm() = new Form1();
  return *theForm();
}

Form1* Form1::Existing() { return theForm(); }

void Form1::Unload() {
  Form1* f = theForm();
  theForm() = nullptr;
  if (f && MainWindowWidget() == f) SetMainWindowWidget(nullptr);
  delete f;
}

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  resize(1024, 740);

  pageHost_ = new QWidget(this);
  pageHost_->setObjectName(QStringLiteral("PageHost"));
  pageLayout_ = new QVBoxLayout(pageHost_);
  pageLayout_->setContentsMargins(0, 0, 0, 0);
  setCentralWidget(pageHost_);

  statusBar1_ = new QStatusBar(this);
  statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar1_->setSizeGripEnabled(true);
  for (int i = 1; i <= PanelCount; ++i) {
    auto* label = new QLabel(statusBar1_);
    label->setObjectName(QStringLiteral("Panel%1").arg(i));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(i == 1 ? 160 : 120);
    // Panel 2 (project file name) takes the spare width.
    statusBar1_->addWidget(label, i == 2 ? 1 : 0);
    panels_.push_back(label);
  }
  setStatusBar(statusBar1_);
  SetMainWindowWidget(this);
  SetPageArea(pageHost_);
  // Menus, recent files, page host and dialogs (InstallMainWindowParts below).
  InstallMainWindowParts(*this);
  // The main window keeps the program's windows alive during every
  // instrument exchange and every long operation, whichever page is shown.
  AttachExchangeWindow(this);
}

void Form1::closeEvent(QCloseEvent* event) {
  HandleMainWindowClose(event);
  // The window's place is kept once the window really closes.
  if (event->isAccepted()) StorePlace();
}

void Form1::ShowAtStoredPlace() {
  const clsProgSettings* settings = St().ProgramSettings.get();
  const std::optional<QRect> stored = settings ? settings->MainWindowArea() : std::nullopt;
  // The window opens on the primary screen, or on the screen it is already
  // on, and can be moved only across that screen's virtual siblings: a
  // screen of another X screen is no place for it, whatever its corner.
  QScreen* home = windowHandle() ? windowHandle()->screen() : nullptr;
  if (!home) home = QGuiApplication::primaryScreen();
  if (home) setScreen(home);
  if (stored) {
    // The stored area and the screens' available areas are both in the units
    // Qt places windows in (a scale factor already applied to the screens).
    QList<QRect> screens;
    if (home)
      for (const QScreen* screen : home->virtualSiblings()) screens.push_back(screen->availableGeometry());
    setGeometry(MainWindowOpeningArea(*stored, screens, home ? home->availableGeometry() : QRect()));
  } else if (home) {
    // No place kept (the first start): the window's own size, as far as the
    // screen has room for it.
    resize(size().boundedTo(home->availableGeometry().size()));
  }
  if (settings && settings->MainWindowMaximised()) showMaximized();
  else show();
}

void Form1::StorePlace() const {
  clsProgSettings* settings = St().ProgramSettings.get();
  // A window never shown has no place of the user's.
  if (!settings || !isVisible()) return;
  const QRect area = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  if (area.isEmpty()) return;
  settings->setMainWindowGeometry(area, isMaximized());
}

Form1::~Form1() {
  if (theForm() == this) theForm() = nullptr;
  if (MainWindowWidget() == this) SetMainWindowWidget(nullptr);
  // The recent-files list outlives the window: it must not keep the file
  // menu that goes with it.
  RecentFiles().Init(nullptr, QString(), QString());
}

QLabel* Form1::Panel(int panel) const {
  if (panel < 1 || panel > static_cast<int>(panels_.size())) return nullptr;
  return panels_[static_cast<size_t>(panel - 1)];
}

void Form1::SetPanelText(int panel, const QString& text) {
  if (QLabel* l = Panel(panel)) l->setText(text);
}

QString Form1::PanelText(int panel) const {
  QLabel* l = Panel(panel);
  return l ? l->text() : QString();
}

void Form1UiBridge::SetStatusPanelText(int panel, const QString& text) {
  Form1::Instance().SetPanelText(panel, text);
}

namespace {
bool& progressShown() {
  static bool shown = false;
  return shown;
}
}  // namespace

void InstallMainWindowParts(Form1& form) {
  BuildMainMenus(form);
  ResetMainMenuLock();
  InstallPageHost();
  InstallPageChanges();
  InstallSimulationTab();
  InstallSetPageDialogs();
  ConnectPageSignals(&form);
  if (!HasDialogService()) {
    static WidgetDialogs dialogs;
    SetDialogService(&dialogs);
  }
}

QProgressBar* Form1::ProgressBar() {
  if (!progressBar_) {
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("PBar"));
    progressBar_->setRange(0, 100);
    progressBar_->setTextVisible(false);
    progressBar_->hide();
  }
  return progressBar_;
}

QProgressBar* ProgressBarOf(Form1& form) { return form.ProgressBar(); }

bool ProgressShown() { return progressShown(); }

void Form1UiBridge::ProgressBegin() {
  Form1& f = Form1::Instance();
  QProgressBar* bar = ProgressBarOf(f);
  PlaceControlInStatusPanel(f.StatusBar1(), bar, 2);
  bar->setValue(0);
  f.setEnabled(false);
  // Ended by the operation itself (ProgressEnd, also on an early return or
  // an exception through ProgressScope), never by the event loop: a message
  // box during the operation runs a nested loop while the operation goes on.
  progressShown() = true;
}

void Form1UiBridge::ProgressSet(int value, const QString& percentText) {
  Form1& f = Form1::Instance();
  ProgressBarOf(f)->setValue(value);
  f.SetPanelText(3, percentText);
}

void Form1UiBridge::ProgressEnd() {
  Form1& f = Form1::Instance();
  RestoreControlParent(ProgressBarOf(f), &f);
  f.SetPanelText(3, QString());
  f.setEnabled(true);
  progressShown() = false;
}

void Form1UiBridge::RefreshCurrentPage() { ::RefreshCurrentPage(); }
void Form1UiBridge::ShowProjectFileName() { ::ShowProjectFileName(); }
void Form1UiBridge::SetMainCaption() { ::SetMainCaption(); }
bool Form1UiBridge::SaveProjectCopyAs(const QString& title) { return ::SaveProjectCopyAs(title); }
bool Form1UiBridge::OfferMotorDbSwitch() { return FormH11::ShowForMissingFile(Form1::Existing()); }
void Form1UiBridge::SetFileDialogName(const QString&) {
  // The file dialogs are built anew for every request; nothing is kept.
}
void Form1UiBridge::SetMenuEnabled(const QString& menuName, bool enabled) { SetMenuItemEnabled(menuName, enabled); }
bool Form1UiBridge::MenuEnabled(const QString& menuName) const { return MenuItemEnabled(menuName); }
void Form1UiBridge::LockMainMenus(bool restore) { ::LockMainMenus(restore); }
bool Form1UiBridge::MainMenusLocked() const { return ::MainMenusLocked(); }
