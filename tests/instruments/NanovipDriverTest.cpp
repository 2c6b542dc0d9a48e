// The NANOVIP PLUS drivers against the simulated instrument, and the frame
// and value decoding of its Modbus ASCII protocol.
#include <cmath>

#include "instruments/nanovip/NanovipDrivers.h"
#include "instruments/nanovip/NanovipProtocol.h"
#include "support/SimDriverRig.h"
#include "support/SimNanovip.h"
#include "instruments/InstrumentOwn.h"

// This file's names, kept apart from those of the other test files.
namespace nanovip_driver_test_file {

namespace {

// Plain tests call the frame, value and status decoders directly, while the fixture's tests run
// device commands against a simulated instrument whose fields and status they change first.
// Identify, the switch check and a sample all work on the same 303-character block. A test can
// also replace a single reply by the index of its request in the simulator's log, so such tests
// depend on how many requests went out before. The fuzz tests judge accepted answers with a check
// sum computed here, not with the driver's own.
const QString k1P2W = QStringLiteral("NANOVIP-PLUS 1Ø2W");
const QString k3P3W = QStringLiteral("NANOVIP-PLUS 3Ø3W");

TEST(NanovipProtocol, ReadFrameAndLrc) {
  EXPECT_EQ(NanovipReadFrame(), QStringLiteral(":010302020049AF"));
  // The LRC is the two's complement of the byte sum: 01+03+02+02+00+49 gives 0x51, and 0x100 −
  // 0x51 is 0xAF.
  EXPECT_EQ(ModbusLrc(QByteArray::fromHex("010302020049")), 0xAF);
  const QString good = QString::fromLatin1(NanovipResponder().BlockAnswer());
  // A colon, 300 hex digits for 150 bytes, then CR LF. The bytes are address, function, count 0x92
  // (146), 146 data bytes and the LRC.
  ASSERT_EQ(good.size(), 303);
  EXPECT_TRUE(IsValidNanovipAnswer(good));
  QString badLrc = good;
  // Index 299 holds the first LRC digit. Swapping it for another hex digit keeps length and
  // characters valid, so only the sum can reject the answer.
  badLrc[299] = badLrc[299] == u'0' ? u'1' : u'0';
  EXPECT_FALSE(IsValidNanovipAnswer(badLrc));
  QString badData = good;
  badData[10] = u'G';
  EXPECT_FALSE(IsValidNanovipAnswer(badData));
  EXPECT_FALSE(IsValidNanovipAnswer(good.left(302)));
}

TEST(NanovipProtocol, ValueDecoding) {
  // A value takes six characters: two mantissa bytes, low one first with two decimal digits each,
  // then a signed power of ten. "3402FE" is 234 · 10^-2 = 2.34. In "508100" the 0x80 of the second
  // byte is the sign, leaving −150 · 10^0.
  const struct {
    const char* chars;
    bool ok;
    float value;
  } cases[] = {
      {"3402FE", true, 2.34f}, {"508100", true, -150.0f}, {"000003", true, 0.0f},
      {"990180", true, 0.0f},  // smallest exponent: 199e-128 underflows in single precision
      {"3X02FE", false, 0}, {"3402G0", false, 0}, {"340", false, 0},
  };
  for (const auto& c : cases) {
    float v = -1;
    // Positions count from 1, so after seven filler characters the value starts at 8, where the
    // first data byte of a real answer stands.
    const QString text = QStringLiteral("xxxxxxx") + QString::fromLatin1(c.chars);
    EXPECT_EQ(DecodeNanovipValue(text, 8, &v), c.ok) << c.chars;
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.value) << c.chars;
    }
  }
  // 999 · 10^127 does not fit in single precision: the overflow ends the command.
  float v = 0;
  EXPECT_ANY_THROW(DecodeNanovipValue(QStringLiteral("xxxxxxx99097F"), 8, &v));
  // The status byte: fewer characters from a shorter answer.
  EXPECT_EQ(NanovipStatusByte(QString(295, u'0') + QStringLiteral("7")), 7);
  // An answer that ends before the status position reads as 0 rather than failing.
  EXPECT_EQ(NanovipStatusByte(QString(10, u'0')), 0);
}

