#pragma once
// Fills the pick lists of pages 3 and 10 from the lists of SettingLists. The
// entries are added after those the box holds already.
#include <QString>

class QComboBox;

// The entries of a "#"-separated list text, in order.
void FillComboFromList(QComboBox* combo, const QString& listText);
// The stepped 1-5-10 series from start up to largest.
void FillComboSteps(QComboBox* combo, double start, double largest);
// "Manuell", "Datum/Zeit" and, withDuration, "Dauer".
void FillModeCombo(QComboBox* combo, bool withDuration);
