// The command dispatcher and the rules every driver shares.
#include <QFile>

#include "instruments/IskraFixture.h"
#include "instruments/InstrumentTable.h"
#include "instruments/SerialLink.h"
#include "platform/ExchangeScope.h"
#include "support/CountingWindow.h"

#include <termios.h>

// This file's names, kept apart from those of the other test files.
namespace dispatcher_test_file {

namespace {

// The lookup must match a name exactly. The four names are an empty one, a known one with a small
// first word, one lacking the blank that ends it in the table, and one with a blank too many, so
// trimming or ignoring case would let one of the last three through.
TEST_F(IskraSimTest, UnknownNamesRunNoDriver) {
  for (const QString& name : {QString(), QStringLiteral("iskra MI71XX 1Ø2W (1b)"),
                              QStringLiteral("ISKRA MI71XX 3Ø4W U"), QStringLiteral("ISKRA MI71XX 1Ø2W (1b) ")}) {
    St().MeasurementDevice = name;
    EXPECT_FALSE(RunDeviceCommand(CmdPortSettings));
    EXPECT_EQ(ErrorText(), QStringLiteral("Unbekanntes Messgerät: \r\n") + name);
  }
  // Checked once after the loop, so these cover the four names together.
  EXPECT_FALSE(port.IsOpen());
  EXPECT_TRUE(sim->Requests().empty());
  EXPECT_TRUE(boxes.shown.empty());
}

// One failure takes two routes. With ShowDeviceErrors set, the text goes to a box with the port in
// front and is then cleared; without it, the bare text stays for the caller to read.
TEST_F(IskraSimTest, ShownFailureCarriesThePortAndIsCleared) {
  OpenPort();
  sim->SetFault(SimFault::Silent);
  St().OnlineSampleState.ShowDeviceErrors = true;
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The first check fixes the wording itself, the second the whole text as the table holds it, so
  // a changed table entry can't pass unnoticed.
  EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("COM3: Zeitüberschreitung!\r")));
  EXPECT_EQ(boxes.lastText(), QStringLiteral("COM3: ") + LT(u"DeviceMessages", 20));
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(ErrorText().isEmpty());

  // Not shown: the text stays until the next command clears it.
  St().OnlineSampleState.ShowDeviceErrors = false;
  // The simulator is still silent here, because the fault stays set until another one replaces it.
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", 20));
  // This succeeds against the silent instrument, so the command doesn't depend on a reply, and its
  // start alone has to remove the old text.
  EXPECT_TRUE(RunDeviceCommand(CmdStartMeasurement));
  EXPECT_TRUE(ErrorText().isEmpty());
}

// The code is written as a plain decimal number: 255 must not turn into -1, as it would in a
// signed byte.
TEST_F(IskraSimTest, UnsupportedCode) {
  EXPECT_FALSE(RunDeviceCommand(11));
  EXPECT_EQ(ErrorText(), QStringLiteral("Unbekanntes Gerätekommando: 11"));
  EXPECT_FALSE(RunDeviceCommand(255));
  EXPECT_EQ(ErrorText(), QStringLiteral("Unbekanntes Gerätekommando: 255"));
}

// Three failures from different depths (a closed port, a path that can't be opened, a bad address)
// must all come back as false with a text, and none may leave RunDeviceCommand as an exception.
TEST_F(IskraSimTest, PortFailuresBecomeTheErrorText) {
  // A command that needs the open port, with the port closed.
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_FALSE(ErrorText().isEmpty());

  // A device that is missing.
  SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM9"), path(QStringLiteral("ttyMissing")));
  // The new port number counts only once CmdPortSettings has run. That command succeeds for a
  // missing device, since it opens nothing; the failure belongs to CmdOpenPort.
  St().ComPort = 9;
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  EXPECT_FALSE(RunDeviceCommand(CmdOpenPort));
  EXPECT_TRUE(ErrorText().contains(path(QStringLiteral("ttyMissing"))));

  // An address that does not fit one byte.
  St().ComPort = 3;
  OpenPort();
  // Cut to one byte, 300 would become 44 and address another instrument. The text has to name the
  // full number, and the empty request log shows that nothing was sent.
  St().ModbusAddress = 300;
  EXPECT_FALSE(RunDeviceCommand(CmdIdentify));
  EXPECT_TRUE(ErrorText().contains(QStringLiteral("300")));
  EXPECT_TRUE(sim->Requests().empty());
}

