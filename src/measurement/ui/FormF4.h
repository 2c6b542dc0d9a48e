#pragma once
// Page 4: the online measurement.
#include <array>
#include <memory>
#include <vector>

#include "core/ui/PageForm.h"
#include "core/ui/PageWidgetsUi.h"
#include "platform/ui/TickTimer.h"

class KGrid;
class OnlineRunF4;

class FormF4 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF4(QWidget* parent = nullptr);
  ~FormF4() override;
  void InitPage(int arg) override;
  QTimer* PageTimer() const override { return Timer1; }

  TickTimer* Timer1 = nullptr;  // 50 ms timer of the online measurement
  QPushButton* cmdSTART = nullptr;
  QPushButton* cmdDrop = nullptr;
  QPushButton* cmdInfo = nullptr;
  QLabel* shpLED = nullptr;
  std::array<QLabel*, 2> lblDevTrans{};
  // The schedule of the run: its grid, its label and the timed-series icon.
  QLabel* lblScheduledMeasurements = nullptr;
  KGrid* flxTimeControl = nullptr;
  QLabel* picTimer = nullptr;
  // The online measurement run of the page (Timer1 ticks it, cmdSTART starts
  // and stops it).
  std::unique_ptr<OnlineRunF4> Online;
};

// The column list of the value grids from ColumnOrder (every column shown,
// legend and scale for the quantities).
std::vector<ValueGridColumn> ColumnListFromOrder();
void InitPageF4(int arg);