class NanovipTest : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<NanovipResponder>(), k1P2W);
    port.factor = 0.05;  // 1.5 s become 0.075 s
  }
  template <class F>
  void Meter(F f) {
    Device<NanovipResponder>(f);
  }
};

TEST_F(NanovipTest, SevenDataBitsAndTheFrameOnTheWire) {
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  EXPECT_EQ(port.Settings().Settings, QStringLiteral("9600,n,7,1"));
  ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
  sim->ClearLog();
  EXPECT_TRUE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, k1P2W);
  EXPECT_TRUE(Measure());
  // Identify and a sample send the same block read, which is the frame checked above plus CR LF.
  EXPECT_EQ(Requests(), QStringList({QStringLiteral(":010302020049AF\r\n"), QStringLiteral(":010302020049AF\r\n")}));
  St().MeasurementDevice = k3P3W;
  EXPECT_TRUE(RunDeviceCommand(CmdIdentify));
  // The same answer now yields the other name: the identified variant follows the selected device,
  // not anything the instrument reports.
  EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, k3P3W);
  EXPECT_FALSE(RunDeviceCommand(CmdReadTransformers));
  EXPECT_EQ(Error(), QStringLiteral("Unbekanntes Gerätekommando: 7"));
  // Command 4 sets the scaling to 1 and sends nothing.
  sim->ClearLog();
  EXPECT_TRUE(RunDeviceCommand(CmdStartMeasurement));
  EXPECT_EQ(InstrumentOwn().ScaleFactorU, 1.0f);
  EXPECT_EQ(InstrumentOwn().ScaleFactorI, 1.0f);
  EXPECT_TRUE(sim->Requests().empty());
}

// The sign of cos φ follows the active power, and the sign of the transmitted power factor sets
// the sense of the angle. With pf −0.8 and P 1000 the result is 0.8 and −36.87°; with pf 0.8 and P
// −1000 it is −0.8 and +143.13°. Zero power gives 0 and 90° whatever the power factor.
TEST_F(NanovipTest, SampleDecodingAndAngleSense) {
  struct Case {
    int pfMantissa;
    bool pfNegative;
    int pfExponent;
    int pMantissa;
    bool pNegative;
    double cosphi, phi;
  } cases[] = {
      {800, true, -3, 100, false, 0.8, -std::acos(0.8) * 180 / M_PI},   // pf −0.8, P 1000
      {800, false, -3, 100, true, -0.8, std::acos(-0.8) * 180 / M_PI},  // pf 0.8, P −1000
      {500, false, -3, 0, false, 0, 90},                                // P 0
      {100, false, -2, 100, false, 1, 0},                               // pf 1.00
  };
  St().TransRatio[0] = 2;
  St().TransRatio[1] = 5;
  OpenPort();
  for (const Case& c : cases) {
    Meter([&](NanovipResponder& m) {
      m.fields[8] = "3402FE";  // 2.34 V
      m.fields[26] = NanovipResponder::Encode(c.pfMantissa, c.pfNegative, c.pfExponent);
      m.fields[20] = NanovipResponder::Encode(c.pMantissa, c.pNegative, 1);
      m.fields[32] = "508100";  // −150 var
    });
    EXPECT_TRUE(Measure()) << Error().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("NNNN"));
    const SetRecord& b = Sample();
    EXPECT_NEAR(b.U_sum, 2.34 * 2, 1e-5);
    EXPECT_NEAR(b.I_sum, 10 * 5, 1e-5);
    // Powers scale with both ratios, 2 · 5 = 10. Mantissa 100 with exponent 1 is 1000 W, hence
    // 10000 expected.
    EXPECT_NEAR(b.P_sum, (c.pNegative ? -10 : 10) * c.pMantissa * 10.0, 1e-3);
    EXPECT_NEAR(b.Q_sum, -150 * 10.0, 1e-3);
    EXPECT_NEAR(b.S_sum, 2500 * 10.0, 1e-3);
    EXPECT_NEAR(b.f_sum, 50, 1e-5);
    EXPECT_NEAR(b.cosphi_sum, c.cosphi, 1e-6);
    EXPECT_NEAR(b.phi_sum, c.phi, 1e-4);
  }
}

