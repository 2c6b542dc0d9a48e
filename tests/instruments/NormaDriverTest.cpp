// The NORMA D4355 drivers against the simulated instrument.
#include <cmath>

#include "instruments/norma/NormaProtocol.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "support/SimDriverRig.h"
#include "support/SimNorma.h"
#include "support/ValueTexts.h"

// This file's names, kept apart from those of the other test files.
namespace norma_driver_test_file {

namespace {

const QString k1P2W = QStringLiteral("NORMA D4355 1Ø2W");
const QString k3P4W = QStringLiteral("NORMA D4355 3Ø4W");

QStringList Lines(std::initializer_list<const char*> lines) {
  QStringList r;
  for (const char* l : lines) r << QString::fromLatin1(l) + QStringLiteral("\r\n");
  return r;
}

class NormaTest : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<NormaResponder>(), k1P2W);
  }
  template <class F>
  void Meter(F f) {
    Device<NormaResponder>(f);
  }
};

TEST_F(NormaTest, IdentifyAndSetupSequences) {
  OpenPort();
  EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << Error().toStdString();
  EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, k1P2W);
  EXPECT_TRUE(RunDeviceCommand(CmdConfigure));
  EXPECT_EQ(Requests(), Lines({"*TST?", "rs232:TERM vbCrLf", "rs232:TERM?", "acq:ran:volt auto",
                               "acq:ran:curr auto", "form:ph l1"}));
  St().MeasurementDevice = k3P4W;
  sim->ClearLog();
  EXPECT_TRUE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(St().OnlineSampleState.IdentifiedDevice, k3P4W);
  EXPECT_TRUE(RunDeviceCommand(CmdConfigure));
  EXPECT_EQ(Requests().mid(3), Lines({"acq:ran:volt auto", "acq:ran:curr auto", "form:ph all"}));

  // A failed self-test: the text of its own, no further commands.
  const struct {
    QByteArray selfTest, terminator;
    int text, requests;
  } cases[] = {
      {"0\r\n", "vbCrLf\r\n", 0, 3},
      {"01234", "vbCrLf\r\n", 31, 1},   // "0" and four more characters
      {"1\r\n", "vbCrLf\r\n", 31, 1},
      {"0\r\n", "VBCRLF\r\n", 31, 3},
      {"", "vbCrLf\r\n", 20, 1},
  };
  for (const auto& c : cases) {
    Meter([&](NormaResponder& m) {
      m.selfTest = c.selfTest;
      m.terminator = c.terminator;
    });
    sim->ClearLog();
    EXPECT_EQ(RunDeviceCommand(CmdIdentify), c.text == 0);
    if (c.text) {
      EXPECT_EQ(Error(), LT(u"DeviceMessages", c.text));
    }
    EXPECT_EQ(int(sim->Requests().size()), c.requests) << c.selfTest.constData();
  }
  EXPECT_FALSE(RunDeviceCommand(CmdResetCounters));
  EXPECT_EQ(Error(), QStringLiteral("Unbekanntes Gerätekommando: 9"));
}

TEST_F(NormaTest, OneSampleRequestsAndValues) {
  OpenPort();
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Requests(), Lines({"pow:act?", "pow:rea?", "volt:rms?", "curr:rms?", "freq?"}));
  const SetRecord& b = Sample();
  EXPECT_EQ(Status(), QStringLiteral("NNNN"));
  EXPECT_NEAR(b.S_sum, 500, 1e-9);
  EXPECT_NEAR(b.cosphi_sum, 0.6, 1e-12);
  EXPECT_NEAR(b.phi_sum, -53.130102354, 1e-6);
  EXPECT_NEAR(b.U_sum, 230, 1e-9);
  EXPECT_NEAR(b.f_sum, 50, 1e-9);

  St().MeasurementDevice = k3P4W;
  St().TransRatio[0] = 100;
  Meter([](NormaResponder& m) { m.values["volt:rms?"] = "57.7"; });
  sim->ClearLog();
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Requests(), Lines({"pow:act?", "pow:rea?", "volt:rms?", "curr:rms?", "form:ph l1", "freq?",
                               "form:ph all"}));
  EXPECT_NEAR(b.U_sum, 9993.9, 0.05);
  Device<NormaResponder>([](NormaResponder& m) { EXPECT_EQ(m.phase, QByteArray("all")); });
}

