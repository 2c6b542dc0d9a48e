/*
 * Turns numbers, times, flags and variants into display text and back, and adds rounding, path
 * joining, range checks and message boxes. Display text uses the DecimalSep held in the program
 * state, and NumberToLocalText and LocalTextToNumber are the pair on which most of the other
 * conversions rest. A number that is not finite becomes the text of NoNumberText, which the unit
 * functions recognise and leave without a unit. The parsers return 0 for unreadable text, so only
 * their ok flag separates that from a real zero. Message texts and titles come from the language
 * tables, and some dialogs also change OperationFailed.
 */
#include "core/Common.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/MessageBoxService.h"

namespace {

// Text-table keys of the entries used here.
constexpr int kTitleWarning = 11;   // MessageTitles "Fehlermeldung"
constexpr int kTitleAttention = 16; // MessageTitles "Achtung"
constexpr int kTitleInfo = 17;      // MessageTitles "Information"
constexpr int kBadFileFormat = 8;   // FileMessages "Ungültiges Dateiformat:"
constexpr int kPathNotFound = 9;    // FileMessages "Konnte Pfad/Datei nicht finden: "
constexpr int kOverwrite = 14;      // QueryMessages "Überschreiben der Datei" CR
constexpr int kRange = 18;          // RangeMessage, two "#"

const QChar CR(u'\r');

// A factor that cannot divide is taken as 1 so that rounding never yields
// NaN or infinity.
double UsableFactor(double factor) {
  return (factor != 0.0 && std::isfinite(factor)) ? factor : 1.0;
}

// A whole text that is one finite number with "." as decimal point: sign,
// digits, one point, digits, optional exponent. ok (already false) is set
// when it is.
double PlainPointNumber(const QString& s, bool* ok) {
  // The pattern settles what counts as a number before the conversion runs: "5.", ".5" and
  // "-1.2e3" pass, while "1,000", "inf" and "5 V" do not.
  static const QRegularExpression re(
      QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  if (!re.match(s).hasMatch()) return 0.0;
  bool good = false;
  const double v = QLocale::c().toDouble(s, &good);
  // A text such as "1e999" fits the pattern but exceeds the range of a double, so it counts as
  // unreadable.
  if (!good || !std::isfinite(v)) return 0.0;
  if (ok) *ok = true;
  return v;
}

}  // namespace

// ---- number texts ----------------------------------------------------------

QString NumberToLocalText(double x) {
  if (!std::isfinite(x)) return NoNumberText();
  QString s = vb::NumText(x);
  const QChar sep = St().DecimalSep;
  if (sep != u'.') s.replace(u'.', sep);
  return s;
}

QString NoNumberText() { return QStringLiteral("-"); }

QString NumberWithUnit(const QString& numberText, const QString& unit) {
  // The placeholder is recognised by its text, so it must come unchanged from NoNumberText; a
  // missing value then shows as "-" and not as "- V".
  if (numberText == NoNumberText()) return numberText;
  return numberText + u' ' + unit;
}

QString SetTimeText(double seconds) {
  // The test has to come before FormatSeconds, which would turn NaN into 00:00:00 and so show a
  // missing time as a real one.
  return std::isfinite(seconds) ? FormatSeconds(seconds, false) : NoNumberText();
}

double LocalTextToNumber(const QString& text, bool* ok) {
  if (ok) *ok = false;
  QString s = text.trimmed();
  const QChar sep = St().DecimalSep;
  if (sep != u'.') {
    if (s.contains(u'.')) return 0.0;  // "." is not a decimal point here
    // Every separator is replaced, so "1,2,3" becomes "1.2.3" and fails the pattern instead of
    // being read in part.
    s.replace(sep, u'.');
  }
  return PlainPointNumber(s, ok);
}

// Tells whether reading the number at the start of the text would give a finite value. Text
// without a number, zero and numbers too small for a double all give true; the words for infinity
// and NaN and numbers too large give false.
bool LeadingNumberIsFinite(const QString& pointText) {
  qsizetype i = 0;
  const qsizetype n = pointText.size();
  // Reading past the end gives 0, which matches no digit, sign or exponent letter, so the scans
  // below stop by themselves.
  auto at = [&](qsizetype k) { return k < n ? pointText[k].unicode() : char16_t(0); };
  while (i < n && (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\n' || at(i) == u'\r')) ++i;
  // The sign is skipped and not stored, since only the size of the number decides the result.
  if (at(i) == u'+' || at(i) == u'-') ++i;
  // "inf", "infinity" and "nan" as words of their own ("info" is no number).
  const QStringView rest = QStringView(pointText).mid(i);
  for (QStringView word : {QStringView(u"infinity"), QStringView(u"inf"), QStringView(u"nan")})
    if (rest.startsWith(word, Qt::CaseInsensitive) && (rest.size() == word.size() || !rest[word.size()].isLetter()))
      return false;
  // The digits as vb::Val takes them: mantissa, then an exponent (e or d).
  std::string num;
  // These two counts place the first nonzero digit: "0120.5" gives intDigits 3, and "0.0012" gives
  // leadingFractionZeros 2. They are needed only if the conversion reports a value out of range.
  int intDigits = 0, leadingFractionZeros = 0;
  bool nonZero = false, dot = false;
  for (; i < n; ++i) {
    const char16_t c = at(i);
    if (c >= u'0' && c <= u'9') {
      num += char(c);
      if (c != u'0') nonZero = true;
      if (!dot && nonZero) ++intDigits;
      else if (dot && !nonZero) ++leadingFractionZeros;
    } else if (c == u'.' && !dot) {
      num += '.';
      dot = true;
    } else {
      break;
    }
  }
  if (!nonZero) return true;  // no number, or zero
  long long exponent = 0;
  if (at(i) == u'e' || at(i) == u'E' || at(i) == u'd' || at(i) == u'D') {
    qsizetype j = i + 1;
    std::string ex;
    if (at(j) == u'+' || at(j) == u'-') ex += char(at(j++));
    while (at(j) >= u'0' && at(j) <= u'9' && ex.size() < 12) ex += char(at(j++));
    if (!ex.empty() && ex != "+" && ex != "-") {
      // std::from_chars accepts a minus sign but no leading plus, hence the offset. The limit of
      // 12 characters above keeps the exponent well inside a long long.
      std::from_chars(ex.data() + (ex[0] == '+' ? 1 : 0), ex.data() + ex.size(), exponent);
      // An exponent written with d is rebuilt with e, the only letter std::from_chars knows. An
      // exponent letter without digits is dropped, so "5e" reads as 5.
      num += 'e' + ex;
    }
  }
  double v = 0;
  const auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec != std::errc::result_out_of_range) return std::isfinite(v);
  // Out of range: too large, or too small (which reads 0).
  const long long magnitude = (intDigits > 0 ? intDigits : -leadingFractionZeros) + exponent;
  // std::from_chars reports too large and too small by the same error, so the decimal magnitude
  // decides: "1e400" gives 1 + 400 = 401 and false, "0.001e-400" gives -2 - 400 = -402 and true.
  return magnitude <= 0;
}

// An invalid or null variant gives an empty text, which SqlLiteral in turn writes as Null. The
// numeric types share one path through double, so they all carry the local decimal separator.
QString VariantToText(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  switch (value.typeId()) {
    case QMetaType::Bool: return BoolToText(value.toBool());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::SChar:
      return NumberToLocalText(value.toDouble());
    case QMetaType::QDateTime: return DateTimeToText(vb::FromDateTime(value.toDateTime()));
    default: return value.toString();
  }
}

// Takes comma and point alike as the decimal point, whatever DecimalSep is, so typed input works
// in both styles.
QString TypedPointText(const QString& typed) {
  QString s = typed;
  s.replace(u',', u'.');
  return s;
}

// Reads through vb::Val and reports no failure; TypedTextToNumber is the strict counterpart, which
// wants the whole text to be one number.
double TypedNumber(const QString& typed) { return vb::Val(TypedPointText(typed)); }

// "1,5" and "1.5" both give 1.5, whereas LocalTextToNumber refuses the point when DecimalSep is a
// comma. "1,5 V" gives 0 with ok false.
double TypedTextToNumber(const QString& typed, bool* ok) {
  if (ok) *ok = false;
  const QString s = TypedPointText(typed.trimmed());
  return PlainPointNumber(s, ok);
}

QString ToPointDecimal(const QString& value) {
  QString s = value;
  s.replace(St().DecimalSep, u'.');
  return s;
}

QString ToPointDecimal(double value) { return ToPointDecimal(NumberToLocalText(value)); }

QString ToLocalDecimal(const QString& value) {
  QString s = value;
  // Only the first OtherSep is exchanged. With a comma as DecimalSep and a point as OtherSep,
  // "2.5" becomes "2,5", while "1.2.3" becomes "1,2.3", which LocalTextToNumber then refuses.
  const qsizetype i = s.indexOf(St().OtherSep);
  if (i >= 0) s[i] = St().DecimalSep;
  return s;
}

QString ToLocalDecimal(double value) { return ToLocalDecimal(NumberToLocalText(value)); }

// position counts from 1, and the replacement may have any length: "a#b" with "10" at 2 gives
// "a10b". A position below 1 returns the text unchanged, which covers a failed indexOf plus 1.
QString ReplaceCharAt(const QString& text, const QString& replacement, int16_t position) {
  if (position < 1) return text;
  return text.left(position - 1) + replacement + text.mid(position);
}

DateTimeTextForm CurrentDateTimeTextForm() { return DateTimeTextFormFor(QLocale::system(), St().InterfaceLanguage); }

DateTimeTextForm DateTimeTextFormFor(const QLocale& system, const QString& interfaceLanguage) {
  // The C locale's date reads "15 Dec 2026", in English whatever the
  // interface speaks; LC_TIME alone may be C, so its date form decides.
  const bool regional = system.dateFormat(QLocale::ShortFormat) != QLocale::c().dateFormat(QLocale::ShortFormat);
  // The system locale is kept when its date form is a regional one. Otherwise the interface
  // language supplies the form, or British English if no language is set.
  QLocale locale = system;
  if (!regional)
    locale = interfaceLanguage.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedKingdom) : QLocale(interfaceLanguage);
  DateTimeTextForm f{locale, {}, {}};
  f.dateFormat = f.locale.dateFormat(QLocale::ShortFormat);
  // Years are shown with four digits. The test is needed because "yyyy" itself contains "yy" and
  // would be doubled to eight letters.
  if (!f.dateFormat.contains(QStringLiteral("yyyy")))
    f.dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  // The long form is used because it includes the seconds; it also brings the time-zone letter,
  // which is removed along with the blank it leaves at the end.
  f.timeFormat = f.locale.timeFormat(QLocale::LongFormat);
  f.timeFormat.remove(u't');  // no time-zone name
  f.timeFormat = f.timeFormat.trimmed();
  if (f.timeFormat.isEmpty()) f.timeFormat = QStringLiteral("HH:mm:ss");
  return f;
}

QString DateText(const DateTimeTextForm& form, const QDate& date) { return form.locale.toString(date, form.dateFormat); }

QString TimeText(const DateTimeTextForm& form, const QTime& time) { return form.locale.toString(time, form.timeFormat); }

QString DateTimeToText(vb::Date dateTime) {
  const QDateTime dt = vb::ToDateTime(dateTime);
  const DateTimeTextForm form = CurrentDateTimeTextForm();
  // A value without a date part (the zero date, 30 Dec 1899) is a time of
  // day alone: no one is shown that date.
  if (dt.date() == vb::ToDateTime(0).date()) return TimeText(form, dt.time());
  return DateText(form, dt.date()) + u' ' + TimeText(form, dt.time());
}

// ---- rounding --------------------------------------------------------------

double RoundToStepVar(QString& value, double factor, bool keepFraction) {
  // The caller's text is rewritten with the local separator, even if it then proves unreadable and
  // counts as 0.
  value = ToLocalDecimal(value);
  const double v = LocalTextToNumber(value);
  const double f = UsableFactor(factor);
  const double r = vb::Int(v * f + 0.5) / f;
  // Without keepFraction the part after the decimal point is cut off after rounding: 2.96 with
  // factor 10 is first rounded to 3.0 and so gives 3, not 2.
  return keepFraction ? r : vb::Fix(r);
}

// factor is the number of steps per unit: with 100, 3.14159 becomes Int(314.659) / 100 = 3.14.
// Because Int rounds down, halves go upwards for negative values too: -2.5 with factor 1 gives -2.
double RoundByFactor(double value, double factor) {
  const double f = UsableFactor(factor);
  return vb::Int(value * f + 0.5) / f;
}

std::optional<double> RoundByFactor(std::optional<double> value, double factor) {
  if (!value) return std::nullopt;
  return RoundByFactor(*value, factor);
}

QString RoundByFactorText(std::optional<double> value, double factor) {
  if (!value) return QString();
  return NumberToLocalText(RoundByFactor(*value, factor));
}

double RoundSignificant(double x, double& factor) {
  const double a = std::fabs(x);
  // Below 1 the factor grows by the decade of x so that leading zeros do not use up the digits:
  // 0.0456 with factor 10 gives 10 * 10^2 = 1000 and the result 0.046. The caller's factor is
  // changed, so it must be set anew before each independent value. Zero is left out because it has
  // no logarithm.
  if (a > 0 && a < 1) factor = factor * std::pow(10.0, -vb::Int(Log10(a)));
  const double f = UsableFactor(factor);
  return vb::Int(x * f + 0.5) / f;
}

// ---- texts and small tests -------------------------------------------------

QString PadWithSpaces(const QString& text) { return u' ' + text + u' '; }

// The upper limit is applied last, so hi wins if lo is greater than hi. NaN fails both comparisons
// and is returned as it is.
double ClampDouble(double x, double lo, double hi) {
  if (x < lo) x = lo;
  if (x > hi) x = hi;
  return x;
}

QString FormatSI(double x, int32_t n, bool spaced) {
  const double a = std::fabs(x);
  QString prefix;
  double v = x;
  // Each large prefix starts at ten times its own unit, so 9999 stays without one while 12345
  // becomes 12.345 with "k". The tests run from large to small, since every larger value would
  // also meet the lower limits.
  if (a >= 1e10) { prefix = QStringLiteral("G"); v = x / 1e9; }
  else if (a >= 1e7) { prefix = QStringLiteral("M"); v = x / 1e6; }
  else if (a >= 1e4) { prefix = QStringLiteral("k"); v = x / 1e3; }
  else if (a >= 0.001 && a < 0.01) { prefix = QStringLiteral("m"); v = x * 1000.0; }
  // n is a rounding factor, not a count of digits: 12345 with n = 10 gives 12.3 and "k". Zero or a
  // negative n rounds to whole numbers.
  const double nn = n > 0 ? static_cast<double>(n) : 1.0;
  const double r = vb::Int(v * nn + 0.5) / nn;
  if (!std::isfinite(r)) return NoNumberText();
  // With spaced the blank is added even if the prefix is empty, so that a unit can be put directly
  // behind the result.
  return NumberToLocalText(r) + (spaced ? QStringLiteral(" ") : QString()) + prefix;
}

double Log10(double x) {
  // Ln10 is set with the project defaults; before that the true constant is
  // used so that no caller ever divides by zero.
  const double ln10 = St().Ln10;
  const double d = (ln10 > 0 && std::isfinite(ln10)) ? ln10 : std::log(10.0);
  return std::log(x) / d;
}

QString NullToText(std::optional<double> value) {
  return value ? NumberToLocalText(*value) : QString();
}

QString NullToText(const QVariant& value) { return VariantToText(value); }

QString SqlLiteral(const QVariant& value, bool quoted) {
  const QString text = VariantToText(value);
  // An empty text is written as Null just like a missing value, so the two cannot be told apart
  // afterwards.
  if (!value.isValid() || value.isNull() || text.isEmpty()) return QStringLiteral("Null");
  if (quoted) {
    QString s = text;
    // Inside an SQL string a single quote is written twice: it's becomes 'it''s'. Without this the
    // quote would end the literal early.
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
  }
  QString s = text;
  // SQL expects a point in numbers; a local decimal comma would split 1,5 into two values of a
  // list.
  s.replace(u',', u'.');
  return s;
}

// The flag is compared with vb::True itself, so another nonzero value gives "False".
QString BoolToText(int flag) { return flag == vb::True ? QStringLiteral("True") : QStringLiteral("False"); }
QString BoolToText(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

// The limits may come in either order and both belong to the range.
bool IsBetween(double x, double a, double b) { return std::min(a, b) <= x && x <= std::max(a, b); }

bool IsWiringOne() { return St().iNetConfIndex == 1; }

QString NetworkText() {
  const int conf = St().iNetConfIndex;
  const bool threePhase = conf != 0 && conf != 3;
  return LT(u"NetworkTexts", threePhase ? 2 : 1);
}

// Gives an axis end of 5 or 10 times a power of ten that is at least twice |x|, before the limits
// apply. For x = 30, y = 60 is scaled to 6 with e = 1, so m is 10 and the end 100; for x = 20 it
// is 50. Zero and NaN give lo.
double NiceAxisMax(double x, double lo, double hi) {
  if (x == 0.0 || std::isnan(x)) return lo;
  double r;
  double y = 2.0 * std::fabs(x);
  if (std::isinf(y)) {
    // An infinite x, or one so large that 2 |x| lies beyond the largest
    // double: no decade holds it (dividing by 10 would never end); hi
    // limits it.
    r = std::numeric_limits<double>::infinity();
  } else {
    int e = 0;
    while (y < 1.0) { y *= 10.0; --e; }
    while (y > 10.0) { y /= 10.0; ++e; }
    const double m = (y <= 5.0) ? 5.0 : 10.0;
    // For a negative e the code divides by a whole power of ten, which is more exact than
    // multiplying by a fraction such as 0.01: x = 0.02 gives 5 / 100 = 0.05.
    r = (e >= 0) ? m * std::pow(10.0, e) : m / std::pow(10.0, -e);
  }
  if (r > hi) r = hi;
  if (r < lo) r = lo;
  return r;
}

QString FormatValueWithUnit(double& value, const QString& unit, double factor, bool kilo) {
  QString prefix;
  if (kilo && std::fabs(value) > 10.0) {
    // The caller's variable is scaled as well: 1500 with unit "W", factor 10 and kilo returns 1.5
    // kW and leaves value at 1.5. Passing the same variable again would start from the scaled
    // number.
    value = value / 1000.0;
    prefix = QStringLiteral("k");
  }
  return NumberWithUnit(NumberToLocalText(RoundByFactor(value, factor)), prefix + unit);
}

QString FormatSeconds(double seconds, bool withHundredths) {
  // Callers pass durations; anything negative or not a number counts as 0,
  // and the hours stop at a bound far beyond any measurement.
  if (!(seconds > 0)) seconds = 0;
  // The bound also catches infinity and keeps the conversions to int64_t below within range.
  seconds = std::min(seconds, 1e15);
  const double wholeD = vb::Int(seconds);
  const auto hundredths = static_cast<int64_t>(vb::Int((seconds - wholeD) * 100.0));
  const auto whole = static_cast<int64_t>(wholeD);
  const int64_t h = whole / 3600;
  const int64_t m = (whole % 3600) / 60;
  const int64_t s = whole % 60;
  // Two digits are a minimum width, so hours may grow beyond them: 360000 s gives 100:00:00.
  auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
  QString text = two(h) + u':' + two(m) + u':' + two(s);
  // Hundredths are cut, not rounded, and are left out when 0: 3725.5 gives 01:02:05 followed by
  // the separator and 50, but 3725 gives only 01:02:05.
  if (withHundredths && hundredths > 0) text += St().DecimalSep + two(hundredths);
  return text;
}

// Puts exactly one slash at the joint: "a/" with "/b" and "a" with "b" both give "a/b". An empty
// folder adds no slash, so a relative name does not turn into an absolute path.
QString JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  const bool folderEnds = folder.endsWith(u'/');
  const bool nameStarts = name.startsWith(u'/');
  if (folderEnds && nameStarts) return folder + name.mid(1);
  if (!folderEnds && !nameStarts) return folder + u'/' + name;
  return folder + name;
}

// ---- message boxes ---------------------------------------------------------

void ShowWarning(const QString& text) {
  ShowMessageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, LT(u"MessageTitles", kTitleWarning));
}

