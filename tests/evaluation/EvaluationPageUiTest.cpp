// Page 6 with its widgets, offscreen: the tabs per configuration, the paged
// value table with its marks and highlight, the column order, the export
// boxes, the option dialogs and what opening the page leaves modified.
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTabBar>
#include <set>

#include "app/ui/PageHostUi.h"
#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ui/FormF6.h"
#include "simulation/ui/SimulationTabF6.h"
#include "evaluation/ui/FormH10.h"
#include "evaluation/ui/FormH15.h"
#include "evaluation/ui/FormH3.h"
#include "evaluation/ui/FormH9.h"
#include "machine/MachineTestUtil.h"
#include "platform/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/MainWindowRig.h"
#include "support/NamedControl.h"
#include "support/ModalDialog.h"

// This file's names, kept apart from those of the other test files.
namespace evaluation_page_ui_test_file {

namespace {

class EvaluationPageUiTest : public MainWindowFixture<KorvTest> {
 protected:
  // An open project of configuration conf with sets 1..count: U = 230 + k,
  // I = 5, f = 50, P = 1000 k, one second apart; the sets in edited carry
  // Edit 255.
  void makeProject(int conf, int count, const std::set<int>& edited = {}) {
    auto& s = St();
    s.iNetConfIndex = int16_t(conf);
    BuildColumnList();
    s.Interval = 1;
    s.ProjectPath = path(QStringLiteral("P6.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    {
      db::Transaction all(*s.ProjectDb);
      for (int k = 1; k <= count; ++k) {
        SetRecord r;
        r.U_sum = 230 + k;
        r.I_sum = 5;
        r.f_sum = 50;
        r.P_sum = 1000.0 * k;
        r.phi_sum = 30;
        r.t = k - 1;
        r.Edit = edited.count(k) ? 255 : 0;
        s.SetViewState.SetBuffer = r;
        ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k)) << k;
      }
      ASSERT_TRUE(all.commit());
    }
    CloseProjectDbChecked();
    s.ProjectFlags.ProjectModified = false;
  }
  // The cells of column c below the caption row.
  static QStringList column(KGrid* grid, int c) {
    QStringList out;
    for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, c);
    return out;
  }
  static QStringList numbers(int first, int last) {
    QStringList out;
    for (int k = first; k <= last; ++k) out << QString::number(k);
    return out;
  }
  static int columnOf(KGrid* grid, int code) {
    for (int c = 1; c < grid->Cols(); ++c)
      if (grid->ColData(c) == code) return c;
    return -1;
  }
  static bool rowHighlighted(KGrid* grid, int r) {
    return grid->selectionModel()->isRowSelected(r, QModelIndex()) && grid->currentRow() == r;
  }
};

TEST_F(EvaluationPageUiTest, TabsPerConfiguration) {
  const QStringList three = {"Messtabelle", "Extremwerte", "Energie (Sample)"};
  const struct {
    int conf;
    QStringList captions;
  } cases[] = {
      {6, {"Messtabelle", "Extremwerte"}},
      {0, three},
      {4, three},
      {5, three + QStringList{"ASM Auslastung", "ASM Simulation"}},
  };
  for (const auto& c : cases) {
    St().iNetConfIndex = int16_t(c.conf);
    FormF6 page;
    SimulationTabF6& tab = *SimulationTabF6::Of(&page);
    QStringList captions;
    auto* tabs = Control<KTabStrip>(page, "TabEvaluation");
    for (int i = 0; i < tabs->Count(); ++i) captions << tabs->Bar()->tabText(i);
    EXPECT_EQ(captions, c.captions) << c.conf;
    EXPECT_EQ(tabs->SelectedKey(), "A") << c.conf;
    EXPECT_EQ(Control<KGrid>(page, "flxvalues")->parentWidget(), Control<QWidget>(page, "fraInvisible_0"));
    // Without a simulation only the choice of machine II is offered.
    EXPECT_TRUE(tab.cmdChoice->isEnabled());
    for (QPushButton* b : {tab.cmdCompare, tab.cmdEvaluation, tab.cmdPrint, tab.cmdInfo})
      EXPECT_FALSE(b->isEnabled());
  }
}

