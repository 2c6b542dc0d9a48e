#pragma once
// Program-wide variables of the computation and evaluation.
#include <cstdint>

struct EvaluationVars {
  // 1 = the evaluation results match the current sets; 0 = recompute.
  int32_t EvaluationValid = 0;
};
