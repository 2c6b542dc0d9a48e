// The ISKRA MI71XX drivers against the simulated instrument.
#include "instruments/iskra/IskraProtocol.h"
#include "instruments/IskraFixture.h"
#include "support/SimDriverRig.h"
#include "support/ValueTexts.h"

#include <cstddef>
#include <cstring>
#include <functional>

// This file's names, kept apart from those of the other test files.
namespace iskra_driver_test_file {

namespace {

QByteArray Bytes(std::initializer_list<int> b) {
  QByteArray r;
  for (int x : b) r.append(char(x));
  return r;
}

const QString k1b = QStringLiteral("ISKRA MI71XX 1Ø2W (1b)");

TEST_F(IskraSimTest, IdentifySendsTheReadOfRegistersOneToThree) {
  OpenPort();
  EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << ErrorText().toStdString();
  const auto log = sim->Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], Bytes({0x21, 0x04, 0x00, 0x01, 0x00, 0x03, 0xE6, 0xAB}));
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, k1b);
  EXPECT_TRUE(RunDeviceCommand(CmdClosePort));
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(IskraSimTest, IdentifyFailures) {
  OpenPort();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    int text;
  } cases[] = {
      {"wrong letter in MI71", [&] { Device([](IskraResponder& d) { d.model = "MI72XX"; }); }, 21},
      {"silence", [&] { sim->SetFault(SimFault::Silent); }, 20},
      {"one byte", [&] { sim->SetReplyAt(0, QByteArray(1, '!')); }, 21},
      {"broken CRC", [&] { sim->SetFault(SimFault::BadCheck); }, 21},
  };
  for (const Case& c : cases) {
    sim->ClearLog();
    sim->SetFault(SimFault::None);
    Device([](IskraResponder& d) { d.model = "MI7130"; });
    St().OnlineSampleState.DeviceIdentified = true;
    St().OnlineSampleState.IdentifiedDevice = k1b;
    c.arrange();
    EXPECT_FALSE(RunDeviceCommand(CmdIdentify)) << c.what;
    EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", c.text)) << c.what;
    EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified) << c.what;
    EXPECT_TRUE(St().OnlineSampleState.IdentifiedDevice.isEmpty()) << c.what;
    port.Wait(0.05);  // let a late reply go by
    QByteArray ignored;
    port.Input(&ignored, nullptr);
  }
  EXPECT_TRUE(LT(u"DeviceMessages", 20).startsWith(QStringLiteral("Zeitüberschreitung!\r")));
}

TEST_F(IskraSimTest, VariantsReportTheirOwnNameAfterIdentify) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("ISKRA MI71XX 3Ø3W (3u)"), QStringLiteral("ISKRA MI71XX 3Ø3W (3u)")},
      {QStringLiteral("ISKRA MI71XX 1Ø2W (1b) Rec"), k1b},
      {QStringLiteral("ISKRA MI71XX 3Ø4W (4u) Rec L-L"), QStringLiteral("ISKRA MI71XX 3Ø4W (4u)")},
      {QStringLiteral("ISKRA MI71XX 3Ø4W U "), QStringLiteral("ISKRA MI71XX 3Ø4W (4b)")},
  };
  OpenPort();
  for (const auto& [name, reported] : cases) {
    St().MeasurementDevice = name;
    EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << name.toStdString();
    EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, reported);
  }
}

struct VariantCase {
  const char16_t* name;
  std::vector<int> registers;  // "M" requests in order
};

