#include "platform/SerialPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <termios.h>

#include <chrono>
#include <thread>

#include "platform/ExchangeScope.h"
#include "support/CountingWindow.h"
#include "support/SimInstrument.h"
#include "support/SteppingClock.h"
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

// A text instrument whose thread is slow to answer, as on a busy machine: it
// takes 200 ms over the answer to "ask" and leaves other lines unanswered.
class SlowLineResponder : public SimResponder {
 public:
  int RequestLength(const QByteArray& pending) const override {
    const int at = int(pending.indexOf("\r\n"));
    return at < 0 ? 0 : at + 2;
  }
  QByteArray Answer(const QByteArray& request) override {
    if (request != "ask\r\n") return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return "answer\r\n";
  }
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
  LockstepPort port;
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
  // Read at once, without a wait: what has come is taken, what comes later
  // waits in the buffer for the next read; nothing is lost or doubled.
  ASSERT_TRUE(port.Input(&got, nullptr));
  ASSERT_TRUE(port.Output(QByteArray("two"), nullptr));
  const QByteArray later = got + Collect(0.2);
  EXPECT_EQ(later, QByteArray("onetwo"));
}

// The tests' port in lockstep with the simulator: an output returns once the
// simulator has handled its bytes, however late its thread runs, so the
// answer is on the line without a wait. A line the instrument leaves
// unanswered, and the first part of one, return without an answer.
TEST_F(SerialPortTest, LockstepOutputReturnsWithTheAnswerOnTheLine) {
  sim = std::make_unique<SimInstrument>(std::make_unique<SlowLineResponder>());
  ASSERT_TRUE(sim->IsValid());
  sim->MapComPort(3);
  port.Configure(settings);
  ASSERT_TRUE(port.Open(nullptr));
  QByteArray got;
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(port.Output(QByteArray("ask\r\n"), nullptr));
  EXPECT_GE(t.elapsed(), 200);  // it waited for the simulator
  ASSERT_TRUE(port.Input(&got, nullptr));
  EXPECT_EQ(got, QByteArray("answer\r\n"));
  for (const char* part : {"quiet\r\n", "pa", "rt\r\n"}) {
    ASSERT_TRUE(port.Output(QByteArray(part), nullptr)) << part;
    ASSERT_TRUE(port.Input(&got, nullptr));
    EXPECT_TRUE(got.isEmpty()) << part;
  }
  EXPECT_EQ(sim->Requests(), (std::vector<QByteArray>{"ask\r\n", "quiet\r\n", "part\r\n"}));
  EXPECT_EQ(sim->BytesHandled(), 18u);
}

// A wait lasts at least its time, an exchange with turns of the window; a
// wait of no time (or less) returns at its first comparison: no exchange and
// not one turn.
TEST_F(SerialPortTest, WaitTakesAtLeastItsTime) {
  port.Configure(settings);
  ASSERT_TRUE(port.Open(nullptr));
  CountingWindow window;
  const double t0 = PerfSeconds();
  port.Wait(0.12);
  EXPECT_GE(PerfSeconds() - t0, 0.12);
  EXPECT_EQ(window.begins, 1);
  EXPECT_GE(window.waits, 1);
  EXPECT_EQ(window.ends, 1);
  for (double none : {0.0, -0.5}) {
    window.begins = window.waits = window.ends = 0;
    port.Wait(none);
    EXPECT_EQ(window.begins + window.waits + window.ends, 0) << none;
  }
  // Zero waits nothing: no time passes on the program's clock.
  SteppingClock clock(std::chrono::milliseconds(1));
  port.Wait(0);
  EXPECT_EQ(clock.Time(), std::chrono::nanoseconds(0));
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

  // Every failure to open says where to choose another device.
  EXPECT_TRUE(error.contains(QStringLiteral("im Feld \"Gerät\""))) << error.toStdString();
  const QString missing = PortOpenFailureText(path(QStringLiteral("no-such-tty")), PortOpenFailure::NotFound);
  EXPECT_TRUE(missing.contains(QStringLiteral("im Feld \"Gerät\""))) << missing.toStdString();
  // A device that is not there: the usual group of serial ports.
  const QString denied = PortOpenFailureText(path(QStringLiteral("no-such-tty")), PortOpenFailure::NoPermission);
  EXPECT_TRUE(denied.contains(QStringLiteral("Gruppe \"dialout\""))) << denied.toStdString();
}

