#pragma once
// The selected set of the pages (SetViewState.CurrentSet) has one writer,
// SelectCurrentSet (and, for a loop that counts the sets in it,
// CurrentSetPass). A page that marks the selected set listens to
// Pages().currentSetChanged and follows a change; whoever chose the set
// leaves the marking to the page.
#include <cstdint>

// CurrentSet := set; the listening pages hear of it when the value changed.
void SelectCurrentSet(int32_t set);

// A loop that counts the sets in CurrentSet ("for CurrentSet := 1 to N")
// without telling the pages of every step: Count sets the value alone, and
// the pages hear once, when the pass ends (Finish, or the end of the object
// when the loop was left by an exception), of the set it leaves. They hear
// nothing when the value never left the one it had before the pass.
class CurrentSetPass {
 public:
  CurrentSetPass();
  ~CurrentSetPass();
  CurrentSetPass(const CurrentSetPass&) = delete;
  CurrentSetPass& operator=(const CurrentSetPass&) = delete;

  // CurrentSet := set, untold.
  void Count(int32_t set);
  // CurrentSet := set, told once when the pass changed the value.
  void Finish(int32_t set);

 private:
  int32_t before_;
  bool moved_ = false;
  bool finished_ = false;
};
