#pragma once
// Page 3: the instrument configuration.
#include <array>

#include "core/ui/PageForm.h"

class QComboBox;

class FormF3 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF3(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  QComboBox* cboSelect = nullptr;
  QPushButton* cmdDiag = nullptr;
  std::array<QPushButton*, 2> cmdDevTrans{};
  QPushButton* cmdReset = nullptr;
  std::array<QLabel*, 3> shpLED{};
  QComboBox* cboDevTrans = nullptr;
  QLabel* lblValDevTrans = nullptr;
  QLabel* lblDevTrans = nullptr;
  std::array<QLabel*, 6> lblWiringtext{};
};

void InitPageF3(int arg);