// 100 sets, 16 to a page: CurrentSet 50 opens the page at set 43 with set 50
// marked; the scroll bar's last step shows sets 86 to 100; the set buttons
// and a click on a row move CurrentSet.
TEST_F(EvaluationPageUiTest, ValueTablePagesSixteenSetsAroundTheCurrentSet) {
  makeProject(0, 100);
  auto& v = St().SetViewState;
  v.CurrentSet = 50;
  FormF6 page;
  page.InitPage(1);
  KGrid* values = Control<KGrid>(page, "flxvalues");
  EXPECT_EQ(values->TextMatrix(0, 0), "");
  EXPECT_EQ(column(values, 0), numbers(43, 58));
  EXPECT_EQ(column(values, columnOf(values, 3)).first(), "43k");
  EXPECT_TRUE(rowHighlighted(values, 8));
  EXPECT_EQ(Control<QScrollBar>(page, "ScrollFlex")->maximum(), 86);
  EXPECT_EQ(Control<QScrollBar>(page, "ScrollFlex")->value(), 43);

  Control<QScrollBar>(page, "ScrollFlex")->setValue(86);
  EXPECT_EQ(v.FirstVisibleSet[0], 86);
  EXPECT_EQ(column(values, 0), numbers(86, 100));
  EXPECT_FALSE(values->selectionModel()->hasSelection());  // set 50 is not on the page

  values->setCurrentCell(3, 2);  // the user picks set 88
  EXPECT_EQ(v.CurrentSet, 88);
  EXPECT_TRUE(rowHighlighted(values, 3));

  Control<QPushButton>(page, "cmdSet_0")->click();
  EXPECT_EQ(v.CurrentSet, 1);
  EXPECT_EQ(column(values, 0), numbers(1, 16));
  EXPECT_TRUE(rowHighlighted(values, 1));
  Control<QPushButton>(page, "cmdSet_1")->click();
  EXPECT_EQ(v.CurrentSet, 100);
  EXPECT_EQ(column(values, 0), numbers(86, 100));
  EXPECT_TRUE(rowHighlighted(values, 15));
  // The go-to dialog sets CurrentSet on OK.
  WhenShown<FormH15> go([](FormH15& d) {
    St().SetViewState.CurrentSet = 20;
    d.accept();
  });
  Control<QPushButton>(page, "cmdSet_2")->click();
  ASSERT_TRUE(go.seen());
  EXPECT_EQ(column(values, 0), numbers(13, 28));
  EXPECT_TRUE(rowHighlighted(values, 8));
}

// An edited set carries "*"; the count of corrected sets of the last
// evaluation follows the label whether the page ran the evaluation or found
// it done (the page change evaluates before the page is set up).
TEST_F(EvaluationPageUiTest, EditedSetsAreMarkedAndCounted) {
  makeProject(0, 4, {2, 4});
  FormF6 page;
  page.InitPage(1);
  KGrid* values = Control<KGrid>(page, "flxvalues");
  EXPECT_EQ(column(values, 0), QStringList({"1", "2*", "3", "4*"}));
  EXPECT_EQ(column(values, columnOf(values, 0)), QStringList({"231", "232", "233", "234"}));
  EXPECT_EQ(St().EvaluationValid, 1);
  EXPECT_EQ(Control<QLabel>(page, "lblCorrected")->text(), "* korrigierte Datensätze, Anzahl:2");
  page.InitPage(1);
  EXPECT_EQ(Control<QLabel>(page, "lblCorrected")->text(), "* korrigierte Datensätze, Anzahl:2");
}

