/*
 * Runs the instrument command sequences behind the pages and shows their outcome through Pages()
 * signals and the page host. The diagnosis, transfer and reset open the port, send their commands
 * through RunDeviceCommand and end with CloseWhenOpen, also after a failure. Only ConnectDevice
 * sends the port settings first; the other two start at CmdOpenPort. ShowDeviceState then displays
 * what the shared state holds about the instrument. The two stop functions halt the page's timer
 * before they close the port and reset the controls.
 */
#include "instruments/DeviceOperations.h"

#include <cmath>

#include "core/Common.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/PageSignals.h"
#include "core/UiBridge.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "core/TimeSchedule.h"
#include "platform/VbRuntime.h"

namespace {

constexpr int PageInstrument = 3;

// The check keeps a sequence whose open failed from sending a close command, which could raise a
// second error message.
void CloseWhenOpen() {
  if (ComPortIsOpen()) RunDeviceCommand(CmdClosePort);
}

QString DevTransLabel(int index, bool show) {
  if (!show) return QStringLiteral("-");
  const auto& s = St();
  return NumberToLocalText(s.DevTransPrim[index]) + QStringLiteral(" / ") + NumberToLocalText(s.DevTransSec[index]);
}

// Whole seconds from a to b, counted as second boundaries passed.
int64_t WholeSeconds(vb::Date a, vb::Date b) {
  // The small addend keeps a date stored a hair below a whole second from falling into the
  // previous one. From 10.9 s to 11.1 s the result is 1, although only 0.2 s passed.
  auto sec = [](vb::Date d) { return int64_t(std::floor(d * 86400.0 + 1e-6)); };
  return sec(b) - sec(a);
}

}  // namespace

// At most one lamp is lit: LedDiagnosing gives off, yellow, off. LedNoState matches no comparison
// and so turns all three off.
void LedColours(int state, int32_t colours[3]) {
  colours[0] = state == LedNotIdentified ? LedRed : LedOff;
  colours[1] = state == LedDiagnosing ? LedYellow : LedOff;
  colours[2] = state == LedIdentified ? LedGreen : LedOff;
}

void ConnectDevice() {
  auto& s = St();
  s.OnlineSampleState.ShowDeviceErrors = true;
  // The && chain stops at the first failing command, so an instrument that does not identify
  // itself is never configured.
  const bool ready = RunDeviceCommand(CmdPortSettings) && RunDeviceCommand(CmdOpenPort) &&
                     RunDeviceCommand(CmdIdentify) && RunDeviceCommand(CmdConfigure);
  if (ready) {
    // Their failures are shown but do not undo the diagnosis.
    if (s.DeviceCaps[0]) RunDeviceCommand(CmdReadTransformers);
    if (s.DeviceCaps[2]) RunDeviceCommand(CmdReadDeviceId);
  }
  // Reached on success and failure alike, and before the display is refreshed.
  CloseWhenOpen();
  ShowDeviceState();
}

void TransferDeviceTransformers(int16_t direction) {
  if (RunDeviceCommand(CmdOpenPort)) {
    if (direction == 0) {
      RunDeviceCommand(CmdReadTransformers);
    } else if (direction == 1) {
      // Read back, so that the values shown are the ones the instrument stored.
      if (RunDeviceCommand(CmdWriteTransformers)) RunDeviceCommand(CmdReadTransformers);
    }
  }
  CloseWhenOpen();
}

void ResetDeviceCounters() {
  if (RunDeviceCommand(CmdOpenPort)) RunDeviceCommand(CmdResetCounters);
  CloseWhenOpen();
}

// Sends all three colours each time, so the lamp of the previous state goes out without being
// tracked.
void SetLed(int page, int state) {
  int32_t colours[3];
  LedColours(state, colours);
  for (int lamp = 0; lamp < 3; ++lamp) emit Pages().SetLedColour(page, lamp, colours[lamp]);
}

