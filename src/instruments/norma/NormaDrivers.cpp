// The NORMA D4355 names: what each does with every command.
#include "instruments/norma/NormaDrivers.h"

#include <cmath>

#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "instruments/norma/NormaProtocol.h"

// The family's own steps, apart from those of the other families.
namespace norma {
namespace {

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

// Identifies the instrument; an identified one is named ownName.
void Identify(const char16_t* ownName) {
  using namespace norma;
  auto& os = St().OnlineSampleState;
  os.DeviceIdentified = false;
  os.IdentifiedDevice.clear();
  const QString selfTest = TextExchange(Q(QuerySelfTest), QueryWait);
  if (selfTest.isEmpty()) {
    os.DeviceErrorText = LT(u"DeviceMessages", 20);
    return;
  }
  if (IsNormaSelfTestPassed(selfTest)) {
    TextCommand(Q(SetTerminator), QueryWait);
    // Holds whatever the instrument sent after both commands.
    const QString term = TextExchange(Q(QueryTerminator), QueryWait);
    if (term.startsWith(QStringView(TerminatorAnswer))) {
      os.DeviceIdentified = true;
      os.IdentifiedDevice = Q(ownName);
      return;
    }
  }
  os.DeviceErrorText = LT(u"DeviceMessages", 31);
}

void Configure(bool allPhases) {
  using namespace norma;
  TextCommand(Q(VoltageRangeAuto), SetupWait);
  TextCommand(Q(CurrentRangeAuto), SetupWait);
  TextCommand(Q(allPhases ? PhaseAll : PhaseL1), SetupWait);
}

// One query; an empty, cut short or unreadable answer marks the sample
// invalid and leaves the value as it was.
void Query(const char16_t* query, double* value) {
  const QString answer = TextExchange(Q(query), norma::QueryWait);
  if (!ParseNormaNumber(answer, value)) St().OnlineSampleState.SampleStatus = QStringLiteral("EEEE");
}

void Measure(bool fourWire) {
  using namespace norma;
  auto& s = St();
  auto& os = s.OnlineSampleState;
  auto& b = os.SampleBuffer;
  Query(QueryActivePower, &b.P_sum);
  Query(QueryReactivePower, &b.Q_sum);
  Query(QueryVoltage, &b.U_sum);
  Query(QueryCurrent, &b.I_sum);
  if (fourWire) {
    // The frequency is read on phase L1; the instrument is left on all phases.
    TextCommand(Q(PhaseL1), QueryWait);
    Query(QueryFrequency, &b.f_sum);
    TextCommand(Q(PhaseAll), QueryWait);
  } else {
    Query(QueryFrequency, &b.f_sum);
  }
  if (b.U_sum < MinVoltage) {
    os.SampleStatus = QStringLiteral("EEEE");
    return;
  }
  const double ru = s.TransRatio[0];
  const double ri = s.TransRatio[1];
  b.P_sum = CheckedSingle(b.P_sum * ru * ri);
  b.Q_sum = CheckedSingle(b.Q_sum * ru * ri);
  b.U_sum = CheckedSingle(fourWire ? b.U_sum * ru * s.Sqrt3 : b.U_sum * ru);
  b.I_sum = CheckedSingle(b.I_sum * ri);
  b.S_sum = CheckedSingle(std::sqrt(b.P_sum * b.P_sum + b.Q_sum * b.Q_sum));
  b.cosphi_sum = CheckedSingle(b.S_sum == 0 ? 0.0 : b.P_sum / b.S_sum);
  b.phi_sum = CheckedSingle(PhaseAngleFromCos(b.cosphi_sum));
  if (b.Q_sum < 0) b.phi_sum = -b.phi_sum;
}

void Run(bool fourWire, const char16_t* ownName, DeviceCommand code) {
  RunDriverCommand(code, {QStringLiteral("8"), [&] { Identify(ownName); }, [&] { Configure(fourWire); }, nullptr,
                          [&] { Measure(fourWire); }});
}

}  // namespace
}  // namespace norma

void DevNorma_1P2W(DeviceCommand code) { norma::Run(false, DevNameNorma_1P2W, code); }
void DevNorma_3P4W(DeviceCommand code) { norma::Run(true, DevNameNorma_3P4W, code); }
