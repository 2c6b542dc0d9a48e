// The YOKOGAWA 2535 drivers against the simulated instrument.
#include <cmath>

#include "instruments/yokogawa_2535/Y2535Protocol.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "support/SimDriverRig.h"
#include "support/SimY2535.h"
#include "support/ValueTexts.h"
#include "instruments/InstrumentOwn.h"

// This file's names, kept apart from those of the other test files.
namespace y2535_driver_test_file {

namespace {

const QString k1P2W = QStringLiteral("YOKOGAWA 2535 1Ø2W");
const QString k3P3W = QStringLiteral("YOKOGAWA 2535 3Ø3W");
const QString k3P4W = QStringLiteral("YOKOGAWA 2535 3Ø4W");

class Y2535Test : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<Y2535Responder>(), k1P2W);
    // Quick waits: 0.8 s become 0.08 s.
    port.factor = 0.1;
  }
  template <class F>
  void Meter(F f) {
    Device<Y2535Responder>(f);
  }
};

QString NameOf(int wiring) { return wiring == 1 ? k1P2W : wiring == 3 ? k3P3W : k3P4W; }

// A value field of a data answer: the wiring (1, 3 or 4), its 1-based
// column and where the driver stores it.
struct AnswerField {
  int wiring;
  int column;
  double SetRecord::*value;
};
// Every field of the three answers.
const AnswerField kEveryField[] = {
    {1, 7, &SetRecord::U_sum},  {1, 25, &SetRecord::I_sum},  {1, 43, &SetRecord::P_sum},  {1, 78, &SetRecord::f_sum},
    {3, 41, &SetRecord::U_sum}, {3, 93, &SetRecord::I_sum},  {3, 145, &SetRecord::P_sum}, {3, 180, &SetRecord::f_sum},
    {4, 58, &SetRecord::U_sum}, {4, 127, &SetRecord::I_sum}, {4, 196, &SetRecord::P_sum}, {4, 231, &SetRecord::f_sum},
};
// What the driver stores for a field that reads value, with transformer
// ratios and scaling 1 and no three-phase net on one phase: the 3Ø4W
// voltage is taken line to line.
double Stored(const AnswerField& f, double value) {
  return f.wiring == 4 && f.value == &SetRecord::U_sum ? value * St().Sqrt3 : value;
}

TEST_F(Y2535Test, IdentifySetupAndRequests) {
  const std::pair<QString, const char*> cases[] = {
      {k1P2W, "RC#WR1#FL1#DC8#EA1#EB1#EC1#AV1#AA1"},
      {k3P3W, "RC#WR3#FL1#DC8#EA4#EB4#EC1#AV1#AA1"},
      {k3P4W, "RC#WR4#FL1#DC8#EA4#EB4#EC1#AV1#AA1"},
  };
  for (const auto& [name, setup] : cases) {
    St().MeasurementDevice = name;
    OpenPort();
    EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << Error().toStdString();
    EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, name);
    EXPECT_TRUE(RunDeviceCommand(CmdConfigure));
    QStringList expected{QStringLiteral("OS\r\n")};
    for (const QString& c : QString::fromLatin1(setup).split(u'#')) expected << c + QStringLiteral("\r\n");
    EXPECT_EQ(Requests(), expected);
    RunDeviceCommand(CmdClosePort);
  }
  OpenPort();
  Meter([](Y2535Responder& m) { m.status = "MDL2536,SC0"; });
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 21));
  sim->SetFault(SimFault::Silent);
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 20));
  EXPECT_FALSE(RunDeviceCommand(9));
  EXPECT_EQ(Error(), QStringLiteral("Unbekanntes Gerätekommando: 9"));
}

