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
  OnlineGridView& Grid() override { return grid_; }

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
    void FillGrid() override {}
  };

  FormF4& form_;
  SystemOnlineClock clock_;
  DeviceInstrument instrument_;
  ProjectOnlineStore store_;
  GridAdapter grid_;
  std::unique_ptr<OnlineRun> run_;
};