void ShowDeviceState() {
  const auto& s = St();
  const int state = s.OnlineSampleState.DeviceIdentified ? LedIdentified : LedNotIdentified;
  const bool identified = state == LedIdentified;
  // Transformer values appear only for an identified instrument that offers them; otherwise both
  // labels show "-".
  const bool showTrans = s.DeviceCaps[0] && identified;
  PageHost* host = CurrentPageHost();
  switch (s.ProjectFlags.WizardPage) {
    case PageInstrument:
      SetLed(PageInstrument, state);
      emit Pages().EnableF3DeviceControls(identified && s.DeviceCaps[0]);
      emit Pages().EnableF3ResetButton(identified && s.DeviceCaps[1]);
      if (host) host->AddDeviceIdLabel(PageInstrument);
      break;
    case PageOnline:
      // Page 4 gets the state number itself instead of three lamp colours.
      emit Pages().EnableF4Buttons(state);
      for (int i = 0; i < 2; ++i) emit Pages().SetDevTransLabel(PageOnline, i, DevTransLabel(i, showTrans));
      if (host) host->AddDeviceIdLabel(PageOnline);
      break;
    case PageMachine:
      SetLed(PageMachine, state);
      emit Pages().EnableNoLoadButton(identified);
      for (int i = 0; i < 2; ++i) emit Pages().SetDevTransLabel(PageMachine, i, DevTransLabel(i, showTrans));
      if (host) host->AddDeviceIdLabel(PageMachine);
      break;
    default:
      break;
  }
}

void CheckMeasuredRanges() {
  auto& s = St();
  auto& os = s.OnlineSampleState;
  const auto& b = os.SampleBuffer;
  // A status of another length than four letters is made whole first.
  if (os.SampleStatus.size() != 4) os.SampleStatus = os.SampleStatus.leftJustified(4, u'E', true);
  // Only the fourth letter changes here, which relies on the length of four ensured above. The
  // limits 0 and 1000 themselves pass; NaN needs its own test because it compares false with both.
  if (b.f_sum < 0 || b.f_sum > 1000 || std::isnan(b.f_sum)) os.SampleStatus[3] = u'E';
  // Later samples may fall below the trigger levels unmarked. With a StartTrigger[0] of 10, a
  // first U_sum of 8 makes the whole status "EEEE".
  if (os.SampleCount <= 1) {
    if (b.U_sum < s.StartTrigger[0] || std::isnan(b.U_sum)) os.SampleStatus = QStringLiteral("EEEE");
    if (b.I_sum < s.StartTrigger[1] || std::isnan(b.I_sum)) os.SampleStatus = QStringLiteral("EEEE");
  }
}

void StopF10Online() {
  if (PageHost* host = CurrentPageHost()) host->StopTimer(PageMachine);
  CloseWhenOpen();
  emit Pages().SetMotorDataOnlineMode(true, QStringLiteral("Leer"));
  emit Pages().SetRunButtonCaption(PageMachine, LT(u"MachineTexts", 24));
}

void StopOnlineMeasurement() {
  auto& s = St();
  if (PageHost* host = CurrentPageHost()) host->StopTimer(PageOnline);
  CloseWhenOpen();
  emit Pages().SetRunButtonCaption(PageOnline, LT(u"CommonWords", 13) + QStringLiteral(" ") + LT(u"CommonWords", 8));
  emit Pages().SetLedColour(PageOnline, 0, LedOff);

  // The end time and the duration follow a series that has started. A
  // schedule without a series at its current index keeps both and the stop
  // goes on.
  const clsTimeSchedule* schedule = s.TimeSchedule.get();
  if (schedule && schedule->CurrentSet >= 0 && schedule->CurrentSet < schedule->Count()) {
    const vb::Date now = vb::Now();
    // The series start only decides whether the end is recorded; the duration itself counts from
    // MeasureStart. A stop within the same second as the series start gives 0 and leaves both
    // values alone.
    if (WholeSeconds(schedule->Series[size_t(schedule->CurrentSet)].StartTime, now) > 0) {
      auto& info = s.ProjectFileInfo;
      info.MeasureEnd = now;
      info.MeasureDurationText = FormatSeconds(double(WholeSeconds(info.MeasureStart, info.MeasureEnd)), false);
    }
  }

  emit Pages().SetNavButtons(PageOnline, true);
  Ui().LockMainMenus(true);
  emit Pages().DrawScaleBar(PageOnline, false);
  // 1 is LedIdentified, the value ShowDeviceState passes for an identified instrument.
  emit Pages().EnableF4Buttons(1);
}
