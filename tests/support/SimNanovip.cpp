/*
 * Answers one exact block-read request with a frame built from the current fields and status; any
 * other request gets an empty answer.
 */
#include "support/SimNanovip.h"

#include "support/SimDriverRig.h"

int NanovipResponder::RequestLength(const QByteArray& pending) const { return LineRequestLength(pending); }

// The last two mantissa digits come first, then the sign, then the hundreds: 230 with exponent 0
// gives "300200".
QByteArray NanovipResponder::Encode(int mantissa, bool negative, int exponent) {
  QByteArray r;
  r += QByteArray::number(mantissa % 100).rightJustified(2, '0');
  r += negative ? '8' : '0';
  r += char('0' + mantissa / 100);
  r += QByteArray::number(uint8_t(int8_t(exponent)), 16).toUpper().rightJustified(2, '0');
  return r;
}

QByteArray NanovipResponder::BlockAnswer() const {
  QByteArray data(292, '0');
  // Data index 0 is column 8, behind ":010392"; a text under six characters would shift what
  // follows.
  for (const auto& [col, text] : fields) data.replace(col - 8, 6, text.left(6));
  data.replace(296 - 8, 2, QByteArray::number(status & 0xFF, 16).toUpper().rightJustified(2, '0'));
  const QByteArray hex = "010392" + data;
  const QByteArray bytes = QByteArray::fromHex(hex);
  uint8_t sum = 0;
  for (char c : bytes) sum = uint8_t(sum + uint8_t(c));
  // With the LRC added, the frame's bytes sum to 0 modulo 256.
  const uint8_t lrc = uint8_t(-sum);
  return ":" + hex + QByteArray::number(lrc, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

QByteArray NanovipResponder::Answer(const QByteArray& request) {
  if (request == ":010302020049AF\r\n") return BlockAnswer();
  return {};  // a broken frame: the bus device stays silent
}