std::vector<int> Range(int from, int count) {
  std::vector<int> r;
  for (int i = 0; i < count; ++i) r.push_back(from + i);
  return r;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST_F(IskraSimTest, EveryVariantRequestsItsValuesInOrder) {
  const std::vector<int> recorderTail =
      Join({{12, 13, 14, 15, 36, 28}, Range(4, 4), Range(8, 4), Range(20, 4), Range(32, 4), Range(24, 4), {0, 2, 1, 3}});
  const VariantCase cases[] = {
      {u"ISKRA MI71XX 1Ø2W (1b)", {16, 13, 28, 32}},
      {u"ISKRA MI71XX 3Ø3W (3u)", {40, 12, 28, 32}},
      {u"ISKRA MI71XX 3Ø4W (4u)", {40, 12, 28, 32}},
      {u"ISKRA MI71XX 3Ø3W (3b)", {40, 12, 28, 32}},
      {u"ISKRA MI71XX 3Ø4W (4b)", {40, 12, 28, 32}},
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", {16, 12, 36, 28, 4, 8, 20, 32, 24, 0, 2, 1, 3}},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", Join({Range(16, 4), recorderTail})},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", Join({Range(40, 4), recorderTail})},
      {u"ISKRA MI71XX 3Ø4W U ", {40, 41, 42, 43, 28}},
  };
  OpenPort();
  for (const VariantCase& c : cases) {
    sim->ClearLog();
    St().MeasurementDevice = QString::fromUtf16(c.name);
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    EXPECT_TRUE(RunDeviceCommand(CmdMeasure)) << St().MeasurementDevice.toStdString();
    EXPECT_EQ(ValueRegisters(), c.registers) << St().MeasurementDevice.toStdString();
    EXPECT_EQ(sim->Requests()[0], AppendCrc16(Bytes({0x21, 'M', c.registers[0]})));
    EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("NNNN"));
  }
}

TEST_F(IskraSimTest, ThreePhaseSumsFromOverallValues) {
  SetValue(40, "400.0 V");
  SetValue(12, " 30.00 A");
  SetValue(28, " 50.00 Hz");
  SetValue(32, "  0.0  ");
  St().MeasurementDevice = QStringLiteral("ISKRA MI71XX 3Ø3W (3u)");
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdMeasure));
  const double s = 400.0 * std::sqrt(3.0) * 10.0;
  EXPECT_DOUBLE_EQ(Sample().U_sum, 400.0);
  EXPECT_DOUBLE_EQ(Sample().I_sum, 10.0);
  EXPECT_DOUBLE_EQ(Sample().f_sum, 50.0);
  EXPECT_DOUBLE_EQ(Sample().P_sum, s);
  EXPECT_DOUBLE_EQ(Sample().S_sum, s);
  EXPECT_DOUBLE_EQ(Sample().Q_sum, 0.0);
  EXPECT_DOUBLE_EQ(Sample().cosphi_sum, 1.0);
}

TEST_F(IskraSimTest, SinglePhaseAppliesTheTransformerRatios) {
  SetValue(16, "100.0 V");
  SetValue(13, "  2.0 A");
  SetValue(32, " 60.0  ");
  St().TransRatio[0] = 2;
  St().TransRatio[1] = 5;
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdMeasure));
  EXPECT_DOUBLE_EQ(Sample().U_sum, 200.0);
  EXPECT_DOUBLE_EQ(Sample().I_sum, 10.0);
  EXPECT_DOUBLE_EQ(Sample().S_sum, 2000.0);
  EXPECT_NEAR(Sample().P_sum, 1000.0, 1e-9);
  EXPECT_NEAR(Sample().Q_sum, 2000.0 * std::sqrt(3.0) / 2, 1e-9);
}

TEST_F(IskraSimTest, RecorderEnergyCountersInWattSeconds) {
  SetValue(0, "  5000.00000 Wh");
  SetValue(2, "  1000.00000 Wh");
  SetValue(1, "     2.000kvarh");
  SetValue(3, "   500.000 varh");
  SetValue(8, " 1.234kvar C");
  for (const char16_t* name : {u"ISKRA MI71XX 1Ø2W (1b) Rec", u"ISKRA MI71XX 3Ø4W (4u) Rec L-N"}) {
    Sample() = SetRecord();
    St().MeasurementDevice = QString::fromUtf16(name);
    if (!port.IsOpen()) OpenPort();
    ASSERT_TRUE(RunDeviceCommand(CmdMeasure));
    EXPECT_DOUBLE_EQ(Sample().Wp_plus_abs, 18000000.0);
    EXPECT_DOUBLE_EQ(Sample().Wp_minus_abs, 3600000.0);
    EXPECT_DOUBLE_EQ(Sample().Wp_abs, 14400000.0);
    EXPECT_DOUBLE_EQ(Sample().Wq_plus_abs, 7200000.0);
    EXPECT_DOUBLE_EQ(Sample().Wq_abs, 7200000.0 - 1800000.0);
    EXPECT_DOUBLE_EQ(Sample().Q_sum, -1234.0);
  }
}

