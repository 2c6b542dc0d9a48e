#pragma once
// Page 4: the online measurement. Tab "A" shows the settings the run uses,
// the schedule and the counters of the current measurement; tab "B" the chart
// and the paged grid of the stored sets; tab "C" (machine configurations) the
// rated data of the project machine; tab "D" (per-phase recorder
// configurations) the live table.
#include <array>
#include <memory>
#include <vector>

#include "core/ui/PageForm.h"
#include "core/ui/PageWidgetsUi.h"
#include "measurement/OnlineClock.h"
#include "measurement/OnlineRun.h"
#include "measurement/OnlineSeams.h"
#include "platform/ui/TickTimer.h"

class KGrid;
class KTabStrip;
class OnlineRunF4;
class QScrollBar;

class FormF4 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF4(QWidget* parent = nullptr);
  ~FormF4() override;
  void InitPage(int arg) override;
  QTimer* PageTimer() const override { return Timer1; }

  // Tab "C": the rated data of the project machine and the method combo.
  void ShowMachineDataF4();
  // Both value grids in the order of ColumnOrder.
  void SetupGridF4();
  // Up to GridRows(0) sets from FirstVisibleSet(0) on.
  void FillGridF4();
  // The method of the run on tab "C", with "nur Anzeige:" beside the combo.
  void ShowMethod(const QString& name);

  // Event handlers.
  void cmdDrop_Click();
  void cboEngine_Click(int index);
  void ScrollFlex_Change(int value);
  void flxvalues_MouseMove(int row, int col);
  void flxHeader_MouseMove(int row, int col);
  void flxHeader_MouseUp(Qt::MouseButton button, int row, int col);

  TickTimer* Timer1 = nullptr;  // 50 ms timer of the online measurement
  QPushButton* cmdSTART = nullptr;
  QLabel* shpLED = nullptr;

  KTabStrip* tabPage = nullptr;
  std::array<QWidget*, 4> fraInvisible{};  // the frames of tabs "A".."D"

  // Tab "A".
  QLabel* lblDeviceName = nullptr;
  QPushButton* cmdInfo = nullptr;
  std::array<QLabel*, 2> lblTrans{};
  std::array<QLabel*, 2> lblDevTrans{};
  std::array<QLabel*, 2> lblTrigger{};
  QLabel* lblTakt = nullptr;
  QLabel* lblInterval = nullptr;
  // The schedule of the run: its grid, its label and the timed-series icon.
  QLabel* lblScheduledMeasurements = nullptr;
  KGrid* flxTimeControl = nullptr;
  QLabel* picTimer = nullptr;
  std::array<QLabel*, 3> lblTitles{};
  std::array<QLabel*, 4> lblCount{};
  QPushButton* cmdDrop = nullptr;

  // Tab "B" (the chart, the method combo and the grids come from
  // AddValueGridControls).
  KGrid* flxHeader = nullptr;
  KGrid* flxvalues = nullptr;
  QScrollBar* ScrollFlex = nullptr;
  QComboBox* cboEngine = nullptr;
  QLabel* lblEngineExtra = nullptr;

  // Tab "C".
  QLabel* lblComment = nullptr;
  std::array<QLabel*, 10> lblEnData{};
  QLabel* lblMethod = nullptr;

  // Tab "D".
  KGrid* flxExtraValues = nullptr;

  // The online measurement run of the page (Timer1 ticks it, cmdSTART starts
  // and stops it).
  std::unique_ptr<OnlineRunF4> Online;

 protected:
  // While the page is shown, clicks on its tabs, grids and scroll bar, wheel
  // notches over its grids and scroll bar, and drags of the scroll bar
  // during a tick's exchange are kept and run after the tick.
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  QWidget* BuildSettingsTab();
  QWidget* BuildValuesTab();
  QWidget* BuildMachineTab();
  QWidget* BuildOverviewTab();
  // The heights of the grids from their row height.
  void LayoutGrids();

  // Whether the value grid's last fill showed the newest sets (or all of
  // them): a resize keeps such a grid on the newest sets.
  bool newestShown_ = true;
};

// The column list of the value grids from ColumnOrder (every column shown,
// legend and scale for the quantities).
std::vector<ValueGridColumn> ColumnListFromOrder();
void InitPageF4(int arg);

// Page 4's side of the online measurement: the run with the system's clocks,
// the instrument through the dispatcher and the open project, and the
// page's controls behind the run's display hooks.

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
    void SetPageStep(int16_t step) override;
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
