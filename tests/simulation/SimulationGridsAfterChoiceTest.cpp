// Tab "E" of page 6 after a machine is chosen, in the program as a user runs
// it: the demo project opened through the file command, page 6 opened as its
// menu command opens it, the measured grid paged away from the current set
// by its scroll bar, then "Auswahl" and OK in the machine choice. Both grids
// come back showing the same sets, the page around the current set, with
// their bars at the same value and the current set marked in both; the first
// choice (the right half still hidden) and a second one (both halves paged
// away together) alike.
#include <QAbstractButton>
#include <QApplication>
#include <QScrollBar>
#include <string>
#include <vector>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/PageModel.h"
#include "machine/MotorBrowser.h"
#include "simulation/MachineChoice.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormF6.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "simulation/ui/FormH12.h"
#include "support/DemoProject.h"
#include "support/MachineSearch.h"
#include "support/NamedControl.h"
#include "support/RunEvents.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace simulation_grids_after_choice_test_file {

namespace {

constexpr int kSets = 600;

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// The set numbers a grid shows, top to bottom.
std::vector<std::string> SetColumn(KGrid* grid) {
  std::vector<std::string> out;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out.push_back(grid->TextMatrix(r, 0).toStdString());
  return out;
}

// The set of the row shown selected (the row selected and the grid's current
// row), 0 when no row is; -1 when more than one row is selected.
int MarkedSet(KGrid* grid) {
  int marked = 0;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
    if (!grid->selectionModel()->isRowSelected(r, QModelIndex())) continue;
    if (marked != 0 || grid->currentRow() != r) return -1;
    marked = grid->TextMatrix(r, 0).toInt();
  }
  return marked;
}

class SimulationGridsAfterChoiceTest : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    StartWithPagesFixture::TearDown();
  }

  // The program started as a user starts it, the demo project opened
  // through the file command, page 6 on tab "E".
  FormF6* startOnTabE() {
    startProgram(false);
    if (HasFatalFailure()) return nullptr;
    Form1* main = Form1::Existing();
    main->showNormal();
    main->resize(1024, 768);
    Settle();
    openDemoProject(kSets, dialogs, boxes);
    if (HasFatalFailure()) return nullptr;
    UnloadAndOpen(6);
    Settle();
    FormF6* f6 = LoadedPage<FormF6>(6);
    if (!f6) {
      ADD_FAILURE() << "page 6 not open";
      return nullptr;
    }
    Control<KTabStrip>(*f6, QStringLiteral("TabEvaluation"))->SelectTab(QStringLiteral("E"));
    Settle();
    return f6;
  }

  DialogRecorder dialogs;
};

}  // namespace

TEST_F(SimulationGridsAfterChoiceTest, BothGridsShowThePageAroundTheCurrentSetAfterOk) {
  FormF6* f6 = startOnTabE();
  ASSERT_TRUE(f6);
  KGrid* grid[2] = {Control<KGrid>(*f6, QStringLiteral("flxSimul_0")), Control<KGrid>(*f6, QStringLiteral("flxSimul_1"))};
  QScrollBar* bar[2] = {Control<QScrollBar>(*f6, QStringLiteral("scrSimul_0")),
                        Control<QScrollBar>(*f6, QStringLiteral("scrSimul_1"))};
  ASSERT_TRUE(grid[0] && grid[1] && bar[0] && bar[1]);
  ASSERT_TRUE(grid[0]->isVisible() && bar[0]->isVisible());
  // One set to a step: the bar's value is the first set shown.
  ASSERT_GT(bar[0]->maximum(), 500);

  // A current set in the middle of the run, chosen by a click into the
  // measured grid.
  bar[0]->setValue(300);
  grid[0]->setCurrentCell(2, 1);
  const int current = St().SetViewState.CurrentSet;
  ASSERT_EQ(current, 301);

  const struct {
    const char* name;
    int pagedTo;  // the measured grid's bar before "Auswahl"
    int row;      // the machine's row among those found
  } choices[] = {{"first choice", 40, 0}, {"second choice", 520, 1}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.name);
    bar[0]->setValue(c.pagedTo);
    ASSERT_FALSE(SetColumn(grid[0]).empty());
    ASSERT_EQ(SetColumn(grid[0]).front(), std::to_string(c.pagedTo));
    ASSERT_EQ(MarkedSet(grid[0]), 0);  // the current set is off this page
    if (grid[1]->isVisible()) {
      ASSERT_EQ(SetColumn(grid[1]), SetColumn(grid[0]));
      ASSERT_EQ(bar[1]->value(), c.pagedTo);
    }

    Control<QAbstractButton>(*f6, QStringLiteral("cmdChoice"))->click();
    FormH12* h12 = FormH12::Current();
    ASSERT_TRUE(h12);
    SearchTheSevenAndAHalfKilowattMachine(*h12, false);
    ASSERT_GT(h12->browser->RowCount(), c.row);
    h12->GridBemess->setCurrentIndex(h12->model->index(c.row, 0));
    ASSERT_TRUE(h12->cmdOK->isEnabled()) << boxes.lastText().toStdString();
    h12->cmdOK->click();
    ASSERT_TRUE(RunEventsUntil([] { return FormH12::Current() == nullptr || !FormH12::Current()->isVisible(); }));
    f6 = LoadedPage<FormF6>(6);
    ASSERT_TRUE(f6);
    Settle();
    ASSERT_TRUE(St().bASMSim);
    ASSERT_TRUE(grid[1]->isVisible() && bar[1]->isVisible());
    EXPECT_EQ(St().SetViewState.CurrentSet, current);

    // The page around the current set, as every set grid centres it: the
    // current set in row rows / 2 of a page of rows sets.
    const int rows = grid[0]->Rows() - grid[0]->FixedRows();
    ASSERT_GE(rows, 3);
    const int first = current - rows / 2 + 1;
    std::vector<std::string> page;
    for (int k = first; k < first + rows; ++k) page.push_back(std::to_string(k));
    for (int i : {0, 1}) {
      SCOPED_TRACE(i == 0 ? "measured" : "simulated");
      EXPECT_EQ(SetColumn(grid[i]), page);
      EXPECT_EQ(bar[i]->value(), first);
      EXPECT_EQ(MarkedSet(grid[i]), current);
    }
  }
}

}  // namespace simulation_grids_after_choice_test_file
