#pragma once
// Small routines that every part of the program uses: decimal-separator
// conversion, rounding, number and time formats, SQL literals, path joining,
// the range check for typed numbers and the standard message boxes.
//
// They keep no state of their own; they read the shared program state
// (DecimalSep, OtherSep, Ln10, iNetConfIndex, SetCount, Interval) and the text
// table.
//
// Conventions:
// - An argument that a routine changes for its caller is a reference.
// - A number that may be missing is a std::optional<double>; a value of any
//   kind that may be missing (a database field, say) is a QVariant, where a
//   null or invalid QVariant is the missing value.
// - "Locale text" of a number is its plain text (at most 15 significant
//   digits, no exponent for ordinary magnitudes) with St().DecimalSep as the
//   decimal separator.
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "platform/VbRuntime.h"

// ---- number texts ----------------------------------------------------------

// The locale text of a number ("3,5" under a "," locale); NoNumberText for
// NaN and the infinities.
QString NumberToLocalText(double x);
// What every grid, report and export shows for a value that is no finite
// number (one another program stored, or a result that overflowed): "-",
// as for a quantity the configuration does not store.
QString NoNumberText();
// The number text, one blank and the unit; NoNumberText stands alone, with
// no unit after it.
QString NumberWithUnit(const QString& numberText, const QString& unit);
// The sample time of a set as FormatSeconds writes it; NoNumberText for a
// time that is no finite number.
QString SetTimeText(double seconds);
// Reads a number written with St().DecimalSep as decimal separator: optional
// blanks, sign, digits, one separator, digits, optional exponent. Anything
// else (the other separator, letters, an empty text, an infinite value) is
// not readable: ok is set to false and 0 returned.
double LocalTextToNumber(const QString& text, bool* ok = nullptr);
// The text of a value as the runtime would write it: numbers as locale text,
// booleans as "True"/"False", dates through DateTimeToText, missing as "".
QString VariantToText(const QVariant& value);

// False when the leading number of text, read as vb::Val reads it ("." as
// decimal point, leading blanks skipped), is no finite number: the words
// "inf", "infinity" or "nan" with or without a sign, or a number beyond the
// range of a double ("1e400", which vb::Val reads as 0). A text without a
// leading number counts as finite (it reads 0), and so does a number too
// small to hold ("1e-400", read as 0).
bool LeadingNumberIsFinite(const QString& pointText);

// ---- typed numbers ---------------------------------------------------------
// A number the user types into a field may carry "," or "." as its decimal
// mark, under every locale: "1,5" and "1.5" are both one and a half. A
// number has one decimal mark, so a second mark (of either kind) ends it as
// any other character does: "1.234,5" reads 1.234, "1,2.5" reads 1.2.
// Thousands separators are not part of a typed number.

// The typed text with each "," turned into "." (nothing else changed): the
// text that vb::Val and LeadingNumberIsFinite read a typed number from.
QString TypedPointText(const QString& typed);
// The leading number of a typed text: blanks before it skipped, either
// decimal mark, an optional exponent; reading stops at the first character
// that cannot continue the number; a text without a leading number reads 0.
double TypedNumber(const QString& typed);
// The number when the whole text (blanks around it aside) is one, written
// with either decimal mark; otherwise ok is set to false and 0 returned, as
// for a text with two marks ("1.2,5"), letters or nothing at all.
double TypedTextToNumber(const QString& typed, bool* ok = nullptr);

// The value as text with every DecimalSep replaced by "." (stored keys, SQL
// text; a typed number is read with TypedNumber).
QString ToPointDecimal(const QString& value);
QString ToPointDecimal(double value);
// The value as text with the first OtherSep replaced by DecimalSep (later ones
// stay).
QString ToLocalDecimal(const QString& value);
QString ToLocalDecimal(double value);

// The text with the character at position (1-based) replaced by replacement.
// A position below 1 (a placeholder that was not found) leaves the text
// unchanged; a position past the end appends the replacement.
QString ReplaceCharAt(const QString& text, const QString& replacement, int16_t position);

// The date part, one blank, the time part, in the locale's formats.
QString DateTimeToText(vb::Date dateTime);

// The forms DateTimeToText writes with: the system locale's short date form
// with a four-digit year and its long time form without the time zone. A
// loop over many dates takes them once and writes each date and time of day
// with DateTimeText (the same text, without a conversion of the time zone).
struct DateTimeTextForm {
  QLocale locale;
  QString dateFormat;
  QString timeFormat;
};
DateTimeTextForm CurrentDateTimeTextForm();
// The forms for a system locale and an interface language (a locale code as
// in InterfaceLanguage). A system locale without a date form of its own (C,
// POSIX) gives way to the interface language's: German "15.12.2026 09:26:42".
DateTimeTextForm DateTimeTextFormFor(const QLocale& system, const QString& interfaceLanguage);
QString DateText(const DateTimeTextForm& form, const QDate& date);
QString TimeText(const DateTimeTextForm& form, const QTime& time);