void ShowInfo(const QString& text) {
  ShowMessageBox(text, MsgButtons::Ok, MsgIcon::None, LT(u"MessageTitles", kTitleInfo));
}

void ShowErrorDetail(const QString& detail) {
  ShowWarning(LT(u"FileMessages", kBadFileFormat) + CR + detail);
}

bool AskOverwrite(const QString& fileName) {
  const MsgResult r = ShowMessageBox(LT(u"QueryMessages", kOverwrite) + fileName, MsgButtons::YesNo,
                                     MsgIcon::Question, LT(u"MessageTitles", kTitleAttention));
  // Anything but Yes sets OperationFailed. Yes does not clear it, so a flag set earlier remains.
  if (r != MsgResult::Yes) St().OperationFailed = true;
  return r == MsgResult::Yes;
}

void ReportOpenError(const QString& path) {
  ShowWarning(LT(u"FileMessages", kPathNotFound) + CR + path);
  St().ProjectFileInfo.ProjectTitle =
      JoinPath(QDir::currentPath(), St().ProjectFileInfo.DefaultProjectName);
  Ui().RefreshCurrentPage();
  Ui().ShowProjectFileName();
  Ui().SetFileDialogName(QStringLiteral("*") + QStringLiteral(".QOR"));
  // Cleared last, so that a failure noted before or during the calls above does not outlast this
  // report.
  St().OperationFailed = false;
}

