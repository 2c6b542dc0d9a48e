#pragma once
// "Simulation - Drucken": the parts and set range of the simulation report,
// the printer, and the measured and simulated sets side by side. The two
// grids page together, one page of sets at a time, starting around the
// current set. The table page hides itself while the dialog is shown; OK
// shows it again.
#include <array>

#include "simulation/ui/SimulationDialog.h"

class KGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class FormH16 : public SimulationDialog {
  Q_OBJECT
 public:
  // Hides the page and shows the dialog (a single instance; a second call
  // brings the one shown to the front). OK shows the page again.
  static FormH16* Open(FormF6* page);
  static FormH16* Current();

  explicit FormH16(FormF6* page, QWidget* parent = nullptr);
  ~FormH16() override;

  // Fills the dialog: range and switches, both grids on the page of the
  // current set.
  void ShowSimPrintSelection();
  void ShowPrintRange();
  void SetupPrintSelGrid(int index);
  void FillPrintSelGridMeasured();
  void FillPrintSelGridSimulated();

  // Event handlers (control arrays get the index).
  void cboPrinters_Click(int item);
  void cmdOK_Click();
  void cmdPrint_MouseMove();
  void cmdSelectAll_Click();
  void cmdPrint_Click();
  void cmdPrinter_Click();
  void scrMotor_Change(int index, int value);
  void chkMotor_Click(int index, bool checked);
  void txtSatz_Click(int index);
  void txtSatz_LostFocus(int index);

  QGroupBox* fraPrint = nullptr;
  // 0 "Projektübersicht", 1 "Auswertung", 2 and 3 the value tables of
  // machines I and II (below their grids).
  std::array<QCheckBox*, 4> chkMotor{};
  QLabel* lblSelection = nullptr;
  std::array<QLineEdit*, 2> txtSatz{};  // first and last set of the range
  QLabel* Label2 = nullptr;
  QPushButton* cmdSelectAll = nullptr;
  std::array<QLabel*, 2> lblMotor{};
  std::array<KGrid*, 2> flxMotor{};  // 0 measured sets, 1 simulated sets
  std::array<QScrollBar*, 2> scrMotor{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdPrint = nullptr;
  QLabel* lblPrinter = nullptr;
  QComboBox* cboPrinters = nullptr;
  // The printer set-up; kept out of reach like the button it replaces.
  QPushButton* cmdPrinter = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillPrintSelGrid(int index);
  // The height of a grid and its bar for a page of sets.
  void LayoutPrintSelGrid(int index);
  // Both range boxes from StartAtSet and StopAtSet.
  void ShowRangeBoxes();
};
