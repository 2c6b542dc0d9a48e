// The NANOVIP PLUS names: what each does with every command.
#include "instruments/nanovip/NanovipDrivers.h"

#include <cmath>

#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "instruments/nanovip/NanovipProtocol.h"
#include "instruments/InstrumentOwn.h"

// The family's own steps, apart from those of the other families.
namespace nanovip {
namespace {

QString ReadBlock() { return TextExchange(NanovipReadFrame(), nanovip::Wait); }

// Identifies the instrument; an identified one is named ownName.
void Identify(const char16_t* ownName) {
  auto& s = St();
  s.OnlineSampleState.DeviceIdentified = false;
  s.OnlineSampleState.IdentifiedDevice.clear();
  InstrumentOwn().DeviceReply = ReadBlock();
  IdentifyFromReply(InstrumentOwn().DeviceReply, QStringView(nanovip::AnswerHeader), ownName);
}

// Command 3: the net-type switch must fit the measurement configuration and
// the battery must not be empty.
void CheckState() {
  auto& s = St();
  auto& os = s.OnlineSampleState;
  InstrumentOwn().DeviceReply = ReadBlock();
  if (InstrumentOwn().DeviceReply.isEmpty()) {
    os.DeviceErrorText = LT(u"DeviceMessages", 20);
    return;
  }
  if (!IsValidNanovipAnswer(InstrumentOwn().DeviceReply)) {
    // A status byte from a broken answer says nothing about the switches.
    os.DeviceErrorText = InvalidReplyText();
    os.DeviceIdentified = false;
    return;
  }
  const int st = NanovipStatusByte(InstrumentOwn().DeviceReply);
  const bool threePhase = (st & nanovip::StatusThreePhase) != 0;
  if (!threePhase && IsWiringOne()) {
    os.DeviceErrorText = LT(u"DeviceMessages", 28);
    os.DeviceIdentified = false;
  } else if (threePhase && !IsWiringOne()) {
    os.DeviceErrorText = LT(u"DeviceMessages", 29);
    os.DeviceIdentified = false;
  }
  if (st & nanovip::StatusBatteryEmpty) {
    os.DeviceErrorText = LT(u"DeviceMessages", 30);
    os.DeviceIdentified = false;
  }
}

void Measure() {
  using namespace nanovip;
  auto& s = St();
  auto& os = s.OnlineSampleState;
  auto& b = os.SampleBuffer;
  InstrumentOwn().DeviceReply = ReadBlock();
  if (InstrumentOwn().DeviceReply.size() != AnswerLength) {
    ReportWrongReplyLength(int(InstrumentOwn().DeviceReply.size()), AnswerLength);
    return;
  }
  float u = 0, i = 0, p = 0, pf = 0, q = 0, sa = 0, f = 0;
  if (!IsValidNanovipAnswer(InstrumentOwn().DeviceReply) || !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColVoltage, &u) ||
      !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColCurrent, &i) || !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColActivePower, &p) ||
      !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColPowerFactor, &pf) ||
      !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColReactivePower, &q) ||
      !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColApparentPower, &sa) ||
      !DecodeNanovipValue(InstrumentOwn().DeviceReply, ColFrequency, &f)) {
    ReportInvalidReply();
    return;
  }
  const double ru = s.TransRatio[0];
  const double ri = s.TransRatio[1];
  b.U_sum = CheckedSingle(u * ru);
  b.I_sum = CheckedSingle(i * ri);
  b.P_sum = CheckedSingle(p * ru * ri);
  b.S_sum = CheckedSingle(sa * ru * ri);
  b.Q_sum = CheckedSingle(q * ru * ri);
  b.f_sum = CheckedSingle(f);
  // The instrument's power factor carries the sense of the angle; the sign
  // of the active power gives the direction of the energy flow.
  double c = pf;
  double sign = 1.0;
  if (c < 0) {
    sign = -1.0;
    c = -c;
  }
  c *= (b.P_sum > 0) - (b.P_sum < 0);
  b.cosphi_sum = CheckedSingle(c);
  b.phi_sum = CheckedSingle((c >= 1 || c <= -1) ? 0.0 : sign * PhaseAngleFromCos(c));
  if (NanovipStatusByte(InstrumentOwn().DeviceReply) & StatusOverrange) os.SampleStatus = QStringLiteral("EENN");
}

void Run(const char16_t* ownName, DeviceCommand code) {
  const auto unscaled = [] {
    InstrumentOwn().ScaleFactorU = 1.0f;
    InstrumentOwn().ScaleFactorI = 1.0f;
  };
  RunDriverCommand(code, {QStringLiteral("7"), [&] { Identify(ownName); }, CheckState, unscaled, Measure});
}

}  // namespace
}  // namespace nanovip

float NanovipDecodeValue(int16_t p) {
  float v = 0;
  return DecodeNanovipValue(InstrumentOwn().DeviceReply, p, &v) ? v : 0.0f;
}

void DevNanovip_1P2W(DeviceCommand code) { nanovip::Run(DevNameNanovip_1P2W, code); }
void DevNanovip_3P3W(DeviceCommand code) { nanovip::Run(DevNameNanovip_3P3W, code); }
