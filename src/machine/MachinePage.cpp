/*
 * Settles what leaving the machine page and deleting its machine mean for the project and the
 * motor database. Both work on St().MachineI, so it must already hold the machine meant. Nothing
 * here touches a widget of the page; the caller learns the result of a deletion from
 * DeleteOutcome.
 */
#include "machine/MachinePage.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/Database.h"
#include "platform/MessageBoxService.h"
#include "store/MotorDb.h"

void LeaveMachinePage() {
  auto& s = St();
  const bool rated = s.AsmKnownFlags[0];
  const bool connection = s.AsmKnownFlags[3];
  // The method changes only towards data that is known: with both flags set, or neither, it stays
  // as it is.
  if (s.iCalcMethod == 0 && !connection && rated) s.iCalcMethod = 1;
  else if (s.iCalcMethod == 1 && !rated && connection) s.iCalcMethod = 0;
  Ui().SetStatusPanelText(3, QString());
  if (s.ProjectFlags.ProjectOpen && SaveMotorToProject(s.MachineI, 1)) MachinePageStored();
}

DeleteOutcome DeleteShownMachine(int rowCount) {
  if (rowCount < 2) {
    ShowMessageBox(LT(u"MotorDbMessages", 2));
    return DeleteOutcome::Refused;
  }
  if (!St().MachineI.set_ID) {
    ShowMessageBox(LT(u"MotorDbMessages", u"NoKey"));
    return DeleteOutcome::Refused;
  }
  if (ShowMessageBox(LT(u"MotorDbMessages", 1), MsgButtons::YesNo) != MsgResult::Yes) return DeleteOutcome::Declined;
  auto& s = St();
  if (!OpenMotorDb()) return DeleteOutcome::Failed;  // reported by the opening
  const bool ok = s.MotorDb->execute(QStringLiteral("DELETE FROM \"Motor\" WHERE \"set_ID\" = ?"),
                                     {QVariant(*s.MachineI.set_ID)});
  // Taken while the database is open; the warning waits for the user only after the close.
  const QString err = s.MotorDb->errorText();
  CloseMotorDb();
  if (ok) return DeleteOutcome::Deleted;
  ShowWarning(FileFailureText(4, s.MotorDbPath, err));
  return DeleteOutcome::Failed;
}
