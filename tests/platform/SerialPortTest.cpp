#include "platform/SerialPort.h"

#include <QFile>
#include <termios.h>

#include "support/SimInstrument.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace serial_port_test_file {

namespace {

// Answers every chunk with a fixed reply (or with the chunk itself).
class FixedResponder : public SimResponder {
 public:
  QByteArray reply;
  bool echo = true;
  int RequestLength(const QByteArray& pending) const override { return int(pending.size()); }
  QByteArray Answer(const QByteArray& request) override { return echo ? request : reply; }
};

class SerialPortTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    sim = std::make_unique<SimInstrument>(std::make_unique<FixedResponder>());
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(3);
    settings.CommPort = 3;
  }
  QByteArray Collect(double seconds) {
    port.Wait(seconds);
    QByteArray got;
    EXPECT_TRUE(port.Input(&got, nullptr));
    return got;
  }

  std::unique_ptr<SimInstrument> sim;
  QtSerialTransport port;
  ComPortSettings settings;
};

TEST_F(SerialPortTest, PortNumberMapsToSettingOrUsbDevice) {
  EXPECT_EQ(ComPortDevicePath(3), sim->SlavePath());
  EXPECT_EQ(ComPortDevicePath(1), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(ComPortDevicePath(12), QStringLiteral("/dev/ttyUSB11"));
}

TEST_F(SerialPortTest, LineSettingsReadBackFromTheTerminal) {
  settings.Settings = QStringLiteral("9600,n,8,1");
  port.Configure(settings);
  QString error;
  ASSERT_TRUE(port.Open(&error)) << error.toStdString();
  const termios t = sim->SlaveTermios();
  EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
  EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
  EXPECT_EQ(t.c_cflag & PARENB, tcflag_t(0));
  EXPECT_EQ(t.c_cflag & CSTOPB, tcflag_t(0));
  EXPECT_EQ(t.c_cflag & CRTSCTS, tcflag_t(0));
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), tcflag_t(0));
  port.Close();
  EXPECT_FALSE(port.IsOpen());
}

TEST_F(SerialPortTest, SevenDataBitsDoNotFailOnAPseudoTerminal) {
  EXPECT_TRUE(IsPseudoTerminal(sim->SlavePath()));
  settings.Settings = QStringLiteral("9600,n,7,1");
  port.Configure(settings);
  QString error;
  ASSERT_TRUE(port.Open(&error)) << error.toStdString();
  ASSERT_TRUE(port.Output(QByteArray("ABC\r\n"), &error));
  EXPECT_EQ(Collect(0.2), QByteArray("ABC\r\n"));
}

TEST_F(SerialPortTest, EveryByteValuePassesBothWays) {
  port.Configure(settings);
  ASSERT_TRUE(port.Open(nullptr));
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(char(i));
  QString error;
  ASSERT_TRUE(port.Output(all, &error)) << error.toStdString();
  QByteArray got;
  for (int i = 0; i < 20 && got.size() < all.size(); ++i) got += Collect(0.05);
  EXPECT_EQ(got, all);
  const auto log = sim->Requests();
  QByteArray sent;
  for (const auto& r : log) sent += r;
  EXPECT_EQ(sent, all);
}

TEST_F(SerialPortTest, InputDoesNotWaitAndReturnsLateBytesWithTheNextRead) {
  port.Configure(settings);
  ASSERT_TRUE(port.Open(nullptr));
  QByteArray got;
  ASSERT_TRUE(port.Input(&got, nullptr));
  EXPECT_TRUE(got.isEmpty());
  ASSERT_TRUE(port.Output(QByteArray("one"), nullptr));
  // Read at once: the answer has not come yet; it waits in the buffer.
  ASSERT_TRUE(port.Input(&got, nullptr));
  ASSERT_TRUE(port.Output(QByteArray("two"), nullptr));
  const QByteArray later = got + Collect(0.2);
  EXPECT_EQ(later, QByteArray("onetwo"));
}

TEST_F(SerialPortTest, WaitTakesAtLeastItsTime) {
  port.Configure(settings);
  ASSERT_TRUE(port.Open(nullptr));
  const double t0 = PerfSeconds();
  port.Wait(0.12);
  EXPECT_GE(PerfSeconds() - t0, 0.12);
  const double t1 = PerfSeconds();
  port.Wait(0);
  EXPECT_LT(PerfSeconds() - t1, 0.01);
}

TEST_F(SerialPortTest, FailuresNameTheDevice) {
  SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM7"), path(QStringLiteral("no-such-tty")));
  settings.CommPort = 7;
  port.Configure(settings);
  QString error;
  EXPECT_FALSE(port.Open(&error));
  EXPECT_TRUE(error.contains(path(QStringLiteral("no-such-tty")))) << error.toStdString();
  EXPECT_FALSE(port.IsOpen());

  // Closed port: sending and reading are errors, closing again is not.
  EXPECT_FALSE(port.Output(QByteArray("x"), &error));
  EXPECT_FALSE(error.isEmpty());
  QByteArray got;
  EXPECT_FALSE(port.Input(&got, &error));
  port.Close();

  // A port already open elsewhere in the program.
  settings.CommPort = 3;
  port.Configure(settings);
  ASSERT_TRUE(port.Open(&error));
  QtSerialTransport second;
  second.Configure(settings);
  EXPECT_FALSE(second.Open(&error));
  EXPECT_TRUE(error.contains(sim->SlavePath())) << error.toStdString();

  const QString denied = PortOpenFailureText(QStringLiteral("/dev/ttyUSB0"), PortOpenFailure::NoPermission);
  EXPECT_TRUE(denied.contains(QStringLiteral("/dev/ttyUSB0")));
  EXPECT_TRUE(denied.contains(QStringLiteral("Schreibzugriff auf das serielle Gerät")));
}

TEST_F(SerialPortTest, SettingsTextIsParsed) {
  const LineSettings a = ParseLineSettings(QStringLiteral("9600,n,7,1"));
  EXPECT_TRUE(a.valid);
  EXPECT_EQ(a.baud, 9600);
  EXPECT_EQ(a.dataBits, 7);
  EXPECT_EQ(a.parity, 'n');
  EXPECT_FALSE(ParseLineSettings(QStringLiteral("9600,n,9,1")).valid);
  EXPECT_FALSE(ParseLineSettings(QStringLiteral("9600,n,8")).valid);
  EXPECT_FALSE(ParseLineSettings(QStringLiteral("fast,n,8,1")).valid);
}

}  // namespace

}  // namespace serial_port_test_file