TEST_F(Y2535Test, ScalingFromTheStatusAnswer) {
  OpenPort();
  // Scaling on: U and I factors from the five characters after KV and KA.
  Meter([](Y2535Responder& m) {
    m.status = "MDL2535,SC1,KV10.00,KA5.000";
    m.voltage = 23.0;
    m.current = 2.0;
    m.power = 40.0;
  });
  EXPECT_TRUE(RunDeviceCommand(CmdStartMeasurement));
  EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorU, 10.0f);
  EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorI, 5.0f);
  EXPECT_TRUE(Measure());
  EXPECT_NEAR(Sample().U_sum, 230, 1e-9);
  EXPECT_NEAR(Sample().I_sum, 10, 1e-9);
  EXPECT_NEAR(Sample().P_sum, 40 * 50, 1e-9);

  // Without "SC1" both factors are 1, whatever KV and KA say.
  Meter([](Y2535Responder& m) { m.status = "MDL2535,SC0,KV10.00,KA5.000"; });
  EXPECT_TRUE(RunDeviceCommand(CmdStartMeasurement));
  EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorU, 1.0f);
  EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorI, 1.0f);

  // Scaling on with a factor that cannot be read: the command fails and the
  // factors stay.
  Meter([](Y2535Responder& m) { m.status = "MDL2535,SC1,KV10.00"; });
  EXPECT_FALSE(RunDeviceCommand(CmdStartMeasurement));
  EXPECT_FALSE(Error().isEmpty());
  EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorU, 1.0f);
  // A factor beyond the single-precision range ends the command with the
  // overflow text; the factors stay.
  for (const char* status : {"MDL2535,SC1,KV1e999,KA5.000", "MDL2535,SC1,KV10.00,KA1E+39"}) {
    Meter([&](Y2535Responder& m) { m.status = status; });
    EXPECT_FALSE(RunDeviceCommand(CmdStartMeasurement)) << status;
    EXPECT_EQ(Error(), LT(u"DeviceMessages", u"Overflow")) << status;
    EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorU, 1.0f);
    EXPECT_FLOAT_EQ(InstrumentOwn().ScaleFactorI, 1.0f);
  }
  // Silent: time-out, factors unchanged.
  sim->SetFault(SimFault::Silent);
  EXPECT_FALSE(RunDeviceCommand(CmdStartMeasurement));
  EXPECT_EQ(Error(), LT(u"DeviceMessages", 20));
}

TEST_F(Y2535Test, DerivedValues) {
  struct Case {
    QString name;
    int conf;
    double u, i, p;
    QByteArray freq;
    double U, S, P, Q, cosphi, phi, f;
  };
  const double r3 = std::sqrt(3.0);
  const double phi06 = std::acos(0.6) * 180 / M_PI;
  const Case cases[] = {
      {k1P2W, 0, 100, 10, 600, "50.000", 100, 1000, 600, 800, 0.6, phi06, 50},
      {k1P2W, 0, 0, 10, 0, "888888", 0, 0, 0, 0, 0, 90, 0},                 // frequency mark, U 0
      {k1P2W, 0, 100, 10, -1000, "888888.5", 100, 1000, -1000, 0, -1, 0, 888888.5},
      {k1P2W, 0, 100, 10, -1000.4, "50", 100, 1000, -1000.4, 0, -1.0004, 0, 50},  // instrument rounding
      {k1P2W, 1, 100, 10, 600, "50", 100 * r3, 3000, 1800, std::sqrt(3000.0 * 3000 - 1800 * 1800), 0.6, phi06, 50},
      {k3P3W, 1, 400, 10, 4000, "50", 400, 4000 * r3, 4000, std::sqrt(4000.0 * 4000 * 3 - 4000 * 4000),
       1 / r3, std::acos(1 / r3) * 180 / M_PI, 50},
      {k3P4W, 1, 230, 10, 6900, "50", 230 * r3, 6900, 6900, 0, 1, 0, 50},
  };
  for (const Case& c : cases) {
    St().MeasurementDevice = c.name;
    St().iNetConfIndex = int16_t(c.conf);
    Meter([&](Y2535Responder& m) {
      m.wiring = c.name == k1P2W ? 1 : c.name == k3P3W ? 3 : 4;
      m.status = "MDL2535,SC0";
      m.voltage = c.u;
      m.current = c.i;
      m.power = c.p;
      m.frequencyField = c.freq;
    });
    OpenPort();
    ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));
    EXPECT_TRUE(Measure()) << Error().toStdString();
    EXPECT_EQ(Status(), QStringLiteral("NNNN"));
    const SetRecord& b = Sample();
    const std::string what = c.name.toStdString() + " P=" + std::to_string(c.p);
    EXPECT_NEAR(b.U_sum, c.U, 1e-6) << what;
    EXPECT_NEAR(b.S_sum, c.S, 1e-6) << what;
    EXPECT_NEAR(b.P_sum, c.P, 1e-6) << what;
    EXPECT_NEAR(b.Q_sum, c.Q, 1e-6) << what;
    EXPECT_NEAR(b.cosphi_sum, c.cosphi, 1e-9) << what;
    EXPECT_NEAR(b.phi_sum, c.phi, 1e-6) << what;
    EXPECT_NEAR(b.f_sum, c.f, 1e-9) << what;
    RunDeviceCommand(CmdClosePort);
  }
}