// The open, as the user the program runs as, of a device whose permissions
// deny it: the reason names the device and the group that owns it. Run as
// root, the open is tried by a child process that drops to "nobody".
TEST_F(SerialPortTest, DeniedAccessNamesTheDeviceAndItsGroup) {
  const QString device = sim->SlavePath();
  const QString group = QFileInfo(device).group();
  ASSERT_FALSE(group.isEmpty());
  ASSERT_EQ(::chmod(QFile::encodeName(device).constData(), ::geteuid() == 0 ? 0600 : 0), 0);
  port.Configure(settings);
  QString error;
  if (::geteuid() != 0) {
    EXPECT_FALSE(port.Open(&error));
  } else {
    // The child reads the port's device from the settings file.
    const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(tmp.path(), readable));
    for (const QFileInfo& f : QDir(tmp.path()).entryInfoList(QDir::Files))
      QFile::setPermissions(f.filePath(), f.permissions() | QFile::ReadGroup | QFile::ReadOther);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      QByteArray out("unexpected");
      if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
        QtSerialTransport denied;
        denied.Configure(settings);
        QString reason;
        out = denied.Open(&reason) ? QByteArray("opened") : reason.toUtf8();
      }
      const char* data = out.constData();
      for (qsizetype left = out.size(); left > 0;) {
        const ssize_t n = ::write(pipeEnds[1], data, size_t(left));
        if (n <= 0) break;
        data += n;
        left -= n;
      }
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    QByteArray got;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    error = QString::fromUtf8(got);
  }
  EXPECT_TRUE(error.startsWith(QStringLiteral("Keine Berechtigung"))) << error.toStdString();
  EXPECT_TRUE(error.contains(device)) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("Gruppe \"%1\"").arg(group))) << error.toStdString();
  EXPECT_TRUE(error.contains(QStringLiteral("im Feld \"Gerät\""))) << error.toStdString();
}

// The serial devices of the device folder and the stable names under
// serial/by-id are listed; other terminals and folders are not.
TEST_F(SerialPortTest, ListsEverySerialDeviceOfTheDeviceFolder) {
  QDir dev(path(QStringLiteral("dev")));
  ASSERT_TRUE(dev.mkpath(QStringLiteral("serial/by-id")));
  ASSERT_TRUE(dev.mkpath(QStringLiteral("ttyUSB_folder")));
  for (const char* name : {"ttyS0", "ttyS1", "ttyUSB0", "ttyACM0", "ttyACM3", "ttyAMA0", "rfcomm0", "tty1", "console",
                           "pts", "null"}) {
    QFile f(dev.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString byId = dev.filePath(QStringLiteral("serial/by-id/usb-FTDI_FT232R_A10K-if00-port0"));
  ASSERT_TRUE(QFile::link(dev.filePath(QStringLiteral("ttyUSB0")), byId));
  SetSerialDeviceFolderForTests(dev.path());
  const QStringList listed = SystemSerialPorts();
  SetSerialDeviceFolderForTests(QString());
  QStringList expected;
  for (const char* name : {"rfcomm0", "serial/by-id/usb-FTDI_FT232R_A10K-if00-port0", "ttyACM0", "ttyACM3",
                           "ttyAMA0", "ttyS0", "ttyS1", "ttyUSB0"})
    expected << dev.filePath(QString::fromLatin1(name));
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(SerialDeviceFolder(), QStringLiteral("/dev"));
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
