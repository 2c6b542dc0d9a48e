// Tab "E" of page 6 with its widgets, offscreen: the measured sets of machine
// I beside the simulated sets of machine II, both grids paging together, the
// rated data above them, the current set marked in both, and the right half
// waiting for a simulation.
#include <QScrollBar>
#include <QTableWidgetItem>
#include <set>

#include "core/ColumnOrder.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "evaluation/ui/FormF6.h"
#include "simulation/ui/SimulationTabF6.h"
#include "platform/Database.h"
#include "platform/ui/Grid.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace simulation_tab_test_file {

namespace {

class SimulationTabTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    SetDefaultTexts();
  }
  // An open machine project with sets 1..count (U 400, f 50, M 10 k); the sets
  // in edited carry Edit 255. Simulated rows for the sets in simulated: U
  // 400, f 50, M 10 k, P 1000 k + 7.
  void makeProject(int count, const std::set<int>& edited = {}, const std::set<int>& simulated = {}) {
    auto& s = St();
    s.iNetConfIndex = 2;
    BuildColumnList();
    s.Interval = 1;
    s.ProjectPath = path(QStringLiteral("P6E.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    {
      db::Transaction all(*s.ProjectDb);
      for (int k = 1; k <= count; ++k) {
        SetRecord r;
        r.U_sum = 400;
        r.I_sum = 5;
        r.f_sum = 50;
        r.P_sum = 1000.0 * k;
        r.M = 10.0 * k;
        r.phi_sum = 30;
        r.t = k - 1;
        r.Edit = edited.count(k) ? 255 : 0;
        s.SetViewState.SetBuffer = r;
        ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k)) << k;
      }
      ASSERT_TRUE(all.commit());
    }
    if (!simulated.empty()) {
      ASSERT_TRUE(CreateSimulatedTable() && OpenSimulatedRecordset());
      for (int k : simulated) {
        SetRecord r;
        r.U_sum = 400;
        r.f_sum = 50;
        r.M = 10.0 * k;
        r.P_sum = 1000.0 * k + 7;
        r.n = 1450;
        r.Method = QStringLiteral("P");
        s.SimulatedSet = r;
        ASSERT_TRUE(AppendSimulatedSet(k)) << k;
      }
    }
    CloseProjectDbChecked();
    s.ProjectFlags.ProjectModified = false;
  }
  static QStringList column(KGrid* grid, int c) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, c);
    return out;
  }
  static bool rowHighlighted(KGrid* grid, int r) {
    return grid->selectionModel()->isRowSelected(r, QModelIndex()) && grid->currentRow() == r;
  }
  static int highlightedRow(KGrid* grid) {
    for (int r = 1; r < grid->Rows(); ++r)
      if (grid->selectionModel()->isRowSelected(r, QModelIndex())) return r;
    return 0;
  }
};

