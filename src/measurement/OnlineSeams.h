#pragma once
// What the online measurement reaches outside itself, each behind a small
// seam: the instrument, the project store and page 4's display. The program
// puts the real ones in place; tests put their own.
#include <QString>

#include "instruments/DeviceCommands.h"
#include "platform/VbRuntime.h"
#include "store/SetGridPaging.h"

// The instrument of the run.
class OnlineInstrument {
 public:
  virtual ~OnlineInstrument() = default;
  // One command to the driver; true on success (the driver's error text has
  // been shown otherwise).
  virtual bool Command(DeviceCommand code) = 0;
  virtual bool PortOpen() = 0;
  // Marks the sample just read (frequency range, start trigger).
  virtual void CheckRanges() = 0;
  // Ends the online measurement: timer, port, button, lamp, menus.
  virtual void StopMeasurement() = 0;
};

// The instrument through the command dispatcher.
class DeviceInstrument : public OnlineInstrument {
 public:
  bool Command(DeviceCommand code) override;
  bool PortOpen() override;
  void CheckRanges() override;
  void StopMeasurement() override;
};

// The project the run stores into. Every operation reports its own failures
// (warning, DbErrorCount).
class OnlineStore {
 public:
  virtual ~OnlineStore() = default;
  // The sample as set SampleCount; true when it was stored.
  virtual bool AppendSample() = 0;
  // The project keys; true when they were written.
  virtual bool SaveSettings() = 0;
  // The dated copy of the project file at the end of a series.
  virtual bool CopyAtScheduleEnd() = 0;
  // Deletes every set (and the simulated values); SetCount follows.
  virtual bool DeleteAllSets() = 0;
  // The same for the user's drop of the measured values, which also ends the
  // simulation: bASMSim false, stored with the deletion.
  virtual bool DropMeasuredValues() { return DeleteAllSets(); }
};

// The open project file.
class ProjectOnlineStore : public OnlineStore {
 public:
  bool AppendSample() override;
  bool SaveSettings() override;
  bool CopyAtScheduleEnd() override;
  bool DeleteAllSets() override;
  bool DropMeasuredValues() override;
};

// Page 4's display as the run drives it. Every hook may draw nothing.
class OnlinePageView {
 public:
  virtual ~OnlinePageView() = default;
  // Timer1 on or off.
  virtual void SetTimerEnabled(bool /*enabled*/) {}
  // A series starts: start and end labels show the start, the elapsed time 0.
  virtual void ShowSeriesStart(vb::Date /*start*/) {}
  // The elapsed time of the series.
  virtual void ShowElapsed(const QString& /*text*/) {}
  // Chart and counters: mode 0 resets the counters, 1 adds the stored sample.
  virtual void UpdateOnlineChart(int /*mode*/) {}
  // The live table of configurations 4 and 5.
  virtual void ShowLiveValues() {}
  // The method label of the machine configurations.
  virtual void ShowMethod(const QString& /*name*/) {}
  // The timed-series icon.
  virtual void SetTimerIconVisible(bool /*visible*/) {}
  // The schedule grid's highlight: row (from 1) of the current series, 0 off.
  virtual void HighlightScheduleRow(int /*row*/) {}
  // The value grid without rows; in configurations 4 and 5 the live table
  // with its headings and no values.
  virtual void ClearValueGrids() {}
  // The value grid and its scroll bar.
  virtual OnlineGridView& Grid() { return grid_; }

 private:
  class NoGrid : public OnlineGridView {
   public:
    SetScrollBar& ScrollBar() override { return bar_; }
    void FillGrid() override {}

   private:
    PlainScrollBar bar_;
  };
  NoGrid grid_;
};
