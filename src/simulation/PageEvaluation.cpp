#include "simulation/PageEvaluation.h"

#include "core/ProgramState.h"
#include "evaluation/Evaluation.h"
#include "simulation/Simulation.h"
#include "store/ProjectDb.h"

void EvaluateForPage(int page) {
  auto& st = St();
  if (!PageShowsEvaluation(page) || !st.ProjectFlags.ProjectOpen) return;
  if (!RefreshSetCountWhenChanged()) return;
  // Page 8 evaluates in its own set-up, in the pass that also reads its curves.
  if (st.EvaluationValid == 0 && page != 8) EvaluateAllSets();
  if (page != 8) EvaluateSimulatedValuesWhenStale();
}

void EvaluateBothMachines() {
  auto& st = St();
  st.EvaluationValid = 0;
  st.SimEvaluationValid = 0;
  if (st.SetViewState.SetCount <= 0) return;
  EvaluateAllSets();
  if (st.bASMSim) EvaluateSimulatedValues();
}
