/*
 * Converts text to Windows-1252 bytes and back, one character at a time. Both directions share
 * kHigh, indexed by byte minus 0x80: encoding searches it for the character, decoding reads the
 * entry directly. What has no counterpart is replaced, so a round trip need not return the
 * original.
 */
#include "core/Windows1252.h"

namespace {

// Unicode of the bytes 0x80..0x9F; 0 where the byte is unused.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88..8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98..9F
};

}  // namespace

QByteArray EncodeWindows1252(QStringView text, bool* replaced) {
  QByteArray out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.append(char(c));
      continue;
    }
    // Unicode 0x80..0x9F comes here too, finds no entry and ends as "?". U+2122 sits at index 25,
    // giving byte 0x99.
    int byte = -1;
    for (int k = 0; k < 32; ++k)
      if (kHigh[k] != 0 && kHigh[k] == c) byte = 0x80 + k;
    if (byte < 0) {
      // A character outside the code page (a surrogate pair counts once).
      if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
      out.append('?');
      if (replaced) *replaced = true;
    } else {
      out.append(char(byte));
    }
  }
  return out;
}

QString DecodeWindows1252(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    // Plain char may be signed: without the cast, byte 0x80 could compare as -128 and miss the
    // table.
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0)
      out.append(QChar(kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : char16_t(0xFFFD)));
    else
      out.append(QChar(char16_t(b)));
  }
  return out;
}
