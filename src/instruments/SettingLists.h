#pragma once
// The contents of the pick lists of the instrument settings page (page 3) and
// the machine data page (page 10): transformer ratios, the stepped 1-5-10
// series of scale ends and start triggers, the interval list of the chosen
// instrument and the two schedule-mode lists. Numeric entries are the
// locale's plain number texts (NumberToLocalText). The combo boxes are
// filled from these lists by the page side (SettingListsUi).
#include <QString>
#include <QStringList>

// The "#"-separated list text split into its entries, in order.
QStringList SplitListText(const QString& listText);

// The fixed transformer-ratio list text of box k (0 primary voltage [V],
// 1 secondary voltage [V], 2 primary current [A], 3 secondary current [A]);
// empty for any other k. The same lists serve the project's transformers
// and the transformer values stored in the instrument.
QString TransformerRatioListText(int k);

// The stepped series from start up to largest: the first entry is always
// start; then 0 is followed by 0.05, a value whose text holds the digit "5"
// is doubled and any other is multiplied by five, while the value stays at
// most largest.
QStringList StepList(double start, double largest);

// Start value and largest value of the scale-end boxes k = 0..5 (U [V],
// I [A], P [kW], f [Hz], M [Nm], n [rpm]) and of the two start-trigger boxes
// (U [V], I [A]).
struct StepRange {
  double start;
  double largest;
};
StepRange ScaleEndRange(int k);
StepRange TriggerRange();

// "Manuell", "Datum/Zeit" and, with a duration, "Dauer" (the schedule's mode
// numbers are the entry indexes).
QStringList ScheduleModeList(bool withDuration);

// The first entry of the interval list of an instrument whose smallest
// interval is minInterval: a minInterval below 1 counts as 1.
int IntervalListStart(int minInterval);

// The interval list of an instrument and the box's text after a change of
// instrument.
struct IntervalChoice {
  QStringList entries;  // minInterval .. 10
  QString boxText;
};
// boxText: the box's current text (a number); firstEntry: the current first
// list entry (empty when the list is empty). The box keeps its whole number
// of seconds (halves to the even neighbour) unless it lies below the new
// smallest interval, or sat on the old list's first entry: then it takes the
// new smallest interval (IntervalListStart).
IntervalChoice ChooseIntervalList(const QString& boxText, const QString& firstEntry, int minInterval);