TEST_F(IskraSimTest, FailedValueRequestMarksTheSampleAndTheRestIsStillRead) {
  SetValue(16, "230.0 V");
  SetValue(13, "  5.0 A");
  SetValue(28, " 50.0 Hz");
  OpenPort();
  Sample().I_sum = 99;
  St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
  sim->SetFaultAt(1, SimFault::OtherAddress);
  EXPECT_TRUE(RunDeviceCommand(CmdMeasure));
  EXPECT_TRUE(ErrorText().isEmpty());
  EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("EEEE"));
  EXPECT_EQ(ValueRegisters(), (std::vector<int>{16, 13, 28, 32}));
  EXPECT_DOUBLE_EQ(Sample().I_sum, 0.0);
  EXPECT_DOUBLE_EQ(Sample().U_sum, 230.0);
  EXPECT_DOUBLE_EQ(Sample().f_sum, 50.0);

  // A silent request in the long recorder routine: all 34 still go out.
  St().MeasurementDevice = QStringLiteral("ISKRA MI71XX 3Ø4W (4u) Rec L-L");
  St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
  sim->ClearLog();
  sim->SetFaultAt(20, SimFault::Silent);
  EXPECT_TRUE(RunDeviceCommand(CmdMeasure));
  EXPECT_EQ(ValueRegisters().size(), 34u);
  EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("EEEE"));
}

// A value beyond the range of a double, in the text or after the unit prefix
// or the energy factor, ends the command with the overflow text: a failure,
// not an invalid sample, so the online measurement stores nothing.
TEST_F(IskraSimTest, OverflowingValueEndsTheCommand) {
  const struct {
    const char16_t* name;
    int reg;
    const char* text;
    bool overflow;
  } cases[] = {
      {u"ISKRA MI71XX 1Ø2W (1b)", 13, "1e999", true},
      {u"ISKRA MI71XX 1Ø2W (1b)", 16, "-1e999", true},
      {u"ISKRA MI71XX 3Ø4W (4u)", 12, "1e999 A", true},
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", 4, "1.7e308M", true},   // the unit prefix
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", 0, " 1e306 Wh", true},  // the factor 3600
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", 8, "-1e306kvar", true},
      {u"ISKRA MI71XX 1Ø2W (1b)", 13, "1e306 A", true},    // U * I no longer holds
      {u"ISKRA MI71XX 1Ø2W (1b)", 16, "1e-999 V", false},  // too small: 0 V
  };
  SetValue(16, "230.0 V");
  OpenPort();
  for (const auto& c : cases) {
    const std::string what = QString::fromUtf16(c.name).toStdString() + " register " + std::to_string(c.reg);
    St().MeasurementDevice = QString::fromUtf16(c.name);
    SetValue(c.reg, c.text);
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    EXPECT_NE(RunDeviceCommand(CmdMeasure), c.overflow) << what;
    EXPECT_EQ(ErrorText(), c.overflow ? LT(u"DeviceMessages", u"Overflow") : QString()) << what;
    EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("NNNN")) << what;
    SetValue(c.reg, c.reg == 16 ? "230.0 V" : " 9.0 A");
  }
}