TEST_F(Y2535Test, AnswerLengthPerWiring) {
  const std::pair<QString, int> cases[] = {{k1P2W, 89}, {k3P3W, 191}, {k3P4W, 242}};
  int w = 1;
  for (const auto& [name, length] : cases) {
    St().MeasurementDevice = name;
    St().ErrorCounters.RetryCounter = 1;
    const int wiring = w;
    Meter([&](Y2535Responder& m) { m.wiring = wiring; });
    w = w == 1 ? 3 : 4;
    OpenPort();
    RunDeviceCommand(CmdStartMeasurement);
    EXPECT_TRUE(Measure()) << name.toStdString();
    // The answer of another wiring has the wrong length.
    Meter([&](Y2535Responder& m) { m.wiring = wiring == 1 ? 4 : 1; });
    EXPECT_FALSE(Measure());
    EXPECT_EQ(Status(), QStringLiteral("EEEE"));
    EXPECT_TRUE(Error().endsWith(QStringLiteral(" von %1 Zeichen empfangen.").arg(length))) << Error().toStdString();
    RunDeviceCommand(CmdClosePort);
  }
}

TEST_F(Y2535Test, OverflowingFieldEndsTheCommand) {
  const struct {
    int wiring;
    int column;
    const char* field;
    bool overflow;
  } cases[] = {
      {1, 7, "1e999", true},     // voltage
      {1, 25, "-1e999", true},   // current
      {1, 43, "1e999", true},    // active power
      {1, 78, "-1e999", true},   // frequency
      {1, 7, "1e300", true},     // a double, but no single-precision value
      {3, 93, "1e999", true},    // current
      {4, 231, "-1e999", true},  // frequency
      {1, 43, "-1e-999", false}, // too small: 0 W
  };
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));  // scaling off
  for (const auto& c : cases) {
    St().MeasurementDevice = c.wiring == 1 ? k1P2W : c.wiring == 3 ? k3P3W : k3P4W;
    St().ErrorCounters.RetryCounter = 5;
    Y2535Responder m;
    m.wiring = c.wiring;
    QByteArray reply = m.DataAnswer();
    reply.replace(c.column - 1, 10, QByteArray(c.field).rightJustified(10, ' '));
    sim->SetReplyAt(int(sim->Requests().size()), reply);
    const std::string what = std::to_string(c.wiring) + " column " + std::to_string(c.column);
    EXPECT_NE(Measure(), c.overflow) << what;
    EXPECT_EQ(Error(), c.overflow ? LT(u"DeviceMessages", u"Overflow") : QString()) << what;
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << what;  // a failure, not an invalid sample
  }
}