TEST_F(NormaTest, DerivedValueCases) {
  const struct {
    const char *p, *q;
    double S, cosphi, phi;
  } cases[] = {
      {"-500", "0", 500, -1, 0},
      {"0", "0", 0, 0, 90},
      {"300", "400", 500, 0.6, 53.130102354},
  };
  OpenPort();
  for (const auto& c : cases) {
    Meter([&](NormaResponder& m) {
      m.values["pow:act?"] = c.p;
      m.values["pow:rea?"] = c.q;
    });
    EXPECT_TRUE(Measure());
    EXPECT_NEAR(Sample().S_sum, c.S, 1e-9) << c.p;
    EXPECT_NEAR(Sample().cosphi_sum, c.cosphi, 1e-12) << c.p;
    EXPECT_NEAR(Sample().phi_sum, c.phi, 1e-6) << c.p;
  }
}

TEST_F(NormaTest, InvalidSamples) {
  OpenPort();
  // Not on the net: the readings stay unscaled, the derived values as they were.
  St().TransRatio[0] = 10;
  Sample().S_sum = 42;
  Meter([](NormaResponder& m) { m.values["volt:rms?"] = "0.3"; });
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EEEE"));
  EXPECT_DOUBLE_EQ(Sample().U_sum, 0.3);
  EXPECT_EQ(Sample().S_sum, 42);

  // A silent or garbled query: the sample is invalid, that value stays, and
  // all queries are still sent.
  Meter([](NormaResponder& m) {
    m.values["volt:rms?"] = "230";
    m.values.erase("curr:rms?");
    m.values["pow:rea?"] = "\xff\x13garbage";
  });
  Sample().I_sum = 7;
  Sample().Q_sum = 8;
  sim->ClearLog();
  EXPECT_TRUE(Measure());
  EXPECT_EQ(Status(), QStringLiteral("EEEE"));
  EXPECT_EQ(int(sim->Requests().size()), 5);
  EXPECT_EQ(Sample().I_sum, 7);
  EXPECT_EQ(Sample().Q_sum, 8 * 10);  // kept, then scaled with the sample
  EXPECT_TRUE(Error().isEmpty());
}

TEST_F(NormaTest, OverflowEndsTheCommandAndACutAnswerIsInvalid) {
  const struct {
    const char* query;
    QByteArray answer;
    bool cut;       // sent without its CR LF
    bool overflow;  // else an invalid sample without a failure
    int requests;   // queries sent
  } cases[] = {
      // The driver ends at once: no query after the overflowing one.
      {"volt:rms?", "1e999", false, true, 3},
      {"pow:act?", "-1e999", false, true, 1},
      {"freq?", "-1e999", false, true, 5},
      {"curr:rms?", "1e300", false, true, 5},  // read, but no single-precision value once scaled
      {"volt:rms?", "+2.3", true, false, 5},   // "+230.0E+00" cut short
      {"freq?", "50.0", true, false, 5},
      {"pow:rea?", "1e999", true, false, 5},
  };
  OpenPort();
  for (const auto& c : cases) {
    const std::string what = std::string(c.query) + " " + c.answer.constData();
    Meter([&](NormaResponder& m) {
      m.values = NormaResponder().values;
      m.unterminated.clear();
      m.values[c.query] = c.answer;
      if (c.cut) m.unterminated.insert(c.query);
    });
    St().ErrorCounters.RetryCounter = 5;
    Sample().U_sum = 111;
    Sample().f_sum = 222;
    sim->ClearLog();
    EXPECT_NE(Measure(), c.overflow) << what;
    EXPECT_EQ(int(sim->Requests().size()), c.requests) << what;
    if (c.overflow) {
      EXPECT_EQ(Error(), LT(u"DeviceMessages", u"Overflow")) << what;
      EXPECT_EQ(Status(), QStringLiteral("NNNN")) << what;  // a failure, not an invalid sample
    } else {
      EXPECT_TRUE(Error().isEmpty()) << what;
      EXPECT_EQ(Status(), QStringLiteral("EEEE")) << what;
      if (QByteArray(c.query) == "volt:rms?") {
        EXPECT_EQ(Sample().U_sum, 111) << what;
      }
      if (QByteArray(c.query) == "freq?") {
        EXPECT_EQ(Sample().f_sum, 222) << what;
      }
    }
    port.Drain();
  }
}

