#pragma once
// The evaluation of the measured sets and, with a comparison machine, of the
// simulated sets together: before an evaluation page is set up and after new
// evaluation settings.

// After the time window or the evaluation options changed: the measured sets
// evaluated again and, with a comparison machine, the simulated sets with the
// same settings.
void EvaluateBothMachines();

// Before a page that shows evaluation results (PageShowsEvaluation) is set
// up: with a project open that holds sets, EvaluateAllSets when
// EvaluationValid is 0 (for pages 6 and 9; page 8's set-up evaluates in the
// pass that reads its curves), and for pages 6 and 9 the evaluation of the
// simulated sets when SimEvaluationValid is 0 (or SetCount changed since).
// Updates SetCount (RefreshSetCountWhenChanged: a file that has not changed
// since it was counted is not counted again).
void EvaluateForPage(int page);
