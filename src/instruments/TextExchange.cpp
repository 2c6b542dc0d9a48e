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

bool IsGarbledValueText(QStringView field, int width) {
  const int n = int(field.size());
  auto at = [&](int k) { return k < n ? field[k].unicode() : char16_t(0); };
  auto digit = [&](int k) { return at(k) >= u'0' && at(k) <= u'9'; };
  auto sign = [&](int k) { return at(k) == u'+' || at(k) == u'-'; };
  auto blankOrEnd = [&](int k) { return k >= n || at(k) == u' ' || at(k) == u'\t'; };
  auto exponentLetter = [&](int k) { return at(k) == u'E' || at(k) == u'e' || at(k) == u'D' || at(k) == u'd'; };

  // A number longer than its place: sign and digits from the first to the
  // last character of the field.
  if (width > 0 && n == width) {
    int k = sign(0) ? 1 : 0;
    if (k < n) {
      while (digit(k)) ++k;
      if (k == n) return true;
    }
  }

  // The number as the lenient reader takes it.
  int i = 0;
  while (i < n && (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\r' || at(i) == u'\n')) ++i;
  if (sign(i)) ++i;
  bool digits = false, dot = false;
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
    const int j = sign(i + 1) ? i + 2 : i + 1;
    if (blankOrEnd(j)) return true;
  }
  return false;
}

QString Piece(const QString& text, int col, int len) {
  if (col < 1 || len <= 0 || col > text.size()) return QString();
  return text.mid(col - 1, len);
}

QString OverflowText() { return LT(u"DeviceMessages", u"Overflow"); }

double CheckedSingle(double value) {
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
  os.DeviceErrorText = St().ErrorCounters.RetryCounter >= 2 ? QString() : InvalidReplyText();
}

double PhaseAngleFromCos(double c) {
  if (!(c < 1.0 && c > -1.0)) return 0.0;
  // arccos through the arctangent, as the drivers have always computed it.
  return (std::atan(-c / std::sqrt(1.0 - c * c)) + 2.0 * std::atan(1.0)) * 180.0 / St().Pi;
}

void IdentifyFromReply(const QString& reply, QStringView identity, const char16_t* deviceName) {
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