// An "M" answer that holds no number is no reading: the request echoed back
// by the line (alone, or after the address and "M"), an answer cut after
// "M" or after its third character, a text without digits. The sample is
// invalid as after an answer from another address; the other values are
// still requested. A number with other characters behind it reads as ever.
TEST_F(IskraSimTest, AnswerWithoutANumberMarksTheSampleInvalid) {
  auto request = [](int address, int reg) {
    QByteArray r;
    r.append(char(address));
    r.append('M');
    r.append(char(reg));
    return AppendCrc16(r);
  };
  const struct {
    const char* what;
    int address;
    std::function<QByteArray(const QByteArray&)> reply;  // from the request
    bool valid;
  } answers[] = {
      {"echo", 33, [](const QByteArray& req) { return req; }, false},
      // At address 11 the check bytes of register 16 start with a digit.
      {"echo with a digit", 11, [](const QByteArray& req) { return req; }, false},
      {"address, M and the echo", 33, [](const QByteArray& req) { return req.left(2) + req; }, false},
      {"cut after M", 33, [](const QByteArray& req) { return req.left(2); }, false},
      {"cut after the third character", 33, [](const QByteArray& req) { return req.left(3); }, false},
      {"no digits", 33, [](const QByteArray& req) { return req.left(3) + "  .  V"; }, false},
      {"number and more", 33, [](const QByteArray& req) { return req.left(3) + "230.0Vxyz"; }, true},
  };
  const struct {
    const char16_t* name;
    int firstRegister;
    size_t requests;
  } devices[] = {
      {u"ISKRA MI71XX 1Ø2W (1b)", 16, 4},
      {u"ISKRA MI71XX 3Ø4W (4u)", 40, 4},
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", 16, 13},
  };
  OpenPort();
  for (const auto& d : devices) {
    for (const auto& a : answers) {
      const std::string what = QString::fromUtf16(d.name).toStdString() + ": " + a.what;
      St().MeasurementDevice = QString::fromUtf16(d.name);
      St().ModbusAddress = a.address;
      Device([&](IskraResponder& r) { r.address = uint8_t(a.address); });
      sim->ClearLog();
      sim->SetReplyAt(0, a.reply(request(a.address, d.firstRegister)));
      Sample() = SetRecord();
      Sample().U_sum = 111;
      St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
      EXPECT_TRUE(RunDeviceCommand(CmdMeasure)) << what;
      EXPECT_TRUE(ErrorText().isEmpty()) << what;
      EXPECT_EQ(St().OnlineSampleState.SampleStatus,
                a.valid ? QStringLiteral("NNNN") : QStringLiteral("EEEE"))
          << what;
      EXPECT_DOUBLE_EQ(Sample().U_sum, a.valid ? 230.0 : 0.0) << what;
      EXPECT_EQ(ValueRegisters().size(), d.requests) << what;
    }
  }
}

// The simulated instrument with its waits shortened, for tests of many
// samples of the single-phase recorder wiring (13 requests each).
class IskraRecorderTest : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<IskraResponder>(), QStringLiteral("ISKRA MI71XX 1Ø2W (1b) Rec"));
    port.factor = 0.02;
    port.minimum = 0.005;
  }
  void SetValue(int reg, const QByteArray& text) {
    Device<IskraResponder>([&](IskraResponder& d) { d.values[reg] = text; });
  }
};

