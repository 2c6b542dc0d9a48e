#pragma once
// What the text-protocol drivers (YOKOGAWA WT130, YOKOGAWA 2535, NANOVIP PLUS,
// NORMA D4355) share: one exchange is the request followed by CR LF, a fixed
// wait and one read of everything received; answers are read as byte texts
// (one character per byte) and never trusted for their length or contents.
#include <QByteArray>
#include <QString>
#include <QStringView>

// Sends request + CR LF, waits, returns everything received (Latin-1: one
// character per byte).
QString TextExchange(const QString& request, double waitSeconds);
// Sends request + CR LF and waits; the answer is left in the port.
void TextCommand(const QString& request, double waitSeconds);

// A text answer: every character a printable ASCII character, CR or LF. A
// byte outside that range means the line garbled the answer.
bool IsPlainText(const QString& answer);

// True when the lenient number reader finds a number at the start of text
// (after blanks: an optional sign and at least one digit, "." allowed).
bool HasNumberAt(const QString& text);

// A value text that the line has garbled although the number reader takes
// a number from its start ("0x10" reads as 0, "1e" as 1, "1,5" as 1, and a
// number that runs on past its place is cut to it). field is the value's
// field as the answer holds it, up to the field's end; after is what the
// answer holds right after the field (empty when the value has no fixed
// place or the answer ends with the field). True when the character right
// after the number is "x" or "X", a second ".", a "," followed by a digit,
// or an exponent letter ("E", "e", "D", "d") without exponent digits that is
// followed by a blank or the field's end (its sign, if any, in between); or
// when the number reaches the field's last character and the first character
// after the field continues it: a digit, a "." or an exponent letter (a
// field that ends in an exponent letter or its sign is garbled already). A
// number that fills its field and stops there reads as ever, and nothing
// else after the number counts: units, prefixes, blanks and marks read as
// ever. False for a field without a number (HasNumberAt tells that apart).
bool IsGarbledValueText(QStringView field, QStringView after = {});

// The piece of text from 1-based column col, len characters; shorter (or
// empty) when the text ends before. Never reads past the text.
QString Piece(const QString& text, int col, int len);
// The value field at 1-based column col of a fixed-column answer, width
// characters, holds a number that the line has not garbled (HasNumberAt and
// not IsGarbledValueText, with the answer's next character after it).
bool IsReadableField(const QString& answer, int col, int width);

// A computed value; a result outside the range of a single-precision number
// (or not a number) ends the running driver with the runtime's overflow text.
double CheckedSingle(double value);
// The same for a value kept in double precision: a result that is no finite
// number ends the running driver with the overflow text.
double CheckedDouble(double value);
QString OverflowText();

// A sample answer of the right length that fails a check (check byte,
// header, a garbled character, a field without a number): the sample is
// invalid ("EEEE") and, under the same tolerance as a wrong length (the text
// stays only while RetryCounter is 1 or less), the command fails.
void ReportInvalidReply();
QString InvalidReplyText();

// The phase angle in degrees of a power factor c: 0 when c >= 1 or c <= -1,
// else arccos(c) (0 to 180).
double PhaseAngleFromCos(double c);

// Identification from the instrument's reply: an empty reply leaves the
// time-out text, a reply holding identity identifies the instrument as
// deviceName, any other reply leaves the wrong-instrument text.
void IdentifyFromReply(const QString& reply, QStringView identity, const char16_t* deviceName);
