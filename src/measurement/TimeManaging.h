#pragma once
// The schedule control of the online measurement: which series comes next,
// whether the current one is due to start or to stop, the countdown to a
// timed start and the stop moment of a series that starts. All times are
// compared in whole seconds (ScheduleSeconds).
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/VbRuntime.h"

class OnlineClock;
class OnlinePageView;
class OnlineStore;
class clsTimeSchedule;

// The texts of the schedule grids (page 3's editor, page 4's schedule): the
// heading row "", "Startzeit", "Endzeit", "Dauer", then one row per series:
// its number, the start ("Manuell" or the date and time), the stop ("Manuell"
// or the date and time) and the duration.
using TimeGridRow = std::array<QString, 4>;
TimeGridRow TimeGridHeadings();
std::vector<TimeGridRow> TimeGridRows(const clsTimeSchedule& schedule);

class ScheduleControl {
 public:
  ScheduleControl(OnlineClock& clock, OnlinePageView& view, OnlineStore& store)
      : clock_(clock), view_(view), store_(store) {}

  // Makes the next series still to be measured current and shows it; false
  // (CurrentSet kept, no highlight) when there is none.
  bool SelectNextValidSet();
  // mode 0: highlight off; 1: the row of the current series.
  void HighlightOnlineSetRow(uint8_t mode);
  // The current series may start now.
  bool IsStartDue();
  // "Auto-START in: hh:mm:ss" for a timed start; empty for a manual one.
  QString AutoStartCountdownCaption();
  // The caption above on the start button (nothing for a manual start).
  void ShowAutoStartCountdown();
  // StopMoment for the series that has just started.
  void ArmStopTime();
  // The series being recorded has reached its stop moment.
  bool IsStopDue();
  bool IsManualStartWithDuration() const;
  bool HasSeveralSets() const;
  // Deletes every set of the project and empties the page's grids; false
  // when the sets could not be deleted. The user's drop (dropSimulation)
  // ends the simulation with them (OnlineStore::DropMeasuredValues).
  bool ClearMeasuredValues(bool dropSimulation = false);

  // The moment at which the series being recorded stops.
  vb::Date StopMoment = 0;

 private:
  clsTimeSchedule& Schedule() const;

  OnlineClock& clock_;
  OnlinePageView& view_;
  OnlineStore& store_;
};
