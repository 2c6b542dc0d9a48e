// The instrument operations (diagnosis, transformer transfer, counter reset,
// status display, sample check, stop operations) against simulated
// instruments, with the pages' side recorded through the UI bridge.
#include <QStringList>
#include <map>

#include "core/PageModel.h"
#include "core/NoWindowUi.h"
#include "core/PageSignals.h"
#include "instruments/DeviceOperations.h"
#include "instruments/InstrumentTable.h"
#include "instruments/iskra/IskraProtocol.h"
#include "core/TimeSchedule.h"
#include "support/SimDriverRig.h"
#include "support/SimWt130.h"

// This file's names, kept apart from those of the other test files.
namespace device_operations_test_file {

namespace {

// The same name goes to StartRig and to GetDeviceWiringInfo, so that the simulated instrument and
// the wiring data in use belong together.
const QString kIskra = QStringLiteral("ISKRA MI71XX 1Ø2W (1b)");
const QString kWt130 = QStringLiteral("YOKOGAWA WT130 1Ø2W");

// What the operations asked of the pages and the main window.
struct RecordingBridge : NoWindowUi {
  // Keyed by page and lamp and holding the latest colour, so a lamp switched twice shows its final
  // state. Looking up a lamp that was not set yields 0, which differs from LedOff and from the lit
  // colours, so Lamps fails on it.
  std::map<std::pair<int, int>, int32_t> leds;
  // Keyed by page and label index, again with the latest text.
  std::map<std::pair<int, int>, QString> transLabels;
  // One list for signals and bridge calls, in the order they arrive, with bool arguments written
  // as 0 or 1. Tests compare the whole list where order matters and use contains where it does
  // not.
  QStringList calls;
  // Declared after the containers, so it is destroyed before them and no signal can reach a lambda
  // whose containers are gone.
  QObject listener;  // the page signals' connections end with the recorder
  RecordingBridge() {
    PageSignals* p = &Pages();
    QObject::connect(p, &PageSignals::SetLedColour, &listener,
                     [this](int page, int lamp, int32_t colour) { leds[{page, lamp}] = colour; });
    QObject::connect(p, &PageSignals::EnableF3DeviceControls, &listener,
                     [this](bool e) { calls << QStringLiteral("F3Controls %1").arg(e); });
    QObject::connect(p, &PageSignals::EnableF3ResetButton, &listener,
                     [this](bool e) { calls << QStringLiteral("F3Reset %1").arg(e); });
    QObject::connect(p, &PageSignals::EnableF4Buttons, &listener,
                     [this](int mode) { calls << QStringLiteral("F4Buttons %1").arg(mode); });
    QObject::connect(p, &PageSignals::SetDevTransLabel, &listener,
                     [this](int page, int i, const QString& t) { transLabels[{page, i}] = t; });
    QObject::connect(p, &PageSignals::EnableNoLoadButton, &listener,
                     [this](bool e) { calls << QStringLiteral("NoLoad %1").arg(e); });
    QObject::connect(p, &PageSignals::SetRunButtonCaption, &listener, [this](int page, const QString& c) {
      calls << QStringLiteral("Caption %1 %2").arg(page).arg(c);
    });
    QObject::connect(p, &PageSignals::SetNavButtons, &listener,
                     [this](int page, bool e) { calls << QStringLiteral("Nav %1 %2").arg(page).arg(e); });
    QObject::connect(p, &PageSignals::DrawScaleBar, &listener,
                     [this](int page, bool l) { calls << QStringLiteral("ScaleBar %1 %2").arg(page).arg(l); });
    QObject::connect(p, &PageSignals::SetMotorDataOnlineMode, &listener, [this](bool e, const QString& m) {
      calls << QStringLiteral("F10Mode %1 %2").arg(e).arg(m);
    });
  }
  // This request comes through the bridge and not as a page signal. Writing it to the same list
  // lets a test check its place among the signals, as the stop test does between Nav and ScaleBar.
  void LockMainMenus(bool restore) override { calls << QStringLiteral("Menus %1").arg(restore); }
};

// Records the two page requests the tests look at and ignores the others. The list is separate
// from the bridge's, so the order between host calls and bridge calls is not checked.
struct RecordingHost : PageHost {
  QStringList calls;
  void SetUpPage(int) override {}
  void AddDeviceIdLabel(int page) override { calls << QStringLiteral("DeviceId %1").arg(page); }
  void ShowPage(int) override {}
  void UnloadPage(int) override {}
  void StopTimer(int page) override { calls << QStringLiteral("StopTimer %1").arg(page); }
  void RefreshPage(int) override {}
  bool EngineMenuEnabled() const override { return false; }
};

// A test starts a simulated instrument, runs an operation and then checks three sides: the
// commands seen at the port, what the bridge and host recorded, and the program state.
class OperationsTest : public DriverRigTest {
 protected:
  // The recorders are installed before an instrument is started; the test picks the instrument
  // itself with StartIskra or StartWt130.
  void SetUp() override {
    KorvTest::SetUp();
    SetUiBridge(&bridge);
    SetPageHost(&host);
  }
  // The bridge and host are members of this fixture, so the global pointers to them must be
  // cleared before the fixture is destroyed.
  void TearDown() override {
    SetUiBridge(nullptr);
    SetPageHost(nullptr);
    DriverRigTest::TearDown();
  }
  // The second call selects the wiring data by name. Tests may repeat it alone with the other name
  // to change how the program sees the instrument while the simulator stays the same.
  void StartIskra() {
    StartRig(std::make_unique<IskraResponder>(), kIskra);
    GetDeviceWiringInfo(kIskra);
  }
  void StartWt130() {
    StartRig(std::make_unique<Wt130Responder>(), kWt130);
    GetDeviceWiringInfo(kWt130);
  }

