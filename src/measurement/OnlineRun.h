#pragma once
// The online measurement of page 4: the start/stop button, the 50 ms tick,
// the start and end of each series of the schedule, and one sample per
// interval on a fixed grid of nominal due times, stored as a numbered set.
//
// The run is driven from outside: the page's timer calls Tick every 50 ms,
// its start button calls StartStopClicked. The clock, the instrument, the
// store and the page's display are seams, so the run holds no widget.
//
// Timing: the due times are kept on the monotonic clock. At each series
// start the seconds-since-midnight clock is taken from the wall clock once
// and then advanced by the monotonic clock, so a step of the wall clock
// moves neither a due time nor the elapsed time. The stored values keep
// their meaning: t on the nominal grid, LastSampleTimer in single precision,
// DayCount counting midnights, MeasureStart/MeasureEnd as dates and times.
#include <QString>
#include <cstdint>

#include "measurement/OnlineClock.h"
#include "measurement/TimeManaging.h"
#include "platform/VbRuntime.h"

class OnlineInstrument;
class OnlinePageView;
class OnlineStore;

class OnlineRun {
 public:
  OnlineRun(OnlineClock& clock, OnlineInstrument& instrument, OnlineStore& store, OnlinePageView& view);

  // cmdSTART: stops a running run; otherwise chooses the next series and
  // arms the run (the first tick starts it).
  void StartStopClicked();
  // One tick of Timer1. A tick that comes while the previous one is still
  // running (it waits for the instrument) is skipped.
  void Tick();

  // Timer1 enabled: the run waits for a series or records one.
  bool Active() const { return active_; }
  // A series is being recorded.
  bool Measuring() const { return measuring_; }
  // Ticks skipped because one was still running.
  int64_t SkippedTicks() const { return gate_.Skipped(); }
  // Samples read from the instrument since the run object was made.
  int64_t SamplesRead() const { return samplesRead_; }
  // The elapsed time shown last.
  const QString& ElapsedText() const { return elapsedText_; }
  // t of the next sample.
  double SampleTime() const { return sampleTime_; }

  // The method chosen on the page for the machine configurations.
  int16_t SelectedMethod = 0;

  ScheduleControl& Control() { return control_; }

 private:
  void Stop();
  // Opens and prepares the instrument, or closes it when it is open. False
  // when a failure has stopped the run.
  bool StartStopDevice();
  void StartSeries(bool firstNow);
  void TakeSample();
  void EndSeries();
  // The seconds-since-midnight clock of the series, single precision.
  float SeriesClock();

  OnlineClock& clock_;
  OnlineInstrument& instrument_;
  OnlineStore& store_;
  OnlinePageView& view_;
  ScheduleControl control_;

  bool active_ = false;
  bool measuring_ = false;
  TickGate gate_;
  int64_t samplesRead_ = 0;
  double sampleTime_ = 0;
  QString elapsedText_;
  // The series clock: the wall clock's seconds since midnight at monotonic
  // reading anchorMono_.
  double anchorMono_ = 0;
  double anchorDay_ = 0;
};