// A value text the line has garbled makes the sample invalid, as a garbled
// answer does; what the instrument writes after a number, its mark 888888
// and a number one digit short of its field read as ever.
TEST_F(Y2535Test, GarbledValueTextsMakeTheSampleInvalid) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  const struct {
    int wiring;
    int column;
  } fields[] = {{1, 7}, {1, 25}, {1, 43}, {1, 78}, {3, 93}, {4, 231}};
  const std::vector<QByteArray>& garbled = GarbledValueTexts();
  auto answerWith = [](int wiring, int column, const QByteArray& field) {
    Y2535Responder m;
    m.wiring = wiring;
    QByteArray reply = m.DataAnswer();
    reply.replace(column - 1, int(field.size()), field);
    return reply;
  };
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));  // scaling off
  for (const auto& f : fields) {
    St().MeasurementDevice = f.wiring == 1 ? k1P2W : f.wiring == 3 ? k3P3W : k3P4W;
    for (const QByteArray& text : garbled) {
      for (const QByteArray& field : {text.rightJustified(10, ' '), text.leftJustified(10, ' ')}) {
        const std::string what =
            std::to_string(f.wiring) + " column " + std::to_string(f.column) + " [" + field.constData() + "]";
        Sample().U_sum = 111;
        sim->SetReplyAt(int(sim->Requests().size()), answerWith(f.wiring, f.column, field));
        EXPECT_TRUE(Measure()) << what;
        EXPECT_EQ(Status(), QStringLiteral("EEEE")) << what;
        EXPECT_TRUE(Error().isEmpty()) << what;
        EXPECT_EQ(Sample().U_sum, 111) << what;
      }
    }
  }
  St().MeasurementDevice = k1P2W;
  St().ErrorCounters.RetryCounter = 1;
  sim->SetReplyAt(int(sim->Requests().size()), answerWith(1, 7, QByteArray("1e").rightJustified(10, ' ')));
  EXPECT_FALSE(Measure());
  EXPECT_EQ(Error(), InvalidReplyText());
  St().ErrorCounters.RetryCounter = 5;

  std::vector<PlainValueText> plain = PlainValueTexts();
  plain.push_back({" " + DigitsFilling(9, false), 777777777.0});
  for (const PlainValueText& p : plain) {
    const QByteArray field = p.text.rightJustified(10, ' ');
    sim->SetReplyAt(int(sim->Requests().size()), answerWith(1, 7, field));
    EXPECT_TRUE(Measure()) << field.constData();
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << field.constData();
    EXPECT_DOUBLE_EQ(Sample().U_sum, p.value) << field.constData();
  }
  for (const QByteArray& mark : {QByteArray("    888888"), QByteArray("888888    ")}) {
    sim->SetReplyAt(int(sim->Requests().size()), answerWith(1, 78, mark));
    EXPECT_TRUE(Measure()) << mark.constData();
    EXPECT_EQ(Status(), QStringLiteral("NNNN"));
    EXPECT_EQ(Sample().f_sum, 0);
  }
}

// A number that fills its field from its first to its last character is
// read as any other; one whose next character stands in the column after
// the field (a digit, its ".", its exponent letter) has run past its place
// and makes the sample invalid, in every wiring.
TEST_F(Y2535Test, NumbersRunningPastTheirFieldAreNoReadingThoseFillingItAre) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  const struct {
    QByteArray text;  // from the field's first column on
    std::optional<double> value;
  } cases[] = {
      {"1234567890", 1234567890.0},
      {"-123456789", -123456789.0},
      {"+123456789", 123456789.0},
      {"2.3000E+02", 230.0},
      {"1234567890V", 1234567890.0},  // what follows is no part of a number
      {"1234567890,5", 1234567890.0},
      {"2.30000E+02", std::nullopt},  // one character longer than the field
      {"12345678901", std::nullopt},
      {"123456789.5", std::nullopt},
      {"1234567890E1", std::nullopt},
      {"1234567890e", std::nullopt},
      {"2.3000E+025", std::nullopt},
      {"-1234567890", std::nullopt},
  };
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));  // scaling off
  for (const AnswerField& f : kEveryField) {
    St().MeasurementDevice = NameOf(f.wiring);
    for (const auto& c : cases) {
      Y2535Responder m;
      m.wiring = f.wiring;
      QByteArray reply = m.DataAnswer();
      reply.replace(f.column - 1, int(c.text.size()), c.text);
      ASSERT_EQ(reply.size(), m.DataAnswer().size());
      const std::string what =
          std::to_string(f.wiring) + " column " + std::to_string(f.column) + " [" + c.text.constData() + "]";
      Sample() = SetRecord();
      Sample().*f.value = 111;
      sim->SetReplyAt(int(sim->Requests().size()), reply);
      EXPECT_TRUE(Measure()) << what << " " << Error().toStdString();
      EXPECT_EQ(Status(), c.value ? QStringLiteral("NNNN") : QStringLiteral("EEEE")) << what;
      EXPECT_DOUBLE_EQ(Sample().*f.value, c.value ? Stored(f, *c.value) : 111.0) << what;
    }
  }
}