// ---- rounding --------------------------------------------------------------

// value := ToLocalDecimal(value) (written back); r = Int(value * factor + 0.5)
// / factor; the result is r when keepFraction, else r cut toward zero. An
// unreadable value counts as 0.
double RoundToStepVar(QString& value, double factor, bool keepFraction);
// Int(value * factor + 0.5) / factor.
double RoundByFactor(double value, double factor);
// As above; a missing value stays missing.
std::optional<double> RoundByFactor(std::optional<double> value, double factor);
// As above as text: "" for a missing value, else the locale text.
QString RoundByFactorText(std::optional<double> value, double factor);
// For 0 < |x| < 1 the factor is first scaled by 10^-Int(Log10(|x|)) (written
// back); the result is Int(x * factor + 0.5) / factor.
double RoundSignificant(double x, double& factor);

// ---- texts and small tests -------------------------------------------------

// One blank, the text, one blank.
QString PadWithSpaces(const QString& text);
// x raised to lo, then lowered to hi (hi wins when lo > hi).
double ClampDouble(double x, double lo, double hi);
// The number with an SI prefix (G, M, k, m), rounded to 1/n, in locale text;
// with spaced a blank goes before the prefix (also when it is empty).
// NoNumberText, without blank or prefix, for a value that is no finite number.
QString FormatSI(double x, int32_t n, bool spaced);
// Decimal logarithm through Ln10.
double Log10(double x);
// "" for a missing value, else its text.
QString NullToText(std::optional<double> value);
QString NullToText(const QVariant& value);
// A value as an SQL literal: "Null" for a missing or empty value; quoted: in
// apostrophes with every apostrophe doubled; unquoted: "," replaced by ".".
// The program's own statements bind their values as parameters; this routine
// only builds literal text.
QString SqlLiteral(const QVariant& value, bool quoted);
// "True" for -1 (or true), "False" for every other value.
QString BoolToText(int flag);
QString BoolToText(bool flag);
// min(a, b) <= x <= max(a, b).
bool IsBetween(double x, double a, double b);
// True in measurement configuration 1.
bool IsWiringOne();
// The name of the measured net, as the report and the export give it: the
// single-phase configurations (0 and 3) measure a single-phase net, every
// other one a three-phase net.
QString NetworkText();
// A round scale end above 2 * |x|: 5 or 10 times a power of ten, limited to
// lo..hi. 0 and NaN give lo.
double NiceAxisMax(double x, double lo, double hi);
// Rounded value, one blank, prefix and unit; with kilo and |value| > 10 the
// value is divided by 1000 (written back) and the prefix is "k".
// NoNumberText alone when the rounded value is no finite number.
QString FormatValueWithUnit(double& value, const QString& unit, double factor, bool kilo);
// "hh:mm:ss" (hours not limited to two digits); withHundredths adds
// DecimalSep and two digits when there are hundredths. Negative seconds count
// as 0.
QString FormatSeconds(double seconds, bool withHundredths);
// Folder and name with exactly one "/" between them. An empty folder gives
// the name unchanged.
QString JoinPath(const QString& folder, const QString& name);

// ---- message boxes ---------------------------------------------------------

// Exclamation icon, OK, title "Fehlermeldung".
void ShowWarning(const QString& text);
// No icon, OK, title "Information".
void ShowInfo(const QString& text);
// ShowWarning("Ungültiges Dateiformat:" CR detail).
void ShowErrorDetail(const QString& detail);
// Asks whether to overwrite the file (Yes/No, question icon, title
// "Achtung"). OperationFailed := true unless the answer is Yes. Returns true
// for Yes.
bool AskOverwrite(const QString& fileName);
// Reports a path that could not be found, resets the project title and the
// main window's file dialog name, and clears OperationFailed.
void ReportOpenError(const QString& path);
// Deletes the file; every failure is ignored.
void KillFileQuiet(const QString& path);

// True when entry is a number within min..max. An empty entry becomes "1";
// the entry is written back with the locale's decimal separator. Otherwise
// shows the range message and returns false.
bool CheckRange(QString& entry, double min, double max);
// The range message of CheckRange for min..max.
void ShowRangeWarning(double min, double max);