  // The command codes the port saw, from the port's own events and the
  // requests (which must be exactly the simulator's log).
  std::vector<int> Commands() const {
    QStringList outputs;
    std::vector<int> codes;
    // Neighbouring equal codes are merged, since one command may send several requests: reading
    // the model and then the serial number gives a single 10. A command repeated directly after
    // itself therefore does not show up here.
    auto push = [&](int c) {
      if (codes.empty() || codes.back() != c) codes.push_back(c);
    };
    for (const QString& e : port.events) {
      if (e == QStringLiteral("settings")) push(0);
      else if (e == QStringLiteral("open")) push(1);
      else if (e == QStringLiteral("close")) push(6);
      else {
        // The remaining events carry the sent bytes behind a prefix of four characters, which is
        // cut off.
        const QString out = e.mid(4);
        outputs << out;
        // The previous code is passed on because one request can belong to two commands; -1 stands
        // for no code yet.
        push(CodeOf(out.toLatin1(), codes.empty() ? -1 : codes.back()));
      }
    }
    // Compares the port's view with the simulator's log, so a test that clears one of them must
    // clear the other too before the next call.
    EXPECT_EQ(outputs, Requests());
    return codes;
  }
  // Turns one request into its command code. Text commands are matched first; what remains is read
  // as a Modbus frame, with the function code in byte 1 and the register in bytes 2 and 3, high
  // byte first, so 1 and 2 give 258. A frame must have at least four bytes.
  static int CodeOf(const QByteArray& b, int previous) {
    // These two end in CR LF as well, so they must be tested before the general case below.
    if (b == "OS\r\n") return 2;
    if (b == "OD\r\n") return 5;
    if (b.endsWith("\r\n")) return 3;  // a WT130 set-up command
    const uint8_t fn = uint8_t(b[1]);
    const int reg = uint8_t(b[2]) * 256 + uint8_t(b[3]);
    // The model register is read both when the instrument is first addressed and when its ID is
    // fetched. After code 1 the read counts as 2; after 3 or a higher code, such as the 7 in a
    // diagnosis, it counts as 10.
    if (fn == iskra::FnReadInput && reg == iskra::RegModel) return previous >= 3 ? 10 : 2;
    if (fn == iskra::FnReadInput && reg == iskra::RegSerial) return 10;
    if (fn == iskra::FnReadHolding) return 7;
    if (fn == iskra::FnWriteRegister && reg == iskra::RegWiring) return 3;
    if (fn == iskra::FnWriteRegister && reg == iskra::RegResetCounters) return 9;
    // Must follow the two checks for the wiring and reset registers, because it takes any other
    // register write as a transformer value.
    if (fn == iskra::FnWriteRegister) return 8;
    // An unknown request appears as -1 in the list and makes the comparison in the test fail.
    return -1;
  }
  // Lamp 0 is red, 1 yellow and 2 green. All three are checked, so a lamp left lit from an earlier
  // state is noticed.
  void Lamps(int page, int32_t red, int32_t yellow, int32_t green) {
    EXPECT_EQ(bridge.leds[std::make_pair(page, 0)], red);
    EXPECT_EQ(bridge.leds[std::make_pair(page, 1)], yellow);
    EXPECT_EQ(bridge.leds[std::make_pair(page, 2)], green);
  }