// The instrument may end an "M" answer with check bytes or not; either way
// the value text reads the same. A number that fills the kind's window is
// read when the value text ends there or goes on with no part of a number,
// and is no reading when the character after the window continues it (the
// sample invalid, the value 0). Check bytes are never part of the value
// text: not for its number, nor its unit prefix, nor its final "C".
TEST_F(IskraRecorderTest, ValueAnswersWithAndWithoutCheckBytes) {
  OpenPort();
  const struct {
    int reg;
    QByteArray text;
    std::optional<double> value;
  } cases[] = {
      {16, "1.5E+02", 150.0},
      {16, "2.3E+2", 230.0},
      {12, "1.5e-3", 0.0015},
      {16, "5.0E+01", 50.0},
      {16, "12", 12.0},
      {28, "50", 50.0},
      {12, "12.5mA", 12.5 * double(0.001f)},
      {8, "1.2kvar C", -1200.0},
      {8, "1.2kvar L", 1200.0},
      {16, "2300000", 2300000.0},  // whole numbers filling the window
      {16, "2300000 V", 2300000.0},
      {4, "-1234567", -1234567.0},
      {8, "123456789012", 123456789012.0},
      {0, "123456789012345", 123456789012345.0 * 3600},
      {32, "-123456", -123456.0},
      {16, "23000000", std::nullopt},  // numbers running past the window
      {16, "230.0000", std::nullopt},
      {16, "1.5E+021", std::nullopt},
      {16, "1234567E", std::nullopt},
      {16, "1234567.", std::nullopt},
      {4, "-12345678", std::nullopt},
      {8, "1234567890123", std::nullopt},
      {0, "1234567890123456", std::nullopt},
      {16, "230.0x1", std::nullopt},  // garbled in the answer's last two bytes
      {16, "12.5e", std::nullopt},
  };
  auto fieldOf = [](int reg) -> double SetRecord::* {
    for (const IskraValueRegister& r : kIskraValueRegisters)
      if (r.reg == reg) return r.field;
    return &SetRecord::I_N;  // not in the table
  };
  for (const bool checkBytes : {true, false}) {
    Device<IskraResponder>([&](IskraResponder& d) { d.valueCheckBytes = checkBytes; });
    for (const auto& c : cases) {
      const std::string what = std::string(checkBytes ? "with" : "without") + " check bytes, register " +
                               std::to_string(c.reg) + " [" + c.text.constData() + "]";
      SetValue(c.reg, c.text);
      sim->ClearLog();
      Sample() = SetRecord();
      Sample().*fieldOf(c.reg) = 111;
      EXPECT_TRUE(Measure()) << what;
      EXPECT_TRUE(Error().isEmpty()) << what;
      EXPECT_EQ(Status(), c.value ? QStringLiteral("NNNN") : QStringLiteral("EEEE")) << what;
      const double expected = c.value.value_or(0.0);
      EXPECT_NEAR(Sample().*fieldOf(c.reg), expected, 1e-12 * std::fabs(expected)) << what;
      EXPECT_EQ(sim->Requests().size(), 13u) << what;
      port.Drain();
      SetValue(c.reg, "  0.000 ");
    }
  }

  // A value text shorter than its window, followed by check bytes whose first
  // byte is a unit prefix: the prefix is no part of the value text.
  int address = 0;
  for (int a = iskra::MinModbusAddress; a <= iskra::MaxModbusAddress && !address; ++a) {
    QByteArray head;
    head.append(char(a));
    head.append('M');
    head.append(char(16));
    if (AppendCrc16(head + "36.8 V").at(head.size() + 6) == 'k') address = a;
  }
  ASSERT_NE(address, 0);
  St().ModbusAddress = address;
  SetValue(16, "36.8 V");
  for (const bool checkBytes : {true, false}) {
    Device<IskraResponder>([&](IskraResponder& d) {
      d.address = uint8_t(address);
      d.valueCheckBytes = checkBytes;
    });
    EXPECT_TRUE(Measure()) << checkBytes;
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << checkBytes;
    EXPECT_DOUBLE_EQ(Sample().U_sum, 36.8) << checkBytes;
    port.Drain();
  }
}

