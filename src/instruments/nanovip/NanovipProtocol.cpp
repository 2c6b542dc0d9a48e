/*
 * Builds the single Modbus ASCII request and takes its answer apart. Requests pass through
 * ModbusAsciiFrame, which adds the LRC that IsValidNanovipAnswer later recomputes on the reply.
 * The two decoders check neither frame nor LRC, so callers validate first.
 */
#include "instruments/nanovip/NanovipProtocol.h"

#include <cmath>

#include "instruments/TextExchange.h"

namespace {

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

bool IsDecimal(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

uint8_t ModbusLrc(const QByteArray& bytes) {
  uint8_t sum = 0;
  for (char c : bytes) sum = uint8_t(sum + uint8_t(c));
  // The sum wraps modulo 256. The request bytes 01 03 02 02 00 49 add up to 51 hex, giving AF.
  return uint8_t(-sum);
}

QString ModbusAsciiFrame(const QByteArray& bytes) {
  QByteArray all = bytes;
  all.append(char(ModbusLrc(bytes)));
  return QStringLiteral(":") + QString::fromLatin1(all.toHex().toUpper());
}

QString NanovipReadFrame() {
  using namespace nanovip;
  QByteArray b;
  b.append(char(Station));
  b.append(char(nanovip::FnReadHolding));
  b.append(char(FirstRegister >> 8));
  b.append(char(FirstRegister & 0xFF));
  b.append(char(RegisterCount >> 8));
  b.append(char(RegisterCount & 0xFF));
  return ModbusAsciiFrame(b);
}

bool IsValidNanovipAnswer(const QString& answer) {
  using namespace nanovip;
  if (answer.size() != AnswerLength) return false;
  if (!answer.startsWith(QStringView(AnswerHeader))) return false;
  if (!answer.endsWith(QStringLiteral("\r\n"))) return false;
  // Station, function, byte count, data and LRC: pairs of hex digits.
  QByteArray bytes;
  // Starts after the colon and stops before CR LF: 150 pairs, which are 3 header bytes, 146 data
  // bytes and the LRC.
  for (int i = 1; i + 1 < AnswerLength - 2; i += 2) {
    const int hi = HexDigit(answer[i]);
    const int lo = HexDigit(answer[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes.append(char(hi * 16 + lo));
  }
  if (bytes.size() != 3 + DataBytes + 1) return false;
  return ModbusLrc(bytes.left(bytes.size() - 1)) == uint8_t(bytes.back());
}

int NanovipStatusByte(const QString& answer) {
  const QString piece = Piece(answer, nanovip::ColStatus, 2);
  int v = 0;
  // An empty piece leaves v at 0, which reads as no flag set.
  for (QChar c : piece) {
    const int d = HexDigit(c);
    if (d < 0) break;  // reading stops at the first character that is no digit
    v = v * 16 + d;
  }
  return v;
}

bool DecodeNanovipValue(const QString& answer, int p, float* value) {
  const QString s = Piece(answer, p, 6);
  if (s.size() != 6) return false;
  if (!IsDecimal(s[0]) || !IsDecimal(s[1]) || !IsDecimal(s[3])) return false;
  const int e1 = HexDigit(s[4]);
  const int e0 = HexDigit(s[5]);
  if (e1 < 0 || e0 < 0) return false;
  int exponent = e1 * 16 + e0;
  // The exponent is a signed byte: FF is 255 and becomes -1.
  if (exponent > 127) exponent -= 256;
  // The hundreds digit comes fourth, after the sign character: "3002FF" has mantissa 230 and
  // exponent -1, so 23.0; "3082FF" is -23.0.
  const int mantissa = (s[3].unicode() - u'0') * 100 + (s[0].unicode() - u'0') * 10 + (s[1].unicode() - u'0');
  const double sign = s[2] == u'8' ? -1.0 : 1.0;
  *value = float(CheckedSingle(sign * mantissa * std::pow(10.0, exponent)));
  return true;
}