// Each field is read from its own ten columns, in every wiring: a number
// that fills the field from its first to its last column and is followed by
// what is no part of it (a unit letter, a comma, the line's CR after the
// frequency) is read whole and with its sign, and the other fields keep
// their values. Read one column off to the right, the field loses its sign
// or its leading digit; one to the left, the number runs into its own last
// digit and the sample is invalid.
TEST_F(Y2535Test, EveryFieldIsReadFromItsOwnColumns) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  const struct {
    QByteArray text;  // the whole field
    char next;        // the column after it, where that is not the line's CR
    double value;
  } cases[] = {
      {"-2.300E+02", 'V', -230.0},
      {"1234567.89", ',', 1234567.89},
  };
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));  // scaling off
  for (const AnswerField& f : kEveryField) {
    St().MeasurementDevice = NameOf(f.wiring);
    for (const auto& c : cases) {
      ASSERT_EQ(c.text.size(), y2535::FieldLength);
      Y2535Responder m;
      m.wiring = f.wiring;
      QByteArray reply = m.DataAnswer();
      const int next = f.column - 1 + y2535::FieldLength;  // 0-based
      reply.replace(f.column - 1, int(c.text.size()), c.text);
      if (reply[next] != '\r') reply[next] = c.next;
      ASSERT_EQ(reply.size(), m.DataAnswer().size());
      const std::string what = std::to_string(f.wiring) + " column " + std::to_string(f.column) + " [" +
                               reply.mid(f.column - 1, y2535::FieldLength + 1).toStdString() + "]";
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
                    {"f", &SetRecord::f_sum, m.frequency}};
      for (const auto& v : values) {
        const double number = v.value == f.value ? c.value : v.sent;
        EXPECT_DOUBLE_EQ(Sample().*v.value, Stored({f.wiring, f.column, v.value}, number)) << what << " " << v.name;
      }
    }
  }
}

// A voltage or current so small that the apparent power all but vanishes
// puts the power factor beyond every range: the command ends with the
// overflow text, as for a value read beyond it, and the sample is not kept.
// A vanishing active power is an ordinary reading.
TEST_F(Y2535Test, DerivedValueBeyondTheRangeEndsTheCommand) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));
  const struct {
    int wiring;
    int column;
    bool overflow;
  } cases[] = {
      {1, 7, true}, {1, 25, true}, {3, 41, true}, {3, 93, true}, {4, 58, true}, {4, 127, true},
      {1, 43, false},  // P = 1e-320: cos phi 0, phi 90
  };
  for (const auto& c : cases) {
    St().MeasurementDevice = c.wiring == 1 ? k1P2W : c.wiring == 3 ? k3P3W : k3P4W;
    Y2535Responder m;
    m.wiring = c.wiring;
    QByteArray reply = m.DataAnswer();
    reply.replace(c.column - 1, 10, QByteArray("1e-320").rightJustified(10, ' '));
    sim->SetReplyAt(int(sim->Requests().size()), reply);
    const std::string what = std::to_string(c.wiring) + " column " + std::to_string(c.column);
    St().ErrorCounters.RetryCounter = 5;
    EXPECT_NE(Measure(), c.overflow) << what;
    EXPECT_EQ(Error(), c.overflow ? LT(u"DeviceMessages", u"Overflow") : QString()) << what;
    EXPECT_EQ(Status(), QStringLiteral("NNNN")) << what;  // a failure, not an invalid sample
    if (!c.overflow) {
      EXPECT_NEAR(Sample().cosphi_sum, 0, 1e-300) << what;
      EXPECT_NEAR(Sample().phi_sum, 90, 1e-9) << what;
      EXPECT_NEAR(Sample().Q_sum, 2300, 1e-9) << what;
    }
  }
}

}  // namespace

