// One reading of each instrument+wiring name against its simulated
// instrument, and the smallest interval offered for the name: the reading
// must leave room for the next one on the interval grid.
#include "core/DeviceNames.h"
#include "instruments/InstrumentTable.h"
#include "support/SimDriverRig.h"
#include "support/SimNanovip.h"
#include "support/SimNorma.h"
#include "support/SimWt130.h"
#include "support/SimY2535.h"

// This file's names, kept apart from those of the other test files.
namespace exchange_time_test_file {

namespace {

// The port adding up the waits the drivers ask for. A reading lasts as long
// as its waits: the replies arrive within them (the drivers read what has
// come when a wait ends), and the rest is a few milliseconds of work.
class WaitSumPort : public RecordingPort {
 public:
  double asked = 0;
  void Wait(double seconds) override {
    asked += seconds;
    RecordingPort::Wait(seconds);
  }
};

std::unique_ptr<SimResponder> ResponderFor(const QString& name) {
  if (name.startsWith(u"ISKRA")) return std::make_unique<IskraResponder>();
  if (name.startsWith(u"NANOVIP")) return std::make_unique<NanovipResponder>();
  if (name.startsWith(u"NORMA")) return std::make_unique<NormaResponder>();
  if (name.startsWith(u"YOKOGAWA WT130")) return std::make_unique<Wt130Responder>();
  return std::make_unique<Y2535Responder>();
}

// Besides the reading, an interval holds the timer's tick (50 ms) by which a
// due reading may start late, and storing the set and showing it.
constexpr double TickAndStore = 0.05 + 0.1;

class ExchangeTimeTest : public KorvTest {
 protected:
  void TearDown() override {
    SetComPortTransportForTests(nullptr);
    KorvTest::TearDown();
  }
};

TEST_F(ExchangeTimeTest, EveryOfferedIntervalHoldsTheReadingOfItsWiring) {
  for (int conf = 0; conf <= 6; ++conf) {
    for (const QString& name : DevicesForConfiguration(conf)) {
      SCOPED_TRACE(testing::Message() << "configuration " << conf << ", " << name.toStdString());
      PrepareInstrumentState(name, 3);
      St().iNetConfIndex = int16_t(conf);
      SimInstrument sim(ResponderFor(name));
      ASSERT_TRUE(sim.IsValid());
      sim.MapComPort(3);
      WaitSumPort port;
      SetComPortTransportForTests(&port);
      ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
      ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
      sim.ClearLog();
      St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
      EXPECT_TRUE(RunDeviceCommand(CmdMeasure)) << St().OnlineSampleState.DeviceErrorText.toStdString();
      EXPECT_FALSE(sim.Requests().empty());
      GetDeviceWiringInfo(name);
      EXPECT_LE(port.asked + TickAndStore, St().MinInterval) << "a reading takes " << port.asked << " s";
      port.inner.Close();
      SetComPortTransportForTests(nullptr);
    }
  }
}

}  // namespace

}  // namespace exchange_time_test_file
