#pragma once
// "Simulation - Auswertung": the evaluation of the measured sets of machine
// I beside that of the simulated sets of machine II, energy and costs on tab
// "A", utilisation on tab "B". It shows results only. The table page hides
// itself while the dialog is shown; OK returns to it. The dialog opens wide
// enough to show each grid whole where the screen has room; the captions of
// the machines lie over their own columns and scroll sideways with the grid.
#include <array>

#include "simulation/ui/SimulationDialog.h"

class KGrid;
class KTabStrip;
class QLabel;
class QPushButton;

class FormH14 : public SimulationDialog {
  Q_OBJECT
 public:
  // Hides the page and shows the dialog (a single instance; a second call
  // brings the one shown to the front).
  static FormH14* Open(FormF6* page);
  static FormH14* Current();

  explicit FormH14(FormF6* page, QWidget* parent = nullptr);
  ~FormH14() override;

  // Fills the machine labels and both grids from the results in memory.
  void ShowSimEvaluation();
  void ShowEvaluationHeader();
  void cmdOK_Click();
  void TabEvaluation_Click();

  KTabStrip* TabEvaluation = nullptr;
  std::array<QWidget*, 2> fraInvisible{};
  KGrid* flxEnergie = nullptr;
  KGrid* flxAuslastung = nullptr;
  std::array<QLabel*, 2> Label1{};  // machine I, above its value columns
  std::array<QLabel*, 2> Label2{};  // machine II, above its value columns
  QPushButton* cmdOK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildFrame(int index, KGrid*& grid, const QString& name);
  KGrid* Grid(int index) const { return index == 0 ? flxEnergie : flxAuslastung; }
  // Each machine's value columns widened, where its caption needs more
  // room than they have together.
  void FitMachineColumns(int index);
  // The machine labels over the value columns of each machine, as far as
  // the grid shows them, at the grid's sideways scroll.
  void PlaceMachineLabels(int index);
  // The width of the dialog that shows the wider grid whole.
  int WidthForWholeGrids() const;
};
