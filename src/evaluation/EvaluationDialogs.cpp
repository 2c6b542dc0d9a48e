/*
 * Converts between what the dialogs show and what the program keeps, for the time window, the
 * evaluation options and the choice of a set. Typed text is first brought into range by the field
 * routines, then the Store routines write it to the settings or select the set. Storing a time
 * window or options also clears both validity flags, since results computed with the former
 * settings no longer apply. WholeMeasurementSeconds is the one routine here that reads the project
 * database itself.
 */
#include "evaluation/EvaluationDialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/CurrentSet.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

// ProgramSettings has to exist before a routine that uses this is called.
clsProgSettings& Settings() { return *St().ProgramSettings; }

// The text with each "#" in turn replaced by the next value.
QString FillPlaceholders(QString text, std::initializer_list<QString> values) {
  int from = 0;
  for (const QString& v : values) {
    const int at = text.indexOf(u'#', from);
    if (at < 0) break;
    text.replace(at, 1, v);
    // The search resumes behind the inserted value, so a "#" within a value is not taken for a
    // placeholder.
    from = at + int(v.size());
  }
  return text;
}

// True when the whole text is a number written with "," or "." as decimal
// separator.
bool IsEnteredNumber(const QString& text, double* value = nullptr) {
  bool ok = false;
  const double v = TypedTextToNumber(text, &ok);
  if (value) *value = v;
  return ok;
}

// The typed number; a text that is not a whole number gives its leading
// number.
double EnteredNumber(const QString& text) {
  double v = 0;
  return IsEnteredNumber(text, &v) ? v : TypedNumber(text);
}

// The whole number nearest to x, halves to even, exact over the whole 32-bit
// range (a typed count may lie anywhere in it).
double RoundWhole(double x) { return std::nearbyint(x); }

}  // namespace

// ---- time window -----------------------------------------------------------

QString TimeFieldAfterChange(const QString& text, int index) {
  double v = 0;
  if (!IsEnteredNumber(text, &v)) return QString();
  if (v < 0) return QStringLiteral("0");
  const double cap = index == kTimeFieldHours ? 99 : 59;
  // The rounded value is compared, but the text is kept as typed: in the minutes 59.4 stays, while
  // 59.6 rounds to 60 and becomes 59.
  if (RoundWhole(v) > cap) return NumberToLocalText(cap);
  return text;
}

QString TimeFieldAfterLeave(const QString& text) {
  // Keeps the last two characters: "7" becomes "07", an empty text "00".
  return (QStringLiteral("00") + text).right(2);
}

std::array<QString, 3> TimeWindowFields(double seconds) {
  const double s = std::isfinite(seconds) ? RoundWhole(seconds) : 0;
  // 3725 s gives 1, 2 and 5, shown as 01, 02, 05. Hours are capped at 99 afterwards without
  // carrying into the other fields, so 400000 s shows as 99, 06, 40.
  const double parts[3] = {std::trunc(s / 3600), std::trunc(std::fmod(s, 3600) / 60), std::fmod(s, 60)};
  std::array<QString, 3> fields;
  // Adding 0.0 turns a negative zero, as -0.4 s rounds to, into a plain one.
  for (int i = 0; i < 3; ++i)
    fields[size_t(i)] = TimeFieldAfterLeave(TimeFieldAfterChange(NumberToLocalText(parts[i] + 0.0), i));
  return fields;
}

double TimeFieldsToSeconds(const std::array<QString, 3>& fields) {
  const double weight[3] = {3600, 60, 1};
  double total = 0;
  for (int i = 0; i < 3; ++i) {
    double v = 0;
    // A field that holds no number counts as 0; the others still add up.
    if (IsEnteredNumber(fields[size_t(i)], &v)) total += v * weight[i];
  }
  return total;
}

QString TimeFactorAfterLeave(const QString& text) {
  if (!IsEnteredNumber(text) || EnteredNumber(text) <= 0) return QStringLiteral("1");
  return text;
}

bool TimeFactorUsable() {
  return St().AsmResults.ThermalTimeConstant != 0 && St().MachineUsable;
}

bool TimeFactorOffered() { return St().NetConfAvailable[2] || St().NetConfAvailable[5]; }

