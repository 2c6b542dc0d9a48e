// The port number and the device it stands for.
#include "core/ProgramState.h"
#include "instruments/PortChoice.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace port_choice_test_file {

namespace {

// These tests cover the way from a typed or picked text to a port number or device path, and from
// there to the stored setting. A device choice is saved under "COM" plus the number, and the entry
// texts and path lookup then show it. Choosing a device leaves the project unmodified, while
// taking a different port number marks it. The list of system ports is replaced for a test and
// restored afterwards.
class PortChoiceTest : public KorvTest {
 protected:
  // The substitute is a pointer to a list local to one test body, so it must not stay set for the
  // next test.
  void TearDown() override {
    SetSystemSerialPortsForTests(nullptr);
    KorvTest::TearDown();
  }
};

// Only the leading number counts and decimals are cut, not rounded: "2.9" gives 2. Anything below
// 1 or unreadable becomes 1, and 99999 stops at 32767, the 16-bit maximum.
TEST_F(PortChoiceTest, NumberOfATypedOrPickedText) {
  struct Case {
    const char* text;
    int number;
  } cases[] = {{"3", 3},  {"2,0", 2}, {"2.9", 2},  {"0", 1},    {"-3", 1},      {"", 1},
               {"x", 1},  {"4 (/dev/ttyUSB3)", 4}, {"12 (/dev/ttyS0)", 12}, {"99999", 32767}};
  for (const Case& c : cases) EXPECT_EQ(PortNumberFromText(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST_F(PortChoiceTest, EntriesShowTheDeviceAndAChoiceIsKeptPerUser) {
  EXPECT_EQ(PortEntries(), QStringList({QStringLiteral("1 (/dev/ttyUSB0)"), QStringLiteral("2 (/dev/ttyUSB1)"),
                                        QStringLiteral("3 (/dev/ttyUSB2)"), QStringLiteral("4 (/dev/ttyUSB3)")}));
  // Unsorted and with a duplicate on purpose: the choices must come out sorted, each device once.
  const QStringList system{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyACM0"),
                           QStringLiteral("/dev/ttyACM0")};
  SetSystemSerialPortsForTests(&system);
  // The current device is offered even when the system does not report it.
  EXPECT_EQ(PortDeviceChoices(3), QStringList({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyUSB1"),
                                                QStringLiteral("/dev/ttyUSB2")}));
  ChoosePortDevice(3, QStringLiteral("/dev/ttyACM0"));
  EXPECT_EQ(GetSetting(QStringLiteral("Ports"), QStringLiteral("COM3")), QStringLiteral("/dev/ttyACM0"));
  EXPECT_EQ(ComPortDevicePath(3), QStringLiteral("/dev/ttyACM0"));
  EXPECT_EQ(PortEntryText(3), QStringLiteral("3 (/dev/ttyACM0)"));
  // ttyUSB2 is gone, as it was listed only while it was the current device.
  EXPECT_EQ(PortDeviceChoices(3), QStringList({QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyUSB1")}));
  // Only the per-user setting changes, not the project.
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  // An empty choice is ignored and the earlier device stays.
  ChoosePortDevice(3, QString());
  EXPECT_EQ(ComPortDevicePath(3), QStringLiteral("/dev/ttyACM0"));
}

TEST_F(PortChoiceTest, ATypedDevicePathIsTakenInTheDeviceFolder) {
  // Blanks at the ends are dropped, a text starting with a slash stays as it is, and other text is
  // put under /dev/. The conversion does not judge its input: "3" becomes "/dev/3", so telling
  // numbers and list entries from paths is left to IsDevicePathText.
  struct Case {
    const char* text;
    bool isPath;
    const char* device;
  } cases[] = {{"/dev/ttyACM0", true, "/dev/ttyACM0"},
               {" ttyACM1 ", true, "/dev/ttyACM1"},
               {"serial/by-id/usb-FTDI-if00-port0", true, "/dev/serial/by-id/usb-FTDI-if00-port0"},
               {"rfcomm0", true, "/dev/rfcomm0"},
               {"/tmp/link to port", true, "/tmp/link to port"},
               {"3", false, "/dev/3"},
               {"2 (/dev/ttyUSB1)", false, "/dev/2 (/dev/ttyUSB1)"},
               {"  ", false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsDevicePathText(QString::fromUtf8(c.text)), c.isPath) << c.text;
    EXPECT_EQ(DevicePathFromText(QString::fromUtf8(c.text)), QString::fromUtf8(c.device)) << c.text;
  }
  // Choosing applies the same conversion, so the full path is what gets stored.
  ChoosePortDevice(2, QStringLiteral("ttyACM0"));
  EXPECT_EQ(GetSetting(QStringLiteral("Ports"), QStringLiteral("COM2")), QStringLiteral("/dev/ttyACM0"));
}

TEST_F(PortChoiceTest, TakingANumberMarksOnlyAChange) {
  St().ComPort = 2;
  EXPECT_FALSE(TakePortNumber(2));
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_TRUE(TakePortNumber(3));
  EXPECT_EQ(St().ComPort, 3);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
}

}  // namespace

}  // namespace port_choice_test_file
