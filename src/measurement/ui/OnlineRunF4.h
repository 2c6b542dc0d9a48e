#pragma once
// Page 4's side of the online measurement: the run with the system's clocks,
// the instrument through the dispatcher and the open project, and the
// page's controls behind the run's display hooks.
#include <memory>

#include "measurement/OnlineClock.h"
#include "measurement/OnlineRun.h"
#include "measurement/OnlineSeams.h"

class FormF4;
class QScrollBar;
class KGrid;

class OnlineRunF4 : public OnlinePageView {
 public:
  explicit OnlineRunF4(FormF4& form);
  ~OnlineRunF4() override;

  OnlineRun& Run() { return *run_; }

  // The page set-up's share: the schedule grid from the schedule, the first
  // series current, the next valid one chosen.
  void InitOnlineTimeControl();

  void SetTimerEnabled(bool enabled) override;
  void SetTimerIconVisible(bool visible) override;
  void HighlightScheduleRow(int row) override;
  // The method of the run on tab "C".
  void ShowMethod(const QString& name) override;
  OnlineGridView& Grid() override { return grid_; }
  // The chart on Picture1, the counters lblCount_0..3 and the live table
  // flxExtraValues; each draws nothing when its control is missing.
  void UpdateOnlineChart(int mode) override;
  void ShowLiveValues() override;
  void ShowSeriesStart(vb::Date start) override;
  void ShowElapsed(const QString& text) override;
  void ClearValueGrids() override;
  // Lays out the live table (configurations 4 and 5).
  void BuildLiveTable();

 private:
  class ScrollAdapter : public SetScrollBar {
   public:
    QScrollBar* bar = nullptr;
    PlainScrollBar plain;  // when the page has no scroll bar
    void SetRange(int16_t min, int16_t max) override;
    int16_t Max() const override;
    void SetValue(int16_t value) override;
  };
  class GridAdapter : public OnlineGridView {
   public:
    ScrollAdapter scroll;
    SetScrollBar& ScrollBar() override { return scroll; }
    void FillGrid() override;
    FormF4* form = nullptr;
  };

  FormF4& form_;
  SystemOnlineClock clock_;
  DeviceInstrument instrument_;
  ProjectOnlineStore store_;
  GridAdapter grid_;
  std::unique_ptr<OnlineRun> run_;
};
