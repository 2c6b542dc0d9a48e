/*
 * Appends ready-made entry lists to combo boxes; a null box is skipped, and filling the same box
 * twice leaves its entries doubled.
 */
#include "instruments/ui/SettingListsUi.h"

#include <QComboBox>

#include "instruments/SettingLists.h"

void FillComboFromList(QComboBox* combo, const QString& listText) {
  if (combo) combo->addItems(SplitListText(listText));
}

void FillComboSteps(QComboBox* combo, double start, double largest) {
  if (combo) combo->addItems(StepList(start, largest));
}

void FillModeCombo(QComboBox* combo, bool withDuration) {
  if (combo) combo->addItems(ScheduleModeList(withDuration));
}
