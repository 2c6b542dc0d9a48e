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
class SimulationTabPart;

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
  void cmdExcel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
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

  // Tab "E", the simulation's widget; nullptr without one.
  SimulationTabPart* simulationTab_ = nullptr;

  // Below the tabs: the parts of the export (0 value table, 1 evaluation).
  std::array<QCheckBox*, 2> chkValue{};
  QPushButton* cmdExcel = nullptr;

  QWidget* BuildValuesTab();
  QWidget* BuildResultTab(KGrid*& grid, QLabel*& label, const QString& labelName, const QString& labelText,
                          int optionsIndex);
  // Tab "E" from the installed factory, or an empty frame.
  QWidget* BuildSimulationTab();
  // The value table takes the height the tab leaves it.
  void LayoutValueGrid();
  // After the table's height changed the number of its rows: scroll range
  // and page of sets anew.
  void FitValueTable();
  // The value table and the simulation grids mark the new current set.
  void FollowCurrentSet();
};

void InitPageF6(int arg);

// Tab "E" as the page reaches it: the simulation's widget
// (simulation/ui/SimulationTabF6.h), which a factory installed at start-up
// builds for each page. Without a factory tab "E" is an empty frame and the
// rest of the page works on its own.
class SimulationTabPart {
 public:
  virtual ~SimulationTabPart() = default;
  virtual QWidget* TabWidget() = 0;
  // The rated data and one page of sets of machine I (0) or II (1).
  virtual void ShowSimulationColumn(int index) = 0;
  // Marks the current set in a simulation grid.
  virtual void SyncSimGrids(int index) = 0;
  // The right half and the simulation buttons, once a simulation exists.
  virtual void EnableSimulationView() = 0;
  // The evaluation again, of the measured and the simulated sets.
  virtual void Reevaluate() = 0;
};
// Builds the tab for page (a child of parent).
using SimulationTabFactory = SimulationTabPart* (*)(FormF6& page, QWidget* parent);
// Installs the factory; nullptr leaves tab "E" empty.
void SetSimulationTabFactory(SimulationTabFactory factory);

#include "evaluation/ui/FormF8.h"
