#pragma once
// The online no-load measurement of the machine data page: readings of the
// power analyser at the chosen interval until seven valid ones agree within
// 5 %; their means become the machine's no-load power, voltage, current and
// frequency.
//
// The run is driven from outside: the page's 50 ms timer calls Tick, its
// no-load button calls StartCancelClicked. The clock, the instrument and the
// page's fields are seams, so the run holds no widget.
//
// Timing: the due times lie on a fixed grid one interval apart, the first
// one interval after the start, kept on the monotonic clock (RunDayClock):
// a step of the wall clock produces no burst of readings and no gap.
// LastSampleTimer (single precision) and DayCount keep their meaning.
#include <QString>
#include <array>
#include <cstdint>

#include "measurement/OnlineClock.h"
#include "measurement/OnlineSeams.h"

// The four no-load fields: 0 P [kW], 1 U [V], 2 I [A], 3 f [Hz].
using NoLoadTexts = std::array<QString, 4>;

// The page's share of the run. Every hook may draw nothing.
class NoLoadView {
 public:
  virtual ~NoLoadView() = default;
  // Timer1 on or off.
  virtual void SetTimerEnabled(bool /*enabled*/) {}
  // The texts of the four no-load fields.
  virtual void ShowFields(const NoLoadTexts& /*texts*/) {}
};

// The instrument of the no-load run: the driver dispatcher; its stop ends
// the no-load measurement of page 10 (timer, port, controls, caption).
class NoLoadDeviceInstrument : public DeviceInstrument {
 public:
  void StopMeasurement() override;
};

// The field texts of one reading: P in kW and U, I rounded half up to three
// decimals, f to two, as the locale's number texts.
NoLoadTexts NoLoadFieldTexts(double P, double U, double I, double f);
// Rows 1..7 of NoLoadTable: their means go into row 0; true when every
// reading x of every column lies within 5 % of x from its column's mean.
bool NoLoadReadingsStable();

class NoLoadRun {
 public:
  // Valid readings the stability test needs.
  static constexpr int16_t ReadingsNeeded = 7;
  // Readings that may be taken before an invalid or failed one ends the run.
  static constexpr int32_t ReadingsTolerated = 12;

  NoLoadRun(OnlineClock& clock, OnlineInstrument& instrument, NoLoadView& view);

  // cmdNoLoad: cancels a running measurement (fields emptied); otherwise
  // opens the port, starts the instrument and arms the timer.
  void StartCancelClicked();
  // One tick of Timer1. A tick that comes while the previous one still waits
  // for the instrument is skipped.
  void Tick();

  // Timer1 enabled: the measurement runs.
  bool Active() const { return active_; }
  // What the four fields show.
  const NoLoadTexts& Fields() const { return fields_; }
  // Ticks skipped because one was still running.
  int64_t SkippedTicks() const { return gate_.Skipped(); }

 private:
  // The measurement ends (StopF10Online).
  void Stop();
  // Ends the measurement with empty fields and model message code.
  void Fail(int16_t code);
  void Process();
  void SetFields(const NoLoadTexts& texts);
  void SetAllFields(const QString& text);

  OnlineClock& clock_;
  OnlineInstrument& instrument_;
  NoLoadView& view_;
  RunDayClock day_;

  bool active_ = false;
  // A failed reading of this run has been reported.
  bool readFailureShown_ = false;
  TickGate gate_;
  NoLoadTexts fields_;
};
