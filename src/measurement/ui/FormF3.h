#pragma once
// Page 3: the instrument configuration. Tab "A" the instrument, its port and
// interval, the beep and the diagnosis; tab "B" the transformer ratios of the
// project and of the instrument, the diagram scale ends, the start trigger
// and the counter reset; tab "C" the measurement schedule (fraTimeControl).
#include <array>

#include "core/ui/PageForm.h"

class ComPortBox;
struct DeviceBlock;
class FieldCheckGroup;
class KTabStrip;
class QCheckBox;
class QComboBox;
class ScheduleEditorF3;
class QFrame;
class QGroupBox;

class FormF3 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF3(QWidget* parent = nullptr);
  void InitPage(int arg) override;
  bool CanGoForward() override;
  bool CanGoBack() override;

  // Handlers of tab "A".
  void cboSelect_Click();
  void cmdDiag_Click();
  // A typed interval: whole seconds within the instrument's limits
  // (IntervalLimitsOf: from the list's first entry up to 60). False when the
  // range warning was shown (Interval unchanged).
  bool cboInterval_LostFocus();
  void chkTakt_Click();
  // Handlers of tab "B" (k: 0 U prim, 1 U sec, 2 I prim, 3 I sec).
  void cboTrans_Change(int k);
  // A typed transformer value of the project (cboTrans) or of the instrument
  // (cboDevTrans): false when it was refused (no finite number, or above
  // MaxTypedSetting) with the warning naming the field; nothing stored.
  bool cboTrans_LostFocus(int k);
  void cboDevTrans_Change(int k);
  bool cboDevTrans_LostFocus(int k);
  void cmdDevTrans_Click(int index);
  void cboEnd_Click(int k);
  void cboTrigger_LostFocus(int i);
  void cmdReset_Click();

  // The instrument list, port and interval while a diagnosis runs (flag 1:
  // usable, any other value: locked).
  void EnableF3Settings(int flag);
  // The instrument's transformer values into cboDevTrans(0..3) and the ratio
  // labels lblDevTrans(0..1).
  void ShowDeviceTransformer();

  KTabStrip* tabPage = nullptr;
  std::array<QWidget*, 3> fraInvisible{};
  // The schedule editor's place on tab "C".
  QWidget* fraTimeControl = nullptr;
  // The schedule editor in fraTimeControl.
  ScheduleEditorF3* scheduleEditor = nullptr;

  QComboBox* cboSelect = nullptr;
  QFrame* Picture1 = nullptr;
  std::array<QLabel*, 5> lblText{};
  std::array<QLabel*, 6> lblWiringtext{};
  ComPortBox* portBox = nullptr;
  QComboBox* cboCOM = nullptr;  // the port number box of portBox
  QLabel* lblCom = nullptr;
  QComboBox* cboInterval = nullptr;
  QLabel* lblInterval = nullptr;
  QCheckBox* chkTakt = nullptr;
  QLabel* lblStatus = nullptr;
  QPushButton* cmdDiag = nullptr;
  std::array<QLabel*, 3> shpLED{};

  // Project transformers.
  std::array<QComboBox*, 4> cboTrans{};
  std::array<QLabel*, 2> lblTrans{};
  // Instrument transformers: primary and secondary voltage, primary and
  // secondary current.
  std::array<QComboBox*, 4> cboDevTrans{};
  std::array<QLabel*, 4> lblValDevTrans{};
  std::array<QLabel*, 2> lblDevTrans{};
  // "Übersetzung:" captions: 0, 1 project, 2, 3 instrument.
  std::array<QLabel*, 4> lblRatio{};
  std::array<QPushButton*, 2> cmdDevTrans{};
  std::array<QComboBox*, 6> cboEnd{};
  std::array<QLabel*, 6> lblEnd{};
  std::array<QComboBox*, 2> cboTrigger{};
  QPushButton* cmdReset = nullptr;

  // The typed fields, checked when they are left.
  FieldCheckGroup* fieldChecks = nullptr;

 protected:
  void OnUnload() override;

 private:
  // The parts of the page, built by the constructor.
  void BuildInstrumentTab();
  void BuildSettingsTab();
  QGroupBox* BuildTransformerBox(int side);
  void BuildScheduleTab();
  void ConnectEvents();
  // The page's instrument block: list, interval box and wiring labels.
  DeviceBlock InstrumentBlock() const;
  // The name of transformer box k in a warning: its group and caption.
  QString TransformerFieldName(int k, bool instrument) const;
  // Both project ratio labels from the stored values.
  void ShowTransformerLabels();
  // The stored scale end k in its pick list (a value that is no entry is
  // shown without being added).
  void ShowScaleEnd(int k);
};

void InitPageF3(int arg);
