/*
 * Drives a measurement from the start button through the series of the schedule to the stop.
 * StartStopClicked arms the run, and Tick then waits for the start time, opens the instrument,
 * starts the series, takes the samples that are due and ends the series. The flag active_ says
 * that the run is armed, measuring_ that a series records; between two series only active_ is set.
 * Stop can be called deep inside a tick, so callers test active_ or a returned false before they
 * go on.
 */
#include "measurement/OnlineRun.h"

#include <cmath>

#include "computation/Energies.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/TimeSchedule.h"
#include "core/PageSignals.h"
#include "core/UiBridge.h"
#include "instruments/DeviceOperations.h"
#include "instruments/IntervalLimits.h"
#include "measurement/InstrumentPage.h"
#include "measurement/NetConfiguration.h"
#include "measurement/OnlineClock.h"
#include "measurement/OnlineSeams.h"
#include "platform/MessageBoxService.h"
#include "store/SetGridPaging.h"

namespace {

constexpr double SecondsPerDay = 86400.0;

float Single(double x) { return static_cast<float>(x); }


}  // namespace

OnlineRun::OnlineRun(OnlineClock& clock, OnlineInstrument& instrument, OnlineStore& store, OnlinePageView& view)
    : clock_(clock), instrument_(instrument), store_(store), view_(view), control_(clock, view, store) {}

void OnlineRun::Stop() {
  active_ = false;
  view_.SetTimerEnabled(false);
  instrument_.StopMeasurement();
}

void OnlineRun::StartStopClicked() {
  if (active_) {
    Stop();
    return;
  }
  // Without a valid series the run is not armed and nothing on the page changes here.
  if (!control_.SelectNextValidSet()) return;
  auto& s = St();
  const clsTimeSchedule& t = *s.TimeSchedule;
  const int32_t c = t.CurrentSet;
  // A positive difference means that the start time has already passed, so such a series is
  // refused with a message.
  if (t.StartMode(c) == StartTimed && ScheduleSeconds(t.StartTime(c), clock_.Now()) > 0) {
    ShowMessageBox(LT(u"ScheduleMessages", 76));
    return;
  }
  Ui().LockMainMenus(false);
  view_.UpdateOnlineChart(0);
  if (IsMachineConfiguration(St().iNetConfIndex)) {
    s.iCalcMethod = SelectedMethod;
    view_.ShowMethod(LT(u"MethodNames", s.iCalcMethod));
  }
  emit Pages().SetNavButtons(PageOnline, false);
  // The run samples at an interval its instrument can keep, whichever page
  // set the interval.
  s.Interval = IntervalKeptBy(s.MeasurementDevice, s.Interval);
  ApplyTransformerRatios();
  // Sends the first tick into the waiting branch, which opens the instrument.
  measuring_ = false;
  s.ProjectFlags.ProjectModified = true;
  active_ = true;
  view_.SetTimerEnabled(true);
}

void OnlineRun::Tick() {
  // active_ is tested first so that a tick of a stopped run is not counted as skipped. The scope
  // object comes only after a successful entry; otherwise its destructor would release the gate
  // held by the outer tick.
  if (!active_ || !gate_.TryEnter()) return;
  TickScope held(gate_);
  emit Pages().SetLedColour(PageOnline, 0, LedOff);
  if (!measuring_) {
    if (control_.IsStartDue()) {
      // A failed start has stopped the run: nothing more in this tick.
      if (!StartStopDevice()) return;
      StartSeries(true);
      control_.ArmStopTime();
      measuring_ = true;
    }
    control_.ShowAutoStartCountdown();
    if (measuring_)
      emit Pages().SetRunButtonCaption(PageOnline,
                                       LT(u"CommonWords", 13) + QStringLiteral(" ") + LT(u"CommonWords", 9));
  }
  if (!measuring_) return;
  // The first sample is taken in the very tick that starts the series, because StartSeries puts
  // the last due time one interval back.
  TakeSample();
  // A sample that stopped the run (instrument, store, invalid samples) ends
  // the tick.
  if (!active_) return;
  // Tested after sampling, so a sample due in the same tick as the stop is still taken.
  if (control_.IsStopDue()) EndSeries();
}

bool OnlineRun::StartStopDevice() {
  auto& s = St();
  if (instrument_.PortOpen()) {
    instrument_.Command(CmdClosePort);
    return true;
  }
  ResetEnergyAccumulators();
  // The start command is sent only when the port has opened.
  if (!instrument_.Command(CmdOpenPort) || !instrument_.Command(CmdStartMeasurement)) {
    Stop();
    return false;
  }
  bool ok = true;
  if (s.DeviceCaps[2]) {
    ok = instrument_.Command(CmdReadDeviceId);
    if (PageHost* host = CurrentPageHost()) host->AddDeviceIdLabel(PageOnline);
  }
  if (!ok) {
    Stop();
    return false;
  }
  s.ErrorCounters.RetryCounter = 5;
  return true;
}

