#pragma once
// Page 4: the online measurement.
#include <array>
#include <vector>

#include "core/ui/PageForm.h"
#include "core/ui/PageWidgetsUi.h"

class QTimer;

class FormF4 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF4(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  QTimer* PageTimer() const override { return Timer1; }

  QTimer* Timer1 = nullptr;  // 50 ms timer of the online measurement
  QPushButton* cmdSTART = nullptr;
  QPushButton* cmdDrop = nullptr;
  QPushButton* cmdInfo = nullptr;
  QLabel* shpLED = nullptr;
  std::array<QLabel*, 2> lblDevTrans{};
};

// The column list of the value grids from ColumnOrder (every column shown,
// legend and scale for the quantities).
std::vector<ValueGridColumn> ColumnListFromOrder();
void InitPageF4(int arg);
