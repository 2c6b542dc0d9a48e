// The YOKOGAWA WT130 drivers against the simulated instrument.
#include <QStringList>
#include <cmath>

#include "instruments/yokogawa_wt130/Wt130Protocol.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "support/SimDriverRig.h"
#include "support/SimWt130.h"
#include "support/ValueTexts.h"
#include "instruments/InstrumentOwn.h"

// This file's names, kept apart from those of the other test files.
namespace wt130_driver_test_file {

namespace {

const QString k1P2W = QStringLiteral("YOKOGAWA WT130 1Ø2W");
const QString k3P3W = QStringLiteral("YOKOGAWA WT130 3Ø3W");
const QString k3P4W = QStringLiteral("YOKOGAWA WT130 3Ø4W");

class Wt130Test : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<Wt130Responder>(), k1P2W);
  }
  template <class F>
  void Meter(F f) {
    Device<Wt130Responder>(f);
  }
};

// A value field of the data answer: the wiring, its 1-based column and where
// the driver stores it. Of the three-phase sign field only the sign counts:
// the phase angle takes it.
struct AnswerField {
  QString name;
  int column;
  double SetRecord::*value;
  bool sign = false;
};
// Every field that the driver reads, in each wiring.
const AnswerField kEveryField[] = {
    {k1P2W, 7, &SetRecord::U_sum},         {k1P2W, 80, &SetRecord::I_sum},  {k1P2W, 153, &SetRecord::P_sum},
    {k1P2W, 226, &SetRecord::f_sum},       {k1P2W, 244, &SetRecord::phi_sum},
    {k3P3W, 61, &SetRecord::U_sum},        {k3P3W, 134, &SetRecord::I_sum}, {k3P3W, 207, &SetRecord::P_sum},
    {k3P3W, 226, &SetRecord::f_sum},       {k3P3W, 244, &SetRecord::phi_sum},
    {k3P3W, 188, &SetRecord::phi_sum, true},
    {k3P4W, 61, &SetRecord::U_sum},        {k3P4W, 134, &SetRecord::I_sum}, {k3P4W, 207, &SetRecord::P_sum},
    {k3P4W, 226, &SetRecord::f_sum},       {k3P4W, 244, &SetRecord::phi_sum},
    {k3P4W, 188, &SetRecord::phi_sum, true},
};
// The instrument's answer in a wiring, with a phase angle of 30 degrees
// (lagging in 1Ø2W, a sign field of 0 in the three-phase wirings).
Wt130Responder AnswerOf(const QString& name) {
  Wt130Responder m;
  m.threePhase = name != k1P2W;
  m.angle = 30;
  return m;
}
// What the driver stores for a field that reads number, with transformer
// ratios 1 and no three-phase net on one phase: the 3Ø4W voltage is taken
// line to line; a negative sign field turns the angle of 30 to -30.
double Stored(const AnswerField& f, double number) {
  if (f.sign) return number < 0 ? -30.0 : 30.0;
  return f.name == k3P4W && f.value == &SetRecord::U_sum ? St().Sqrt3 * number : number;
}

TEST_F(Wt130Test, RequestsAreTheExactBytes) {
  const struct {
    QString name;
    const char* setup;
  } cases[] = {
      {k1P2W, "RC#WR1#FL1#DB11#DC2#OF13,7,1#EA1#EB1#EC1#AV1#AA1#OF14,11,1"},
      {k3P3W, "RC#WR3#FL1#DB11#DC2#OF13,7,1#EA4#EB1#EC4#AV1#AA1#OF14,11,1#OF11,4,4"},
      {k3P4W, "RC#WR4#FL1#DB11#DC2#OF13,7,1#EA4#EB4#EC4#AV1#AA1#OF14,11,4#OF11,4,4"},
  };
  for (const auto& c : cases) {
    St().MeasurementDevice = c.name;
    OpenPort();
    EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << Error().toStdString();
    EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, c.name);
    EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
    EXPECT_TRUE(RunDeviceCommand(CmdConfigure));
    EXPECT_TRUE(RunDeviceCommand(CmdStartMeasurement));
    Meter([&](Wt130Responder& m) { m.threePhase = c.name != k1P2W; });
    EXPECT_TRUE(Measure());
    QStringList expected{QStringLiteral("OS\r\n")};
    for (const QString& cmd : QString::fromLatin1(c.setup).split(u'#')) expected << cmd + QStringLiteral("\r\n");
    expected << QStringLiteral("OD\r\n");
    EXPECT_EQ(Requests(), expected) << c.name.toStdString();
    // Every request went out in one output.
    EXPECT_EQ(port.events.size(), expected.size());
    EXPECT_TRUE(RunDeviceCommand(CmdClosePort));
  }
  EXPECT_EQ(Wt130SetupCommands(wt130::Wiring::W1P2W).size(), 12);
  EXPECT_EQ(Wt130SetupCommands(wt130::Wiring::W3P4W).size(), 13);
}

