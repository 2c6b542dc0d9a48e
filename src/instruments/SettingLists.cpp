/*
 * Builds the entries of the settings pick lists from fixed texts, stepped series and the smallest
 * interval of an instrument. The range functions supply the start and largest value that StepList
 * expects. Nothing is stored here.
 */
#include "instruments/SettingLists.h"

#include <algorithm>

#include "core/Common.h"
#include "core/LangText.h"
#include "platform/VbRuntime.h"

QStringList SplitListText(const QString& listText) { return listText.split(u'#'); }

QString TransformerRatioListText(int k) {
  switch (k) {
    case 0: return QStringLiteral("1#230#1500#3000#5000#6000#10000#15000#20000#25000#30000#45000#50000#60000");
    case 1: return QStringLiteral("1#100#230");
    case 2: return QStringLiteral("1#5#10#25#50#75#100#150#200#250#500#750#1000#1200#1500#2000#2500");
    case 3: return QStringLiteral("1#5#10");
    default: return {};
  }
}

// Needs a start of 0 or more, since a negative x would never pass largest. From 10 to 500 the
// series is 10, 50, 100, 500.
QStringList StepList(double start, double largest) {
  QStringList out;
  double x = start;
  QString text = NumberToLocalText(x);
  out << text;
  for (;;) {
    if (x == 0)
      x = 0.05;
    else if (text.contains(u'5'))
      x = x + x;
    else
      x = x * 10 / 2;
    if (x > largest) break;
    text = NumberToLocalText(x);
    out << text;
  }
  return out;
}

StepRange ScaleEndRange(int k) {
  static const StepRange kRanges[6] = {
      {5, 100000}, {0.5, 100000}, {0.0001, 1e8 / 1000}, {10, 500}, {0.1, 10000}, {10, 10000}};
  // An unknown k gives {0, 0}, for which StepList returns the single entry 0.
  return (k >= 0 && k < 6) ? kRanges[k] : StepRange{0, 0};
}

StepRange TriggerRange() { return {0, 1000}; }

QStringList ScheduleModeList(bool withDuration) {
  QStringList out{LT(u"ScheduleLabels", 56), LT(u"ScheduleLabels", 57)};
  if (withDuration) out << LT(u"ScheduleLabels", 55);
  return out;
}

int IntervalListStart(int minInterval) { return std::max(1, minInterval); }

IntervalChoice ChooseIntervalList(const QString& boxText, const QString& firstEntry, int minInterval) {
  const int minimum = IntervalListStart(minInterval);
  const double old = vb::RoundHalfEven(TypedNumber(boxText));
  // Compared with the rounded box value, so 2.4 in the box still counts as sitting on a first
  // entry of 2.
  const bool firstWasOld = !firstEntry.isEmpty() && TypedNumber(firstEntry) == old;
  IntervalChoice c;
  for (int i = minimum; i <= 10; ++i) c.entries << NumberToLocalText(i);
  // A value above 10 is kept although the list has no such entry.
  c.boxText = (old < minimum || firstWasOld) ? NumberToLocalText(minimum) : NumberToLocalText(old);
  return c;
}
