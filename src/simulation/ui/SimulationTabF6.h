#pragma once
// Tab "E" of page 6: the measured sets of machine I (index 0) beside the
// simulated sets of machine II (index 1), both paging through the same sets.
// The right half and the simulation buttons (information, comparison,
// evaluation, print) wait for a simulation. The page hosts the tab through
// SimulationTabPart; the tab reaches back to the page for its value table.
#include <array>

#include <QWidget>

#include "evaluation/ui/FormF6.h"

class KGrid;
class QLabel;
class QPushButton;
class QScrollBar;

class SimulationTabF6 : public QWidget, public SimulationTabPart {
  Q_OBJECT
 public:
  SimulationTabF6(FormF6& page, QWidget* parent);
  // The tab of a page 6, or nullptr when the page has none.
  static SimulationTabF6* Of(FormF6* page);

  QWidget* TabWidget() override { return this; }
  void ShowSimulationColumn(int index) override;
  void SyncSimGrids(int index) override;
  void EnableSimulationView() override;
  // After OK in an options dialog: the evaluation runs again (with the
  // simulated sets), then the page's tabs show its results.
  void Reevaluate() override;

  void ShowMachineLabels(int index);
  void SetupSimGrid(int index);
  void FillSimGridMeasured();
  void FillSimGridSimulated();
  void scrSimul_Change(int index, int value);
  void flxSimul_RowColChange(int index, int row);
  void cmdChoice_Click();
  // The simulation dialogs; each hides the page while it is shown.
  void cmdCompare_Click();
  void cmdEvaluation_Click();
  void cmdInfo_Click();
  // Shows the page again when a simulation dialog closes. The comparison
  // pages through the sets of the value table and may choose another
  // current set: the value table shows its page again and every grid marks
  // the current set.
  void ReturnFromSimulationDialog();

  FormF6& Page() const { return page_; }

  std::array<KGrid*, 2> flxSimul{};
  std::array<QScrollBar*, 2> scrSimul{};
  std::array<QLabel*, 2> Label1{};
  std::array<QLabel*, 2> lblInfo{};
  // Captions "Pmech [kW]:", "n [rpm]:", "U [V]:", "I [A]:", "f [Hz]:",
  // "cos Phi:" (Label3..Label8) and the rated values beside them.
  std::array<std::array<QLabel*, 6>, 2> lblRatedCaption{};
  std::array<QLabel*, 2> lblPmech{}, lblN{}, lblU{}, lblI{}, lblF{}, lblCosPhi{};
  QPushButton* cmdChoice = nullptr;
  QPushButton* cmdCompare = nullptr;
  QPushButton* cmdEvaluation = nullptr;
  // Its handler is the print part's (printing/ui/SimulationPrintF6.h).
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdInfo = nullptr;

 private:
  // One page of sets into a simulation grid (0 measured, 1 simulated).
  void FillSimGrid(int index);
  // The height of a simulation grid and its bar for a page of sets.
  void LayoutSimGrid(int index);

  FormF6& page_;
};
