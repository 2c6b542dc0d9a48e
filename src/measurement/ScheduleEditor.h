#pragma once
// The schedule editor of page 3 ("Zeitsteuerung"), without widgets: one entry
// of the program-wide time schedule at a time is shown, edited (start and
// stop mode, start and stop time, duration) and stored in place of the shown
// entry or as a new one, optionally repeated cyclically; a rejected entry
// marks the entries in its way and reports the conflict; the shown entry can
// be deleted. Nothing here touches the project.
//
// The form keeps its controls in step with Controls: it writes what the user
// entered there, calls the handler, and then shows Controls again. The grid
// of the tab shows TimeGridRows of the schedule, refilled whenever
// GridRevision changes, with ConflictRows in red and HighlightRow selected.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/VbRuntime.h"

class clsTimeSchedule;

// The text a duration or period box keeps while it is typed in (box 0..2:
// hours, minutes, seconds of the duration; 3..5 the same of the period): no
// number gives "00", and so does a negative number, or one above 59 in a
// minutes or seconds box; anything else stays.
QString PeriodBoxTyped(int box, const QString& text);
// The text of a duration or period box when it loses the focus: the
// whole-number part, with two digits when shorter than three characters.
QString PeriodBoxLeft(const QString& text);
// The text the cycle count box keeps while it is typed in: no number or a
// number below 1 gives "1", one above 400 gives "400".
QString CycleBoxTyped(const QString& text);
// The text of the cycle count box when it loses the focus: the whole-number
// part.
QString CycleBoxLeft(const QString& text);
// The date and time cut to its whole second (the pickers' resolution).
vb::Date WholeSecond(vb::Date d);
// The number of cyclic copies of a series that stops at stop: copy k stops
// k periods later, and the copies run while one stops no later than last.
int64_t CyclicCopyCount(vb::Date stop, int64_t period, vb::Date last);

class ScheduleEditor {
 public:
  // What the controls of the tab show.
  struct Controls {
    // cboMode(0) start mode, cboMode(1) stop mode: the selected entry.
    std::array<int, 2> Mode{0, 0};
    // Date and time of the picker pairs: 0 start, 1 stop, 2 end of the
    // repetition.
    std::array<vb::Date, 3> Picker{0, 0, 0};
    std::array<bool, 3> PickerEnabled{false, false, false};
    // txtPeriod(0..5): hours, minutes, seconds of the duration, then of the
    // cycle period.
    std::array<QString, 6> Period{QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("01"),
                                  QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("02")};
    std::array<bool, 6> PeriodEnabled{false, false, false, false, false, false};
    // chkCycle.
    bool CycleTicked = false;
    bool CycleEnabled = false;
    // optCylce: 0 a number of cycles, 1 until the end time.
    int CycleOption = 0;
    bool CycleOptionEnabled = false;
    // txtCycle.
    QString Cycles = QStringLiteral("1");
    bool CyclesEnabled = false;
  };

  // Pickers of the start = now, of the stop and the repetition end = now
  // + 1 s (whole seconds); duration 1 s, period 2 s, 1 cycle counted; then
  // the grid from the schedule and its current entry shown.
  void InitTimeControls(vb::Date now);
  // The grid refilled, its marks cleared, the current entry selected and
  // shown.
  void RefreshTimeTable();
  // Shows entry n of the schedule.
  void F3ShowSet(int32_t n);

  // Handlers of the controls; the user's entry is in Ctl when they run.
  void cboMode_click(int index);
  void OnScheduleDateChanged(int index);
  void txtPeriod_Change(int index);
  void txtPeriod_LostFocus(int index);
  void txtCycle_Change();
  void txtCycle_LostFocus();
  void chkCycle_Click();
  void optCylce_Click();
  // A click on grid row r (from 1) shows that entry and makes it current;
  // the heading row does nothing.
  void flxTimeControl_Click(int row);
  void cmdSaveDates_Click() { StoreScheduleSet(false); }
  void cmdNewDates_Click() { StoreScheduleSet(true); }
  void cmdDeleteDates_Click();

  // Cyclic copies of entry index, after it, while a copy stops no later than
  // the end: mode 0 ends cycles periods after the entry's start, mode 1 at
  // the given end time. Copies that would make the schedule hold more than
  // clsTimeSchedule::MaxSeries series are refused as a whole with a message
  // naming the bound (false; nothing added).
  bool AddCyclicTimeSets(int32_t index, int mode, int64_t period, int64_t cycles, vb::Date end);

  Controls Ctl;

  uint8_t EditStartMode = 0;
  uint8_t EditStopMode = 0;
  vb::Date EditStartTime = 0;
  vb::Date EditStopTime = 0;
  int32_t EditTerm = 1;
  int32_t EditIndex = 0;

  // True while rows of the grid are painted as conflicting: ConflictRows
  // (grid rows, from 1).
  bool ConflictRowsMarked = false;
  std::vector<int> ConflictRows;
  // The selected grid row; 0 for none.
  int HighlightRow = 0;
  // Raised whenever the grid has to be filled again from the schedule.
  int GridRevision = 0;

 private:
  clsTimeSchedule& Schedule() const;
  void StoreScheduleSet(bool asNew);
  // False when the entry was refused (conflict or a full schedule).
  bool AddTimeSet(std::optional<int32_t> index, uint8_t startMode, uint8_t stopMode, vb::Date startTime,
                  vb::Date stopTime, int32_t term);
  void ShowTimeConflict(int32_t startPos, int32_t stopPos, std::optional<int32_t> index);
  void ResetTimeGridColours();
  void SelectCurrentSetRow();
  void EnableCycleControls(bool flag);
  void SetCycleControls(bool flag);
  void SetCycleModeControls(bool untilEnd, bool flag);
  void ShowDuration(int64_t seconds);
  void UpdateCycleTerm(int64_t term);
  // Whole seconds of the boxes first..first + 2 (hours, minutes, seconds).
  int64_t PeriodSeconds(int first) const;
};
