#include "app/PageChanges.h"

#include "core/LongOperation.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "simulation/PageEvaluation.h"
#include "simulation/Simulation.h"
#include "store/MotorDb.h"
#include "store/ProjectKeys.h"
#include "store/Recompute.h"

namespace {

class ShellPageChanges : public PageChanges {
 public:
  void PageOpening(int page) override;
  bool MachinePageAllowed() override;
  void PageLeft(int page, bool modified) override;
  // The method may have followed the machine: its key goes with the sets.
  void MachinePageStored() override { RecalcMechanicalAllSets({QStringLiteral("iCalcMethod")}); }
};

}  // namespace

void ShellPageChanges::PageOpening(int page) { EvaluateForPage(page); }

bool ShellPageChanges::MachinePageAllowed() { return CheckMotorDbPath(); }

void ShellPageChanges::PageLeft(int page, bool modified) {
  auto& s = St();
  if (modified) SaveProjectSettings();
  if (page == 1) {
    Ui().ShowProjectFileName();
    return;
  }
  if (page == 5 && modified) {
    // One stretch of work: the window keeps its turns from the first count
    // to the end of the simulation.
    QuietWindow quiet;
    if (s.iNetConfIndex >= 0 && s.iNetConfIndex <= 2) {
      RecalcEnergiesAllSets();
      RecalcSimulationIfPresent();
    } else if (s.iNetConfIndex == 5) {
      RecalcSimulationIfPresent();
    }
  }
}

void InstallPageChanges() {
  static ShellPageChanges rules;
  SetPageChanges(&rules);
}
