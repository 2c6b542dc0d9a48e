#include "app/ui/Form1.h"

#include "core/ui/DialogPlacementUi.h"

#include "core/RecentFiles.h"
#include "app/ui/MainMenus.h"
#include "app/ui/MainWindowParts.h"
#include "app/ui/ProjectCommands.h"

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
  // Menus, recent files, page host and dialogs (app/ui/MainWindowParts.cpp).
  InstallMainWindowParts(*this);
}

void Form1::closeEvent(QCloseEvent* event) { HandleMainWindowClose(event); }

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
