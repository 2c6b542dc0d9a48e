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