TEST_F(Wt130Test, IdentifyFailuresAndUnsupportedCodes) {
  OpenPort();
  sim->SetFault(SimFault::Silent);
  St().OnlineSampleState.DeviceIdentified = true;
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 20));
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  sim->SetFault(SimFault::None);
  // The identity is case-sensitive.
  Meter([](Wt130Responder& m) { m.identity = "model253503"; });
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 21));
  EXPECT_TRUE(St().OnlineSampleState.IdentifiedDevice.isEmpty());

  for (int code : {7, 8, 9, 10, 11}) {
    EXPECT_FALSE(RunDeviceCommand(DeviceCommand(code)));
    EXPECT_EQ(Error(), QStringLiteral("Unbekanntes Gerätekommando: %1").arg(code));
  }
}

TEST_F(Wt130Test, SampleValuesPerWiring) {
  struct Case {
    QString name;
    int conf;
    bool threePhase;
    char flag, sense;
    double angle, sign;
    double U, P, S, Q, phi;
  };
  const double r3 = std::sqrt(3.0);
  const double s30 = 230 * 10 * std::sin(-30 * M_PI / 180);
  const Case cases[] = {
      // A three-phase net measured on one phase: U 230·√3, P and S times 3.
      {k1P2W, 1, false, ' ', 'G', 0, 0, 230 * r3, 6000, 6900, 0, 0},
      {k1P2W, 0, false, 'O', 'G', 45, 0, 230, 2000, 2300, 0, 0},
      {k1P2W, 0, false, ' ', 'D', 30, 0, 230, 2000, 2300, s30, -30},
      {k3P3W, 1, true, ' ', ' ', 25, -12.5, 230, 2000, 2300 * r3, 2300 * r3 * std::sin(-25 * M_PI / 180), -25},
      {k3P3W, 1, true, ' ', ' ', 25, 0, 230, 2000, 2300 * r3, 2300 * r3 * std::sin(25 * M_PI / 180), 25},
      // No phase angle ("O" at its own column): the angle and the sign field are not read.
      {k3P3W, 1, true, 'O', ' ', 25, -12.5, 230, 2000, 2300 * r3, 0, 0},
      {k3P4W, 1, true, 'O', ' ', 45, 0, 230 * r3, 2000, 6900, 0, 0},
  };
  for (const Case& c : cases) {
    St().MeasurementDevice = c.name;
    St().iNetConfIndex = int16_t(c.conf);
    Meter([&](Wt130Responder& m) {
      m.threePhase = c.threePhase;
      m.angleFlag = c.flag;
      m.angleSense = c.sense;
      m.angle = c.angle;
      m.signField = c.sign;
    });
    OpenPort();
    EXPECT_TRUE(Measure()) << Error().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("NNNN"));
    const SetRecord& b = Sample();
    EXPECT_NEAR(b.U_sum, c.U, 1e-6) << c.name.toStdString();
    EXPECT_NEAR(b.I_sum, 10, 1e-9);
    EXPECT_NEAR(b.P_sum, c.P, 1e-6);
    EXPECT_NEAR(b.S_sum, c.S, 1e-6);
    EXPECT_NEAR(b.Q_sum, c.Q, 1e-6);
    EXPECT_NEAR(b.phi_sum, c.phi, 1e-9);
    EXPECT_NEAR(b.cosphi_sum, std::cos(c.phi * M_PI / 180), 1e-12);
    EXPECT_NEAR(b.f_sum, 50, 1e-9);
    RunDeviceCommand(CmdClosePort);
  }
}

