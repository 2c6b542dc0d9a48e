#pragma once
// The selected set of the pages (SetViewState.CurrentSet) has one writer,
// SelectCurrentSet. A page that marks the selected set listens to
// Pages().currentSetChanged and follows a change; whoever chose the set
// leaves the marking to the page.
#include <cstdint>

// CurrentSet := set; the listening pages hear of it when the value changed.
void SelectCurrentSet(int32_t set);