TEST_F(SimulationTabTest, WithoutSimulationOnlyTheMeasuredHalfAndTheChoiceAreThere) {
  ASSERT_NO_FATAL_FAILURE(makeProject(3));
  St().MachineI.Hersteller = QStringLiteral("Erste");
  St().MachineI.Pmech = 5500;
  St().MachineI.cosphi = 0.826;
  FormF6 page;
  SimulationTabF6& tab = *SimulationTabF6::Of(&page);
  page.InitPage(1);
  EXPECT_TRUE(tab.flxSimul[1]->isHidden());
  EXPECT_TRUE(tab.scrSimul[1]->isHidden());
  EXPECT_TRUE(tab.lblInfo[1]->isHidden());
  EXPECT_TRUE(tab.cmdChoice->isEnabled());
  for (QPushButton* b : {tab.cmdInfo, tab.cmdCompare, tab.cmdEvaluation, tab.cmdPrint})
    EXPECT_FALSE(b->isEnabled());
  KGrid* g = tab.flxSimul[0];
  EXPECT_EQ(g->Cols(), 19);
  EXPECT_EQ(g->TextMatrix(0, 0), "Satz");
  EXPECT_EQ(g->TextMatrix(0, 8), "t[s]");
  EXPECT_EQ(g->TextMatrix(0, 18), "Modell");
  // Fewer sets than a page: one row per set, and a scroll bar of one step.
  EXPECT_EQ(column(g, 0), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(tab.scrSimul[0]->maximum(), 1);
  EXPECT_EQ(tab.lblInfo[0]->text(), "Erste");
  EXPECT_EQ(tab.lblPmech[0]->text(), "5,5");
  EXPECT_EQ(tab.lblCosPhi[0]->text(), "0,83");
  EXPECT_EQ(tab.lblN[0]->text(), "");  // no rated speed
}

TEST_F(SimulationTabTest, NoSetsEmptyBothGrids) {
  ASSERT_NO_FATAL_FAILURE(makeProject(0));
  St().bASMSim = true;
  FormF6 page;
  SimulationTabF6& tab = *SimulationTabF6::Of(&page);
  tab.ShowSimulationColumn(0);
  tab.ShowSimulationColumn(1);
  EXPECT_EQ(tab.flxSimul[0]->Rows(), 0);
  EXPECT_EQ(tab.flxSimul[1]->Rows(), 0);
}

// Sets 1..12 on pages of five, set 5 edited, no simulated row for set 6:
// the page around set 4 shows sets 3..7 in both grids; set 6 stays empty on
// the right instead of repeating set 5.
TEST_F(SimulationTabTest, BothGridsPageTogetherAndASetWithoutSimulatedRowStaysEmpty) {
  std::set<int> simulated;
  for (int k = 1; k <= 12; ++k)
    if (k != 6) simulated.insert(k);
  ASSERT_NO_FATAL_FAILURE(makeProject(12, {5}, simulated));
  auto& s = St();
  s.SetViewState.VisibleRows[3] = 5;  // a page of five sets
  s.bASMSim = true;
  s.MachineII.Hersteller = QStringLiteral("Zweite");
  s.MachineII.Pmech = 7500;
  s.SetViewState.CurrentSet = 4;
  FormF6 page;
  SimulationTabF6& tab = *SimulationTabF6::Of(&page);
  page.InitPage(1);
  KGrid* left = tab.flxSimul[0];
  KGrid* right = tab.flxSimul[1];
  EXPECT_FALSE(right->isHidden());
  for (QPushButton* b : {tab.cmdInfo, tab.cmdCompare, tab.cmdEvaluation, tab.cmdPrint}) EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(tab.lblInfo[1]->text(), "Zweite");
  EXPECT_EQ(tab.lblPmech[1]->text(), "7,5");

  EXPECT_EQ(right->Cols(), 13);
  EXPECT_EQ(right->TextMatrix(0, 8), "t[s]");
  EXPECT_EQ(right->TextMatrix(0, 11), left->TextMatrix(0, 11));
  EXPECT_EQ(right->TextMatrix(0, 12), "Modell");
  EXPECT_EQ(column(left, 0), (QStringList{"3", "4", "5*", "6", "7"}));
  EXPECT_EQ(column(right, 0), (QStringList{"3", "4", "5", "6", "7"}));
  // Torque of the simulated sets: set 6 has none, set 7 its own.
  EXPECT_EQ(column(right, 3), (QStringList{"30", "40", "50", "", "70"}));
  EXPECT_EQ(right->TextMatrix(4, 12), "");
  EXPECT_EQ(right->TextMatrix(5, 8), left->TextMatrix(5, 8));  // the time of the measured set
  // The values that drive the simulation are bold.
  for (int c : {1, 2, 3}) EXPECT_TRUE(right->item(1, c)->font().bold()) << c;
  EXPECT_FALSE(right->item(1, 4)->font().bold());
  EXPECT_TRUE(rowHighlighted(left, 2));
  EXPECT_TRUE(rowHighlighted(right, 2));

  // Either bar pages both grids.
  tab.scrSimul[1]->setValue(tab.scrSimul[1]->maximum());
  // The bar's range is set for one row less than a page, as for every set grid.
  EXPECT_EQ(column(left, 0), (QStringList{"9", "10", "11", "12"}));
  EXPECT_EQ(column(right, 0), column(left, 0));
  // Set 4 is off the page: no row is marked.
  EXPECT_EQ(highlightedRow(left), 0);
  EXPECT_EQ(highlightedRow(right), 0);
  tab.scrSimul[0]->setValue(1);
  EXPECT_EQ(column(right, 0), (QStringList{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(tab.scrSimul[1]->value(), 1);
  EXPECT_TRUE(rowHighlighted(right, 4));

  // A click on a row of the right grid moves the current set for both.
  right->setCurrentCell(5, 2);
  EXPECT_EQ(s.SetViewState.CurrentSet, 5);
  EXPECT_TRUE(rowHighlighted(left, 5));
  EXPECT_TRUE(rowHighlighted(right, 5));
}

// Machine II is rated on its own: a simulated voltage out of range makes the
// row "schlecht" in its colour.
TEST_F(SimulationTabTest, SimulatedValuesAreColouredAgainstMachineII) {
  ASSERT_NO_FATAL_FAILURE(makeProject(2, {}, {1}));
  auto& s = St();
  ASSERT_TRUE(OpenProjectDbChecked() && OpenSimulatedRecordset());
  SetRecord bad;
  bad.U_sum = 1e9;
  bad.f_sum = 50;
  bad.Method = QStringLiteral("P");
  s.SimulatedSet = bad;
  ASSERT_TRUE(AppendSimulatedSet(2));
  CloseProjectDbChecked();
  s.bASMSim = true;
  s.SetViewState.SetCount = 2;
  FormF6 page;
  SimulationTabF6& tab = *SimulationTabF6::Of(&page);
  tab.ShowSimulationColumn(0);
  tab.ShowSimulationColumn(1);
  KGrid* right = tab.flxSimul[1];
  ASSERT_EQ(right->Rows(), 3);
  EXPECT_EQ(right->TextMatrix(2, 12), "schlecht");
  EXPECT_EQ(right->CellForeColour(2, 12), 192);
  EXPECT_EQ(right->CellForeColour(2, 1), 192);
}

}  // namespace

}  // namespace simulation_tab_test_file
