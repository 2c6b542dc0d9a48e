#include "core/CurrentSet.h"

#include "core/PageSignals.h"
#include "core/ProgramState.h"

void SelectCurrentSet(int32_t set) {
  int32_t& current = St().SetViewState.CurrentSet;
  if (current == set) return;
  current = set;
  emit Pages().currentSetChanged(set);
}
