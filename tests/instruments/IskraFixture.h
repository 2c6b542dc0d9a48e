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

// One value register of each value kind, as the single-phase recorder
// wiring reads them: the width of the value text that kind takes, the field
// of the sample it fills and the factor of the kind (Wh to Ws).
struct IskraValueRegister {
  int reg;
  int width;
  double SetRecord::*field;
  double factor;
};
inline const IskraValueRegister kIskraValueRegisters[] = {
    {16, 7, &SetRecord::U_sum, 1},      {12, 7, &SetRecord::I_sum, 1},   {28, 7, &SetRecord::f_sum, 1},
    {4, 8, &SetRecord::P_sum, 1},       {8, 12, &SetRecord::Q_sum, 1},   {20, 7, &SetRecord::S_sum, 1},
    {24, 8, &SetRecord::cosphi_sum, 1}, {32, 7, &SetRecord::phi_sum, 1}, {0, 15, &SetRecord::Wp_plus_abs, 3600},
};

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
