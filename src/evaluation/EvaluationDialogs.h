#pragma once
// The rules behind the three small evaluation dialogs: the time window
// (length or factor of the thermal time constant), the evaluation options
// (cycles, currency, tariffs) and the go-to-set number. The dialogs only show
// the texts these routines give and call the store routines on OK.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// ---- time window -----------------------------------------------------------

// Index of the hours field; 1 and 2 are minutes and seconds.
constexpr int kTimeFieldHours = 0;

// The text a time field keeps after a change: a number below 0 gives "0", a
// number whose whole value lies above the field's cap gives the cap ("99" for
// the hours, "59" for minutes and seconds); text that is not a number (with
// "," or "." as decimal separator) gives "". Any other text stays.
QString TimeFieldAfterChange(const QString& text, int index);
// The text a time field keeps when it is left: always two characters, "00"
// for an empty text, "07" for "7".
QString TimeFieldAfterLeave(const QString& text);
// The three fields (hours, minutes, seconds) for a duration in seconds,
// rounded to whole seconds (halves to even); 100 hours or more show "99".
std::array<QString, 3> TimeWindowFields(double seconds);
// Hours * 3600 + minutes * 60 + seconds; an empty or unreadable field counts
// as 0.
double TimeFieldsToSeconds(const std::array<QString, 3>& fields);
// The factor field when it is left: "1" for text that is not a positive
// number, else the text as typed.
QString TimeFactorAfterLeave(const QString& text);

// True when the project machine has a thermal time constant the window can
// be a multiple of.
bool TimeFactorUsable();
// True when the program offers an induction-machine configuration, so that
// the factor choice is shown at all.
bool TimeFactorOffered();

// What the time window dialog holds when OK is pressed.
struct TimeWindowEntry {
  int selection = 0;                 // 0 fixed length, 1 factor
  std::array<QString, 3> time;       // hours, minutes, seconds
  QString factor;                    // the factor as typed
};

// Stores the chosen length (selection 0) or factor (selection 1) and the
// selection; the other setting keeps its value. A stored length or factor of
// 0 or less becomes 1. Clears EvaluationValid.
void StoreTimeWindow(const TimeWindowEntry& entry);

// The duration of the whole measurement: the time of the last set plus one
// interval. Reads the last set from the project database; none when it
// cannot be read.
std::optional<double> WholeMeasurementSeconds();

// ---- evaluation options ----------------------------------------------------

// The working copies of the options dialog.
struct EvaluationOptionsEntry {
  double cycles = 0;
  QString currency;
  std::array<double, 3> tariffs{};
};

// The stored settings as working copies.
EvaluationOptionsEntry CurrentEvaluationOptions();
// The number fields read their typed text with TypedNumber (core/Common.h).
// The text a number field shows for a working value (locale separator).
QString OptionNumberText(double value);
// Empty when the entry can be stored; else the message that says why not (a
// cycle count outside the 32-bit range). fieldName names the cycle field.
QString EvaluationOptionsProblem(const EvaluationOptionsEntry& entry, const QString& fieldName);
// Stores all five settings (the cycle count rounded, halves to even) and
// clears EvaluationValid. Call only when EvaluationOptionsProblem is empty.
void StoreEvaluationOptions(const EvaluationOptionsEntry& entry);

// ---- go to set -------------------------------------------------------------

// The text the set field keeps after a change: the leading number, rounded,
// limited to 1..setCount (a project without sets limits it to 1).
QString GoToSetFieldText(const QString& text, int32_t setCount);
// True for the keys the set field takes: the digits and Backspace.
bool GoToSetKeyAccepted(QChar key);
// CurrentSet := the number of the set field (after the change rule).
void StoreGoToSet(const QString& text);