TEST_F(Wt130Test, WrongLengthFollowsTheRetryCounter) {
  OpenPort();
  Sample().U_sum = 111;
  const QByteArray full = Wt130Responder().DataAnswer();
  ASSERT_EQ(full.size(), 261);

  // 250 characters, tolerance left: an invalid sample, no failure.
  sim->SetReplyAt(0, full.left(250));
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EEEE"));
  EXPECT_TRUE(Error().isEmpty());

  // The same with RetryCounter 1: the command fails with the counts.
  St().ErrorCounters.RetryCounter = 1;
  sim->SetReplyAt(1, full.left(250));
  EXPECT_FALSE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EEEE"));
  EXPECT_TRUE(Error().endsWith(QStringLiteral("\r250 von 261 Zeichen empfangen."))) << Error().toStdString();

  // One stray character too many is a read failure as well.
  sim->SetReplyAt(2, full + "x");
  EXPECT_FALSE(Measure());
  EXPECT_TRUE(Error().endsWith(QStringLiteral("262 von 261 Zeichen empfangen.")));
  // Silence: 0 of 261.
  sim->SetFaultAt(3, SimFault::Silent);
  EXPECT_FALSE(Measure());
  EXPECT_TRUE(Error().endsWith(QStringLiteral("0 von 261 Zeichen empfangen.")));
  EXPECT_EQ(Sample().U_sum, 111);  // nothing was written
}

TEST_F(Wt130Test, GarbledAnswerOfTheRightLengthIsInvalid) {
  OpenPort();
  Sample().U_sum = 111;
  QByteArray bad = Wt130Responder().DataAnswer();
  bad.replace(6, 11, "  ---.---  ");  // the voltage field holds no number
  QByteArray binary = Wt130Responder().DataAnswer();
  binary[100] = char(0xB3);
  int i = 0;
  for (const QByteArray& reply : {bad, binary}) {
    St().ErrorCounters.RetryCounter = 5;
    sim->SetReplyAt(i++, reply);
    EXPECT_TRUE(Measure());
    EXPECT_EQ(Status(), QStringLiteral("EEEE"));
    St().ErrorCounters.RetryCounter = 1;
    sim->SetReplyAt(i++, reply);
    EXPECT_FALSE(Measure());
    EXPECT_FALSE(Error().isEmpty());
  }
  EXPECT_EQ(Sample().U_sum, 111);
}

TEST_F(Wt130Test, OverflowingFieldEndsTheCommand) {
  const struct {
    QString name;
    int column;
    const char* field;
    bool overflow;
  } cases[] = {
      {k1P2W, 7, "1e999", true},      // voltage
      {k1P2W, 80, "-1e999", true},    // current
      {k1P2W, 153, "1e999", true},    // active power
      {k1P2W, 226, "-1e999", true},   // frequency
      {k1P2W, 244, "1e999", true},    // phase angle
      {k1P2W, 7, "1e300", true},      // a double, but no single-precision value
      {k3P3W, 61, "-1e999", true},    // voltage
      {k3P4W, 188, "-1e999", true},   // the sign field, only its sign counts
      {k3P4W, 244, "-1e999", true},   // phase angle
      {k1P2W, 7, "1e-999", false},    // too small: 0 V
  };
  OpenPort();
  for (const auto& c : cases) {
    St().MeasurementDevice = c.name;
    St().ErrorCounters.RetryCounter = 5;
    Wt130Responder m;
    m.threePhase = c.name != k1P2W;
    m.angle = 30;
    QByteArray reply = m.DataAnswer();
    reply.replace(c.column - 1, 11, QByteArray(c.field).rightJustified(11, ' '));
    sim->SetReplyAt(int(sim->Requests().size()), reply);
    const std::string what = c.name.toStdString() + " column " + std::to_string(c.column);
    EXPECT_NE(Measure(), c.overflow) << what;
    EXPECT_EQ(Error(), c.overflow ? LT(u"DeviceMessages", u"Overflow") : QString()) << what;
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << what;  // a failure, not an invalid sample
  }
  // No phase angle ("O"): the angle field is not read.
  St().MeasurementDevice = k1P2W;
  Wt130Responder m;
  m.angleFlag = 'O';
  QByteArray reply = m.DataAnswer();
  reply.replace(243, 11, "      1e999");
  sim->SetReplyAt(int(sim->Requests().size()), reply);
  EXPECT_TRUE(Measure()) << Error().toStdString();
  EXPECT_EQ(Sample().phi_sum, 0);
}

