#pragma once
// The selected set of the pages (SetViewState.CurrentSet) has one writer,
// SelectCurrentSet. A page that marks the selected set listens to
// CurrentSetNotice() and follows a change; whoever chose the set leaves the
// marking to the page.
#include <QObject>
#include <cstdint>

class CurrentSetNotifier : public QObject {
  Q_OBJECT
 signals:
  // CurrentSet now holds set (sent only when it changed).
  void currentSetChanged(int32_t set);
};

CurrentSetNotifier& CurrentSetNotice();

// CurrentSet := set; the listening pages hear of it when the value changed.
void SelectCurrentSet(int32_t set);
