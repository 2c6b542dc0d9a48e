#pragma once
// An ISKRA MI71XX simulated on a pseudo-terminal behind COM3, address 33,
// with the port in lockstep with it (support/SimInstrument.h), the German
// texts, ratios 1 and the program's constants in place.
#include <QByteArray>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/DeviceCommands.h"
#include "instruments/DeviceDispatcher.h"
#include "platform/SerialPort.h"
#include "support/SimInstrument.h"
#include "support/TestEnv.h"

class IskraSimTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    PrepareInstrumentState(QStringLiteral("ISKRA MI71XX 1Ø2W (1b)"), 3);
    sim = std::make_unique<SimInstrument>(std::make_unique<IskraResponder>());
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(3);
    SetComPortTransportForTests(&port);
  }
  void TearDown() override {
    port.Close();
    SetComPortTransportForTests(nullptr);
    sim.reset();
    KorvTest::TearDown();
  }

  // Changes the simulated instrument (safe against its thread).
  template <class F>
  void Device(F f) {
    sim->WithResponder([&](SimResponder& r) { f(static_cast<IskraResponder&>(r)); });
  }
  void SetValue(int reg, const QByteArray& text) {
    Device([&](IskraResponder& d) { d.values[reg] = text; });
  }
  // Commands 0 and 1, then the log starts empty.
  void OpenPort() {
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
    ASSERT_TRUE(RunDeviceCommand(CmdOpenPort)) << St().OnlineSampleState.DeviceErrorText.toStdString();
    sim->ClearLog();
  }
  // The value registers of the "M" requests in the log, in order.
  std::vector<int> ValueRegisters() const {
    std::vector<int> regs;
    for (const QByteArray& r : sim->Requests())
      if (r.size() == 5 && r[1] == 'M') regs.push_back(uint8_t(r[2]));
    return regs;
  }
  QString ErrorText() const { return St().OnlineSampleState.DeviceErrorText; }
  SetRecord& Sample() { return St().OnlineSampleState.SampleBuffer; }

  std::unique_ptr<SimInstrument> sim;
  LockstepPort port;
};
