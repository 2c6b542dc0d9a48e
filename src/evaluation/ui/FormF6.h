#pragma once
// Page 6: the tabular evaluation.
//
// Page 6 shows the stored sets as a paged value table (tab "A") and the
// results of the evaluation over all sets: extremes (tab "B"), energy and
// costs (tab "C"), machine utilisation (tab "D") and the simulation (tab
// "E") in the machine configurations. Below the tabs it chooses the parts of
// the export and starts it.
#include <array>

#include "core/ui/PageForm.h"

class KGrid;
class KTabStrip;
class QCheckBox;
class QComboBox;

class FormF6 : public PageForm {
  Q_OBJECT
 public:
  explicit FormF6(QWidget* parent = nullptr);
  void InitPage(int arg) override;

  // Enabled of the tabs, the export, the paging and the set buttons.
  void EnableF6Controls(bool enabled);
  // The columns of the value table from ColumnOrder.
  void SetupGridF6();
  // One page of the value table from FirstVisibleSet(0) on.
  void FillGridF6();
  // Highlights the row of CurrentSet when it is on the page shown.
  void PositionGridF6();
  // The labels and result tables of tabs "B" to "E" from the results in
  // memory (the evaluation is not run).
  void RefreshEvaluationTabs();

  // Event handlers (control arrays get the index).
  void ScrollFlex_Change(int value);
  void flxvalues_RowColChange(int row);
  void flxvalues_MouseUp(Qt::MouseButton button, int row);
  void flxvalues_MouseMove(int row);
  void cmdSet_Click(int index);
  void chkValue_Click(int index, bool checked);
  void cmdOptions_Click(int index);
  void cmdInfo_Click();
  void cmdExcel_Click();

  KTabStrip* TabEvaluation = nullptr;
  std::array<QWidget*, 5> fraInvisible{};  // the frames of tabs "A".."E"

  // Tab "A".
  std::array<QLabel*, 3> lblAll{};
  std::array<QLabel*, 3> lblTime{};  // begin, end, duration of the measurement
  KGrid* flxvalues = nullptr;
  QScrollBar* ScrollFlex = nullptr;
  QLabel* lblCorrected = nullptr;
  std::array<QPushButton*, 3> cmdSet{};  // first, last, go to set

  // Tabs "B", "C", "D"; cmdOptions 0 and 2 the time window, 1 the tariffs.
  KGrid* flxExtrem = nullptr;
  KGrid* flxEnergy = nullptr;
  KGrid* flxASM = nullptr;
  QLabel* lbltWindow = nullptr;
  QLabel* lbltWindow2 = nullptr;
  QLabel* lblZyklenCount = nullptr;
  std::array<QPushButton*, 3> cmdOptions{};

  // Tab "E": the measured sets of machine I (index 0) beside the simulated
  // sets of machine II (index 1), both paging through the same sets. The
  // right half and the simulation buttons (information, comparison,
  // evaluation, print) wait for a simulation.
  QWidget* BuildSimulationTab();
  void ShowSimulationColumn(int index);
  void ShowMachineLabels(int index);
  void SetupSimGrid(int index);
  void FillSimGridMeasured();
  void FillSimGridSimulated();
  void SyncSimGrids(int index);
  void EnableSimulationView();
  void scrSimul_Change(int index, int value);
  void flxSimul_RowColChange(int index, int row);
  void flxSimul_Scroll(int index, int firstColumn);
  void cmdChoice_Click();
  // The simulation dialogs; each hides the page while it is shown.
  void cmdCompare_Click();
  void cmdEvaluation_Click();
  void cmdPrint_Click();
  // Shows the page again when a simulation dialog closes. The comparison
  // pages through the sets of the value table and may choose another
  // current set: the value table shows its page again and every grid marks
  // the current set.
  void ReturnFromSimulationDialog();
  // After OK in an options dialog: the evaluation runs again (with the
  // simulated sets), then the tabs show its results.
  void Reevaluate();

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
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdInfo = nullptr;

  // Below the tabs: the parts of the export (0 value table, 1 evaluation).
  std::array<QCheckBox*, 2> chkValue{};
  QPushButton* cmdExcel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildValuesTab();
  QWidget* BuildResultTab(KGrid*& grid, QLabel*& label, const QString& labelName, const QString& labelText,
                          int optionsIndex);
  // The value table takes the height the tab leaves it.
  void LayoutValueGrid();
  // After the table's height changed the number of its rows: scroll range
  // and page of sets anew.
  void FitValueTable();
  // The value table and the simulation grids mark the new current set.
  void FollowCurrentSet();
  // One page of sets into a simulation grid (0 measured, 1 simulated).
  void FillSimGrid(int index);
  // The height of a simulation grid and its bar for a page of sets.
  void LayoutSimGrid(int index);
};

void InitPageF6(int arg);

// Tab "E" as the page reaches it: the simulation's part of the page (its
// member functions above stand in simulation/ui and printing/ui), which the
// main window installs at start-up. Without it tab "E" is an empty frame and
// the rest of the page works on its own.
class SimulationTabPart {
 public:
  virtual ~SimulationTabPart() = default;
  virtual QWidget* BuildSimulationTab(FormF6& page) { return new QWidget(&page); }
  virtual void ShowSimulationColumn(FormF6& /*page*/, int /*index*/) {}
  virtual void SyncSimGrids(FormF6& /*page*/, int /*index*/) {}
  virtual void EnableSimulationView(FormF6& /*page*/) {}
  virtual void Reevaluate(FormF6& /*page*/) {}
};
void SetSimulationTabPart(SimulationTabPart* part);
SimulationTabPart& SimulationTab();

#include "evaluation/ui/FormF8.h"