// A value text the line has garbled is no reading, whatever its kind: the
// sample is invalid, the value 0, and the other values are still requested.
// The instrument's own texts (a leading blank, unit prefixes, units cut short
// by the window, "kvar C" and "kvar L") and the bytes after a value text read
// as ever.
TEST_F(IskraRecorderTest, GarbledValueTextsAreNoReading) {
  OpenPort();
  for (const IskraValueRegister& r : kIskraValueRegisters) {
    // Every garbled text in the voltage's window; in the others those whose
    // reach depends on the window's width.
    std::vector<QByteArray> garbled{"0x10", "1,5", "1e", " 1e kvar C"};
    if (r.reg == 16) garbled = GarbledValueTexts();
    garbled.push_back(QByteArray(40, '3'));  // a number longer than the window
    for (const QByteArray& text : garbled) {
      const std::string what = "register " + std::to_string(r.reg) + " [" + text.constData() + "]";
      SetValue(r.reg, text);
      sim->ClearLog();
      Sample() = SetRecord();
      Sample().*r.field = 111;
      EXPECT_TRUE(Measure()) << what;
      EXPECT_TRUE(Error().isEmpty()) << what;
      EXPECT_EQ(Status(), QStringLiteral("EEEE")) << what;
      EXPECT_EQ(Sample().*r.field, 0) << what;
      EXPECT_EQ(sim->Requests().size(), 13u) << what;
      port.Drain();
    }
    SetValue(r.reg, "  0.000 ");
  }

  const struct {
    int reg;
    QByteArray text;
    double value;
  } plain[] = {
      {16, " 230.5 V", 230.5},         {16, "230.5 V", 230.5},
      {16, "  230.5", 230.5},          {12, "  12.5mA", 12.5 * double(0.001f)},
      {28, " 50.00 Hz", 50},           {28, "50.00 Hz", 50},  // the window ends in the unit
      {4, " 1.234kW", 1.234 * 1000.0}, {8, " 1.234kvar C", -1234.0},
      {8, " 1.234kvar L", 1234.0},     {20, "  2.5MVA", 2.5e6},
      {24, " 0.8660 ", 0.866},         {32, "-36.87 ", -36.87},
      {0, "  5000.00000 Wh", 5000.0 * 3600},
      {16, DigitsFilling(6, false) + " ", 777777},  // one digit short of the window
      {16, DigitsFilling(7, false), 7777777},       // filling it
      {8, DigitsFilling(12, true), -77777777777},
  };
  auto measure = [&](int reg, const QByteArray& text, double value) {
    const std::string what = "register " + std::to_string(reg) + " [" + text.constData() + "]";
    SetValue(reg, text);
    EXPECT_TRUE(Measure()) << what;
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << what;
    for (const IskraValueRegister& r : kIskraValueRegisters) {
      if (r.reg == reg) {
        EXPECT_NEAR(Sample().*r.field, value, 1e-9 * std::fabs(value)) << what;
      }
    }
    SetValue(reg, "  0.000 ");
  };
  for (const auto& p : plain) measure(p.reg, p.text, p.value);
  for (const PlainValueText& p : PlainValueTexts()) measure(16, p.text.leftJustified(7, ' '), p.value);

  // A value text that ends with its number, followed by check bytes that
  // start with "x" or ".": the bytes after the value text are not looked at.
  int found = 0;
  for (int k = 1000; k < 10000 && found < 2; ++k) {
    const QByteArray text = QByteArray::number(k / 10.0, 'f', 1);
    QByteArray head;
    head.append(char(33));
    head.append('M');
    head.append(char(16));
    const QByteArray answer = AppendCrc16(head + text);
    const char lo = answer[answer.size() - 2], hi = answer[answer.size() - 1];
    if ((lo != 'x' && lo != '.') || QByteArray("mkM").contains(hi)) continue;
    ++found;
    measure(16, text, k / 10.0);
  }
  EXPECT_EQ(found, 2);
}