// A value text the line has garbled makes the sample invalid, as a garbled
// answer does, in every field the driver reads; what the instrument writes
// after a number, and a number one digit short of its field, read as ever.
TEST_F(Wt130Test, GarbledValueTextsMakeTheSampleInvalid) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  const struct {
    QString name;
    int column;
  } fields[] = {
      {k1P2W, 7}, {k1P2W, 80}, {k1P2W, 153}, {k1P2W, 226}, {k1P2W, 244},  // U, I, P, f, angle
      {k3P3W, 61}, {k3P4W, 188}, {k3P4W, 244},                            // U, the sign field, angle
  };
  const std::vector<QByteArray>& garbled = GarbledValueTexts();
  auto answerWith = [](const QString& name, int column, const QByteArray& field) {
    Wt130Responder m;
    m.threePhase = name != k1P2W;
    m.angle = 30;
    QByteArray reply = m.DataAnswer();
    reply.replace(column - 1, int(field.size()), field);
    return reply;
  };
  OpenPort();
  for (const auto& f : fields) {
    St().MeasurementDevice = f.name;
    for (const QByteArray& text : garbled) {
      for (const QByteArray& field : {text.rightJustified(11, ' '), text.leftJustified(11, ' ')}) {
        const std::string what = f.name.toStdString() + " column " + std::to_string(f.column) + " [" +
                                 field.constData() + "]";
        Sample().U_sum = 111;
        sim->SetReplyAt(int(sim->Requests().size()), answerWith(f.name, f.column, field));
        EXPECT_TRUE(Measure()) << what;
        EXPECT_EQ(Status(), QStringLiteral("EEEE")) << what;
        EXPECT_TRUE(Error().isEmpty()) << what;
        EXPECT_EQ(Sample().U_sum, 111) << what;  // nothing was written
      }
    }
  }
  // Under the same tolerance as a garbled answer: with RetryCounter 1 the
  // command fails.
  St().MeasurementDevice = k1P2W;
  St().ErrorCounters.RetryCounter = 1;
  sim->SetReplyAt(int(sim->Requests().size()), answerWith(k1P2W, 7, QByteArray("1,5").rightJustified(11, ' ')));
  EXPECT_FALSE(Measure());
  EXPECT_EQ(Error(), InvalidReplyText());
  St().ErrorCounters.RetryCounter = 5;

  std::vector<PlainValueText> plain = PlainValueTexts();
  plain.push_back({" " + DigitsFilling(10, false), 7777777777.0});
  plain.push_back({" " + DigitsFilling(10, true), -777777777.0});
  for (const PlainValueText& p : plain) {
    const QByteArray field = p.text.rightJustified(11, ' ');
    sim->SetReplyAt(int(sim->Requests().size()), answerWith(k1P2W, 7, field));
    EXPECT_TRUE(Measure()) << field.constData();
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << field.constData();
    EXPECT_DOUBLE_EQ(Sample().U_sum, p.value) << field.constData();
  }
}

