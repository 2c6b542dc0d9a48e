/*
 * Carries out number and date arithmetic by the older runtime's rules on top of the C++ library
 * and Qt. CLng and CInt round through RoundHalfEven and then clamp; Val reads text and NumText
 * writes it, both with "." whatever the locale. Dates are doubles counted from kEpoch, and no
 * function keeps state between calls.
 */
#include "platform/VbRuntime.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <limits>

namespace vb {

// The two differ below zero: Int(-2.5) is -3, Fix(-2.5) is -2.
double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

double RoundHalfEven(double x, int digits) {
  if (!std::isfinite(x)) return x;
  const double scale = std::pow(10.0, digits);
  const double y = x * scale;
  double r = std::nearbyint(y);  // default rounding mode: to nearest, ties to even
  // Guard against representation noise just off a tie (2.675 * 100 etc.).
  // The noise is a few units in the last place of y, so the band scales with
  // y; it must stay far below one half, or large numbers all become ties.
  const double band = 1e-12 * std::max(1.0, std::fabs(y));
  // The whole number below settles a tie: 2.5 has 2, even, and gives 2; 3.5 has 3, odd, and gives
  // 4. From 2.5e11 on the band is too wide and the result of nearbyint stands.
  if (band < 0.25 && std::fabs(std::fabs(y - std::trunc(y)) - 0.5) < band) {
    const double lo = std::floor(y);
    r = (std::fmod(lo, 2.0) == 0.0) ? lo : lo + 1.0;
  }
  return r / scale;
}

int32_t CLng(double x) {
  const double r = RoundHalfEven(x);
  // Negated so that NaN, which fails every ordered comparison, also ends at the minimum; casting
  // an out-of-range double would be undefined.
  if (!(r >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

int16_t CInt(double x) {
  const double r = RoundHalfEven(x);
  if (!(r >= std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::min();
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(r);
}

double Val(const QString& text) {
  int i = 0;
  const int n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r')) ++i;
  QString num;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) num += text[i++];
  bool digits = false, dot = false;
  while (i < n) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) { num += c; digits = true; ++i; }
    else if (c == u'.' && !dot) { num += c; dot = true; ++i; }
    else break;
  }
  if (!digits) return 0.0;
  // An exponent counts only with a digit in it: "1e" reads 1, while "1d2" reads 100, its d
  // rewritten as e.
  if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
    int j = i + 1;
    QString ex = QStringLiteral("e");
    if (j < n && (text[j] == u'+' || text[j] == u'-')) ex += text[j++];
    bool expDigits = false;
    while (j < n && text[j].isDigit() && text[j].unicode() < 128) { ex += text[j++]; expDigits = true; }
    if (expDigits) num += ex;
  }
  bool ok = false;
  const double v = num.toDouble(&ok);
  return ok ? v : 0.0;
}

double ValSkippingBlanks(const QString& text) {
  QString packed;
  packed.reserve(text.size());
  for (const QChar c : text)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') packed += c;
  return Val(packed);
}

QString NumText(double x) {
  if (x == 0.0) return QStringLiteral("0");
  QString s = QString::number(x, 'g', 15);
  if (s.contains(u'e')) {
    // Ordinary magnitudes are written out in full, as the runtime does.
    const double a = std::fabs(x);
    if (a >= 1e-5 && a < 1e15) {
      const int exp10 = static_cast<int>(std::floor(std::log10(a)));
      // Keeps 15 significant digits: 0.00001234 has exp10 -5, so 19 decimals are written and the
      // trailing zeros cut.
      const int decimals = std::max(0, 14 - exp10);
      s = QString::number(x, 'f', decimals);
      if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
      }
    }
  }
  return s;
}

QString Str(double x) {
  const QString s = NumText(x);
  return (x >= 0) ? QStringLiteral(" ") + s : s;
}

static const QDate kEpoch(1899, 12, 30);

Date FromDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return 0.0;
  const qint64 days = kEpoch.daysTo(dt.date());
  // Noon on 1 Jan 1900 gives 2 + 0.5 = 2.5.
  const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
  return static_cast<double>(days) + frac;
}

QDateTime ToDateTime(Date d) {
  // floor keeps the time of day from going negative before the epoch: -1.25 is day -2 plus 0.75,
  // 18:00 on 28 Dec 1899.
  const double whole = std::floor(d);
  const double frac = d - whole;
  qint64 ms = static_cast<qint64>(std::llround(frac * 86400000.0));
  QDate date = kEpoch.addDays(static_cast<qint64>(whole));
  // Rounding to milliseconds can reach a full day, which QTime cannot hold; it becomes midnight of
  // the next day.
  if (ms >= 86400000) { ms -= 86400000; date = date.addDays(1); }
  return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

Date Now() { return FromDateTime(QDateTime::currentDateTime()); }

}  // namespace vb
