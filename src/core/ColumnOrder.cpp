#include "core/ColumnOrder.h"

#include <vector>

#include "core/ProgramState.h"

namespace {

using Codes = std::vector<int16_t>;

// U, I, f, Pel, Q, S, Phi, cosphi: the same first eight columns everywhere.
const Codes kBase = {0, 1, 2, 3, 5, 4, 11, 6};
// n, M, Pmech, eta of the machine configurations.
const Codes kMachine = {7, 8, 9, 10};
// Integrated energies Wp, Wp+, Wp-, Wq.
const Codes kEnergies = {12, 14, 15, 13};
// U, I, P, Q, S, Phi, cosphi of phases 1, 2 and 3.
const Codes kPhases = {16, 19, 22, 25, 28, 31, 34, 17, 20, 23, 26, 29, 32, 35, 18, 21, 24, 27, 30, 33, 36};
// The instrument's counter energies: absolute, then relative.
const Codes kCounters = {39, 40, 42, 43, 45, 46, 48, 49};
const Codes kOperatingPoint = {ColMethod, ColModel};
const Codes kTimes = {ColSampleTime, ColTimeStamp};
constexpr int16_t kNeutralCurrent = 37;

Codes Join(std::initializer_list<const Codes*> parts) {
  Codes out;
  for (const Codes* p : parts) out.insert(out.end(), p->begin(), p->end());
  return out;
}

}  // namespace

void BuildColumnList() {
  const Codes neutral = {kNeutralCurrent};
  Codes list;
  switch (St().iNetConfIndex) {
    case 0:
    case 1: list = Join({&kBase, &kEnergies, &kTimes}); break;
    case 2: list = Join({&kBase, &kMachine, &kEnergies, &kOperatingPoint, &kTimes}); break;
    case 3: list = Join({&kBase, &neutral, &kCounters, &kTimes}); break;
    case 4: list = Join({&kBase, &neutral, &kPhases, &kCounters, &kTimes}); break;
    case 5: list = Join({&kBase, &kMachine, &kPhases, &kCounters, &kOperatingPoint, &kTimes}); break;
    case 6: list = {0, 16, 17, 18, 2, ColSampleTime, ColTimeStamp}; break;
    default: return;
  }
  St().ColumnOrder = std::move(list);
}