// A number that fills its field from its first to its last character is
// read as any other; one whose next character stands in the column after
// the field (a digit, its ".", its exponent letter) has run past its place
// and makes the sample invalid. In the three-phase wirings a whole number
// filling the sign field, or any other, leaves the sample valid.
TEST_F(Wt130Test, NumbersRunningPastTheirFieldAreNoReadingThoseFillingItAre) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  const struct {
    QByteArray text;  // from the field's first column on
    std::optional<double> value;
  } cases[] = {
      {"12345678901", 12345678901.0},
      {"-1234567890", -1234567890.0},
      {"+2.3000E+02", 230.0},
      {"-2.3000E+02", -230.0},
      {"12345678901V", 12345678901.0},  // what follows is no part of a number
      {"2.300000E+02", std::nullopt},   // one character longer than the field
      {"123456789012", std::nullopt},
      {"-1234567890.5", std::nullopt},
      {"12345678901D2", std::nullopt},
      {"+2.3000E+021", std::nullopt},
      {"-12345678901", std::nullopt},
  };
  OpenPort();
  for (const AnswerField& f : kEveryField) {
    St().MeasurementDevice = f.name;
    for (const auto& c : cases) {
      QByteArray reply = AnswerOf(f.name).DataAnswer();
      reply.replace(f.column - 1, int(c.text.size()), c.text);
      ASSERT_EQ(reply.size(), 261);
      const std::string what =
          f.name.toStdString() + " column " + std::to_string(f.column) + " [" + c.text.constData() + "]";
      Sample() = SetRecord();
      Sample().*f.value = 111;
      sim->SetReplyAt(int(sim->Requests().size()), reply);
      EXPECT_TRUE(Measure()) << what << " " << Error().toStdString();
      EXPECT_EQ(Status(), c.value ? QStringLiteral("NNNN") : QStringLiteral("EEEE")) << what;
      EXPECT_DOUBLE_EQ(Sample().*f.value, c.value ? Stored(f, *c.value) : 111.0) << what;
      if (c.value && f.value != &SetRecord::f_sum) {
        EXPECT_EQ(Sample().f_sum, 50) << what;  // the whole sample was taken
      }
    }
  }
}

// Each field is read from its own eleven columns, in every wiring: a number
// that fills the field from its first to its last column and is followed by
// what is no part of it (a unit letter, a comma) is read whole and with its
// sign (the sign field: the angle takes its sign), and the other fields keep
// their values. Read one column off to the right, the field loses its sign
// or its leading digit; one to the left, the number runs into its own last
// digit and the sample is invalid.
TEST_F(Wt130Test, EveryFieldIsReadFromItsOwnColumns) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  const struct {
    QByteArray text;  // the whole field
    char next;        // the column after it
    double value;
  } cases[] = {
      {"-2.3000E+02", 'V', -230.0},
      {"12345.67891", ',', 12345.67891},
  };
  OpenPort();
  for (const AnswerField& f : kEveryField) {
    St().MeasurementDevice = f.name;
    for (const auto& c : cases) {
      ASSERT_EQ(c.text.size(), wt130::FieldLength);
      const Wt130Responder m = AnswerOf(f.name);
      QByteArray reply = m.DataAnswer();
      reply.replace(f.column - 1, int(c.text.size()), c.text);
      reply[f.column - 1 + wt130::FieldLength] = c.next;
      ASSERT_EQ(reply.size(), 261);
      const std::string what = f.name.toStdString() + " column " + std::to_string(f.column) + " [" +
                               reply.mid(f.column - 1, wt130::FieldLength + 1).toStdString() + "]";
      Sample() = SetRecord();
      sim->SetReplyAt(int(sim->Requests().size()), reply);
      EXPECT_TRUE(Measure()) << what << " " << Error().toStdString();
      EXPECT_EQ(Status(), QStringLiteral("NNNN")) << what;
      // The field as the case writes it, every other as the instrument sent it.
      const struct {
        const char* name;
        double SetRecord::*value;
        double sent;
      } values[] = {{"U", &SetRecord::U_sum, m.voltage},
                    {"I", &SetRecord::I_sum, m.current},
                    {"P", &SetRecord::P_sum, m.power},
                    {"f", &SetRecord::f_sum, m.frequency},
                    {"phi", &SetRecord::phi_sum, m.angle}};
      for (const auto& v : values) {
        const AnswerField& field = v.value == f.value ? f : AnswerField{f.name, 0, v.value};
        const double expected = Stored(field, v.value == f.value ? c.value : v.sent);
        EXPECT_DOUBLE_EQ(Sample().*v.value, expected) << what << " " << v.name;
      }
    }
  }
}

}  // namespace