TEST_F(NanovipTest, BadCheckByteFailsWithItsTextAndKeepsTheValues) {
  OpenPort();
  Sample().U_sum = 123;
  // At 1 the first bad answer already fails the command; at 3, further down, the same answer is
  // tolerated.
  St().ErrorCounters.RetryCounter = 1;
  QByteArray bad = NanovipResponder().BlockAnswer();
  bad[299] = bad[299] == '0' ? '1' : '0';
  // Opening the port sends nothing, so index 0 is the sample's request. The indexes 1 to 3 below
  // hold only while each command sends exactly one request.
  sim->SetReplyAt(0, bad);
  EXPECT_FALSE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EEEE"));
  EXPECT_FALSE(Error().isEmpty());
  EXPECT_EQ(Sample().U_sum, 123);
  // With tolerance left the sample is only invalid.
  St().ErrorCounters.RetryCounter = 3;
  sim->SetReplyAt(1, bad);
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EEEE"));
  // A wrong length reports the counts.
  St().ErrorCounters.RetryCounter = 1;
  sim->SetReplyAt(2, bad.left(300));
  EXPECT_FALSE(Measure());
  EXPECT_TRUE(Error().endsWith(QStringLiteral("300 von 303 Zeichen empfangen.")));
  // The switch check does not trust a broken answer either.
  St().OnlineSampleState.DeviceIdentified = true;
  sim->SetReplyAt(3, bad);
  EXPECT_FALSE(RunDeviceCommand(CmdConfigure));
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
}

TEST_F(NanovipTest, SwitchAndBatteryChecks) {
  // Bit 0x20 must agree with the network setting: set for 1, clear for 0. Setting 0 with the bit
  // set gives text 29, setting 1 without it text 28. Bit 0x40 gives text 30 even where the switch
  // agrees, as in {0, 0x40}.
  struct Case {
    int conf, status;
    int text;  // DeviceMessages entry, 0 = none
  } cases[] = {
      {0, 0x00, 0}, {1, 0x20, 0}, {0, 0x20, 29}, {1, 0x00, 28}, {1, 0x70, 30}, {0, 0x40, 30},
  };
  OpenPort();
  for (const Case& c : cases) {
    St().iNetConfIndex = int16_t(c.conf);
    St().OnlineSampleState.DeviceIdentified = true;
    Meter([&](NanovipResponder& m) { m.status = c.status; });
    const bool ok = RunDeviceCommand(CmdConfigure);
    EXPECT_EQ(ok, c.text == 0) << c.status;
    if (c.text) {
      EXPECT_EQ(Error(), LT(u"DeviceMessages", c.text));
    }
    EXPECT_EQ(St().OnlineSampleState.DeviceIdentified, c.text == 0);
  }
  EXPECT_EQ(LT(u"DeviceMessages", 30), QStringLiteral("Batterie ist leer!"));
  // Status 0x70 in a sample: voltage and current invalid.
  Meter([](NanovipResponder& m) { m.status = 0x70; });
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EENN"));
  // Silent instrument.
  sim->SetFault(SimFault::Silent);
  EXPECT_FALSE(RunDeviceCommand(CmdConfigure));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 20));
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 20));
}