void StoreTimeWindow(const TimeWindowEntry& entry) {
  clsProgSettings& ps = Settings();
  if (entry.selection == 0) {
    ps.setTWindowSize(TimeFieldsToSeconds(entry.time));
    ps.setTWindowSelection(0);
  } else if (entry.selection == 1) {
    ps.setTWindowFactor(EnteredNumber(entry.factor));
    ps.setTWindowSelection(1);
  }
  // Both values are checked whichever was selected, so neither stays at zero or below: fields of
  // 00, 00, 00 are stored as 1 second.
  if (ps.TWindowSize() <= 0) ps.setTWindowSize(1);
  if (ps.TWindowFactor() <= 0) ps.setTWindowFactor(1);
  St().EvaluationValid = 0;
  St().SimEvaluationValid = 0;
}

std::optional<double> WholeMeasurementSeconds() {
  auto& s = St();
  if (!OpenProjectDbChecked()) return std::nullopt;
  double t = 0;
  bool read = false;
  {
    // The reader lives in its own block so that it is gone before the database is closed.
    SetPassReader last;
    read = last.read(s.SetViewState.SetCount);
    t = last.record().t;
  }
  CloseProjectDbChecked();
  if (!read) return std::nullopt;
  // The last set's time marks where its interval starts, so one Interval is added: with times from
  // 0, ten sets 0.5 s apart end at 4.5 + 0.5 = 5 s.
  return s.Interval + t;
}

// ---- evaluation options ----------------------------------------------------

EvaluationOptionsEntry CurrentEvaluationOptions() {
  const clsProgSettings& ps = Settings();
  EvaluationOptionsEntry e;
  e.cycles = ps.Cycles();
  e.currency = ps.UsedCurrency();
  for (int16_t i = 0; i < 3; ++i) e.tariffs[size_t(i)] = ps.EnergyCosts(i);
  return e;
}

QString OptionNumberText(double value) { return NumberToLocalText(value); }

QString EvaluationOptionsProblem(const EvaluationOptionsEntry& entry, const QString& fieldName) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  const double cycles = RoundWhole(entry.cycles);
  // NaN and infinities are refused along with rounded values outside the 32-bit range; an empty
  // result means the entry is accepted.
  if (std::isfinite(cycles) && cycles >= lo && cycles <= hi) return QString();
  return FillPlaceholders(LT(u"EvaluationDialogTexts", u"OptionsCyclesRange"),
                          {fieldName, NumberToLocalText(lo), NumberToLocalText(hi)});
}

void StoreEvaluationOptions(const EvaluationOptionsEntry& entry) {
  clsProgSettings& ps = Settings();
  const double cycles = RoundWhole(entry.cycles);
  // Clamping comes before the cast because converting a double outside the int32_t range is
  // undefined; a value that is not finite is stored as 0.
  ps.setCycles(std::isfinite(cycles) ? static_cast<int32_t>(std::clamp<double>(cycles, INT32_MIN, INT32_MAX)) : 0);
  ps.setUsedCurrency(entry.currency);
  for (int16_t i = 0; i < 3; ++i) ps.setEnergyCosts(i, entry.tariffs[size_t(i)]);
  St().EvaluationValid = 0;
  St().SimEvaluationValid = 0;
}

// ---- go to set -------------------------------------------------------------

QString GoToSetFieldText(const QString& text, int32_t setCount) {
  // With no set the field still shows a set number, so the rule settles.
  const double hi = std::max<int32_t>(setCount, 1);
  double n = RoundWhole(TypedNumber(text));
  // The negated comparison also catches NaN. With 20 sets, "0" gives 1 and "35" gives 20.
  if (!(n >= 1)) n = 1;
  if (n > hi) n = hi;
  return QString::number(static_cast<int32_t>(n));
}

bool GoToSetKeyAccepted(QChar key) {
  // Character 8 is backspace, which has to pass for digits to be deleted.
  return (key >= u'0' && key <= u'9') || key == QChar(8);
}

void StoreGoToSet(const QString& text) {
  // The text is limited again here, so the number selected lies in 1..SetCount, or is 1 when there
  // are no sets.
  SelectCurrentSet(GoToSetFieldText(text, St().SetViewState.SetCount).toInt());
}