namespace {

TEST(Y2535Fuzz, AnswerChecksNeverPassABrokenAnswer) {
  ReplyFuzzer fuzz(2535);
  int valid = 0;
  for (int n = 0; n < 5000; ++n) {
    Y2535Responder m;
    m.wiring = n % 3 == 0 ? 1 : n % 3 == 1 ? 3 : 4;
    const auto w = m.wiring == 1 ? y2535::Wiring::W1P2W : m.wiring == 3 ? y2535::Wiring::W3P3W : y2535::Wiring::W3P4W;
    const QByteArray reply = fuzz.Next(m.DataAnswer());
    Y2535Reading r;
    bool passed = false;
    float u = 7, i = 7;
    const QByteArray status = fuzz.Next("MDL2535,SC1,KV10.00,KA5.000\r\n");
    bool scaled = false;
    try {
      passed = ParseY2535Data(QString::fromLatin1(reply), w, &r);
      scaled = ParseY2535Scaling(QString::fromLatin1(status), &u, &i);
    } catch (const DeviceFault& fault) {
      EXPECT_EQ(fault.text(), OverflowText());  // a changed exponent
    }
    if (passed) {
      ++valid;
      EXPECT_EQ(reply.size(), m.DataAnswer().size());
      EXPECT_TRUE(PlainAscii(reply));
    }
    // The scaling read never reads past the status answer.
    if (scaled && status.contains("SC1")) {
      EXPECT_TRUE(status.contains("KV") && status.contains("KA"));
    }
  }
  EXPECT_GT(valid, 100);
}

TEST_F(Y2535Test, FuzzedExchanges) {
  port.factor = 0.02;
  port.minimum = 0.005;
  ReplyFuzzer fuzz(2536);
  OpenPort();
  int validSamples = 0;
  for (int n = 0; n < 250; ++n) {
    Y2535Responder m;
    m.wiring = n % 3 == 0 ? 1 : n % 3 == 1 ? 3 : 4;
    St().MeasurementDevice = m.wiring == 1 ? k1P2W : m.wiring == 3 ? k3P3W : k3P4W;
    St().ErrorCounters.RetryCounter = int16_t(fuzz.Pick(1, 5));
    const int next = int(sim->Requests().size());
    const int kind = n % 8;  // 0 identify, 1 scaling, else a sample
    sim->SetReplyAt(next, fuzz.Next(kind <= 1 ? QByteArray("MDL2535,SC1,KV10.00,KA5.000\r\n") : m.DataAnswer()));
    const bool ok = kind == 0   ? RunDeviceCommand(CmdIdentify)
                    : kind == 1 ? RunDeviceCommand(CmdStartMeasurement)
                                : Measure();
    if (kind > 1 && ok && Status() == QStringLiteral("NNNN")) {
      ++validSamples;
      const QByteArray seen = InstrumentOwn().DeviceReply.toLatin1();
      EXPECT_EQ(seen.size(), m.DataAnswer().size());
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
TEST_F(Y2535Test, FuzzedValueTexts) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().iNetConfIndex = 0;
  ValueTextMutator mutate(2537);
  const int columns[] = {7, 25, 43, 78};  // U, I, P, f of the 1Ø2W answer
  OpenPort();
  ASSERT_TRUE(RunDeviceCommand(CmdStartMeasurement));  // scaling off
  static constexpr double SetRecord::*kFields[] = {&SetRecord::U_sum, &SetRecord::I_sum, &SetRecord::P_sum,
                                                    &SetRecord::f_sum};
  RunFuzzedValueTexts(mutate, 200, 40,
                      {[&](ValueTextMutator& m, MutatedField& f) {
                         const int field = m.Pick(0, 3);
                         const MutatedValueText t = m.Next(y2535::FieldLength);
                         QByteArray reply = Y2535Responder().DataAnswer();
                         reply.replace(columns[field] - 1, int(t.text.size()), t.text);
                         sim->SetReplyAt(int(sim->Requests().size()), reply);
                         Sample() = SetRecord();
                         f.where = "field " + std::to_string(field);
                         f.read = [this, field] { return Sample().*kFields[field]; };
                         // The frequency's "888888" marks no reading.
                         f.expected = field == 3 && t.value == 888888 ? 0.0 : t.value;
                         return t;
                       },
                       [this] { return Measure(); }, [this] { return Status(); }, [this] { return Error(); }});
}

}  // namespace

}  // namespace y2535_driver_test_file