TEST_F(NanovipTest, OverflowingValueEndsTheCommand) {
  OpenPort();
  // 999 · 10^127 in the current's field: the exception seen in the decoder test must arrive here
  // as a failed command with a text.
  Meter([](NanovipResponder& m) { m.fields[14] = "99097F"; });
  EXPECT_FALSE(Measure());
  EXPECT_EQ(Error(), QStringLiteral("Überlauf"));
}

}  // namespace

namespace {

// The check of a whole answer, computed here on its own.
bool LrcMatches(const QByteArray& a) {
  if (a.size() != 303 || !a.startsWith(":010392") || !a.endsWith("\r\n")) return false;
  const QByteArray hex = a.mid(1, 300);
  // fromHex skips characters that are not hex digits, so a damaged one would shift the bytes after
  // it instead of being noticed. It has to be refused first.
  for (char c : hex)
    if (!std::isxdigit(uint8_t(c))) return false;
  const QByteArray bytes = QByteArray::fromHex(hex);
  uint8_t sum = 0;
  for (char c : bytes) sum = uint8_t(sum + uint8_t(c));
  return sum == 0;  // data plus LRC add up to 0
}

TEST(NanovipFuzz, FrameCheckNeverPassesABrokenAnswer) {
  ReplyFuzzer fuzz(106);
  const QByteArray good = NanovipResponder().BlockAnswer();
  int valid = 0;
  for (int n = 0; n < 5000; ++n) {
    const QByteArray reply = fuzz.Next(good);
    const QString text = QString::fromLatin1(reply);
    // The check goes one way: whatever the driver accepts must add up, but a refusal is not
    // compared.
    if (IsValidNanovipAnswer(text)) {
      ++valid;
      EXPECT_TRUE(LrcMatches(reply));
    }
    // Besides the value fields these are places near the end, where fewer than six characters may
    // remain, and positions outside the text. The results do not matter, only that nothing but a
    // standard exception comes out.
    for (int p : {8, 14, 20, 26, 32, 38, 44, 296, 300, 302, 303, 0, -5}) {
      float v = 0;
      try {
        DecodeNanovipValue(text, p, &v);
      } catch (const std::exception&) {
        // the overflow of a value beyond single precision
      }
    }
    NanovipStatusByte(text);
  }
  // Without enough accepted answers the comparison above would prove nothing.
  EXPECT_GT(valid, 100);
}

TEST_F(NanovipTest, FuzzedExchanges) {
  port.factor = 0.01;
  port.minimum = 0.005;
  ReplyFuzzer fuzz(107);
  OpenPort();
  const QByteArray good = NanovipResponder().BlockAnswer();
  int validSamples = 0;
  for (int n = 0; n < 250; ++n) {
    St().MeasurementDevice = n % 2 ? k1P2W : k3P3W;
    St().iNetConfIndex = int16_t(n % 2);
    St().ErrorCounters.RetryCounter = int16_t(fuzz.Pick(1, 5));
    // The log is not cleared in this loop, so its size is the index of the request about to be
    // sent.
    const int next = int(sim->Requests().size());
    const int kind = n % 8;  // 0 identify, 1 switch check, else a sample
    sim->SetReplyAt(next, fuzz.Next(good));
    const bool ok = kind == 0 ? RunDeviceCommand(CmdIdentify) : kind == 1 ? RunDeviceCommand(CmdConfigure) : Measure();
    // A tolerated bad answer also returns true, with status EEEE, so success alone does not mean
    // the reply was accepted.
    if (kind > 1 && ok && Status() != QStringLiteral("EEEE")) {
      ++validSamples;
      EXPECT_TRUE(LrcMatches(InstrumentOwn().DeviceReply.toLatin1()));
    }
    if (!ok) {
      EXPECT_FALSE(Error().isEmpty());
    }
  }
  EXPECT_GT(validSamples, 0);
}

}  // namespace

}  // namespace nanovip_driver_test_file
