#pragma once
// Windows-1252, the 8-bit code page of the program's files on Western
// systems: bytes 0x00..0x7F and 0xA0..0xFF are the same as Unicode, 0x80..0x9F
// hold the typographic marks and the euro sign (five of them are unused).
#include <QByteArray>
#include <QString>

// The bytes of text; a character the code page cannot hold becomes "?" and
// sets *replaced (when given) to true. Other characters leave *replaced as it
// was, so one flag can collect a whole file.
QByteArray EncodeWindows1252(QStringView text, bool* replaced = nullptr);
// The text of bytes; an unused byte becomes U+FFFD.
QString DecodeWindows1252(const QByteArray& bytes);
