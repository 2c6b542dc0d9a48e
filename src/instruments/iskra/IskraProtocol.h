#pragma once
// The wire protocol of the ISKRA MI71XX analysers: Modbus RTU frames with
// their CRC-16/MODBUS, the checks of the answers, the instrument's own "M"
// value request, and the register coding of the transformer values. Frames
// are byte texts (one character per byte, 0..255).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace iskra {

// The bus addresses a device may have.
constexpr int MinModbusAddress = 1;
constexpr int MaxModbusAddress = 247;

// Function codes.
constexpr uint8_t FnReadHolding = 0x03;
constexpr uint8_t FnReadInput = 0x04;
constexpr uint8_t FnWriteRegister = 0x06;
constexpr uint8_t FnValueRequest = 0x4D;  // "M"

// Registers reached by Modbus.
constexpr uint16_t RegModel = 1;            // input 1..3: model text, six characters
constexpr uint16_t RegModelCount = 3;
constexpr uint16_t RegSerial = 4;           // input: serial number
constexpr uint16_t RegResetCounters = 13;   // write FFFF: reset the energy counters
constexpr uint16_t RegCtSecondary = 15;     // secondary current, 0.1 A
constexpr uint16_t RegVtPrimary = 16;       // primary voltage, exponent and mantissa
constexpr uint16_t RegVtSecondary = 17;     // secondary voltage, V
constexpr uint16_t RegCtRatio = 18;         // current transformer ratio
constexpr uint16_t RegWiring = 19;          // wiring code
constexpr uint16_t ResetCountersValue = 0xFFFF;

// Wiring codes written to RegWiring.
constexpr uint16_t Wiring1b = 1;
constexpr uint16_t Wiring3u = 5;
constexpr uint16_t Wiring4u = 7;
constexpr uint16_t Wiring3b = 9;
constexpr uint16_t Wiring4b = 25;

// Value registers of the "M" request (overall value; phases 1..3 follow).
constexpr uint8_t MActiveEnergyPos = 0;
constexpr uint8_t MReactiveEnergyPos = 1;
constexpr uint8_t MActiveEnergyNeg = 2;
constexpr uint8_t MReactiveEnergyNeg = 3;
constexpr uint8_t MActivePower = 4;
constexpr uint8_t MReactivePower = 8;
constexpr uint8_t MCurrent = 12;
constexpr uint8_t MVoltageLN = 16;
constexpr uint8_t MApparentPower = 20;
constexpr uint8_t MPowerFactor = 24;
constexpr uint8_t MFrequency = 28;
constexpr uint8_t MAngle = 32;
constexpr uint8_t MNeutralCurrent = 36;
constexpr uint8_t MVoltageLL = 40;

// Value kinds of the "M" answer.
constexpr int16_t KindVoltage = 0;
constexpr int16_t KindCurrent = 1;
constexpr int16_t KindFrequency = 2;
constexpr int16_t KindActivePower = 3;
constexpr int16_t KindApparentPower = 4;
constexpr int16_t KindReactivePower = 5;
constexpr int16_t KindPowerFactor = 6;
constexpr int16_t KindAngle = 11;
constexpr int16_t KindActiveEnergy = 12;
constexpr int16_t KindReactiveEnergy = 13;

// Waits after a request.
constexpr double ModbusWaitSeconds = 0.15;
constexpr double ValueWaitSeconds = 0.1;

// Answer lengths.
constexpr int IdentifyReplyLength = 11;   // A 04 06, six data bytes, CRC
constexpr int RegisterReplyLength = 7;    // A fn 02 hi lo, CRC

// The model text of every instrument of the family starts with this.
constexpr char ModelPrefix[] = "MI71";

}  // namespace iskra

// CRC-16/MODBUS: initial FFFF, reflected polynomial A001, no final XOR.
uint16_t Crc16Modbus(const QByteArray& bytes);
// s followed by the low and the high byte of its CRC.
QByteArray AppendCrc16(const QByteArray& s);
// At least two bytes, and the last two are the CRC of all the others.
bool HasValidCrc(const QByteArray& frame);

// Request bodies without their check bytes.
QByteArray ModbusReadRequest(uint8_t address, uint8_t function, uint16_t firstRegister, uint16_t count);
QByteArray ModbusWriteRequest(uint8_t address, uint16_t reg, uint16_t value);
QByteArray ValueRequest(uint8_t address, uint8_t valueRegister);

// An echo answer: at least two bytes, all but the last two equal the request
// body.
bool EchoMatches(const QByteArray& answer, const QByteArray& requestBody);
// The identify answer: a valid CRC and characters 4..7 "MI71".
bool IsIdentifyReply(const QByteArray& answer);
// A register-read answer that passed every check: its byte count, the
// address, the function, the data count byte and the CRC.
bool IsValidReadReply(const QByteArray& answer, uint8_t address, uint8_t function, int registers);
// Register value hi * 256 + lo from characters 4 and 5 (0-based 3 and 4).
uint16_t ReplyRegister(const QByteArray& answer, int index = 0);

// The factor of the unit prefix of a value text ("m", "k", "M" at position 3
// or later), as a single-precision number.
float UnitPrefixFactor(const QString& text);
// An "M" answer starts with the address and "M".
bool IsValueAnswer(const QByteArray& answer, uint8_t address);
// The value text of an "M" answer: everything from character 4 on, without
// the last two bytes when they are the answer's check bytes (the CRC of all
// the bytes before them); an answer that ends otherwise has none.
QByteArray ValueTextOf(const QByteArray& answer);
// The number of an "M" answer by value kind: the kind's width of its value
// text is taken for the number, the unit prefix and the final "C"; nullopt
// when that text starts with no number (an answer cut short, or the request
// echoed back) or the line garbled it (IsGarbledValueText, with the rest of
// the value text after the kind's width), which is no reading. A number
// beyond the range of a double, or a product with the unit prefix or the
// energy factor beyond it, ends the running driver with the overflow text
// (DeviceFault).
std::optional<double> DecodeValueAnswer(const QByteArray& answer, int16_t kind);

// Register 16: bits 15..14 exponent e, bits 13..0 mantissa m; m * 10^e / 10 V.
double DecodePrimaryVoltage(uint16_t reg);
uint16_t EncodePrimaryVoltage(double volts);
// Register 17: volts limited to 10..775, rounded half to even.
uint16_t EncodeSecondaryVoltage(double volts);
// Register 18: primary current / 5 A rounded down, limited to 1..4000.
uint16_t EncodeCurrentRatio(double primaryAmps);
