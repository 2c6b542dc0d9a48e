// The nine ISKRA MI71XX names: what each does with every command, and the
// measurement routines of command 5.
#include <cmath>

#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "instruments/iskra/IskraCore.h"
#include "instruments/iskra/IskraDrivers.h"
#include "instruments/iskra/IskraProtocol.h"

namespace {

using namespace iskra;

// Register and kind belong together: the register picks the quantity asked for, the kind how the
// answer's text is decoded, so change them as a pair.
double IRV(uint8_t reg, int16_t kind) { return IskraReadValue(reg, kind); }

// Single phase: U, phase-1 current, f, angle; the powers derived.
void MeasureSinglePhase() {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  b.U_sum = CheckedDouble(IRV(MVoltageLN, KindVoltage) * s.TransRatio[0]);
  // Register 13 holds the phase-1 current; the overall value in register 12 is not used here,
  // unlike in MeasureSinglePhaseRecorder.
  b.I_sum = CheckedDouble(IRV(MCurrent + 1, KindCurrent) * s.TransRatio[1]);
  b.f_sum = CheckedDouble(IRV(MFrequency, KindFrequency));
  b.phi_sum = CheckedDouble(IRV(MAngle, KindAngle));
  // The angle is in degrees, while std::cos and std::sin take radians. With 230 V, 5 A and 60
  // degrees the lines below give S = 1150, P = 575 and Q of about 996; negating the angle flips
  // the sign of Q alone.
  const double rad = b.phi_sum * s.Pi / 180.0;
  b.cosphi_sum = CheckedDouble(std::cos(rad));
  b.S_sum = CheckedDouble(b.I_sum * b.U_sum);
  b.P_sum = CheckedDouble(b.I_sum * b.U_sum * b.cosphi_sum);
  b.Q_sum = CheckedDouble(b.I_sum * b.U_sum * std::sin(rad));
}

// Three phase, symmetric: line-to-line voltage, a third of the overall
// current, f, angle; the powers derived.
void MeasureThreePhase() {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  b.U_sum = CheckedDouble(IRV(MVoltageLL, KindVoltage) * s.TransRatio[0]);
  // The overall current counts all three phases, so a third of it is the mean per phase: 30 A
  // overall with a ratio of 20 is stored as 200 A.
  b.I_sum = CheckedDouble(IRV(MCurrent, KindCurrent) / 3.0 * s.TransRatio[1]);
  b.f_sum = CheckedDouble(IRV(MFrequency, KindFrequency));
  b.phi_sum = CheckedDouble(IRV(MAngle, KindAngle));
  const double rad = b.phi_sum * s.Pi / 180.0;
  b.cosphi_sum = CheckedDouble(std::cos(rad));
  // Line-to-line voltage and phase current need the factor Sqrt3: 400 V and 10 A give an S of
  // about 6928, and at 30 degrees P is 6000 and Q about 3464. Both inputs are already scaled, so
  // applying a ratio here would count it twice.
  b.S_sum = CheckedDouble(b.U_sum * s.Sqrt3 * b.I_sum);
  b.P_sum = CheckedDouble(b.U_sum * s.Sqrt3 * b.I_sum * b.cosphi_sum);
  b.Q_sum = CheckedDouble(b.U_sum * s.Sqrt3 * b.I_sum * std::sin(rad));
}

// Shared last step of both recorder routines: four counter reads, then the net energies formed
// from them.
void ReadEnergyCounters() {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  // Energy grows with voltage and with current, so both ratios apply: 100 and 20 make 2000.
  const double r = s.TransRatio[0] * s.TransRatio[1];
  b.Wp_plus_abs = CheckedDouble(IRV(MActiveEnergyPos, KindActiveEnergy) * r);
  b.Wp_minus_abs = CheckedDouble(IRV(MActiveEnergyNeg, KindActiveEnergy) * r);
  b.Wq_plus_abs = CheckedDouble(IRV(MReactiveEnergyPos, KindReactiveEnergy) * r);
  b.Wq_minus_abs = CheckedDouble(IRV(MReactiveEnergyNeg, KindReactiveEnergy) * r);
  // The net values use the counters just scaled and turn negative when the minus direction counted
  // more: 500 less 620 gives -120.
  b.Wp_abs = CheckedDouble(b.Wp_plus_abs - b.Wp_minus_abs);
  b.Wq_abs = CheckedDouble(b.Wq_plus_abs - b.Wq_minus_abs);
}

// Single phase with the recorder: everything read, 13 requests.
void MeasureSinglePhaseRecorder() {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  const double r = s.TransRatio[0] * s.TransRatio[1];
  b.U_sum = CheckedDouble(IRV(MVoltageLN, KindVoltage) * s.TransRatio[0]);
  b.I_sum = CheckedDouble(IRV(MCurrent, KindCurrent) * s.TransRatio[1]);
  b.I_N = CheckedDouble(IRV(MNeutralCurrent, KindCurrent) * s.TransRatio[1]);
  b.f_sum = CheckedDouble(IRV(MFrequency, KindFrequency));
  b.P_sum = CheckedDouble(IRV(MActivePower, KindActivePower) * r);
  b.Q_sum = CheckedDouble(IRV(MReactivePower, KindReactivePower) * r);
  b.S_sum = CheckedDouble(IRV(MApparentPower, KindApparentPower) * r);
  b.phi_sum = CheckedDouble(IRV(MAngle, KindAngle));
  // Read on its own, so it need not equal the cosine of phi_sum exactly.
  b.cosphi_sum = CheckedDouble(IRV(MPowerFactor, KindPowerFactor));
  ReadEnergyCounters();
}

// Three phase with the recorder: sums and phases, 34 requests.
void MeasureThreePhaseRecorder(uint8_t voltageRegister) {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  const double r = s.TransRatio[0] * s.TransRatio[1];
  // The order matters: index 0 is the overall value and 1 to 3 are the phases, matching
  // consecutive registers from the base. A base of 16 reads 16 to 19, a base of 40 reads 40 to 43.
  double* u[] = {&b.U_sum, &b.U_1, &b.U_2, &b.U_3};
  for (int i = 0; i < 4; ++i)
    *u[i] = CheckedDouble(IRV(uint8_t(voltageRegister + i), KindVoltage) * s.TransRatio[0]);
  // Only the overall current is divided by three; the phase currents below, registers 13 to 15,
  // are stored undivided.
  b.I_sum = CheckedDouble(IRV(MCurrent, KindCurrent) / 3.0 * s.TransRatio[1]);
  double* cur[] = {&b.I_1, &b.I_2, &b.I_3};
  for (int i = 0; i < 3; ++i)
    *cur[i] = CheckedDouble(IRV(uint8_t(MCurrent + 1 + i), KindCurrent) * s.TransRatio[1]);
  b.I_N = CheckedDouble(IRV(MNeutralCurrent, KindCurrent) * s.TransRatio[1]);
  b.f_sum = CheckedDouble(IRV(MFrequency, KindFrequency));
  double* p[] = {&b.P_sum, &b.P_1, &b.P_2, &b.P_3};
  for (int i = 0; i < 4; ++i) *p[i] = CheckedDouble(IRV(uint8_t(MActivePower + i), KindActivePower) * r);
  double* q[] = {&b.Q_sum, &b.Q_1, &b.Q_2, &b.Q_3};
  for (int i = 0; i < 4; ++i) *q[i] = CheckedDouble(IRV(uint8_t(MReactivePower + i), KindReactivePower) * r);
  double* sa[] = {&b.S_sum, &b.S_1, &b.S_2, &b.S_3};
  for (int i = 0; i < 4; ++i) *sa[i] = CheckedDouble(IRV(uint8_t(MApparentPower + i), KindApparentPower) * r);
  // Angles and power factors do not depend on the size of voltage or current, so no ratio is
  // applied to them.
  double* phi[] = {&b.phi_sum, &b.phi_1, &b.phi_2, &b.phi_3};
  for (int i = 0; i < 4; ++i) *phi[i] = CheckedDouble(IRV(uint8_t(MAngle + i), KindAngle));
  double* pf[] = {&b.cosphi_sum, &b.cosphi_1, &b.cosphi_2, &b.cosphi_3};
  for (int i = 0; i < 4; ++i) *pf[i] = CheckedDouble(IRV(uint8_t(MPowerFactor + i), KindPowerFactor));
  ReadEnergyCounters();
}

// IskraVariant::measure points to a function without arguments, so these two wrappers fix the
// voltage base register.
void MeasureRecorderLN() { MeasureThreePhaseRecorder(MVoltageLN); }
void MeasureRecorderLL() { MeasureThreePhaseRecorder(MVoltageLL); }

// Voltages only: the line-to-line voltages and f, 5 requests.
void MeasureVoltages() {
  auto& s = St();
  auto& b = s.OnlineSampleState.SampleBuffer;
  // This routine writes no current, power, angle or energy field, so those keep what the buffer
  // held before.
  double* u[] = {&b.U_sum, &b.U_1, &b.U_2, &b.U_3};
  for (int i = 0; i < 4; ++i)
    *u[i] = CheckedDouble(IRV(uint8_t(MVoltageLL + i), KindVoltage) * s.TransRatio[0]);
  b.f_sum = CheckedDouble(IRV(MFrequency, KindFrequency));
}

// Holds what sets one name apart from another; RunVariant treats the rest alike. The measure
// pointer is called without a null check, so a row must supply a routine.
struct IskraVariant {
  const char16_t* identifiedAs;  // IdentifiedDevice after a successful identify
  uint16_t wiringCode;           // written to register 19 by configure
  int configureFailureText;      // DeviceMessages entry
  void (*measure)();             // command 5
};

constexpr IskraVariant kVariant1b{DevNameIskra_1b, Wiring1b, 32, MeasureSinglePhase};
constexpr IskraVariant kVariant3u{DevNameIskra_3u, Wiring3u, 33, MeasureThreePhase};
constexpr IskraVariant kVariant4u{DevNameIskra_4u, Wiring4u, 34, MeasureThreePhase};
constexpr IskraVariant kVariant3b{DevNameIskra_3b, Wiring3b, 33, MeasureThreePhase};
constexpr IskraVariant kVariant4b{DevNameIskra_4b, Wiring4b, 34, MeasureThreePhase};
// The recorder and voltage-only rows take identity, wiring code and failure text from a plain
// variant and differ from it only in the measuring routine.
constexpr IskraVariant kVariant1bRec{DevNameIskra_1b, Wiring1b, 32, MeasureSinglePhaseRecorder};
constexpr IskraVariant kVariant4uRecLN{DevNameIskra_4u, Wiring4u, 34, MeasureRecorderLN};
constexpr IskraVariant kVariant4uRecLL{DevNameIskra_4u, Wiring4u, 34, MeasureRecorderLL};
constexpr IskraVariant kVariantVoltageOnly{DevNameIskra_4b, Wiring4b, 34, MeasureVoltages};

void RunVariant(const IskraVariant& v, DeviceCommand code) {
  switch (code) {
    case CmdPortSettings: ConfigureComPort(QStringLiteral("8")); break;
    case CmdOpenPort: OpenComPort(); break;
    case CmdIdentify: {
      IskraIdentify();
      auto& os = St().OnlineSampleState;
      // The shared identify step marks success with the name DevNameIskra_1b, which is then
      // swapped for the variant's own. Any other content, such as an empty name, stays, so a
      // device that was not identified gets no name here.
      if (os.IdentifiedDevice == QStringView(DevNameIskra_1b)) os.IdentifiedDevice = QString::fromUtf16(v.identifiedAs);
      break;
    }
    case CmdConfigure: IskraConfigure(v.wiringCode, v.configureFailureText); break;
    // Accepted with nothing to do; without this case the command would fall to the default and be
    // reported as unsupported.
    case CmdStartMeasurement: break;
    case CmdMeasure: v.measure(); break;
    case CmdClosePort: CloseComPort(); break;
    case CmdReadTransformers: IskraReadTransformers(); break;
    case CmdWriteTransformers: IskraWriteTransformers(); break;
    case CmdResetCounters: IskraResetCounters(); break;
    case CmdReadDeviceId: IskraReadDeviceId(); break;
    default: SetUnsupportedCommand(code); break;
  }
}

}  // namespace

// These entry points only bind a constant row to RunVariant, so no state is kept here between
// calls.
void DevIskra_1b(DeviceCommand code) { RunVariant(kVariant1b, code); }
void DevIskra_3u(DeviceCommand code) { RunVariant(kVariant3u, code); }
void DevIskra_4u(DeviceCommand code) { RunVariant(kVariant4u, code); }
void DevIskra_3b(DeviceCommand code) { RunVariant(kVariant3b, code); }
void DevIskra_4b(DeviceCommand code) { RunVariant(kVariant4b, code); }
void DevIskra_1bRec(DeviceCommand code) { RunVariant(kVariant1bRec, code); }
void DevIskra_4uRecLN(DeviceCommand code) { RunVariant(kVariant4uRecLN, code); }
void DevIskra_4uRecLL(DeviceCommand code) { RunVariant(kVariant4uRecLL, code); }
void DevIskra_VoltageOnly(DeviceCommand code) { RunVariant(kVariantVoltageOnly, code); }