void KillFileQuiet(const QString& path) {
  if (path.isEmpty()) return;
  // The result is ignored, so a file that does not exist or cannot be removed passes without a
  // message.
  QFile::remove(path);
}

// ---- range check -----------------------------------------------------------

bool CheckRange(QString& entry, double min, double max) {
  // The caller's entry is changed here and in the next step, even if the check then fails: an
  // empty entry becomes "1", and the separator becomes the local one.
  if (entry.isEmpty()) entry = QStringLiteral("1");
  entry = ToLocalDecimal(entry);
  bool readable = false;
  const double d = LocalTextToNumber(entry, &readable);
  if (readable) {
    // The entry counts as a number only when its text and the number's text
    // agree in one of these ways.
    const QString dLocal = NumberToLocalText(d);
    // The texts may differ in form and still agree: with a comma as separator "2,50" reads as 2.5,
    // whose text "2,5" is contained in the entry.
    const bool isNumber = NumberToLocalText(vb::Val(entry)).contains(dLocal) ||
                          dLocal.contains(entry) || entry.contains(dLocal) ||
                          entry.contains(vb::Str(d));
    if (isNumber && min <= d && d <= max) return true;
  }
  ShowRangeWarning(min, max);
  return false;
}

void ShowRangeWarning(double min, double max) {
  QString msg = LT(u"RangeMessage", kRange);
  // The first "#" takes the minimum, after which the search finds the next one for the maximum, so
  // the order of these two lines matters. If a "#" is absent, indexOf gives -1, the position
  // becomes 0 and ReplaceCharAt leaves the message as it is.
  msg = ReplaceCharAt(msg, NumberToLocalText(min), static_cast<int16_t>(msg.indexOf(u'#') + 1));
  msg = ReplaceCharAt(msg, NumberToLocalText(max), static_cast<int16_t>(msg.indexOf(u'#') + 1));
  ShowWarning(msg);
}
