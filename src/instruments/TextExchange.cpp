/*
 * Carries out text exchanges over the serial port and judges whether the answers can be used as
 * numbers. TextExchange fetches an answer, IsReadableField checks a fixed-column field through
 * Piece, HasNumberAt and IsGarbledValueText, and the Checked functions guard computed results. Bad
 * replies are recorded in the shared OnlineSampleState, whereas overflow throws DeviceFault and
 * ends the running driver.
 */
#include "instruments/TextExchange.h"

#include <cmath>
#include <limits>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/SerialLink.h"

namespace {
QByteArray WithCrLf(const QString& request) { return request.toLatin1() + QByteArray("\r\n"); }
}  // namespace

QString TextExchange(const QString& request, double waitSeconds) {
  PortOutput(WithCrLf(request));
  WaitSeconds(waitSeconds);
  return QString::fromLatin1(PortInput());
}

void TextCommand(const QString& request, double waitSeconds) {
  PortOutput(WithCrLf(request));
  WaitSeconds(waitSeconds);
}

// An empty answer passes, so a missing reply has to be detected separately.
bool IsPlainText(const QString& answer) {
  for (QChar c : answer) {
    const char16_t u = c.unicode();
    if (u == u'\r' || u == u'\n') continue;
    if (u < 0x20 || u > 0x7E) return false;
  }
  return true;
}

bool HasNumberAt(const QString& text) {
  int i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  if (i < text.size() && text[i] == u'.') ++i;
  return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

bool IsGarbledValueText(QStringView field, QStringView after) {
  const int n = int(field.size());
  // Returns 0 past the field's end, so the look-ahead at i + 1 and i + 2 needs no bounds check of
  // its own.
  auto at = [&](int k) { return k < n ? field[k].unicode() : char16_t(0); };
  auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  auto isExponentLetter = [](char16_t c) { return c == u'E' || c == u'e' || c == u'D' || c == u'd'; };
  auto digit = [&](int k) { return isDigit(at(k)); };
  auto sign = [&](int k) { return at(k) == u'+' || at(k) == u'-'; };
  auto blankOrEnd = [&](int k) { return k >= n || at(k) == u' ' || at(k) == u'\t'; };
  auto exponentLetter = [&](int k) { return isExponentLetter(at(k)); };

  // The number as the lenient reader takes it.
  int i = 0;
  while (i < n && (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\r' || at(i) == u'\n')) ++i;
  if (sign(i)) ++i;
  bool digits = false, dot = false;
  // A second dot ends the number with dot still set, which is how 1.2.3 is recognised further
  // down.
  for (; i < n; ++i) {
    if (digit(i)) {
      digits = true;
    } else if (at(i) == u'.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (exponentLetter(i)) {
    int j = i + 1;
    if (sign(j)) ++j;
    // Without a digit here i stays on the exponent letter, so the test after the number can still
    // see it.
    if (digit(j)) {
      while (digit(j)) ++j;
      i = j;  // the exponent belongs to the number
    }
  }

  // The character right after it.
  const char16_t c = at(i);
  if (c == u'x' || c == u'X') return true;
  if (c == u'.' && dot) return true;
  if (c == u',' && digit(i + 1)) return true;
  if (exponentLetter(i)) {
    // For "1.5E+" the number stops at E, j skips the sign and lands on the field's end, so the
    // text is garbled.
    const int j = sign(i + 1) ? i + 2 : i + 1;
    if (blankOrEnd(j)) return true;
  }

  // A number that runs on past the field's last character. (One cut off
  // after its exponent letter or the exponent's sign has no exponent digits
  // before the field's end and is garbled already.)
  if (i < n || after.isEmpty()) return false;
  const char16_t next = after[0].unicode();
  return isDigit(next) || next == u'.' || isExponentLetter(next);
}

QString Piece(const QString& text, int col, int len) {
  if (col < 1 || len <= 0 || col > text.size()) return QString();
  return text.mid(col - 1, len);
}

bool IsReadableField(const QString& answer, int col, int width) {
  const QString field = Piece(answer, col, width);
  // With col 1 and width 5 this is 5, the index of the sixth character.
  const int next = col - 1 + width;  // 0-based: the column right after the field
  const QStringView after = next < answer.size() ? QStringView(answer).mid(next) : QStringView();
  return HasNumberAt(field) && !IsGarbledValueText(field, after);
}

QString OverflowText() { return LT(u"DeviceMessages", u"Overflow"); }

double CheckedSingle(double value) {
  // Only the range is that of single precision; the value returned keeps its double precision. The
  // finite test comes first because NaN compares false with the limit.
  if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
    throw DeviceFault(OverflowText());
  return value;
}

double CheckedDouble(double value) {
  if (!std::isfinite(value)) throw DeviceFault(OverflowText());
  return value;
}

QString InvalidReplyText() {
  return LT(u"DeviceMessages", u"InvalidReply");
}

void ReportInvalidReply() {
  auto& os = St().OnlineSampleState;
  os.SampleStatus = QStringLiteral("EEEE");
  // From the second retry on the text is cleared, leaving only the EEEE status to show the invalid
  // sample.
  os.DeviceErrorText = St().ErrorCounters.RetryCounter >= 2 ? QString() : InvalidReplyText();
}

double PhaseAngleFromCos(double c) {
  // Keeps the square root below from becoming zero or imaginary, and sends NaN to 0 as well. For c
  // = 0.5 the formula gives -30 + 90 = 60 degrees.
  if (!(c < 1.0 && c > -1.0)) return 0.0;
  // arccos through the arctangent, as the drivers have always computed it.
  return (std::atan(-c / std::sqrt(1.0 - c * c)) + 2.0 * std::atan(1.0)) * 180.0 / St().Pi;
}

void IdentifyFromReply(const QString& reply, QStringView identity, const char16_t* deviceName) {
  // The earlier identification is cleared first, so a failed attempt cannot leave the previous
  // device name standing.
  auto& os = St().OnlineSampleState;
  os.DeviceIdentified = false;
  os.IdentifiedDevice.clear();
  if (reply.isEmpty()) {
    os.DeviceErrorText = LT(u"DeviceMessages", 20);
  } else if (reply.contains(identity)) {
    os.DeviceIdentified = true;
    os.IdentifiedDevice = QString::fromUtf16(deviceName);
  } else {
    os.DeviceErrorText = LT(u"DeviceMessages", 21);
  }
}
