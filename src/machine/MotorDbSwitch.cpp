/*
 * Decides whether a chosen file becomes the motor database and brings the program's state into
 * line with it. ChooseMotorDb checks the file and sets the path and the setting;
 * ReloadAfterMotorDbSwitch is a separate step that the caller takes after Switched. The outcome
 * also stands in OperationFailed, which a cancel sets and a switch clears.
 */
#include "machine/MotorDbSwitch.h"

#include <QFileInfo>

#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/WaitCursor.h"
#include "platform/MessageBoxService.h"
#include "platform/SystemInfo.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"

MotorDbChoice ChooseMotorDb(const QString& chosenPath) {
  auto& st = St();
  if (chosenPath.isEmpty()) {
    ShowMessageBox(LT(u"FileMessages", 10), MsgButtons::Ok);
    return MotorDbChoice::NoFile;
  }
  if (chosenPath == st.MotorDbPath) return MotorDbChoice::Unchanged;
  bool compatible;
  {
    // The block ends the wait cursor before a message box can open. isFile comes first, so
    // IsMotorDbFile is asked only about an existing file.
    clsWaitCursor wait;
    wait.Show();
    compatible = QFileInfo(chosenPath).isFile() && IsMotorDbFile(chosenPath);
  }
  if (!compatible) {
    ShowMessageBox(LT(u"MachineMessages", 51), MsgButtons::Ok);
    return MotorDbChoice::Refused;
  }
  st.MotorDbPath = chosenPath;
  // Just tested: the first write needs no test of its own.
  st.MotorDbWriteChecked = chosenPath;
  if (st.ProgramSettings) st.ProgramSettings->setMotorDatabase(chosenPath);
  st.OperationFailed = false;
  return MotorDbChoice::Switched;
}

void CancelMotorDbSwitch() { St().OperationFailed = true; }

void ReloadAfterMotorDbSwitch() {
  auto& st = St();
  if (st.ProjectDb) return;  // the caller's load goes on against the new database
  if (st.ProjectFlags.ProjectOpen && OpenProjectDbChecked()) {
    const bool loaded = LoadProjectMotor();
    // The error text belongs to the open project database, so it is fetched before the close and
    // reported after it.
    const QString err = st.ProjectDb ? st.ProjectDb->errorText() : QString();
    CloseProjectDbChecked();
    if (!loaded) ReportStoreFailure(5, err);
  }
  if (st.ProjectFlags.WizardPage == 10) {
    UnloadCurrentPage();
    ShowCurrentPage();
  }
}

QString MotorDbStartFolder() {
  if (MotorDbInUseExists()) return QFileInfo(St().MotorDbPath).absolutePath();
  return ProgramFolder();
}

bool MotorDbInUseExists() {
  const QString& p = St().MotorDbPath;
  return !p.isEmpty() && QFileInfo(p).isFile();
}
