// Damaged "M" answers of the ISKRA MI71XX: thousands through the value
// reader, a few hundred samples through the drivers on the simulated
// instrument (the fixed waits shortened). No answer gives a value that is no
// finite number: it is read, marks the sample invalid, or ends the command
// with the overflow text.
#include <cmath>
#include <vector>

#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "instruments/IskraFixture.h"
#include "instruments/iskra/IskraProtocol.h"
#include "support/SimDriverRig.h"
#include "support/ValueTexts.h"

// This file's names, kept apart from those of the other test files.
namespace iskra_fuzz_test_file {

namespace {

QByteArray GoodAnswer(int address, int reg, const QByteArray& text) {
  QByteArray r;
  r.append(char(address));
  r.append('M');
  r.append(char(reg));
  return AppendCrc16(r + text);
}

// Value texts as the instrument sends them, and some with large exponents.
const QByteArray kTexts[] = {" 230.00 V", "  12.5mA",  " 1.234kW", " 1.234kvar C", "  5000.00000 Wh",
                             " 0.866  ",  " 50.01 Hz", " 1e300 V", "-1.7e308M",    " 9e306 Wh"};

TEST(IskraFuzz, ValueReaderGivesAFiniteValueNoReadingOrTheOverflow) {
  ReplyFuzzer fuzz(71);
  const int16_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 11, 12, 13};
  int values = 0, none = 0, overflows = 0;
  for (int n = 0; n < 5000; ++n) {
    const QByteArray answer = fuzz.Next(GoodAnswer(33, 16, kTexts[n % 10]));
    for (int16_t kind : kinds) {
      try {
        const std::optional<double> v = DecodeValueAnswer(answer, kind);
        if (v) {
          ++values;
          EXPECT_TRUE(std::isfinite(*v)) << answer.toHex().constData();
        } else {
          ++none;
        }
      } catch (const DeviceFault& fault) {
        ++overflows;
        EXPECT_EQ(fault.text(), OverflowText()) << answer.toHex().constData();
      }
    }
  }
  EXPECT_GT(values, 1000);
  EXPECT_GT(none, 100);
  EXPECT_GT(overflows, 100);
}

class IskraFuzzTest : public DriverRigTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    StartRig(std::make_unique<IskraResponder>(), QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"));
  }
};

// Every answer of a sample damaged or not: the command fails only with the
// overflow text; a sample it keeps valid holds finite numbers only.
TEST_F(IskraFuzzTest, FuzzedSamples) {
  port.factor = 0.02;
  port.minimum = 0.005;
  const struct {
    const char16_t* name;
    std::vector<int> registers;
  } devices[] = {
      {u"ISKRA MI71XX 1Ø2W (1b)", {16, 13, 28, 32}},
      {u"ISKRA MI71XX 3Ø4W (4u)", {40, 12, 28, 32}},
      {u"ISKRA MI71XX 3Ø4W U ", {40, 41, 42, 43, 28}},
      {u"ISKRA MI71XX 1Ø2W (1b) Rec", {16, 12, 36, 28, 4, 8, 20, 32, 24, 0, 2, 1, 3}},
  };
  ReplyFuzzer fuzz(72);
  OpenPort();
  int valid = 0, invalid = 0, failed = 0;
  for (int n = 0; n < 240; ++n) {
    const auto& d = devices[n % 4];
    St().MeasurementDevice = QString::fromUtf16(d.name);
    sim->ClearLog();
    for (size_t i = 0; i < d.registers.size(); ++i) {
      const QByteArray good = GoodAnswer(33, d.registers[i], kTexts[fuzz.Pick(0, 9)]);
      sim->SetReplyAt(int(i), fuzz.Pick(0, 3) == 0 ? fuzz.Next(good) : good);
    }
    Sample() = SetRecord();
    const bool ok = Measure();
    port.Drain();
    if (!ok) {
      ++failed;
      EXPECT_EQ(Error(), OverflowText()) << n;
      continue;
    }
    EXPECT_TRUE(Error().isEmpty()) << n;
    if (Status() != QStringLiteral("NNNN")) {
      ++invalid;
      continue;
    }
    ++valid;
    const SetRecord& b = Sample();
    for (double v : {b.U_sum, b.I_sum, b.P_sum, b.Q_sum, b.S_sum, b.f_sum, b.phi_sum, b.cosphi_sum, b.U_1,
                     b.U_2, b.U_3, b.I_N, b.Wp_abs, b.Wq_abs, b.Wp_plus_abs, b.Wq_minus_abs})
      EXPECT_TRUE(std::isfinite(v)) << n;
  }
  EXPECT_GT(valid, 0);
  EXPECT_GT(invalid, 0);
  EXPECT_GT(failed, 0);
}

// One value text of each sample of the single-phase recorder wiring mutated
// as a damaged line would or harmlessly, in each value kind's window: a
// garbled text is no reading (the sample invalid, the value 0), a harmless
// one gives its number.
TEST_F(IskraFuzzTest, FuzzedValueTexts) {
  port.factor = 0.02;
  port.minimum = 0.005;
  St().MeasurementDevice = QStringLiteral("ISKRA MI71XX 1Ø2W (1b) Rec");
  ValueTextMutator mutate(73);
  OpenPort();
  RunFuzzedValueTexts(mutate, 150, 30,
                      {[&](ValueTextMutator& m, MutatedField& f) {
                         const IskraValueRegister& r = kIskraValueRegisters[m.Pick(0, 8)];
                         const MutatedValueText t = m.Next(r.width);
                         Device<IskraResponder>([&](IskraResponder& d) {
                           d.values.clear();
                           d.values[r.reg] = t.text;
                         });
                         Sample() = SetRecord();
                         Sample().*r.field = 111;
                         f.where = "register " + std::to_string(r.reg);
                         f.read = [this, field = r.field] { return Sample().*field; };
                         f.expected = t.value * r.factor;
                         f.afterGarbled = 0.0;  // a garbled text is no reading
                         return t;
                       },
                       [this] { return Measure(); }, [this] { return Status(); }, [this] { return Error(); }});
}

}  // namespace

}  // namespace iskra_fuzz_test_file
