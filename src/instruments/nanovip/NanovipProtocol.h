#pragma once
// The wire protocol of the NANOVIP PLUS network analyser: Modbus ASCII
// (7 data bits) with its LRC check byte. One fixed request reads a block of
// 73 registers; the answer carries the values as three-byte decimal numbers
// with a power-of-ten exponent, and a status byte.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace nanovip {

// Frame contents of the one request.
constexpr uint8_t Station = 0x01;          // always 1; the Modbus address setting is not used
constexpr uint8_t FnReadHolding = 0x03;
constexpr uint16_t FirstRegister = 0x0202;
constexpr uint16_t RegisterCount = 0x0049;  // 73

// The header of a correct answer: station, function, byte count 0x92 (146).
inline constexpr char16_t AnswerHeader[] = u":010392";
constexpr int DataBytes = 146;
constexpr int AnswerLength = 303;  // ":" + 6 + 292 data + 2 check + CR LF

// Every wait, in seconds.
constexpr double Wait = 1.5;

// 1-based columns of the values (six characters each) and the status byte.
constexpr int ColVoltage = 8;
constexpr int ColCurrent = 14;
constexpr int ColActivePower = 20;
constexpr int ColPowerFactor = 26;
constexpr int ColReactivePower = 32;
constexpr int ColApparentPower = 38;
constexpr int ColFrequency = 44;
constexpr int ColStatus = 296;

// Status byte flags.
constexpr int StatusOverrange = 16;    // voltage or current overrange
constexpr int StatusThreePhase = 32;   // net-type switch on three-phase
constexpr int StatusBatteryEmpty = 64;

}  // namespace nanovip

// Modbus ASCII LRC: the two's complement of the byte sum.
uint8_t ModbusLrc(const QByteArray& bytes);
// ":" + the bytes and their LRC as upper-case hexadecimal (CR LF not included).
QString ModbusAsciiFrame(const QByteArray& bytes);
// The read request ":010302020049AF" (CR LF not included).
QString NanovipReadFrame();

// A complete answer: exactly the answer length, the header, hexadecimal
// digits only, a matching LRC and CR LF at the end.
bool IsValidNanovipAnswer(const QString& answer);
// The status byte of columns 296-297 read as hexadecimal; a shorter answer
// gives fewer characters and so a smaller value.
int NanovipStatusByte(const QString& answer);

// The value of the six characters from column p of answer. False (value
// untouched) when the characters are missing or are not the value format
// (decimal digits at p, p+1 and p+3, a hexadecimal exponent); a value that
// does not fit in single precision throws the overflow failure.
bool DecodeNanovipValue(const QString& answer, int p, float* value);