float OnlineRun::SeriesClock() {
  const double run = anchorDay_ + (clock_.Monotonic() - anchorMono_);
  // Takes off whole days: an anchor of 86390 and 20 seconds of run give 10.
  float c = Single(run - SecondsPerDay * std::floor(run / SecondsPerDay));
  // The conversion to single precision can round a value just below 86400 up to it.
  if (c >= float(SecondsPerDay)) c = 0;
  return c;
}

// With firstNow false the clock anchor, DayCount and LastSampleTimer are kept, so the next sample
// stays on the running grid of due times.
void OnlineRun::StartSeries(bool firstNow) {
  auto& s = St();
  auto& o = s.OnlineSampleState;
  if (firstNow) {
    anchorMono_ = clock_.Monotonic();
    anchorDay_ = SecondsOfDay(clock_.Now());
  }
  emit Pages().DrawScaleBar(PageOnline, false);
  s.ProjectFileInfo.MeasureStart = clock_.Now();
  view_.ShowSeriesStart(s.ProjectFileInfo.MeasureStart);
  sampleTime_ = 0;
  o.SampleCount = 0;
  const float clock = SeriesClock();
  o.StartTimer = clock;
  if (firstNow) {
    o.DayCount = 0;
    // At clock 100 and interval 5 this gives 95, which makes the first sample due at once.
    o.LastSampleTimer = Single(double(clock) - s.Interval);
  }
}

void OnlineRun::TakeSample() {
  auto& s = St();
  auto& o = s.OnlineSampleState;
  const std::optional<double> due = TakeDueSample(o, s.Interval, [this] { return SeriesClock(); });
  if (!due) return;
  const double now = *due;
  // Raised before the measurement because the store files the sample under this number; a rejected
  // later sample takes it back below.
  ++o.SampleCount;
  // The status starts unmarked; whatever differs from this text after CheckRanges rejects the
  // sample.
  o.SampleStatus = QStringLiteral("NNNN");
  elapsedText_ = FormatSeconds(now - o.StartTimer, false);
  view_.ShowElapsed(elapsedText_);

  ++samplesRead_;
  if (!instrument_.Command(CmdMeasure) || s.ErrorCounters.DbErrorCount > 0) {
    Stop();
    return;
  }
  instrument_.CheckRanges();
  if (s.AcousticBeat == 1) Ui().Beep();

  if (o.SampleStatus == QStringLiteral("NNNN")) {
    emit Pages().SetLedColour(PageOnline, 0, LedGreen);
    // Stores the nominal time, not the moment of reading, so t keeps even steps.
    o.SampleBuffer.t = sampleTime_;
    const bool stored = store_.AppendSample();
    view_.UpdateOnlineChart(1);
    if (s.iNetConfIndex == 4 || s.iNetConfIndex == 5) view_.ShowLiveValues();
    OnlineGridFollowNewSet(view_.Grid());
    // The energy step of the store clears DbErrorCount before it writes, so
    // the result of the append decides as well.
    if (!stored || s.ErrorCounters.DbErrorCount > 0) Stop();
    s.ErrorCounters.RetryCounter = 5;
  } else {
    emit Pages().SetLedColour(PageOnline, 0, LedRed);
    if (o.SampleCount == 1) {
      // Below the start trigger: the series starts again one interval later.
      StartSeries(false);
    } else {
      --o.SampleCount;
      // Each accepted sample sets the counter back to 5, so the fifth rejection in a row stops the
      // run.
      --s.ErrorCounters.RetryCounter;
      if (s.ErrorCounters.RetryCounter <= 0) {
        const QString text = LT(u"DeviceMessages", 36);
        // indexOf counts from 0, hence the 1 added for the position to replace.
        ShowWarning(ReplaceCharAt(text, QStringLiteral("5"), int16_t(text.indexOf(u'#') + 1)));
        Stop();
      }
    }
  }
  // Also runs after a rejected sample: with interval 2, samples at 0 and 2 and a rejection at 4,
  // the next one gets t = 6.
  sampleTime_ += s.Interval;
}

void OnlineRun::EndSeries() {
  auto& s = St();
  auto& info = s.ProjectFileInfo;
  info.MeasureEnd = clock_.Now();
  info.MeasureDurationText = FormatSeconds(double(ScheduleSeconds(info.MeasureStart, info.MeasureEnd)), false);
  // The port is open while a series records; this closes it.
  if (instrument_.PortOpen()) instrument_.Command(CmdClosePort);
  measuring_ = false;
  if (control_.HasSeveralSets()) {
    // The copy carries the settings the series was recorded with; the sets
    // are deleted only when the copy holds them.
    if (!store_.SaveSettings() || !store_.CopyAtScheduleEnd()) {
      ShowWarning(LT(u"OnlineTexts", u"CopyFailed"));
      Stop();
      return;
    }
    if (!control_.ClearMeasuredValues()) {
      ShowWarning(LT(u"OnlineTexts", u"ClearFailed"));
      Stop();
      return;
    }
  }
  // Asked before SelectNextValidSet can move the schedule on, so the answer concerns the series
  // just ended.
  const bool manualWithDuration = control_.IsManualStartWithDuration();
  const bool next = control_.SelectNextValidSet();
  // Otherwise active_ stays set and the following ticks wait for the next start.
  if (!next || manualWithDuration) Stop();
}
