/*
 * Checks the ISKRA protocol functions on frames and texts built in memory, without a port or a
 * simulator. Register requests go from the Modbus builder through the CRC to a whole frame, and
 * register replies are checked for address, function, length and CRC before a value is taken out.
 * Value answers are a second, textual format, decoded by kind of quantity into base units. Both
 * formats open with the address byte: 0x21 is bus address 33 and also the character '!'. The tests
 * share no state, so their order does not matter.
 */
#include "instruments/iskra/IskraProtocol.h"

#include <gtest/gtest.h>

#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"

// This file's names, kept apart from those of the other test files.
namespace iskra_protocol_test_file {

namespace {

// Appends byte by byte, so a zero in the list stays in the frame; a plain C string would end
// there.
QByteArray Bytes(std::initializer_list<int> b) {
  QByteArray r;
  for (int x : b) r.append(char(x));
  return r;
}

TEST(IskraProtocol, CrcOfTheCheckStringLowByteFirst) {
  EXPECT_EQ(Crc16Modbus("123456789"), 0x4B37);
  EXPECT_EQ(AppendCrc16("123456789"), QByteArray("123456789") + Bytes({0x37, 0x4B}));
  // Six bytes of request (address 33, function, start 1, count 3, numbers high byte first) and two
  // of CRC.
  const QByteArray identify = AppendCrc16(ModbusReadRequest(33, iskra::FnReadInput, 1, 3));
  EXPECT_EQ(identify, Bytes({0x21, 0x04, 0x00, 0x01, 0x00, 0x03, 0xE6, 0xAB}));
  EXPECT_TRUE(HasValidCrc(identify));
  QByteArray broken = identify;
  broken[7] = char(0xAC);
  EXPECT_FALSE(HasValidCrc(broken));
  // One byte is shorter than the CRC itself and has to be refused, not read past its end.
  EXPECT_FALSE(HasValidCrc(QByteArray(1, 'x')));
  // NUL bytes are part of the frame like any other.
  EXPECT_EQ(AppendCrc16(ModbusWriteRequest(1, 0x0D, 0xFFFF)).size(), 8);
}

TEST(IskraProtocol, ValueTextsByKind) {
  // The text is joined at run time: written straight after \x10 in one literal, the digits of
  // "230.5" would be taken into the hex escape.
  auto answer = [](const QByteArray& text) { return QByteArray("!M\x10") + text; };
  struct Case {
    QByteArray text;
    int16_t kind;
    // In base units, energies in watt seconds: 2.000 kvarh is 2000 * 3600. The factor for "m" is a
    // float, so 12.5 mA is compared with 12.5 * double(0.001f); a plain 0.0125 would miss the
    // tolerance.
    double expected;
  } cases[] = {
      {"230.5 V", iskra::KindVoltage, 230.5},
      {" 1.234kW", iskra::KindActivePower, 1234.0},
      {" 12.5mA", iskra::KindCurrent, 12.5 * double(0.001f)},
      {" 1.234kvar C", iskra::KindReactivePower, -1234.0},
      {" 1.234kvar L", iskra::KindReactivePower, 1234.0},
      {" 50.01 Hz", iskra::KindFrequency, 50.01},
      {"  1.5 MVA", iskra::KindApparentPower, 1.5e6},
      {" -30.0 deg", iskra::KindAngle, -30.0},
      {" 0.866  ", iskra::KindPowerFactor, 0.866},
      {"  5000.00000 Wh", iskra::KindActiveEnergy, 5000.0 * 3600.0},
      {"     2.000kvarh", iskra::KindReactiveEnergy, 2000.0 * 3600.0},
      {"230.5 V", 7, 0.0},                      // unknown kind
      {"12", iskra::KindVoltage, 12.0},         // shorter than the kind's width
      {"1e-999 V", iskra::KindVoltage, 0.0},    // too small to hold: no overflow
      {"230.5Vxyz", iskra::KindVoltage, 230.5}, // other characters after the number
  };
  for (const Case& c : cases) {
    // An empty result means that no number was found; an unknown kind still gives a value, 0.0.
    const std::optional<double> v = DecodeValueAnswer(answer(c.text), c.kind);
    ASSERT_TRUE(v) << c.text.constData();
    EXPECT_DOUBLE_EQ(*v, c.expected) << c.text.constData();
  }
  // Only the kind's width counts: a prefix behind it is not seen.
  EXPECT_EQ(DecodeValueAnswer(answer("230.5 V   kV"), iskra::KindVoltage), 230.5);
  // A value text that starts with no number is no reading.
  for (const QByteArray& text :
       {QByteArray("k230 V"), QByteArray(), QByteArray("  V"), QByteArray(" -.V"), QByteArray("M\x10\x15V")})
    EXPECT_FALSE(DecodeValueAnswer(answer(text), iskra::KindVoltage)) << text.toHex().constData();
  EXPECT_TRUE(IsValueAnswer(answer("1"), 0x21));
  EXPECT_FALSE(IsValueAnswer(answer("1"), 0x22));
  EXPECT_FALSE(IsValueAnswer(QByteArray("!"), 0x21));
}

TEST(IskraProtocol, OverflowingValuesAndProductsFail) {
  auto answer = [](const QByteArray& text) { return QByteArray("!M\x10") + text; };
  const struct {
    QByteArray text;
    int16_t kind;
  } cases[] = {
      {"1e999", iskra::KindVoltage},
      {"-1e999 A", iskra::KindCurrent},
      {"1e999", iskra::KindAngle},
      {"1.7e308M", iskra::KindActivePower},        // the unit prefix
      {" 1e306 Wh", iskra::KindActiveEnergy},      // the factor 3600
      {"-1e306kvarh", iskra::KindReactiveEnergy},  // both
      {"1.7e308kvar C", iskra::KindReactivePower},
  };
  for (const auto& c : cases) {
    // ADD_FAILURE is reached only when the call returns normally, so a silent infinity fails the
    // test too.
    try {
      DecodeValueAnswer(answer(c.text), c.kind);
      ADD_FAILURE() << c.text.constData() << " read without a failure";
    } catch (const DeviceFault& fault) {
      EXPECT_EQ(fault.text(), OverflowText()) << c.text.constData();
    }
  }
  // The largest products that still hold.
  EXPECT_EQ(DecodeValueAnswer(answer("1.7e305k"), iskra::KindActivePower), 1.7e305 * 1000.0);
}

TEST(IskraProtocol, UnitPrefixCountsFromThirdPosition) {
  // Positions count from 1: the "k" stands at 1 here and at 2 in the next text, both too early,
  // then at 3, where it counts.
  EXPECT_EQ(UnitPrefixFactor(QStringLiteral("k1.5 W")), 1.0f);
  EXPECT_EQ(UnitPrefixFactor(QStringLiteral(" k1.5 W")), 1.0f);
  EXPECT_EQ(UnitPrefixFactor(QStringLiteral(" 1k5 W")), 1000.0f);
  EXPECT_EQ(UnitPrefixFactor(QStringLiteral(" 1.5 MW")), 1e6f);
  // "m" is looked for first, then "k", then "M".
  EXPECT_EQ(UnitPrefixFactor(QStringLiteral(" 1.5 kmM")), 0.001f);
  // A first "m" at position 2 hides a later one.
  EXPECT_EQ(UnitPrefixFactor(QStringLiteral(" m1.5 m")), 1.0f);
}

TEST(IskraProtocol, TransformerRegisterCoding) {
  // The low 14 bits hold a number in steps of 0.1 V, the top two bits a power of ten for it: 20000
  // V is 2000 * 0.1 * 10^2. Inputs out of range end at the nearest limit, 1 or 3 * 16384 + 15999.
  EXPECT_EQ(EncodePrimaryVoltage(230), 2300);
  EXPECT_EQ(EncodePrimaryVoltage(20000), 2 * 16384 + 2000);
  EXPECT_EQ(EncodePrimaryVoltage(1e6), 3 * 16384 + 10000);
  EXPECT_EQ(EncodePrimaryVoltage(5e7), 3 * 16384 + 15999);
  EXPECT_EQ(EncodePrimaryVoltage(0), 1);
  EXPECT_DOUBLE_EQ(DecodePrimaryVoltage(3 * 16384 + 15999), 1599900);
  EXPECT_DOUBLE_EQ(DecodePrimaryVoltage(1 * 16384 + 2300), 2300);
  EXPECT_DOUBLE_EQ(DecodePrimaryVoltage(3 * 16384 + 1), 100);
  EXPECT_DOUBLE_EQ(DecodePrimaryVoltage(2300), 230);
  EXPECT_EQ(EncodeSecondaryVoltage(100.5), 100);  // half to even
  EXPECT_EQ(EncodeSecondaryVoltage(5), 10);
  EXPECT_EQ(EncodeSecondaryVoltage(1000), 775);
  // The register holds a fifth of the ratio, kept within 1 to 4000.
  EXPECT_EQ(EncodeCurrentRatio(1000), 200);
  EXPECT_EQ(EncodeCurrentRatio(4), 1);
  EXPECT_EQ(EncodeCurrentRatio(1e9), 4000);
}

TEST(IskraProtocol, ReadRepliesAreCheckedWhole) {
  const QByteArray good = AppendCrc16(Bytes({0x21, 0x03, 0x02, 0x08, 0xFC}));
  EXPECT_TRUE(IsValidReadReply(good, 0x21, 0x03, 1));
  EXPECT_EQ(ReplyRegister(good), 0x08FC);
  EXPECT_FALSE(IsValidReadReply(good, 0x22, 0x03, 1));
  EXPECT_FALSE(IsValidReadReply(good, 0x21, 0x04, 1));
  // A surplus byte behind a good frame also makes it invalid.
  EXPECT_FALSE(IsValidReadReply(good + 'x', 0x21, 0x03, 1));
  QByteArray bad = good;
  bad[4] = char(0xFD);
  EXPECT_FALSE(IsValidReadReply(bad, 0x21, 0x03, 1));
  // The CRC is right here, so the refusal has to come from the content: 0x83 is function 3 with
  // the top bit set.
  const QByteArray exception = AppendCrc16(Bytes({0x21, 0x83, 0x02}));
  EXPECT_FALSE(IsValidReadReply(exception, 0x21, 0x03, 1));
}

}  // namespace

}  // namespace iskra_protocol_test_file
