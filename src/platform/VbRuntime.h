#pragma once
// Number semantics of the runtime the program was first written for, kept in
// one place: Int = floor, Fix = truncate, CInt/CLng/Round = half to even,
// lenient Val-style reading, Str with a leading blank, flags -1/0.
#include <QString>
#include <QDateTime>
#include <cstdint>

namespace vb {

constexpr int16_t True = -1;
constexpr int16_t False = 0;

inline int16_t Flag(bool b) { return b ? True : False; }

double Int(double x);                    // largest integer not above x
double Fix(double x);                    // x with its fraction cut off toward zero
double RoundHalfEven(double x, int digits = 0);
int32_t CLng(double x);                  // half to even, clamped to 32 bits
int16_t CInt(double x);                  // half to even, clamped to 16 bits

// Reads a number the lenient way: leading blanks skipped, "." as decimal
// point, optional sign and exponent; stops at the first character that cannot
// continue the number; nothing readable gives 0.
double Val(const QString& text);
// As Val, but blanks, tabs and line feeds anywhere in the text are skipped
// ("1 2.5" reads 12.5), as the settings reader of the runtime does.
double ValSkippingBlanks(const QString& text);

// The plain text of a number with "." as decimal point and no exponent for
// ordinary magnitudes (at most 15 significant digits, no trailing zeros).
QString NumText(double x);
// As NumText with a leading blank for a number that is not negative.
QString Str(double x);

// Dates are counted in days since 30 Dec 1899; the fraction is the time of
// day; 0 means "not set".
using Date = double;
Date FromDateTime(const QDateTime& dt);
QDateTime ToDateTime(Date d);
Date Now();

}  // namespace vb