namespace {

// Thousands of random answers through the answer check; a few hundred full
// exchanges with random answers from the simulated instrument (the fixed
// waits shortened, so that late answers also run into the next request).
TEST(Wt130Fuzz, AnswerCheckNeverPassesABrokenAnswer) {
  ReplyFuzzer fuzz(130);
  const QByteArray good = Wt130Responder().DataAnswer();
  int valid = 0;
  for (int n = 0; n < 5000; ++n) {
    const QByteArray reply = fuzz.Next(good);
    for (auto w : {wt130::Wiring::W1P2W, wt130::Wiring::W3P3W, wt130::Wiring::W3P4W}) {
      Wt130Reading r;
      bool passed = false;
      try {
        passed = ParseWt130Data(QString::fromLatin1(reply), w, &r);
      } catch (const DeviceFault& fault) {
        // A changed exponent can put a field beyond the range of a double.
        EXPECT_EQ(fault.text(), OverflowText());
      }
      if (passed) {
        ++valid;
        EXPECT_EQ(reply.size(), 261);
        EXPECT_TRUE(PlainAscii(reply));
      }
    }
  }
  EXPECT_GT(valid, 100);  // the good paths ran as well
}

TEST_F(Wt130Test, FuzzedExchanges) {
  port.factor = 0.02;
  port.minimum = 0.005;
  ReplyFuzzer fuzz(131);
  const QString names[] = {k1P2W, k3P3W, k3P4W};
  OpenPort();
  const QByteArray good = Wt130Responder().DataAnswer();
  int validSamples = 0;
  for (int n = 0; n < 300; ++n) {
    St().MeasurementDevice = names[n % 3];
    St().ErrorCounters.RetryCounter = int16_t(fuzz.Pick(1, 5));
    const int next = int(sim->Requests().size());
    sim->SetReplyAt(next, fuzz.Next(n % 10 == 0 ? QByteArray("MODEL253503\r\n") : good));
    const bool ok = n % 10 == 0 ? RunDeviceCommand(CmdIdentify) : Measure();
    if (n % 10 != 0 && ok && Status() == QStringLiteral("NNNN")) {
      ++validSamples;
      const QByteArray seen = InstrumentOwn().DeviceReply.toLatin1();
      EXPECT_EQ(seen.size(), 261);
      EXPECT_TRUE(PlainAscii(seen));
    }
    if (!ok) {
      EXPECT_FALSE(Error().isEmpty());
    }
  }
  EXPECT_GT(validSamples, 0);
}

// One field of each answer mutated as a damaged line would or harmlessly: a
// garbled text never gives a valid sample, a harmless one gives its number.
TEST_F(Wt130Test, FuzzedValueTexts) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  ValueTextMutator mutate(132);
  const int columns[] = {7, 80, 153, 226};  // U, I, P, f of the 1Ø2W answer
  static constexpr double SetRecord::*kFields[] = {&SetRecord::U_sum, &SetRecord::I_sum, &SetRecord::P_sum,
                                                    &SetRecord::f_sum};
  OpenPort();
  RunFuzzedValueTexts(mutate, 200, 40,
                      {[&](ValueTextMutator& m, MutatedField& f) {
                         const int field = m.Pick(0, 3);
                         const MutatedValueText t = m.Next(wt130::FieldLength);
                         QByteArray reply = Wt130Responder().DataAnswer();
                         reply.replace(columns[field] - 1, int(t.text.size()), t.text);
                         sim->SetReplyAt(int(sim->Requests().size()), reply);
                         Sample() = SetRecord();
                         f.where = "field " + std::to_string(field);
                         f.read = [this, field] { return Sample().*kFields[field]; };
                         f.expected = t.value;
                         return t;
                       },
                       [this] { return Measure(); }, [this] { return Status(); }, [this] { return Error(); }});
}

}  // namespace

}  // namespace wt130_driver_test_file
