// The bus address of the ISKRA drivers: only 1 to 247 reach the wire.
#include "instruments/IskraFixture.h"

// This file's names, kept apart from those of the other test files.
namespace iskra_address_test_file {

namespace {

// Every command that talks to the instrument, for a name of each kind.
const DeviceCommand kTalking[] = {CmdIdentify,          CmdConfigure,          CmdMeasure,       CmdReadTransformers,
                                  CmdWriteTransformers, CmdResetCounters,      CmdReadDeviceId};

// 0 and 248 lie just outside the range, 255 still fits a byte, and -1 and 256 do not.
TEST_F(IskraSimTest, AddressOutsideOneTo247IsRefusedBeforeAByteIsSent) {
  OpenPort();
  for (const char16_t* name : {u"ISKRA MI71XX 1Ø2W (1b)", u"ISKRA MI71XX 3Ø4W (4u) Rec L-L"}) {
    St().MeasurementDevice = QString::fromUtf16(name);
    for (int address : {0, 248, 255, -1, 256}) {
      // The simulator takes the address cut to a byte (-1 becomes 255, 256 becomes 0), so a
      // request sent with such an address would be meant for it.
      Device([&](IskraResponder& d) { d.address = uint8_t(address); });
      St().ModbusAddress = address;
      for (DeviceCommand code : kTalking) {
        sim->ClearLog();
        EXPECT_FALSE(RunDeviceCommand(code)) << address << " command " << code;
        // Each command must give this text in place of its own failure text, such as the one
        // CmdResetCounters gives for a silent instrument.
        EXPECT_EQ(ErrorText(), LT(u"DeviceMessages", u"ModbusAddress").arg(address))
            << address << " command " << code;
        EXPECT_TRUE(sim->Requests().empty()) << address << " command " << code;
      }
    }
  }
  EXPECT_TRUE(LT(u"DeviceMessages", u"ModbusAddress").arg(248).startsWith(
      QStringLiteral("Ungültige MODBUS-Adresse 248 (erlaubt sind 1 bis 247).")));
  // Starts at -1, so the 0 expected below can only come from the simulator's own counter.
  int resets = -1;
  Device([&](IskraResponder& d) { resets = d.resetCount; });
  EXPECT_EQ(resets, 0);
}

TEST_F(IskraSimTest, AddressesOneAnd247AreUsed) {
  OpenPort();
  for (int address : {1, 247}) {
    Device([&](IskraResponder& d) { d.address = uint8_t(address); });
    St().ModbusAddress = address;
    St().MeasurementDevice = QStringLiteral("ISKRA MI71XX 1Ø2W (1b)");
    sim->ClearLog();
    EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << address << ErrorText().toStdString();
    EXPECT_TRUE(St().OnlineSampleState.DeviceIdentified) << address;
    EXPECT_TRUE(RunDeviceCommand(CmdResetCounters)) << address << ErrorText().toStdString();
    SetValue(16, "230.0 V");
    // Set beforehand because CmdMeasure also returns true when a value fails; only the status,
    // then "EEEE", would show it.
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    EXPECT_TRUE(RunDeviceCommand(CmdMeasure)) << address << ErrorText().toStdString();
    EXPECT_EQ(St().OnlineSampleState.SampleStatus, QStringLiteral("NNNN")) << address;
    EXPECT_DOUBLE_EQ(Sample().U_sum, 230.0) << address;
    // Without the cast, 247 would read as -9 where char is signed.
    for (const QByteArray& r : sim->Requests()) EXPECT_EQ(uint8_t(r[0]), address);
  }
}

}  // namespace

}  // namespace iskra_address_test_file