TEST_F(EvaluationPageUiTest, CorrectedSetCountShowsWhenTheEvaluationRanBeforeThePage) {
  for (const auto& [edited, label] : std::vector<std::pair<std::set<int>, QString>>{
           {{}, QStringLiteral("* korrigierte Datensätze, Anzahl:0")},
           {{1, 3, 4}, QStringLiteral("* korrigierte Datensätze, Anzahl:3")}}) {
    QFile::remove(path(QStringLiteral("P6.MDB")));
    makeProject(0, 4, edited);
    EvaluateAllSets();  // as the page change does
    ASSERT_EQ(St().EvaluationValid, 1);
    FormF6 page;
    page.InitPage(1);
    EXPECT_EQ(Control<QLabel>(page, "lblCorrected")->text(), label);
  }
}

// The "Modell" column shows the class of the cells to its left: moved to the
// first place by the column order dialog (right click on the caption row),
// every row shows "-" in black.
TEST_F(EvaluationPageUiTest, ModelColumnMovedFirstShowsADashInBlack) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(s.MachineUsable);
  makeProject(2, 2);
  FormF6 page;
  page.InitPage(1);
  KGrid* values = Control<KGrid>(page, "flxvalues");
  const int cModel = columnOf(values, ColModel);
  ASSERT_GT(cModel, columnOf(values, 0));
  EXPECT_EQ(column(values, cModel), QStringList({"schlecht", "schlecht"}));
  EXPECT_EQ(values->CellForeColour(1, cModel), 192);

  page.flxvalues_MouseMove(0);
  EXPECT_EQ(values->toolTip(), "Rechte Maustaste zur Veränderung der Spaltenanordnung.");
  page.flxvalues_MouseMove(1);
  EXPECT_EQ(values->toolTip(), "");

  page.flxvalues_MouseUp(Qt::RightButton, 1);  // a set row opens nothing
  WhenShown<FormH3> order([](FormH3& d) {
    const auto found = d.lstOrder->findItems(QStringLiteral("Modell"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d.lstOrder->setCurrentItem(found[0]);
    d.cmdMove[0]->click();
    d.cmdOK->click();
  });
  page.flxvalues_MouseUp(Qt::RightButton, 0);
  ASSERT_TRUE(order.seen());
  ASSERT_EQ(values->ColData(1), ColModel);
  EXPECT_EQ(values->TextMatrix(0, 1), "Modell");
  EXPECT_EQ(column(values, 1), QStringList({"-", "-"}));
  EXPECT_EQ(values->CellForeColour(1, 1), 0);
  EXPECT_EQ(values->CellForeColour(2, 1), 0);
}

TEST_F(EvaluationPageUiTest, BothExportBoxesCannotBeUncheckedTogether) {
  makeProject(0, 1);
  auto& s = St();
  s.ExportParts[0] = 1;
  s.ExportParts[1] = 0;
  FormF6 page;
  page.InitPage(1);
  const std::array<QCheckBox*, 2> box = {Control<QCheckBox>(page, "chkValue_0"),
                                         Control<QCheckBox>(page, "chkValue_1")};
  EXPECT_TRUE(box[0]->isChecked());
  EXPECT_FALSE(box[1]->isChecked());
  box[0]->click();  // the only chosen part stays chosen
  EXPECT_TRUE(box[0]->isChecked());
  EXPECT_EQ(s.ExportParts[0], 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  box[1]->click();
  box[0]->click();
  EXPECT_FALSE(box[0]->isChecked());
  box[1]->click();
  EXPECT_TRUE(box[1]->isChecked());
  EXPECT_EQ(s.ExportParts[0], 0);
  EXPECT_EQ(s.ExportParts[1], 1);
}

// Opened through the page model: the boxes take the project's parts and the
// labels the options, and the project stays unmodified.
TEST_F(EvaluationPageUiTest, OpeningThePageDoesNotMarkTheProjectModified) {
  makeProject(0, 3);
  auto& s = St();
  s.ExportParts[0] = 0;
  s.ExportParts[1] = 1;
  UnloadAndOpen(6);
  auto* page = LoadedPage<FormF6>(6);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  EXPECT_FALSE(Control<QCheckBox>(*page, "chkValue_0")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*page, "chkValue_1")->isChecked());
  EXPECT_EQ(Control<KGrid>(*page, "flxvalues")->Rows(), 4);
  EXPECT_EQ(Control<QLabel>(*page, "lbltWindow")->text(), "Zeitfenster: 00:15:00");
  EXPECT_EQ(Control<QLabel>(*page, "lbltWindow2")->text(), "Zeitfenster: 00:15:00");
  EXPECT_EQ(Control<QLabel>(*page, "lblZyklenCount")->text(), "Anzahl der Zyklen:10");
  EXPECT_TRUE(Control<QPushButton>(*page, "cmdExcel")->isEnabled());
}

TEST_F(EvaluationPageUiTest, WithoutSetsNothingIsShownAndTheControlsAreDisabled) {
  makeProject(0, 0);
  FormF6 page;
  page.InitPage(1);
  EXPECT_EQ(Control<KGrid>(page, "flxvalues")->Rows(), 0);
  EXPECT_FALSE(Control<KTabStrip>(page, "TabEvaluation")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(page, "cmdExcel")->isEnabled());
  EXPECT_FALSE(Control<QScrollBar>(page, "ScrollFlex")->isEnabled());
  EXPECT_FALSE(Control<QCheckBox>(page, "chkValue_0")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(page, "cmdSet_2")->isEnabled());
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

// OK in an option dialog runs the evaluation again before the tabs show the
// new labels; Cancel changes nothing.
TEST_F(EvaluationPageUiTest, OptionsOkEvaluatesAgainCancelChangesNothing) {
  makeProject(0, 3);
  auto& s = St();
  FormF6 page;
  page.InitPage(1);
  ASSERT_EQ(s.EvaluationValid, 1);
  s.EvaluatedSetCount = 0;  // no pass since

  WhenShown<FormH10> cancel([](FormH10& d) {
    St().ProgramSettings->setCycles(7);
    d.reject();
  });
  Control<QPushButton>(page, "cmdOptions_1")->click();
  ASSERT_TRUE(cancel.seen());
  EXPECT_EQ(s.EvaluatedSetCount, 0);
  EXPECT_EQ(Control<QLabel>(page, "lblZyklenCount")->text(), "Anzahl der Zyklen:10");

  WhenShown<FormH9> ok([](FormH9& d) {
    St().ProgramSettings->setTWindowSize(300);
    d.accept();
  });
  Control<QPushButton>(page, "cmdOptions_2")->click();
  ASSERT_TRUE(ok.seen());
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_EQ(s.EvaluatedSetCount, 3);
  EXPECT_EQ(s.TimeWindow, 300);
  EXPECT_EQ(Control<QLabel>(page, "lbltWindow")->text(), "Zeitfenster: 00:05:00");
  EXPECT_EQ(Control<QLabel>(page, "lblZyklenCount")->text(), "Anzahl der Zyklen:7");
  EXPECT_TRUE(Control<QPushButton>(page, "cmdExcel")->isEnabled());
}

// Without the simulation's tab (configuration 5 shows tab "E" as an empty
// frame) the page works on its own, and OK in an option dialog still
// evaluates the measured sets again.
TEST_F(EvaluationPageUiTest, WithoutTheSimulationTabThePageWorksOnItsOwn) {
  SetSimulationTabFactory(nullptr);
  makeProject(5, 3);
  auto& s = St();
  FormF6 page;
  EXPECT_EQ(SimulationTabF6::Of(&page), nullptr);
  page.InitPage(1);
  EXPECT_EQ(Control<KGrid>(page, "flxvalues")->Rows(), 4);
  ASSERT_EQ(s.EvaluationValid, 1);
  s.EvaluatedSetCount = 0;
  WhenShown<FormH9> ok([](FormH9& d) {
    St().ProgramSettings->setTWindowSize(300);
    d.accept();
  });
  Control<QPushButton>(page, "cmdOptions_0")->click();
  ASSERT_TRUE(ok.seen());
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_EQ(s.EvaluatedSetCount, 3);
  EXPECT_EQ(Control<QLabel>(page, "lbltWindow")->text(), "Zeitfenster: 00:05:00");
}

}  // namespace

}  // namespace evaluation_page_ui_test_file
