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

  // Handlers of the instrument block.
  void cboSelect_Click();
  void cmdDiag_Click();
  void cmdDevTrans_Click(int index);
  void cmdReset_Click();
  // A typed interval: whole seconds from the list's first entry up to 60.
  void cboInterval_LostFocus();
  // The instrument list, port and interval while a diagnosis runs (flag 1:
  // usable, any other value: locked).
  void EnableF3Settings(int flag);
  // The instrument's transformer values into cboDevTrans(0..3) and the ratio
  // labels lblDevTrans(0..1).
  void ShowDeviceTransformer();

  QComboBox* cboSelect = nullptr;
  QComboBox* cboInterval = nullptr;
  QPushButton* cmdDiag = nullptr;
  std::array<QPushButton*, 2> cmdDevTrans{};
  QPushButton* cmdReset = nullptr;
  std::array<QLabel*, 3> shpLED{};
  // Instrument transformers: primary and secondary voltage, primary and
  // secondary current.
  std::array<QComboBox*, 4> cboDevTrans{};
  std::array<QLabel*, 4> lblValDevTrans{};
  std::array<QLabel*, 2> lblDevTrans{};
  std::array<QLabel*, 6> lblWiringtext{};

 private:
  // Reads box k, stores it in the instrument's transformer values (the
  // project is not marked modified) and rewrites the ratio labels.
  void StoreDevTrans(int k);
};

void InitPageF3(int arg);
