/*
 * Builds request frames for the ISKRA instruments, checks their replies and converts between
 * register or text values and numbers. Modbus requests are built without check bytes, which
 * AppendCrc16 adds before sending; replies are checked before ReplyRegister or DecodeValueAnswer
 * reads them. The functions hold no state, but DecodeValueAnswer can throw DeviceFault through
 * CheckedDouble when a scaled value overflows.
 */
#include "instruments/iskra/IskraProtocol.h"

#include <cmath>

#include "core/Common.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/TextExchange.h"
#include "platform/VbRuntime.h"

uint16_t Crc16Modbus(const QByteArray& bytes) {
  uint16_t crc = 0xFFFF;
  for (char c : bytes) {
    // The cast matters where char is signed: a byte of 0x80 or more would be sign-extended and
    // disturb the high half of the sum.
    crc ^= uint8_t(c);
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  return crc;
}

QByteArray AppendCrc16(const QByteArray& s) {
  const uint16_t crc = Crc16Modbus(s);
  QByteArray r = s;
  // The check bytes go low byte first, unlike the registers, which go high byte first; 0x1234 is
  // sent as 0x34, 0x12.
  r.append(char(crc & 0xFF));
  r.append(char(crc >> 8));
  return r;
}

bool HasValidCrc(const QByteArray& frame) {
  return frame.size() >= 2 && AppendCrc16(frame.left(frame.size() - 2)) == frame;
}

QByteArray ModbusReadRequest(uint8_t address, uint8_t function, uint16_t firstRegister, uint16_t count) {
  QByteArray r;
  r.append(char(address));
  r.append(char(function));
  r.append(char(firstRegister >> 8));
  r.append(char(firstRegister & 0xFF));
  r.append(char(count >> 8));
  r.append(char(count & 0xFF));
  return r;
}

QByteArray ModbusWriteRequest(uint8_t address, uint16_t reg, uint16_t value) {
  QByteArray r;
  r.append(char(address));
  r.append(char(iskra::FnWriteRegister));
  r.append(char(reg >> 8));
  r.append(char(reg & 0xFF));
  r.append(char(value >> 8));
  r.append(char(value & 0xFF));
  return r;
}

QByteArray ValueRequest(uint8_t address, uint8_t valueRegister) {
  QByteArray r;
  r.append(char(address));
  r.append(char(iskra::FnValueRequest));
  r.append(char(valueRegister));
  return r;
}

// The request body carries no check bytes, so the answer's last two bytes are left out of the
// comparison.
bool EchoMatches(const QByteArray& answer, const QByteArray& requestBody) {
  return answer.size() >= 2 && answer.left(answer.size() - 2) == requestBody;
}

bool IsIdentifyReply(const QByteArray& answer) {
  return HasValidCrc(answer) && answer.mid(3, 4) == QByteArray(iskra::ModelPrefix);
}

bool IsValidReadReply(const QByteArray& answer, uint8_t address, uint8_t function, int registers) {
  // One register makes 7 bytes: address, function, byte count, two data bytes and two check bytes.
  // The size test comes first so that the indexing after it stays inside the answer.
  return answer.size() == 5 + 2 * registers && uint8_t(answer[0]) == address && uint8_t(answer[1]) == function &&
         uint8_t(answer[2]) == 2 * registers && HasValidCrc(answer);
}

uint16_t ReplyRegister(const QByteArray& answer, int index) {
  // Data starts after the three header bytes, so index 1 reads bytes 5 and 6.
  const int at = 3 + 2 * index;
  if (answer.size() < at + 2) return 0;
  return uint16_t(uint8_t(answer[at]) * 256 + uint8_t(answer[at + 1]));
}

float UnitPrefixFactor(const QString& text) {
  // Positions count from 1; a prefix at position 1 or 2 is no prefix.
  if (text.indexOf(u'm') >= 2) return 0.001f;
  if (text.indexOf(u'k') >= 2) return 1000.0f;
  if (text.indexOf(u'M') >= 2) return 1000000.0f;
  return 1.0f;
}

bool IsValueAnswer(const QByteArray& answer, uint8_t address) {
  return answer.size() >= 2 && uint8_t(answer[0]) == address && answer[1] == 'M';
}

QByteArray ValueTextOf(const QByteArray& answer) {
  const QByteArray body = HasValidCrc(answer) ? answer.chopped(2) : answer;
  // Skips three leading bytes; a shorter answer gives an empty text, which DecodeValueAnswer
  // rejects as having no number.
  return body.mid(3);
}

std::optional<double> DecodeValueAnswer(const QByteArray& answer, int16_t kind) {
  int len = 0;
  switch (kind) {
    case iskra::KindVoltage:
    case iskra::KindCurrent:
    case iskra::KindFrequency:
    case iskra::KindApparentPower:
    case iskra::KindAngle:
      len = 7;
      break;
    case iskra::KindActivePower:
    case iskra::KindPowerFactor:
      len = 8;
      break;
    case iskra::KindReactivePower:
      len = 12;
      break;
    case iskra::KindActiveEnergy:
    case iskra::KindReactiveEnergy:
      len = 15;
      break;
    default:
      // An unknown kind yields the value 0, not nullopt, so IskraReadValue does not mark the
      // sample as invalid.
      return 0.0;
  }
  // The instrument may end the answer with check bytes or not: its last two
  // bytes are check bytes only when they are the frame check of the bytes
  // before them, and then they are no part of the value text.
  const QString valueText = QString::fromLatin1(ValueTextOf(answer));
  const QString text = valueText.left(len);
  if (!HasNumberAt(text)) return std::nullopt;
  // The remainder beyond the cut is passed along so that a number running past len characters is
  // noticed instead of being shortened.
  if (IsGarbledValueText(text, QStringView(valueText).mid(text.size()))) return std::nullopt;
  const double number = ReadDecimal(text);
  switch (kind) {
    case iskra::KindAngle:
      return number;
    case iskra::KindReactivePower:
      // The sign flips only if C is the last character of the cut text.
      return CheckedDouble(number * double(UnitPrefixFactor(text)) * (text.endsWith(u'C') ? -1.0 : 1.0));
    case iskra::KindActiveEnergy:
    case iskra::KindReactiveEnergy:
      // A number 1.5 with prefix k becomes 1.5 * 1000 * 3600 = 5400000.
      return CheckedDouble(number * double(UnitPrefixFactor(text)) * 3600.0);
    default:
      return CheckedDouble(number * double(UnitPrefixFactor(text)));
  }
}

double DecodePrimaryVoltage(uint16_t reg) {
  // The top two bits are a power of ten and the lower 14 bits count tenths of a volt.
  const int e = reg >> 14;
  const int m = reg & 0x3FFF;
  return m * std::pow(10.0, e) / 10.0;
}

uint16_t EncodePrimaryVoltage(double volts) {
  if (std::isnan(volts)) volts = 0;
  double x = vb::RoundHalfEven(volts * 10.0);
  int e = 0;
  // For 20000 V, x goes from 200000 to 20000 to 2000 with e = 2, giving 2 * 16384 + 2000 = 34768,
  // which DecodePrimaryVoltage turns back into 20000.
  while (e < 3 && x >= 16000) {
    x = std::floor(x / 10.0);
    ++e;
  }
  // Zero and negative voltages become 1, that is 0.1 V; values still too large at e = 3 are held
  // at 15999.
  const double m = ClampDouble(x, 1, 15999);
  return uint16_t(e * 16384 + int(m));
}

uint16_t EncodeSecondaryVoltage(double volts) {
  if (std::isnan(volts)) volts = 10;
  return uint16_t(vb::RoundHalfEven(ClampDouble(volts, 10, 775)));
}

uint16_t EncodeCurrentRatio(double primaryAmps) {
  if (std::isnan(primaryAmps)) primaryAmps = 0;
  // The ratio refers to a 5 A secondary, matching what IskraWriteTransformers sets. 1000 A gives
  // 200, while 12 A is rounded down to 2 and so stands for 10 A.
  return uint16_t(ClampDouble(std::floor(primaryAmps / 5.0), 1, 4000));
}