// A garbled answer to any value query makes the sample invalid and leaves
// that value as it was, as an unreadable answer does; all queries are still
// sent. What the instrument writes after a number reads as ever.
TEST_F(NormaTest, GarbledValueTextsMakeTheSampleInvalid) {
  port.factor = 0.02;
  port.minimum = 0.005;
  const struct {
    const char* query;
    double SetRecord::*field;
  } queries[] = {{"pow:act?", &SetRecord::P_sum},  {"pow:rea?", &SetRecord::Q_sum}, {"volt:rms?", &SetRecord::U_sum},
                 {"curr:rms?", &SetRecord::I_sum}, {"freq?", &SetRecord::f_sum}};
  OpenPort();
  for (const auto& q : queries) {
    for (const QByteArray& text : GarbledValueTexts()) {
      const std::string what = std::string(q.query) + " [" + text.constData() + "]";
      Meter([&](NormaResponder& m) {
        m.values = NormaResponder().values;
        m.values[q.query] = text;
      });
      Sample().*q.field = 111;
      sim->ClearLog();
      EXPECT_TRUE(Measure()) << what;
      EXPECT_TRUE(Error().isEmpty()) << what;
      EXPECT_EQ(Status(), QStringLiteral("EEEE")) << what;
      EXPECT_EQ(Sample().*q.field, 111) << what;
      EXPECT_EQ(int(sim->Requests().size()), 5) << what;
    }
  }
  Meter([](NormaResponder& m) { m.values = NormaResponder().values; });
  for (const PlainValueText& p : PlainValueTexts()) {
    for (const QByteArray& text : {p.text, "  " + p.text}) {
      Meter([&](NormaResponder& m) { m.values["freq?"] = text; });
      EXPECT_TRUE(Measure()) << text.constData();
      EXPECT_EQ(Status(), QStringLiteral("NNNN")) << text.constData();
      EXPECT_DOUBLE_EQ(Sample().f_sum, p.value) << text.constData();
    }
  }
}

}  // namespace

namespace {

TEST(NormaFuzz, NumberCheck) {
  ReplyFuzzer fuzz(4355);
  for (int n = 0; n < 5000; ++n) {
    const QByteArray reply = fuzz.Next("230.5\r\n");
    double v = -1;
    bool passed = false;
    try {
      passed = ParseNormaNumber(QString::fromLatin1(reply), &v);
    } catch (const DeviceFault& fault) {
      EXPECT_EQ(fault.text(), OverflowText());  // a changed exponent
      continue;
    }
    if (passed) {
      EXPECT_TRUE(PlainAscii(reply));
      EXPECT_TRUE(reply.endsWith("\r\n"));
    } else {
      EXPECT_EQ(v, -1);  // untouched
    }
    IsNormaSelfTestPassed(QString::fromLatin1(reply));
  }
}

TEST_F(NormaTest, FuzzedExchanges) {
  port.factor = 0.02;
  port.minimum = 0.005;
  ReplyFuzzer fuzz(4356);
  OpenPort();
  for (int n = 0; n < 150; ++n) {
    St().MeasurementDevice = n % 2 ? k1P2W : k3P4W;
    const int first = int(sim->Requests().size());
    for (int i = 0; i < 8; ++i) sim->SetReplyAt(first + i, fuzz.Next(i == 0 ? "0\r\n" : "230.5\r\n"));
    const bool ok = n % 10 == 0 ? RunDeviceCommand(CmdIdentify) : Measure();
    if (n % 10 != 0) {
      // A sample is valid or wholly invalid, with no failure unless a value
      // overflowed.
      EXPECT_TRUE(Status() == QStringLiteral("NNNN") || Status() == QStringLiteral("EEEE"));
      if (!ok) {
        EXPECT_EQ(Error(), QStringLiteral("Überlauf"));
      }
    }
  }
}

// One answer of each sample mutated as a damaged line would or harmlessly: a
// garbled text never gives a valid sample, a harmless one gives its number.
TEST_F(NormaTest, FuzzedValueTexts) {
  port.factor = 0.02;
  port.minimum = 0.005;
  const struct {
    const char* query;
    double SetRecord::*field;
  } queries[] = {{"pow:act?", &SetRecord::P_sum},
                 {"pow:rea?", &SetRecord::Q_sum},
                 {"curr:rms?", &SetRecord::I_sum},
                 {"freq?", &SetRecord::f_sum}};
  ValueTextMutator mutate(4357);
  OpenPort();
  RunFuzzedValueTexts(mutate, 150, 30,
                      {[&](ValueTextMutator& mutator, MutatedField& f) {
                         const auto& q = queries[mutator.Pick(0, 3)];
                         const MutatedValueText t = mutator.Next(0);
                         Meter([&](NormaResponder& m) {
                           m.values = NormaResponder().values;
                           m.values[q.query] = t.text;
                         });
                         Sample() = SetRecord();
                         f.where = q.query;
                         f.read = [this, field = q.field] { return Sample().*field; };
                         f.expected = t.value;
                         return t;
                       },
                       [this] { return Measure(); }, [this] { return Status(); }, [this] { return Error(); }});
}

}  // namespace

}  // namespace norma_driver_test_file
