#include "app/ui/Start.h"

#include <QApplication>
#include <memory>

#include "Version.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/UiBridge.h"
#include "app/ui/Form1.h"
#include "app/ui/Splash.h"
#include "platform/ProgramIcon.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/WidgetMessageBoxes.h"

namespace {
Form1UiBridge& form1Bridge() {
  static Form1UiBridge b;
  return b;
}
// Qt's translation in use while the program runs (none for Qt's English).
std::unique_ptr<QtTranslations>& qtTexts() {
  static std::unique_ptr<QtTranslations> t;
  return t;
}
}  // namespace

void Form1UiBridge::UseQtLanguage(const QString& code) {
  qtTexts().reset();
  if (!code.isEmpty()) qtTexts() = std::make_unique<QtTranslations>(code);
}

void ShowMainWindow() {
  const auto& info = St().ProgramInfo;
  Form1& f = Form1::Instance();
  SetUiBridge(&form1Bridge());
  f.setWindowTitle(info.AppTitle);
  f.SetPanelText(1, info.AppTitle + info.VersionText);
  InitLanguage();
  f.ShowAtStoredPlace();
  ShowWaitingSettingsFailure();
}

void Main() {
  // Every window from the splash window on shows the program's icon.
  UseProgramIcon(QStringLiteral(KORVELTA_APP_ID));
  try {
    ClearProjectFlags();
    InitAppPath();
    ReadDecimalSeparator();
    InitDefaults();
    St().OperationFailed = false;
    InitProgramInfo();
    frmSplash::ShowSplash();
    ShowMainWindow();
    frmSplash::ShowSplash();  // in front of the main window again
    ChangeToProjectFolder();
  } catch (...) {
    // Start-up stops here without a message; the program runs on with what
    // was set up so far.
  }
}

void UnloadStartForms() {
  frmSplash::Unload();
  SetUiBridge(nullptr);
  Form1::Unload();
}

int RunProgram(QApplication& app) {
  // Qt's dialogs and buttons speak the program's German until the language
  // file in use says otherwise (InitLanguage).
  qtTexts() = std::make_unique<QtTranslations>(QStringLiteral("de"));
  WidgetMessageBoxes boxes;
  SetMessageBoxService(&boxes);
  Main();
  const int rc = app.exec();
  UnloadStartForms();
  SetMessageBoxService(nullptr);
  qtTexts().reset();
  return rc;
}