TEST_F(IskraSimTest, VoltageOnlyLeavesTheOtherFields) {
  SetValue(40, "400.0 V");
  SetValue(41, "401.0 V");
  SetValue(42, "402.0 V");
  SetValue(43, "403.0 V");
  SetValue(28, " 49.9 Hz");
  St().MeasurementDevice = QStringLiteral("ISKRA MI71XX 3Ø4W U ");
  SetRecord before;
  before.I_sum = 1;
  before.I_1 = 2;
  before.P_sum = 3;
  before.Q_2 = 4;
  before.S_3 = 5;
  before.phi_sum = 6;
  before.cosphi_1 = 0.5;
  before.Wp_abs = 7;
  before.I_N = 8;
  Sample() = before;
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdMeasure));
  EXPECT_DOUBLE_EQ(Sample().U_sum, 400.0);
  EXPECT_DOUBLE_EQ(Sample().U_3, 403.0);
  EXPECT_DOUBLE_EQ(Sample().f_sum, 49.9);
  SetRecord expected = before;
  expected.U_sum = 400;
  expected.U_1 = 401;
  expected.U_2 = 402;
  expected.U_3 = 403;
  expected.f_sum = 49.9;
  EXPECT_EQ(std::memcmp(&Sample(), &expected, offsetof(SetRecord, Method)), 0);
  EXPECT_DOUBLE_EQ(Sample().Wp_abs, 7.0);
}

TEST_F(IskraSimTest, ConfigureWritesTheWiringCode) {
  struct Case {
    const char16_t* name;
    int code;
    int failureText;
  } cases[] = {
      {u"ISKRA MI71XX 1Ø2W (1b)", 1, 32},  {u"ISKRA MI71XX 3Ø3W (3u)", 5, 33},
      {u"ISKRA MI71XX 3Ø4W (4u)", 7, 34},  {u"ISKRA MI71XX 3Ø3W (3b)", 9, 33},
      {u"ISKRA MI71XX 3Ø4W (4b)", 25, 34}, {u"ISKRA MI71XX 1Ø2W (1b) Rec", 1, 32},
      {u"ISKRA MI71XX 3Ø4W (4u) Rec L-N", 7, 34}, {u"ISKRA MI71XX 3Ø4W (4u) Rec L-L", 7, 34},
      {u"ISKRA MI71XX 3Ø4W U ", 25, 34},
  };
  OpenPort();
  for (const Case& c : cases) {
    St().MeasurementDevice = QString::fromUtf16(c.name);
    sim->ClearLog();
    EXPECT_TRUE(RunDeviceCommand(CmdConfigure));
    ASSERT_EQ(sim->Requests().size(), 1u);
    EXPECT_EQ(sim->Requests()[0], AppendCrc16(ModbusWriteRequest(33, 19, uint16_t(c.code))));
    sim->SetFaultAt(1, SimFault::Silent);
    EXPECT_FALSE(RunDeviceCommand(CmdConfigure));
    EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", c.failureText));
  }
}

TEST_F(IskraSimTest, ReadTransformersDecodesOnlyCheckedReplies) {
  Device([](IskraResponder& d) {
    d.registers[16] = 16384 + 2300;  // e = 1, m = 2300
    d.registers[17] = 100;
    d.registers[15] = 50;
    d.registers[18] = 20;
  });
  OpenPort();
  EXPECT_TRUE(RunDeviceCommand(CmdReadTransformers)) << ErrorText().toStdString();
  std::vector<int> order;
  for (const QByteArray& r : sim->Requests()) {
    EXPECT_EQ(r.left(2), Bytes({0x21, 0x03}));
    order.push_back(uint8_t(r[3]));
  }
  EXPECT_EQ(order, (std::vector<int>{16, 17, 15, 18}));
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 2300.0);
  EXPECT_DOUBLE_EQ(St().DevTransSec[0], 100.0);
  EXPECT_DOUBLE_EQ(St().DevTransSec[1], 5.0);
  EXPECT_DOUBLE_EQ(St().DevTransPrim[1], 100.0);

  // A reply with broken check bytes for register 17: its value stays, the
  // others are still read, the command fails.
  Device([](IskraResponder& d) { d.registers[17] = 400; d.registers[18] = 40; });
  St().DevTransSec[0] = 111;
  sim->ClearLog();
  sim->SetFaultAt(1, SimFault::BadCheck);
  EXPECT_FALSE(RunDeviceCommand(CmdReadTransformers));
  EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", 26));
  EXPECT_EQ(sim->Requests().size(), 4u);
  EXPECT_DOUBLE_EQ(St().DevTransSec[0], 111.0);
  EXPECT_DOUBLE_EQ(St().DevTransPrim[1], 200.0);

  // A short reply ends the command.
  sim->ClearLog();
  sim->SetReplyAt(0, Bytes({0x21, 0x03, 0x02}));
  EXPECT_FALSE(RunDeviceCommand(CmdReadTransformers));
  EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", 26));
  EXPECT_EQ(sim->Requests().size(), 1u);
}

