#include "machine/MachinePage.h"

#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "evaluation/Recompute.h"
#include "machine/MotorDb.h"

void LeaveMachinePage() {
  auto& s = St();
  const bool rated = s.AsmKnownFlags[0];
  const bool connection = s.AsmKnownFlags[3];
  if (s.iCalcMethod == 0 && !connection && rated) s.iCalcMethod = 1;
  else if (s.iCalcMethod == 1 && !rated && connection) s.iCalcMethod = 0;
  Ui().SetStatusPanelText(3, QString());
  if (s.ProjectFlags.ProjectOpen && SaveMotorToProject(s.MachineI, 1)) RecalcMechanicalAllSets();
}