// The settings are checked twice: first as stored in the port object while it is still closed,
// then as the line really has them after opening.
TEST_F(IskraSimTest, PortSettingsFollowComPort) {
  ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
  const ComPortSettings s = port.Settings();
  EXPECT_EQ(s.CommPort, 3);
  EXPECT_EQ(s.Settings, QStringLiteral("9600,n,8,1"));
  EXPECT_TRUE(s.DTREnable);
  EXPECT_FALSE(s.RTSEnable);
  EXPECT_FALSE(s.NullDiscard);
  EXPECT_EQ(s.Handshaking, 0);
  EXPECT_EQ(s.InBufferSize, 1024);
  EXPECT_EQ(s.OutBufferSize, 512);
  EXPECT_EQ(s.InputLen, 0);
  EXPECT_FALSE(port.IsOpen());
  ASSERT_TRUE(RunDeviceCommand(CmdOpenPort));
  // Read from the simulator's side of the line. "9600,n,8,1" must arrive as B9600 and CS8, with
  // PARENB clear for no parity and CSTOPB clear for one stop bit.
  const termios t = sim->SlaveTermios();
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
}

// The sample becomes invalid in both cases, but the text is written only for the low retry count:
// none at 5, one at 1.
TEST_F(IskraSimTest, WrongReplyLengthRespectsTheRetryCounter) {
  St().ErrorCounters.RetryCounter = 5;
  St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
  ReportWrongReplyLength(250, 261);
  EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("EEEE"));
  EXPECT_TRUE(ErrorText().isEmpty());

  St().ErrorCounters.RetryCounter = 1;
  ReportWrongReplyLength(250, 261);
  // The start and the end are checked apart, which leaves whatever stands between them free.
  EXPECT_TRUE(ErrorText().endsWith(QStringLiteral("\r250 von 261 Zeichen empfangen."))) << ErrorText().toStdString();
  EXPECT_TRUE(ErrorText().startsWith(LT(u"DeviceMessages", 20) + QStringLiteral("\r\n")));
}

// The reader takes the number at the start of the text and ignores the rest, so "1,5" gives 1 and
// a text without a number gives 0. "D" serves as an exponent letter like "E", and &H numbers of
// four digits are signed 16-bit values: &HFFFF is -1. A number too small for a double becomes 0.
TEST(DeviceNumbers, LenientReader) {
  const std::pair<const char*, double> cases[] = {
      {"  12.5V", 12.5}, {"-1.5E+3 W", -1500}, {"2D2", 200}, {"abc", 0}, {"", 0},
      {"&H1F", 31},      {"&HFFFF", -1},       {"&h10zz", 16}, {" .5", 0.5}, {"1,5", 1},
      {"1e-999", 0},     {"-2.5E", -2.5},      {"1e308", 1e308}, {"1E-99999x", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(ReadNumber(QString::fromLatin1(text)), value) << text;
  // Beyond the range of a double: the runtime's overflow, never a quiet 0.
  const QString overflowing[] = {QStringLiteral("1e999"), QStringLiteral("-1e999"), QStringLiteral(" +1D400 V"),
                                 QStringLiteral("\r\n-.5E+99999"), QString(400, u'9')};
  // The 400 nines overflow by their length alone, without an exponent.
  for (const QString& text : overflowing) EXPECT_THROW(ReadNumber(text), DeviceFault) << text.toStdString();
}

// WaitSeconds spins its time on the port's wait; no time returns at its
// first comparison, without an exchange or a turn of the window.
TEST_F(IskraSimTest, WaitSecondsSpinsItsTime) {
  OpenPort();
  CountingWindow window;
  const double t0 = PerfSeconds();
  WaitSeconds(0.15);
  EXPECT_GE(PerfSeconds() - t0, 0.15);
  EXPECT_EQ(window.begins, 1);
  EXPECT_GE(window.waits, 1);
  // Cleared so that the zero wait is judged by its own calls only.
  window.begins = window.waits = window.ends = 0;
  WaitSeconds(0);
  EXPECT_EQ(window.begins + window.waits + window.ends, 0);
}

}  // namespace

}  // namespace dispatcher_test_file
