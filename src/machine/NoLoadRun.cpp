#include "machine/NoLoadRun.h"

#include <cmath>

#include "computation/MachineFormulas.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/PageSignals.h"
#include "core/MessageText.h"
#include "instruments/DeviceOperations.h"
#include "measurement/InstrumentPage.h"
#include "platform/ExchangeScope.h"

namespace {

// The stability tolerance, relative to each reading; the single-precision
// value of 0.05, as the stand has always used it.
constexpr double Tolerance = double(0.05f);

// Not negative; a value that is no number fails too.
bool NotNegative(double x) { return x >= 0; }

}  // namespace

void NoLoadDeviceInstrument::StopMeasurement() { StopF10Online(); }

NoLoadTexts NoLoadFieldTexts(double P, double U, double I, double f) {
  return {NumberToLocalText(RoundByFactor(P / 1000.0, 1000)), NumberToLocalText(RoundByFactor(U, 1000)),
          NumberToLocalText(RoundByFactor(I, 1000)), NumberToLocalText(RoundByFactor(f, 100))};
}

bool NoLoadReadingsStable() {
  auto& table = St().NoLoadTable;
  const int n = NoLoadRun::ReadingsNeeded;
  bool stable = true;
  for (int c = 0; c < 4; ++c) {
    double sum = 0;
    for (int k = 1; k <= n; ++k) sum += table[k][c];
    const double mean = sum / n;
    table[0][c] = mean;
    for (int k = 1; k <= n; ++k)
      if (!(std::fabs(mean - table[k][c]) <= Tolerance * table[k][c])) stable = false;
  }
  return stable;
}

NoLoadRun::NoLoadRun(OnlineClock& clock, OnlineInstrument& instrument, NoLoadView& view)
    : clock_(clock), instrument_(instrument), view_(view), day_(clock) {}

void NoLoadRun::SetFields(const NoLoadTexts& texts) {
  fields_ = texts;
  view_.ShowFields(fields_);
}

void NoLoadRun::SetAllFields(const QString& text) { SetFields({text, text, text, text}); }

void NoLoadRun::Stop() {
  active_ = false;
  view_.SetTimerEnabled(false);
  instrument_.StopMeasurement();
}

void NoLoadRun::Fail(int16_t code) {
  // The port is closed and the page usable before the message waits for
  // the user.
  Stop();
  SetAllFields(QString());
  ShowAsmError(code);
}

void NoLoadRun::StartCancelClicked() {
  if (active_) {
    Stop();
    SetAllFields(QString());
    return;
  }
  auto& s = St();
  emit Pages().SetMotorDataOnlineMode(false, QStringLiteral("Leer"));
  emit Pages().SetRunButtonCaption(PageMachine, LT(u"CommonWords", 2));
  SetAllFields(QStringLiteral("-"));
  if (s.ErrorCounters.DbErrorCount > 0 || !instrument_.Command(CmdOpenPort) ||
      !instrument_.Command(CmdStartMeasurement)) {
    Stop();
    return;
  }
  auto& o = s.OnlineSampleState;
  s.ErrorCounters.RetryCounter = 5;
  day_.Anchor();
  o.LastSampleTimer = day_.Read();
  ApplyTransformerRatios();
  o.SampleCount = 0;
  o.DayCount = 0;
  s.NoLoadSampleCount = 0;
  readFailureShown_ = false;
  active_ = true;
  view_.SetTimerEnabled(true);
}

void NoLoadRun::Tick() {
  if (!active_ || !gate_.TryEnter()) return;
  TickScope held(gate_);
  auto& s = St();
  auto& o = s.OnlineSampleState;
  o.SampleStatus = QStringLiteral("NNNN");
  if (!TakeDueSample(o, s.Interval, [this] { return day_.Read(); })) return;
  ++o.SampleCount;
  bool read = false;
  {
    // The reading is one exchange: "Abbrechen" clicked meanwhile is taken
    // as soon as the instrument has answered, before the reading counts.
    ExchangeScope exchange;
    // A failed reading is reported once per run; the ones after it fail
    // silently until the run ends (message 6).
    bool& showErrors = o.ShowDeviceErrors;
    const bool shown = showErrors;
    if (readFailureShown_) showErrors = false;
    read = instrument_.Command(CmdMeasure);
    showErrors = shown;
    if (!read && shown) readFailureShown_ = true;
    TakeEndOperationClick();
  }
  // Cancelled while the instrument was read.
  if (!active_) return;
  if (!read) {
    // A silent or unplugged instrument ends the run like invalid readings.
    if (o.SampleCount > ReadingsTolerated) Fail(6);
    return;
  }
  if (s.ErrorCounters.DbErrorCount > 0) {
    Stop();
    return;
  }
  Process();
}

void NoLoadRun::Process() {
  auto& s = St();
  const auto& o = s.OnlineSampleState;
  const auto& b = o.SampleBuffer;
  const bool valid = o.SampleStatus == QStringLiteral("NNNN") && NotNegative(b.P_sum) && NotNegative(b.U_sum) &&
                     NotNegative(b.I_sum);
  if (!valid) {
    SetAllFields(QStringLiteral("-"));
    if (o.SampleCount > ReadingsTolerated) Fail(6);
    return;
  }
  SetFields(NoLoadFieldTexts(b.P_sum, b.U_sum, b.I_sum, b.f_sum));
  const int16_t k = ++s.NoLoadSampleCount;
  const double row[4] = {b.P_sum, b.U_sum, b.I_sum, b.f_sum};
  for (int c = 0; c < 4; ++c) s.NoLoadTable[k][c] = row[c];
  if (k < ReadingsNeeded) return;
  if (!NoLoadReadingsStable()) {
    Fail(7);
    return;
  }
  const auto& mean = s.NoLoadTable[0];
  SetFields(NoLoadFieldTexts(mean[0], mean[1], mean[2], mean[3]));
  Stop();
}