  RecordingBridge bridge;
  RecordingHost host;
};

TEST_F(OperationsTest, DiagnosisOfAnIskraInstrument) {
  StartIskra();
  // The operations direct their lamps and button signals to the page set here.
  St().ProjectFlags.WizardPage = 3;
  ConnectDevice();
  // Settings, open, identify, set the wiring, read the transformer values, read the ID, close.
  EXPECT_EQ(Commands(), (std::vector<int>{0, 1, 2, 3, 7, 10, 6}));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_TRUE(St().OnlineSampleState.ShowDeviceErrors);
  EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_EQ(St().MeasurementDeviceID, QStringLiteral("MI7130 1234"));
  EXPECT_FALSE(port.IsOpen());
  Lamps(3, LedOff, LedOff, LedGreen);
  // The complete list is compared, so an extra signal for another page would fail the test.
  EXPECT_EQ(bridge.calls, QStringList({QStringLiteral("F3Controls 1"), QStringLiteral("F3Reset 1")}));
  EXPECT_EQ(host.calls, QStringList{QStringLiteral("DeviceId 3")});
}

TEST_F(OperationsTest, DiagnosisOfAYokogawaAndOfASilentOne) {
  StartWt130();
  St().ProjectFlags.WizardPage = 10;
  ConnectDevice();
  // Neither 7 nor 10 is sent: this instrument has no stored transformer values to read, which is
  // also why its label shows a dash.
  EXPECT_EQ(Commands(), (std::vector<int>{0, 1, 2, 3, 6}));
  EXPECT_TRUE(boxes.shown.empty());
  Lamps(10, LedOff, LedOff, LedGreen);
  EXPECT_TRUE(bridge.calls.contains(QStringLiteral("NoLoad 1")));
  EXPECT_EQ(bridge.transLabels[std::make_pair(10, 0)], QStringLiteral("-"));

  // Switched off: 2 fails with the time-out, 3 is not sent, 6 closes.
  port.events.clear();
  // Cleared together with the port's events, as Commands compares the two.
  sim->ClearLog();
  bridge.calls.clear();
  sim->SetFault(SimFault::Silent);
  ConnectDevice();
  // Code 2 is in the list because the request goes out even though no answer comes. The close must
  // still follow the failure, or the port would stay open.
  EXPECT_EQ(Commands(), (std::vector<int>{0, 1, 2, 6}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("COM3: ") + LT(u"DeviceMessages", 20));
  EXPECT_FALSE(St().OnlineSampleState.DeviceIdentified);
  EXPECT_FALSE(port.IsOpen());
  Lamps(10, LedRed, LedOff, LedOff);
  EXPECT_TRUE(bridge.calls.contains(QStringLiteral("NoLoad 0")));
}

TEST_F(OperationsTest, TransferAndResetSequences) {
  StartIskra();
  St().OnlineSampleState.ShowDeviceErrors = true;
  // The settings are made once, ahead of the loop that clears the events, so code 0 is missing
  // from the expected lists.
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  struct Case {
    // 1 writes the values and then reads them back, 0 only reads, and 2 just opens and closes the
    // port. If the write fails, the read is left out but the port is closed all the same.
    int direction;
    bool writeFails;
    std::vector<int> codes;
  } cases[] = {
      {1, true, {1, 8, 6}},
      {1, false, {1, 8, 7, 6}},
      {0, false, {1, 7, 6}},
      {2, false, {1, 6}},
  };
  for (const Case& c : cases) {
    port.events.clear();
    sim->ClearLog();
    boxes.clear();
    sim->SetFault(c.writeFails ? SimFault::Silent : SimFault::None);
    // Set anew in each pass, so that no case depends on what the one before left behind.
    St().DevTransPrim[0] = 400;
    St().DevTransSec[0] = 100;
    St().DevTransPrim[1] = 50;
    TransferDeviceTransformers(int16_t(c.direction));
    EXPECT_EQ(Commands(), c.codes) << c.direction << c.writeFails;
    EXPECT_EQ(boxes.shown.size(), c.writeFails ? 1u : 0u);
    EXPECT_FALSE(port.IsOpen());
  }
  // What was written is read back.
  EXPECT_DOUBLE_EQ(St().DevTransPrim[0], 400);
  EXPECT_DOUBLE_EQ(St().DevTransSec[0], 100);

  port.events.clear();
  sim->ClearLog();
  sim->SetFault(SimFault::None);
  ResetDeviceCounters();
  EXPECT_EQ(Commands(), (std::vector<int>{1, 9, 6}));
  // The simulator's own count shows that the reset arrived exactly once, which the merged codes
  // from Commands could not tell.
  Device<IskraResponder>([](IskraResponder& d) { EXPECT_EQ(d.resetCount, 1); });
}

TEST_F(OperationsTest, DeviceStateOnThePages) {
  StartIskra();
  auto& s = St();
  s.DevTransPrim[0] = 400;
  s.DevTransSec[0] = 100;
  s.DevTransPrim[1] = 50;
  s.DevTransSec[1] = 5;
  s.OnlineSampleState.DeviceIdentified = true;
  s.ProjectFlags.WizardPage = 4;
  ShowDeviceState();
  EXPECT_EQ(bridge.transLabels[std::make_pair(4, 0)], QStringLiteral("400 / 100"));
  EXPECT_EQ(bridge.transLabels[std::make_pair(4, 1)], QStringLiteral("50 / 5"));
  EXPECT_TRUE(bridge.calls.contains(QStringLiteral("F4Buttons 1")));

  // A YOKOGAWA stores no transformer values.
  GetDeviceWiringInfo(kWt130);
  bridge.calls.clear();
  ShowDeviceState();
  EXPECT_EQ(bridge.transLabels[std::make_pair(4, 0)], QStringLiteral("-"));

  // Not identified: everything off, lamps red.
  GetDeviceWiringInfo(kIskra);
  // The transformer values set above are still in the state; the missing identification alone
  // turns the labels into dashes.
  s.OnlineSampleState.DeviceIdentified = false;
  bridge.calls.clear();
  ShowDeviceState();
  EXPECT_EQ(bridge.transLabels[std::make_pair(4, 1)], QStringLiteral("-"));
  EXPECT_EQ(bridge.calls, QStringList{QStringLiteral("F4Buttons 0")});
  s.ProjectFlags.WizardPage = 3;
  bridge.calls.clear();
  ShowDeviceState();
  Lamps(3, LedRed, LedOff, LedOff);
  EXPECT_EQ(bridge.calls, QStringList({QStringLiteral("F3Controls 0"), QStringLiteral("F3Reset 0")}));

  // Another page: nothing.
  s.ProjectFlags.WizardPage = 5;
  bridge.calls.clear();
  // The lamps recorded for page 3 must go too, or the check for an empty map would fail on old
  // entries.
  bridge.leds.clear();
  ShowDeviceState();
  EXPECT_TRUE(bridge.calls.isEmpty());
  EXPECT_TRUE(bridge.leds.empty());

  // The lamp states.
  const struct {
    // The state is not the lamp's index: state 1 lights lamp 2 and state 2 lights lamp 1, while 3
    // turns all off. Red is in the lowest byte of a colour, so 255 is red, 65280 (255 * 256)
    // green, and 65535, the sum of both, yellow.
    int state;
    int32_t r, y, g;
  } leds[] = {{0, 255, LedOff, LedOff}, {1, LedOff, LedOff, 65280}, {2, LedOff, 65535, LedOff}, {3, LedOff, LedOff, LedOff}};
  for (const auto& l : leds) {
    // The page is given as an argument here, so page 10 is reached although WizardPage is 5.
    SetLed(10, l.state);
    Lamps(10, l.r, l.y, l.g);
  }
  // The constant does not fit a signed 32-bit number and becomes -2147483633 through the cast.
  EXPECT_EQ(LedOff, int32_t(0x8000000F));
}

// Two rules are checked. A frequency outside 0 to 1000, both limits allowed, sets the fourth
// status character to E and keeps the rest, so "EENN" becomes "EENE". With a sample count of 0 or
// 1, a voltage or current below its start trigger sets all four; a value equal to the trigger
// passes, and from a count of 2 the triggers no longer matter.
TEST(CheckMeasuredRanges, FrequencyAndStartTriggers) {
  struct Case {
    const char* before;
    int count;
    double f, U, I, trigU, trigI;
    const char* after;
  } cases[] = {
      {"NNNN", 2, 1000.0, 230, 1, 0, 0, "NNNN"},
      {"NNNN", 2, 0.0, 230, 1, 0, 0, "NNNN"},
      {"NNNN", 2, 1000.01, 230, 1, 0, 0, "NNNE"},
      {"ENNN", 2, -0.1, 230, 1, 0, 0, "ENNE"},
      {"EENN", 5, 2000, 230, 1, 0, 0, "EENE"},
      {"NNNN", 1, 50, 229, 1, 230, 0, "EEEE"},
      {"NNNN", 2, 50, 229, 1, 230, 0, "NNNN"},
      {"NNNN", 0, 50, 230, 0.5, 230, 1, "EEEE"},
      {"NNNN", 1, 50, 230, 1, 230, 1, "NNNN"},
      {"NNNN", 1, 50, -1, 1, 0, 0, "EEEE"},
  };
  // This test runs without the fixture, so it sets the program state itself before and after,
  // keeping its triggers and status from other tests.
  ResetProgramState();
  for (const Case& c : cases) {
    auto& s = St();
    s.OnlineSampleState.SampleStatus = QString::fromLatin1(c.before);
    s.OnlineSampleState.SampleCount = c.count;
    s.OnlineSampleState.SampleBuffer.f_sum = c.f;
    s.OnlineSampleState.SampleBuffer.U_sum = c.U;
    s.OnlineSampleState.SampleBuffer.I_sum = c.I;
    s.StartTrigger[0] = c.trigU;
    s.StartTrigger[1] = c.trigI;
    CheckMeasuredRanges();
    EXPECT_EQ(s.OnlineSampleState.SampleStatus, QString::fromLatin1(c.after)) << c.f << " " << c.U;
  }
  ResetProgramState();
}

TEST_F(OperationsTest, StopOnlineMeasurement) {
  StartWt130();
  auto& s = St();
  s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  // Opened directly, so that the stop has a port to close.
  ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
  const vb::Date now = vb::Now();
  // Dates count in days, so one second is 1/86400.
  const double sec = 1.0 / 86400;
  s.ProjectFileInfo.MeasureStart = now - 65 * sec;
  // Zero here and "kept" below are markers that show whether the stop has written to these fields.
  s.ProjectFileInfo.MeasureEnd = 0;
  s.ProjectFileInfo.MeasureDurationText = QStringLiteral("kept");

  // No series at the current index: end time and duration text stay, the
  // stop runs to its end.
  s.TimeSchedule->CurrentSet = 1;
  // The series list is still empty, so index 1 finds nothing. The index then goes back to 0, where
  // the later parts of the test place their one series.
  StopOnlineMeasurement();
  s.TimeSchedule->CurrentSet = 0;
  EXPECT_EQ(s.ProjectFileInfo.MeasureEnd, 0);
  EXPECT_EQ(s.ProjectFileInfo.MeasureDurationText, QStringLiteral("kept"));
  EXPECT_FALSE(port.IsOpen());
  // The order is part of the check: caption, navigation, menus, scale bar, then the buttons of
  // page 4.
  const QStringList expected{QStringLiteral("Caption 4 ") + LT(u"CommonWords", 13) + u' ' + LT(u"CommonWords", 8),
                             QStringLiteral("Nav 4 1"), QStringLiteral("Menus 1"), QStringLiteral("ScaleBar 4 0"),
                             QStringLiteral("F4Buttons 1")};
  EXPECT_EQ(bridge.calls, expected);
  EXPECT_EQ(host.calls, QStringList{QStringLiteral("StopTimer 4")});
  EXPECT_EQ(bridge.leds[std::make_pair(4, 0)], LedOff);
  EXPECT_EQ(bridge.calls[0], QStringLiteral("Caption 4 Messung START"));

  // A series that has not started yet keeps them as well.
  ScheduleSeries later;
  // An hour ahead, so the current series exists but its start has not been reached.
  later.StartTime = now + 3600 * sec;
  s.TimeSchedule->Series = {later};
  StopOnlineMeasurement();
  EXPECT_EQ(s.ProjectFileInfo.MeasureDurationText, QStringLiteral("kept"));

  // A started series: the end is now, the duration whole seconds from the start.
  ScheduleSeries started;
  // Ten seconds ago, unlike the 65 seconds of MeasureStart. The expected 00:01:05 shows that the
  // duration counts from MeasureStart and not from the series.
  started.StartTime = now - 10 * sec;
  s.TimeSchedule->Series = {started};
  StopOnlineMeasurement();
  EXPECT_NEAR(s.ProjectFileInfo.MeasureEnd, vb::Now(), 2 * sec);
  // The clock runs on between taking the time above and the stop, so the next whole second is
  // accepted too.
  EXPECT_TRUE(s.ProjectFileInfo.MeasureDurationText == QStringLiteral("00:01:05") ||
              s.ProjectFileInfo.MeasureDurationText == QStringLiteral("00:01:06"))
      << s.ProjectFileInfo.MeasureDurationText.toStdString();
}

TEST_F(OperationsTest, StopNoLoadMeasurement) {
  StartWt130();
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
  StopF10Online();
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(host.calls, QStringList{QStringLiteral("StopTimer 10")});
  // The motor data page gets its mode back before the button gets its start caption.
  EXPECT_EQ(bridge.calls, QStringList({QStringLiteral("F10Mode 1 Leer"),
                                       QStringLiteral("Caption 10 Leerlaufdaten ermitteln")}));
  // With the port closed already, nothing is sent.
  port.events.clear();
  // The stop may be called again after the port is closed; it must then not produce a second
  // close.
  StopF10Online();
  EXPECT_FALSE(port.events.contains(QStringLiteral("close")));
}

}  // namespace

}  // namespace device_operations_test_file
