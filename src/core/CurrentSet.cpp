#include "core/CurrentSet.h"

#include "core/PageSignals.h"
#include "core/ProgramState.h"

void SelectCurrentSet(int32_t set) {
  int32_t& current = St().SetViewState.CurrentSet;
  if (current == set) return;
  current = set;
  emit Pages().currentSetChanged(set);
}

CurrentSetPass::CurrentSetPass() : before_(St().SetViewState.CurrentSet) {}

CurrentSetPass::~CurrentSetPass() {
  if (!finished_) Finish(St().SetViewState.CurrentSet);
}

void CurrentSetPass::Count(int32_t set) {
  St().SetViewState.CurrentSet = set;
  if (set != before_) moved_ = true;
}

// Whoever read the value while the pass ran (a page drawn while the window
// took its turns) saw a set the pages were not told of: a pass that moved the
// value tells them even when it ends where it began.
void CurrentSetPass::Finish(int32_t set) {
  finished_ = true;
  St().SetViewState.CurrentSet = set;
  if (moved_ || set != before_) emit Pages().currentSetChanged(set);
}
