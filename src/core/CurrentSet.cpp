#include "core/CurrentSet.h"

#include "core/ProgramState.h"

CurrentSetNotifier& CurrentSetNotice() {
  static CurrentSetNotifier notifier;
  return notifier;
}

void SelectCurrentSet(int32_t set) {
  int32_t& current = St().SetViewState.CurrentSet;
  if (current == set) return;
  current = set;
  emit CurrentSetNotice().currentSetChanged(set);
}
