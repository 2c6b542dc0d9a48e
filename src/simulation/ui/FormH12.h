#pragma once
// "Simulation - ASM Auswahl": the choice of the comparison machine (machine
// II) from the motor database, optionally narrowed down by pole pairs,
// Pmech, U and f. The table page hides itself while the dialog is shown;
// OK takes the current machine, runs the simulation and shows the page with
// the machine II grid; Abbrechen only returns to the page.
#include <array>

#include "simulation/ui/SimulationDialog.h"

class MachineChoiceModel;
class MotorBrowser;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class FormH12 : public SimulationDialog {
  Q_OBJECT
 public:
  // Hides the page and shows the dialog beside it (a single instance; a
  // second call brings the one shown to the front).
  static FormH12* Open(FormF6* page);
  // The dialog shown, or nullptr.
  static FormH12* Current();

  explicit FormH12(FormF6* page, QWidget* parent = nullptr);
  ~FormH12() override;

  void cmdAbort_Click();
  void cmdOK_Click();
  void cmdSearch_Click();
  // The position caption of the current row ("3/17").
  void adoBrowse_MoveComplete();
  void txtSearch_LostFocus(int index);
  // The row of the motor list that is current, -1 when none.
  int CurrentRow() const;

  MotorBrowser* browser = nullptr;
  MachineChoiceModel* model = nullptr;
  QLabel* adoBrowse = nullptr;
  QTableView* GridBemess = nullptr;
  QGroupBox* fraSearch = nullptr;
  std::array<QLineEdit*, 4> txtSearch{};
  std::array<QLabel*, 4> lblSearch{};  // Label1, Label2, Label3, Label5
  QLabel* Label4 = nullptr;
  QLineEdit* txtComment = nullptr;
  QPushButton* cmdSearch = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdAbort = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The machine the dialog opens on: its row current and its data in the
  // boxes.
  void ShowMachineInSearch();
  // "Abbrechen", Escape and the close box only show the page again.
  void ReturnToPage() override;
};