TEST_F(IskraSimTest, WriteTransformersCodesTheRegisters) {
  struct Case {
    double prim0, sec0, prim1;
    uint16_t r16, r17, r18;
  } cases[] = {
      {230, 100, 1000, 2300, 100, 200},
      {20000, 100, 50, 2 * 16384 + 2000, 100, 10},
      {5e7, 1000, 1e6, 3 * 16384 + 15999, 775, 4000},
  };
  OpenPort();
  for (const Case& c : cases) {
    St().DevTransPrim[0] = c.prim0;
    St().DevTransSec[0] = c.sec0;
    St().DevTransPrim[1] = c.prim1;
    St().DevTransSec[1] = 1;
    sim->ClearLog();
    EXPECT_TRUE(RunDeviceCommand(CmdWriteTransformers)) << ErrorText().toStdString();
    const auto log = sim->Requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], AppendCrc16(ModbusWriteRequest(33, 16, c.r16)));
    EXPECT_EQ(log[1], AppendCrc16(ModbusWriteRequest(33, 17, c.r17)));
    EXPECT_EQ(log[2], AppendCrc16(ModbusWriteRequest(33, 18, c.r18)));
    EXPECT_DOUBLE_EQ(St().DevTransSec[1], 5.0);
  }
  // A wrong echo for register 16: 17 and 18 are still written.
  sim->ClearLog();
  sim->SetFaultAt(0, SimFault::Garble);
  EXPECT_FALSE(RunDeviceCommand(CmdWriteTransformers));
  EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", 27));
  EXPECT_EQ(sim->Requests().size(), 3u);
}

TEST_F(IskraSimTest, ResetCounters) {
  OpenPort();
  EXPECT_TRUE(RunDeviceCommand(CmdResetCounters));
  EXPECT_EQ(sim->Requests().at(0), AppendCrc16(Bytes({0x21, 0x06, 0x00, 0x0D, 0xFF, 0xFF})));
  int resets = 0;
  Device([&](IskraResponder& d) { resets = d.resetCount; });
  EXPECT_EQ(resets, 1);
  sim->SetFault(SimFault::Silent);
  EXPECT_FALSE(RunDeviceCommand(CmdResetCounters));
  EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", 25));
}

TEST_F(IskraSimTest, DeviceIdentityIsModelAndSerialNumber) {
  Device([](IskraResponder& d) { d.serial = 0x8001; });
  OpenPort();
  EXPECT_TRUE(RunDeviceCommand(CmdReadDeviceId)) << ErrorText().toStdString();
  EXPECT_EQ(St().MeasurementDeviceID, QStringLiteral("MI7130 32769"));
  const auto log = sim->Requests();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], AppendCrc16(Bytes({0x21, 0x04, 0x00, 0x04, 0x00, 0x01})));

  // The serial number reply with broken check bytes: no identity.
  sim->ClearLog();
  sim->SetFaultAt(1, SimFault::BadCheck);
  EXPECT_FALSE(RunDeviceCommand(CmdReadDeviceId));
  EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", 24));
  EXPECT_TRUE(St().MeasurementDeviceID.isEmpty());

  // A silent address stops after the first request.
  sim->ClearLog();
  St().MeasurementDeviceID = QStringLiteral("x");
  St().ModbusAddress = 34;
  EXPECT_FALSE(RunDeviceCommand(CmdReadDeviceId));
  EXPECT_EQ(sim->Requests().size(), 1u);
  EXPECT_TRUE(St().MeasurementDeviceID.isEmpty());
}

}  // namespace

}  // namespace iskra_driver_test_file
