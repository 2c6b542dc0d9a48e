// The YOKOGAWA 2535 names: what each does with every command.
#include "instruments/yokogawa_2535/Y2535Drivers.h"

#include <cmath>

#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "instruments/yokogawa_2535/Y2535Protocol.h"
#include "instruments/InstrumentOwn.h"

// The family's own steps, apart from those of the other families.
namespace y2535 {
namespace {


QString StatusQuery() { return TextExchange(QString::fromUtf16(y2535::QueryStatus), y2535::Wait); }

// Identifies the instrument; an identified one is named ownName.
void Identify(const char16_t* ownName) {
  auto& s = St();
  s.OnlineSampleState.DeviceIdentified = false;
  s.OnlineSampleState.IdentifiedDevice.clear();
  InstrumentOwn().DeviceReply = StatusQuery();
  IdentifyFromReply(InstrumentOwn().DeviceReply, QStringView(y2535::IdentityText), ownName);
}

void Configure(Wiring wiring) {
  for (const QString& command : Y2535SetupCommands(wiring)) TextCommand(command, y2535::Wait);
}

// Command 4: the scaling that the instrument applies.
void ReadScaling() {
  auto& s = St();
  InstrumentOwn().DeviceReply = StatusQuery();
  if (InstrumentOwn().DeviceReply.isEmpty()) {
    s.OnlineSampleState.DeviceErrorText = LT(u"DeviceMessages", 20);
    return;
  }
  float u = InstrumentOwn().ScaleFactorU, i = InstrumentOwn().ScaleFactorI;
  if (!ParseY2535Scaling(InstrumentOwn().DeviceReply, &u, &i)) {
    // Scaling switched on but its factors unreadable: the factors stay and
    // the measurement does not start on a guessed scaling.
    s.OnlineSampleState.DeviceErrorText = InvalidReplyText();
    return;
  }
  InstrumentOwn().ScaleFactorU = u;
  InstrumentOwn().ScaleFactorI = i;
}

void Measure(Wiring wiring) {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  InstrumentOwn().DeviceReply = TextExchange(QString::fromUtf16(y2535::QueryData), y2535::Wait);
  const int expected = Y2535Layout(wiring).length;
  if (InstrumentOwn().DeviceReply.size() != expected) {
    ReportWrongReplyLength(int(InstrumentOwn().DeviceReply.size()), expected);
    return;
  }
  Y2535Reading r;
  if (!ParseY2535Data(InstrumentOwn().DeviceReply, wiring, &r)) {
    ReportInvalidReply();
    return;
  }
  const double ru = s.TransRatio[0] * InstrumentOwn().ScaleFactorU;
  const double ri = s.TransRatio[1] * InstrumentOwn().ScaleFactorI;
  b.U_sum = CheckedSingle(r.voltage * ru);
  b.I_sum = CheckedSingle(r.current * ri);
  b.P_sum = CheckedSingle(r.power * ru * ri);
  b.f_sum = CheckedSingle(r.frequency);
  switch (wiring) {
    case Wiring::W1P2W:
      b.S_sum = CheckedSingle(b.I_sum * b.U_sum);
      if (IsWiringOne()) {
        b.U_sum = CheckedSingle(b.U_sum * s.Sqrt3);
        b.P_sum = CheckedSingle(b.P_sum * 3);
        b.S_sum = CheckedSingle(b.S_sum * 3);
      }
      break;
    case Wiring::W3P3W:
      b.S_sum = CheckedSingle(b.I_sum * b.U_sum * s.Sqrt3);
      break;
    case Wiring::W3P4W:
      b.U_sum = CheckedSingle(b.U_sum * s.Sqrt3);
      b.S_sum = CheckedSingle(b.I_sum * b.U_sum * s.Sqrt3);
      break;
  }
  // The derived values are checked as the read ones: a tiny apparent power
  // (U or I read as 1e-320) puts the power factor beyond every range.
  b.cosphi_sum = CheckedSingle(b.S_sum == 0 ? 0.0 : b.P_sum / b.S_sum);
  // The reactive power is never negative; an instrument's rounding that puts
  // |P| above |S| gives 0.
  b.Q_sum = CheckedSingle(std::fabs(b.P_sum) >= std::fabs(b.S_sum) ? 0.0
                                                                    : std::sqrt(b.S_sum * b.S_sum - b.P_sum * b.P_sum));
  b.phi_sum = CheckedSingle(PhaseAngleFromCos(b.cosphi_sum));
}

void Run(Wiring wiring, const char16_t* ownName, DeviceCommand code) {
  RunDriverCommand(code, {QStringLiteral("8"), [&] { Identify(ownName); }, [&] { Configure(wiring); }, ReadScaling,
                          [&] { Measure(wiring); }});
}

}  // namespace
}  // namespace y2535

void Dev2535_1P2W(DeviceCommand code) { y2535::Run(y2535::Wiring::W1P2W, DevName2535_1P2W, code); }
void Dev2535_3P3W(DeviceCommand code) { y2535::Run(y2535::Wiring::W3P3W, DevName2535_3P3W, code); }
void Dev2535_3P4W(DeviceCommand code) { y2535::Run(y2535::Wiring::W3P4W, DevName2535_3P4W, code); }
