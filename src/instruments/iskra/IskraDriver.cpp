// The ISKRA family core: the Modbus exchange, the "M" value request and the
// commands that all ISKRA names share.
#include <QString>

#include "core/DeviceNames.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/SerialLink.h"
#include "instruments/iskra/IskraCore.h"
#include "instruments/iskra/IskraDrivers.h"
#include "instruments/iskra/IskraProtocol.h"

namespace {

// The bus address, sent as one byte. Modbus gives a device an address from 1
// to 247 (0 is the broadcast, above 247 is reserved): any other value ends the
// command before a byte goes out.
uint8_t Address() {
  const int32_t a = St().ModbusAddress;
  if (a < iskra::MinModbusAddress || a > iskra::MaxModbusAddress)
    throw DeviceFault(LT(u"DeviceMessages", u"ModbusAddress").arg(a));
  return uint8_t(a);
}

void Fail(int entry) { St().OnlineSampleState.DeviceErrorText = LT(u"DeviceMessages", entry); }

}  // namespace

QByteArray IskraModbusExchange(const QByteArray& requestBody) {
  PortOutput(AppendCrc16(requestBody));
  WaitSeconds(iskra::ModbusWaitSeconds);
  return PortInput();
}

double IskraReadValue(int16_t reg, int16_t kind) {
  const uint8_t a = Address();
  const QByteArray request = AppendCrc16(ValueRequest(a, uint8_t(reg)));
  PortOutput(request);
  WaitSeconds(iskra::ValueWaitSeconds);
  const QByteArray answer = PortInput();
  // An answer from another address, the request echoed back by the line, or
  // an answer without a number is no reading: the sample is invalid.
  const std::optional<double> value =
      IsValueAnswer(answer, a) && answer != request ? DecodeValueAnswer(answer, kind) : std::nullopt;
  if (!value) {
    St().OnlineSampleState.SampleStatus = QStringLiteral("EEEE");
    return 0.0;
  }
  return *value;
}

void IskraIdentify() {
  auto& os = St().OnlineSampleState;
  os.DeviceIdentified = false;
  os.IdentifiedDevice.clear();
  const QByteArray answer =
      IskraModbusExchange(ModbusReadRequest(Address(), iskra::FnReadInput, iskra::RegModel, iskra::RegModelCount));
  if (answer.isEmpty()) {
    Fail(20);
  } else if (IsIdentifyReply(answer)) {
    os.DeviceIdentified = true;
    os.IdentifiedDevice = QString::fromUtf16(DevNameIskra_1b);
  } else {
    Fail(21);
  }
}

void IskraConfigure(uint16_t wiringCode, int failureText) {
  const QByteArray body = ModbusWriteRequest(Address(), iskra::RegWiring, wiringCode);
  if (!EchoMatches(IskraModbusExchange(body), body)) Fail(failureText);
}

void IskraReadTransformers() {
  auto& s = St();
  const uint8_t a = Address();
  const uint16_t regs[] = {iskra::RegVtPrimary, iskra::RegVtSecondary, iskra::RegCtSecondary, iskra::RegCtRatio};
  for (uint16_t reg : regs) {
    const QByteArray answer = IskraModbusExchange(ModbusReadRequest(a, iskra::FnReadHolding, reg, 1));
    if (answer.size() < 5) {
      // Too short for a value: the command ends here.
      Fail(26);
      return;
    }
    if (!IsValidReadReply(answer, a, iskra::FnReadHolding, 1)) {
      // A value is taken only from an answer that passed its checks; the
      // previous value stays and the next register is still requested.
      Fail(26);
      continue;
    }
    const uint16_t v = ReplyRegister(answer);
    switch (reg) {
      case iskra::RegVtPrimary: s.DevTransPrim[0] = DecodePrimaryVoltage(v); break;
      case iskra::RegVtSecondary: s.DevTransSec[0] = v; break;
      case iskra::RegCtSecondary: s.DevTransSec[1] = v / 10.0; break;
      case iskra::RegCtRatio: s.DevTransPrim[1] = v * s.DevTransSec[1]; break;
      default: break;
    }
  }
}

void IskraWriteTransformers() {
  auto& s = St();
  const uint8_t a = Address();
  auto write = [&](uint16_t reg, uint16_t value) {
    const QByteArray body = ModbusWriteRequest(a, reg, value);
    if (!EchoMatches(IskraModbusExchange(body), body)) Fail(27);
  };
  write(iskra::RegVtPrimary, EncodePrimaryVoltage(s.DevTransPrim[0]));
  write(iskra::RegVtSecondary, EncodeSecondaryVoltage(s.DevTransSec[0]));
  // The program works with a secondary current of 5 A; register 15 is never
  // written.
  s.DevTransSec[1] = 5;
  write(iskra::RegCtRatio, EncodeCurrentRatio(s.DevTransPrim[1]));
}

void IskraResetCounters() {
  const QByteArray body = ModbusWriteRequest(Address(), iskra::RegResetCounters, iskra::ResetCountersValue);
  if (!EchoMatches(IskraModbusExchange(body), body)) Fail(25);
}

void IskraReadDeviceId() {
  auto& s = St();
  const uint8_t a = Address();
  const QByteArray first =
      IskraModbusExchange(ModbusReadRequest(a, iskra::FnReadInput, iskra::RegModel, iskra::RegModelCount));
  if (!IsValidReadReply(first, a, iskra::FnReadInput, iskra::RegModelCount)) {
    Fail(24);
    s.MeasurementDeviceID.clear();
    return;
  }
  const QString model = QString::fromLatin1(first.mid(3, 6));
  const QByteArray second = IskraModbusExchange(ModbusReadRequest(a, iskra::FnReadInput, iskra::RegSerial, 1));
  if (!IsValidReadReply(second, a, iskra::FnReadInput, 1)) {
    Fail(24);
    s.MeasurementDeviceID.clear();
    return;
  }
  s.MeasurementDeviceID = model + QStringLiteral(" ") + QString::number(ReplyRegister(second));
}
