// The YOKOGAWA WT130 names: what each does with every command.
#include "instruments/yokogawa_wt130/Wt130Drivers.h"

#include <cmath>

#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "instruments/yokogawa_wt130/Wt130Protocol.h"
#include "instruments/InstrumentOwn.h"

// The family's own steps, apart from those of the other families.
namespace wt130 {
namespace {


// Identifies the instrument; an identified one is named ownName.
void Identify(const char16_t* ownName) {
  auto& s = St();
  // The previous identification is dropped before the exchange, so a device found earlier does not
  // stay on record while this query waits for its answer.
  s.OnlineSampleState.DeviceIdentified = false;
  s.OnlineSampleState.IdentifiedDevice.clear();
  InstrumentOwn().DeviceReply = TextExchange(QString::fromUtf16(wt130::QueryIdentity), wt130::IdentifyWait);
  IdentifyFromReply(InstrumentOwn().DeviceReply, QStringView(wt130::IdentityText), ownName);
}

void Configure(Wiring wiring) {
  // The instrument's answers to the set-up commands are not read.
  for (const QString& command : Wt130SetupCommands(wiring)) TextCommand(command, wt130::SetupWait);
}

void Measure(Wiring wiring) {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  InstrumentOwn().DeviceReply = TextExchange(QString::fromUtf16(wt130::QueryData), wt130::DataWait);
  // The length is tested ahead of the parser, which tests it too, so that a short or long reply
  // gets a message with both lengths. A false from ParseWt130Data below then means bad content.
  if (InstrumentOwn().DeviceReply.size() != wt130::DataLength) {
    ReportWrongReplyLength(int(InstrumentOwn().DeviceReply.size()), wt130::DataLength);
    return;
  }
  Wt130Reading r;
  if (!ParseWt130Data(InstrumentOwn().DeviceReply, wiring, &r)) {
    ReportInvalidReply();
    return;
  }
  const double ru = s.TransRatio[0];
  const double ri = s.TransRatio[1];
  // With W3P4W the reading is raised to the line-to-line voltage: 230 V at a ratio of 1 gives
  // about 398.4 V.
  b.U_sum = CheckedSingle(wiring == Wiring::W3P4W ? s.Sqrt3 * r.voltage * ru : r.voltage * ru);
  b.I_sum = CheckedSingle(r.current * ri);
  // Power grows with both ratios: 100 for voltage and 5 for current multiply it by 500.
  b.P_sum = CheckedSingle(r.power * ru * ri);
  b.f_sum = CheckedSingle(r.frequency);
  b.phi_sum = CheckedSingle(r.phi);
  const double rad = b.phi_sum * s.Pi / 180.0;
  b.cosphi_sum = CheckedSingle(std::cos(rad));
  // The sine carries the sign of phi into Q, while the cosine is the same for either sign.
  const double sn = std::sin(rad);
  switch (wiring) {
    case Wiring::W1P2W:
      b.S_sum = CheckedSingle(b.I_sum * b.U_sum);
      b.Q_sum = CheckedSingle(b.I_sum * b.U_sum * sn);
      // U is raised last because S and Q above need the phase voltage. With 230 V and 10 A, S is
      // 2300 VA, then 6900 VA, which equals Sqrt3 * 398.4 V * 10 A. Raising U first would make S
      // and Q too large by Sqrt3.
      if (IsWiringOne()) {
        // A three-phase net measured on one phase.
        b.U_sum = CheckedSingle(b.U_sum * s.Sqrt3);
        b.P_sum = CheckedSingle(b.P_sum * 3);
        b.Q_sum = CheckedSingle(b.Q_sum * 3);
        b.S_sum = CheckedSingle(b.S_sum * 3);
      }
      break;
    case Wiring::W3P3W:
      b.S_sum = CheckedSingle(b.I_sum * b.U_sum * s.Sqrt3);
      b.Q_sum = CheckedSingle(b.I_sum * b.U_sum * sn * s.Sqrt3);
      break;
    case Wiring::W3P4W:
      // U is already the line-to-line voltage.
      b.S_sum = CheckedSingle(b.U_sum * s.Sqrt3 * b.I_sum);
      b.Q_sum = CheckedSingle(b.U_sum * s.Sqrt3 * b.I_sum * sn);
      break;
  }
}

// Binds the wiring and the name to the shared steps, so the three public drivers differ in these
// two values alone. The slot between set-up and measuring is null because this family supplies no
// step for it.
void Run(Wiring wiring, const char16_t* ownName, DeviceCommand code) {
  RunDriverCommand(code, {QStringLiteral("8"), [&] { Identify(ownName); }, [&] { Configure(wiring); }, nullptr,
                          [&] { Measure(wiring); }});
}

}  // namespace
}  // namespace wt130

void DevWT130_1P2W(DeviceCommand code) { wt130::Run(wt130::Wiring::W1P2W, DevNameWT130_1P2W, code); }
void DevWT130_3P3W(DeviceCommand code) { wt130::Run(wt130::Wiring::W3P3W, DevNameWT130_3P3W, code); }
void DevWT130_3P4W(DeviceCommand code) { wt130::Run(wt130::Wiring::W3P4W, DevNameWT130_3P4W, code); }
