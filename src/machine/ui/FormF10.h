#pragma once
// Page 10: the motor/generator database and the project machine's data.
#include <array>

#include "core/ui/PageForm.h"
#include "platform/ui/TickTimer.h"

class ComPortBox;
class QComboBox;

class FormF10 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF10(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  // The instrument block: choice of the instrument and the diagnosis.
  void cboSelect_Click();
  void cmdSetup_Click();
  QTimer* PageTimer() const override { return Timer1; }

  TickTimer* Timer1 = nullptr;  // online no-load measurement
  std::array<QLabel*, 3> shpLED{};
  QPushButton* cmdNoLoad = nullptr;
  std::array<QLabel*, 2> lblDevTrans{};
  QComboBox* cboSelect = nullptr;
  QComboBox* cboInterval = nullptr;
  // The serial port: its number box cboCOM and the device of the number.
  ComPortBox* portBox = nullptr;
  QComboBox* cboCOM = nullptr;
  QPushButton* cmdSetup = nullptr;
  std::array<QPushButton*, 2> cmdInfo{};
  std::array<QPushButton*, 3> cmdEdit{};
  QPushButton* cmdDatabase = nullptr;

 protected:
  void OnUnload() override;
};

// Sets up page 10 (argument 1).
void ShowMotorDataWindow(int arg);
