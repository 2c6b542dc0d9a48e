// Page 5 with its widgets, offscreen: what each configuration offers, the
// edit box over a cell and its take-over into the file, the block buttons,
// the interval, the method switch, and the selected set in grid and chart.
#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <string>

#include "app/ProjectFiles.h"
#include "app/ui/PageHostUi.h"
#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/UiBridge.h"
#include "evaluation/ui/FormH15.h"
#include "machine/MachineTestUtil.h"
#include "measurement/ui/EditorChartF5.h"
#include "measurement/ui/FormF5.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"
#include "support/MainWindowRig.h"
#include "support/ModalDialog.h"
#include "support/SteppingClock.h"

// This file's names, kept apart from those of the other test files.
namespace value_editor_page_test_file {

namespace {

int ColumnOf(KGrid* grid, int code) {
  for (int c = 1; c < grid->Cols(); ++c)
    if (grid->ColData(c) == code) return c;
  return -1;
}

QStringList Column(KGrid* grid, int c) {
  QStringList out;
  for (int r = 0; r < grid->Rows(); ++r) out << grid->TextMatrix(r, c);
  return out;
}

void PressReturn(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

class ValueEditorPageTest : public MainWindowFixture<KorvTest> {
 protected:
  void createProject(int conf, const QString& name = QStringLiteral("P5.MDB")) {
    auto& s = St();
    s.iNetConfIndex = int16_t(conf);
    BuildColumnList();
    s.Interval = 1;
    s.ProjectPath = path(name);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
    if (conf == 2 || conf == 5) {
      s.MachineI = ExampleMotor();
      ComputeAsmModel();
      ASSERT_TRUE(s.MachineUsable);
    }
  }
  // Set k: U = 230 + k, U 1..3 = 220 + k, 221 + k, 222 + k, I = 5, f = 50,
  // P = 1000 k, Q = 100 k, phi 30, t = dt (k - 1), as measured (Edit 0).
  void storeSets(int count, double dt = 1) {
    auto& s = St();
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (int k = 1; k <= count; ++k) {
      SetRecord r;
      r.U_sum = 230 + k;
      r.U_1 = 220 + k;
      r.U_2 = 221 + k;
      r.U_3 = 222 + k;
      r.I_sum = 5;
      r.f_sum = 50;
      r.P_sum = 1000.0 * k;
      r.Q_sum = 100.0 * k;
      r.phi_sum = 30;
      r.t = dt * (k - 1);
      s.SetViewState.SetBuffer = r;
      ASSERT_TRUE(AppendEditedSet(k)) << k;
      s.SetViewState.SetBuffer = r;
      ASSERT_TRUE(UpdateSet(k)) << k;
    }
    CloseProjectDbChecked();
  }
  FormF5* openPage() {
    St().ProjectFlags.ProjectModified = false;
    UnloadAndOpen(5);
    return LoadedPage<FormF5>(5);
  }
  // Page 5 open on two stored sets of configuration 0; the grid columns of U
  // and Q.
  void openOnTwoSets(FormF5*& page, int& cU, int& cQ) {
    createProject(0);
    storeSets(2);
    page = openPage();
    ASSERT_NE(page, nullptr);
    cU = ColumnOf(page->flxvalues, 0);
    cQ = ColumnOf(page->flxvalues, 5);
    ASSERT_GT(cU, 0);
    ASSERT_GT(cQ, 0);
  }
  static SetRecord readSet(int n) {
    SetRecord out;
    if (!OpenProjectDbChecked()) return out;
    if (ReadSet(n)) out = St().SetViewState.SetBuffer;
    CloseProjectDbChecked();
    return out;
  }
  // Marks grid rows a..b as a user would: click on a, shift-click on b.
  static void markRows(FormF5& page, int a, int b) {
    page.flxvalues->setCurrentCell(a, 0);
    page.flxvalues->setRangeSelected(
        QTableWidgetSelectionRange(std::min(a, b), 0, std::max(a, b), page.flxvalues->Cols() - 1), true);
  }
};

TEST_F(ValueEditorPageTest, NewIsOfferedOnlyInAnEmptyProjectThatEditsValues) {
  for (int conf = 0; conf <= 6; ++conf) {
    SCOPED_TRACE(conf);
    createProject(conf, QStringLiteral("E%1.MDB").arg(conf));
    FormF5* page = openPage();
    ASSERT_NE(page, nullptr);
    const bool edits = conf <= 2 || conf == 6;
    EXPECT_EQ(!page->cmdNew->isHidden(), edits);
    EXPECT_EQ(page->cmdNew->text(), "Neu");
    EXPECT_EQ(page->flxvalues->Rows(), 0);
    // Nothing to work on: the editing controls are disabled.
    for (QToolButton* b : page->cmdInsDel) EXPECT_FALSE(b->isEnabled());
    for (QToolButton* b : page->cmdSet) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(page->cmdSimulation->isEnabled());
    EXPECT_FALSE(page->txtInterval->isEnabled());
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
    UnloadCurrentPage();
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(ValueEditorPageTest, NewCreatesTheDefaultSetWithoutMarkingTheProject) {
  createProject(0);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  page->cmdNew->click();
  EXPECT_EQ(CountSets(), 1);
  const SetRecord set = readSet(1);
  EXPECT_EQ(set.U_sum, 380);
  EXPECT_EQ(set.I_sum, 1);
  EXPECT_EQ(set.f_sum, 50);
  EXPECT_EQ(set.P_sum, 100);
  EXPECT_EQ(set.Edit, 255);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  // The page is set up for a project with sets.
  EXPECT_TRUE(page->cmdNew->isHidden());
  ASSERT_EQ(page->flxvalues->Rows(), 1);
  EXPECT_EQ(page->flxvalues->TextMatrix(0, 0), "1*");
  EXPECT_TRUE(page->cmdInsDel[1]->isEnabled());
}

TEST_F(ValueEditorPageTest, RecorderConfigurationsOnlyDelete) {
  for (int conf : {3, 4, 5}) {
    SCOPED_TRACE(conf);
    createProject(conf, QStringLiteral("R%1.MDB").arg(conf));
    storeSets(3);
    FormF5* page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->flxvalues->Rows(), 3);
    EXPECT_TRUE(page->cmdInsDel[0]->isHidden());
    EXPECT_TRUE(page->cmdInsDel[2]->isHidden());
    EXPECT_FALSE(page->cmdInsDel[1]->isHidden());
    EXPECT_TRUE(page->cmdInsDel[1]->isEnabled());
    EXPECT_TRUE(page->txtInterval->isHidden());
    EXPECT_TRUE(page->lblt->isHidden());
    EXPECT_TRUE(page->cmdNew->isHidden());
    // A double-click on U opens nothing, and nothing invites one.
    const int cU = ColumnOf(page->flxvalues, 0);
    page->flxvalues_DblClick(1, cU);
    EXPECT_TRUE(page->txtEdit->isHidden());
    page->flxvalues_MouseMove(1, cU);
    EXPECT_EQ(page->flxvalues->toolTip(), "");
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
    UnloadCurrentPage();
  }
}

TEST_F(ValueEditorPageTest, VoltageIsCheckedAgainstItsBoundsAndWrittenToTheFile) {
  createProject(0);
  storeSets(3);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  KGrid* values = page->flxvalues;
  const int cU = ColumnOf(values, 0), cS = ColumnOf(values, 4);
  ASSERT_GT(cU, 0);
  ASSERT_EQ(Column(values, 0), QStringList({"1", "2", "3"}));
  page->flxvalues_MouseMove(0, cU);
  EXPECT_EQ(values->toolTip(), "Doppelklick zum Editieren");
  page->flxvalues_MouseMove(0, 0);
  EXPECT_EQ(values->toolTip(), "Satz");
  page->flxvalues_MouseMove(0, cS);
  EXPECT_EQ(values->toolTip(), "");

  page->flxvalues_DblClick(1, cU);
  ASSERT_FALSE(page->txtEdit->isHidden());
  EXPECT_EQ(St().SetViewState.CurrentSet, 2);
  EXPECT_EQ(page->txtEdit->text(), "232");
  EXPECT_FALSE(page->txtEdit->isReadOnly());
  EXPECT_FALSE(page->cmdEnter->isEnabled());
  EXPECT_FALSE(page->cmdPlusMinus->isEnabled());

  page->txtEdit->setText(QStringLiteral("100000,5"));
  EXPECT_TRUE(page->cmdEnter->isEnabled());
  PressReturn(page->txtEdit);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains("zwischen 0 und 100000 ")) << boxes.lastText().toStdString();
  EXPECT_FALSE(page->txtEdit->isHidden());
  EXPECT_EQ(page->txtEdit->selectedText(), "100000,5");
  EXPECT_EQ(readSet(2).U_sum, 232);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  page->txtEdit->setText(QStringLiteral("100000"));
  page->cmdEnter->click();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(page->txtEdit->isHidden());
  const SetRecord set = readSet(2);
  EXPECT_EQ(set.U_sum, 100000);
  EXPECT_EQ(set.Edit, 255);
  EXPECT_GT(set.S_sum, 100000);  // the derived values follow
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  // The grid shows the stored set.
  EXPECT_EQ(values->TextMatrix(1, 0), "2*");
  EXPECT_EQ(values->TextMatrix(1, cU), GridNumberText(100000, 1000, 1, true));
  EXPECT_EQ(values->TextMatrix(1, cS), GridNumberText(set.S_sum, 1000, 1, true));
  EXPECT_EQ(readSet(1).U_sum, 231);
}

TEST_F(ValueEditorPageTest, EntryThatIsNotAFiniteNumberLeavesTheStoredSetAlone) {
  FormF5* page = nullptr;
  int cU = 0, cQ = 0;
  ASSERT_NO_FATAL_FAILURE(openOnTwoSets(page, cU, cQ));
  for (const char* text : {"1e400", "NaN", "inf"}) {
    SCOPED_TRACE(text);
    boxes.clear();
    page->flxvalues_DblClick(1, cU);
    page->txtEdit->setText(QString::fromUtf8(text));
    PressReturn(page->txtEdit);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.lastText().contains("zwischen 0 und 100000 ")) << boxes.lastText().toStdString();
    EXPECT_FALSE(page->txtEdit->isHidden());
    EXPECT_EQ(page->txtEdit->selectedText(), QString::fromUtf8(text));
  }
  // Q takes only a sign; an infinite one is refused with the store's words.
  boxes.clear();
  page->flxvalues_DblClick(1, cQ);
  page->txtEdit->setText(QStringLiteral("-inf"));
  page->cmdEnter->setEnabled(true);
  page->cmdEnter->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains("keine endliche Zahl")) << boxes.lastText().toStdString();
  const SetRecord set = readSet(2);
  EXPECT_EQ(set.U_sum, 232);
  EXPECT_EQ(set.phi_sum, 30);
  EXPECT_EQ(set.Edit, 0);
  EXPECT_EQ(page->flxvalues->TextMatrix(1, 0), "2");
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

TEST_F(ValueEditorPageTest, EscapeEndsTheEditWithoutStoring) {
  FormF5* page = nullptr;
  int cU = 0, cQ = 0;
  ASSERT_NO_FATAL_FAILURE(openOnTwoSets(page, cU, cQ));
  // A typed value, a refused value still in the box, a flipped sign: Escape drops each.
  struct Case { int col; const char* text; bool refusedFirst; bool flipSign; };
  for (const Case& c : {Case{cU, "240", false, false}, Case{cU, "100001", true, false},
                        Case{cQ, "", false, true}}) {
    SCOPED_TRACE(c.text);
    boxes.clear();
    page->flxvalues_DblClick(1, c.col);
    ASSERT_FALSE(page->txtEdit->isHidden());
    if (c.flipSign) page->cmdPlusMinus->click();
    else page->txtEdit->setText(QString::fromUtf8(c.text));
    if (c.refusedFirst) {
      PressReturn(page->txtEdit);
      ASSERT_EQ(boxes.shown.size(), 1u);
      ASSERT_FALSE(page->txtEdit->isHidden());
    }
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(page->txtEdit, &escape);
    EXPECT_TRUE(escape.isAccepted());
    EXPECT_TRUE(page->txtEdit->isHidden());
    EXPECT_TRUE(page->cmdEnter->isHidden());
    EXPECT_TRUE(page->cmdPlusMinus->isHidden());
    // A Return after the edit ended takes nothing over either.
    PressReturn(page->txtEdit);
    const SetRecord set = readSet(2);
    EXPECT_EQ(set.U_sum, 232);
    EXPECT_EQ(set.phi_sum, 30);
    EXPECT_EQ(set.Edit, 0);
    EXPECT_EQ(page->flxvalues->TextMatrix(1, 0), "2");
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  }
  // The next edit starts from the file and stores as usual.
  page->flxvalues_DblClick(1, cU);
  EXPECT_EQ(page->txtEdit->text(), "232");
  page->txtEdit->setText(QStringLiteral("233"));
  PressReturn(page->txtEdit);
  EXPECT_EQ(readSet(2).U_sum, 233);
}

TEST_F(ValueEditorPageTest, PhaseVoltageColumnsShowAndWriteTheirOwnField) {
  createProject(6);
  storeSets(2);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  const int c1 = ColumnOf(page->flxvalues, 16), c3 = ColumnOf(page->flxvalues, 18);
  ASSERT_GT(c1, 0);
  ASSERT_GT(c3, 0);
  page->flxvalues_DblClick(0, c1);
  EXPECT_EQ(page->txtEdit->text(), "221");
  page->flxvalues_DblClick(0, c3);
  EXPECT_EQ(page->txtEdit->text(), "223");
  page->txtEdit->setText(QStringLiteral("240,5"));
  page->cmdEnter->click();
  const SetRecord set = readSet(1);
  EXPECT_EQ(set.U_3, 240.5);
  EXPECT_EQ(set.U_1, 221);
  EXPECT_EQ(set.U_2, 222);
  // The column of U 1 opens U 1 again, from the file.
  page->flxvalues_DblClick(0, c1);
  page->txtEdit->setText(QStringLiteral("219"));
  page->cmdEnter->click();
  EXPECT_EQ(readSet(1).U_1, 219);
  EXPECT_EQ(readSet(1).U_3, 240.5);
}

TEST_F(ValueEditorPageTest, SignButtonFlipsThePhaseAngleAndTheReactivePower) {
  createProject(0);
  storeSets(2);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  const int cQ = ColumnOf(page->flxvalues, 5);
  ASSERT_GT(cQ, 0);
  page->flxvalues_DblClick(0, cQ);
  EXPECT_TRUE(page->txtEdit->isReadOnly());
  EXPECT_TRUE(page->cmdPlusMinus->isEnabled());
  EXPECT_FALSE(page->cmdEnter->isEnabled());
  EXPECT_EQ(page->txtEdit->text(), "100");
  page->cmdPlusMinus->click();
  EXPECT_EQ(page->txtEdit->text(), "-100");
  EXPECT_TRUE(page->cmdEnter->isEnabled());
  page->cmdEnter->click();
  // The angle is recomputed from the sums, with the sign taken over.
  SetRecord set = readSet(1);
  EXPECT_NEAR(set.phi_sum, -30, 0.1);
  EXPECT_LT(set.Q_sum, 0);
  EXPECT_EQ(set.P_sum, 1000);

  // Once more: the sign flips back to positive.
  page->flxvalues_DblClick(0, cQ);
  EXPECT_TRUE(page->txtEdit->text().startsWith(u'-')) << page->txtEdit->text().toStdString();
  page->cmdPlusMinus->click();
  page->cmdEnter->click();
  set = readSet(1);
  EXPECT_NEAR(set.phi_sum, 30, 0.1);
  EXPECT_GT(set.Q_sum, 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(ValueEditorPageTest, RowsMarkedUpwardsGiveTheSameBlock) {
  createProject(0);
  storeSets(8);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  int top = -1, bottom = -1;
  markRows(*page, 3, 1);
  page->MarkedRows(top, bottom);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 3);
  markRows(*page, 1, 3);
  page->MarkedRows(top, bottom);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 3);
  // A single click marks its row only.
  page->flxvalues->setCurrentCell(4, 2);
  page->MarkedRows(top, bottom);
  EXPECT_EQ(top, 4);
  EXPECT_EQ(bottom, 4);
  EXPECT_EQ(St().SetViewState.CurrentSet, St().SetViewState.FirstVisibleSet[0] + 4);
}

// Duplicate and delete as the Part numbers and times them: duplicates and, in
// configurations 0..2, deletions re-time every set; in 3..6 deleting leaves
// the gap in the times.
TEST_F(ValueEditorPageTest, DuplicateAndDeleteRenumberAndRetime) {
  const struct {
    int conf;
    int button;
    int sets;
    QList<double> voltages;  // U of every set afterwards
    QList<double> times;
  } cases[] = {
      {0, 0, 7, {231, 232, 233, 232, 233, 234, 235}, {0, 1, 2, 3, 4, 5, 6}},
      {4, 0, 7, {231, 232, 233, 232, 233, 234, 235}, {0, 1, 2, 3, 4, 5, 6}},
      {0, 1, 3, {231, 234, 235}, {0, 1, 2}},
      {4, 1, 3, {231, 234, 235}, {0, 6, 8}},
  };
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("conf %1 button %2").arg(c.conf).arg(c.button).toStdString());
    createProject(c.conf, QStringLiteral("B%1.MDB").arg(file++));
    storeSets(5, 2);  // t = 0, 2, 4, 6, 8 at an interval of 1 s
    FormF5* page = openPage();
    ASSERT_NE(page, nullptr);
    markRows(*page, 2, 1);  // sets 2 and 3
    page->cmdInsDel[size_t(c.button)]->click();
    EXPECT_TRUE(St().ProjectFlags.ProjectModified);
    EXPECT_EQ(St().MarkedBlockLength, 2);
    ASSERT_EQ(CountSets(), c.sets);
    for (int n = 1; n <= c.sets; ++n) {
      const SetRecord set = readSet(n);
      EXPECT_EQ(set.U_sum, c.voltages[n - 1]) << n;
      EXPECT_EQ(set.t, c.times[n - 1]) << n;
    }
    EXPECT_EQ(page->flxvalues->Rows(), std::min(c.sets, 5));
    UnloadCurrentPage();
  }
}

TEST_F(ValueEditorPageTest, DeletingTheLastSetSetsThePageUpForAnEmptyProject) {
  createProject(0);
  storeSets(1);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  page->flxvalues->setCurrentCell(0, 0);
  page->cmdInsDel[1]->click();
  EXPECT_EQ(CountSets(), 0);
  EXPECT_EQ(page->flxvalues->Rows(), 0);
  EXPECT_FALSE(page->cmdNew->isHidden());
  EXPECT_FALSE(page->cmdInsDel[1]->isEnabled());
}

TEST_F(ValueEditorPageTest, InterpolationAtTheFirstOrLastSetChangesNothing) {
  createProject(0);
  storeSets(5);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->flxvalues->Rows(), 5);
  for (auto rows : {std::pair{0, 1}, std::pair{3, 4}}) {
    St().ProjectFlags.ProjectModified = false;
    markRows(*page, rows.first, rows.second);
    page->cmdInsDel[2]->click();
    EXPECT_TRUE(St().ProjectFlags.ProjectModified);
    for (int n = 1; n <= 5; ++n) {
      const SetRecord set = readSet(n);
      EXPECT_EQ(set.U_sum, 230 + n);
      EXPECT_EQ(set.P_sum, 1000.0 * n);
      EXPECT_EQ(set.Edit, 0);
    }
  }
  // Sets 2..4 lie between two sets and are laid on the line from 1 to 5.
  markRows(*page, 1, 3);
  page->cmdInsDel[2]->click();
  EXPECT_EQ(St().SetViewState.CurrentSet, 2);
  EXPECT_EQ(St().MarkedBlockLength, 3);
  EXPECT_EQ(readSet(3).U_sum, 233);
  EXPECT_EQ(readSet(3).Edit, 255);
}

TEST_F(ValueEditorPageTest, IntervalEntryResamplesTheSetsOrIsRefused) {
  createProject(0);
  storeSets(11);  // t = 0 .. 10
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->txtInterval->text(), "1");
  page->txtInterval->setText(QStringLiteral("0.5"));
  PressReturn(page->txtInterval);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.lastText().contains("zwischen 1 und 60 ")) << boxes.lastText().toStdString();
  EXPECT_EQ(page->txtInterval->text(), "0");
  EXPECT_EQ(St().Interval, 1);
  EXPECT_EQ(CountSets(), 11);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);

  // The measured sets are replaced only when the user agrees: "Nein" keeps
  // the interval, the sets and their times.
  boxes.clear();
  boxes.answer(MsgResult::No);
  page->txtInterval->setText(QStringLiteral("2,7"));
  PressReturn(page->txtInterval);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(boxes.shown[0].defaultButton, 1);
  EXPECT_TRUE(boxes.lastText().contains("im Intervall von 2 s ersetzt")) << boxes.lastText().toStdString();
  EXPECT_EQ(page->txtInterval->text(), "1");
  EXPECT_EQ(St().Interval, 1);
  EXPECT_EQ(CountSets(), 11);
  EXPECT_EQ(readSet(11).t, 10);
  EXPECT_EQ(readSet(2).t, 1);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  // Leaving the box with the old value asks nothing.
  PressReturn(page->txtInterval);
  EXPECT_EQ(boxes.shown.size(), 1u);

  boxes.clear();
  boxes.answer(MsgResult::Yes);
  page->txtInterval->setText(QStringLiteral("2,7"));
  PressReturn(page->txtInterval);
  EXPECT_EQ(boxes.shown.size(), 1u) << boxes.lastText().toStdString();
  EXPECT_EQ(page->txtInterval->text(), "2");
  EXPECT_EQ(St().Interval, 2);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
  const int expected = int(std::floor(10.0 / 2)) + 1;
  EXPECT_EQ(CountSets(), expected);
  EXPECT_EQ(readSet(expected).t, 10);
  EXPECT_EQ(page->flxvalues->Rows(), 5);
}

TEST_F(ValueEditorPageTest, MethodChangeRecomputesEverySetAndMarksTheProject) {
  createProject(2);
  auto& s = St();
  s.iCalcMethod = 0;
  for (int k = 1; k <= 3; ++k) {
    SetRecord& b = s.OnlineSampleState.SampleBuffer;
    b = SetRecord();
    b.U_sum = 400;
    b.I_sum = 8.5;
    b.f_sum = 50;
    b.P_sum = 4000 + 200.0 * k;
    b.phi_sum = 34.9152;
    s.OnlineSampleState.SampleCount = k;
    s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset() && AppendSampleSet()) << k;
    CloseProjectDbChecked();
  }
  ASSERT_EQ(readSet(3).Method, "V");
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  ASSERT_FALSE(page->cboEngine->isHidden());
  const int cMethod = ColumnOf(page->flxvalues, ColMethod);
  EXPECT_EQ(Column(page->flxvalues, cMethod), QStringList({"V", "V", "V"}));
  const int power = page->cboEngine->findData(1);
  ASSERT_GE(power, 0);
  page->cboEngine_Click(power);
  EXPECT_EQ(s.iCalcMethod, 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(readSet(n).Method, "P") << n;
    EXPECT_EQ(readSet(n).Edit, 255) << n;
  }
  EXPECT_EQ(Column(page->flxvalues, cMethod), QStringList({"P", "P", "P"}));
}

TEST_F(ValueEditorPageTest, FirstLastAndGoToMoveGridWindowAndCursor) {
  createProject(0);
  storeSets(11);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  auto& v = St().SetViewState;
  const double width = page->Chart->ScaleWidth();
  ASSERT_GT(width, 10);

  page->cmdSet[1]->click();
  EXPECT_EQ(v.CurrentSet, 11);
  EXPECT_EQ(Column(page->flxvalues, 0), QStringList({"7", "8", "9", "10", "11"}));
  EXPECT_EQ(page->flxvalues->currentRow(), 4);
  EXPECT_DOUBLE_EQ(page->Chart->CursorX(), static_cast<float>(width) - 1);

  page->cmdSet[0]->click();
  EXPECT_EQ(v.CurrentSet, 1);
  EXPECT_EQ(Column(page->flxvalues, 0), QStringList({"1", "2", "3", "4", "5"}));
  EXPECT_DOUBLE_EQ(page->Chart->CursorX(), 0);

  WhenShown<FormH15> answer([](FormH15& d) {
    d.txtSet->setText(QStringLiteral("6"));
    d.cmdOK->click();
  });
  page->cmdSet[2]->click();
  EXPECT_TRUE(answer.seen());
  EXPECT_EQ(v.CurrentSet, 6);
  EXPECT_EQ(Column(page->flxvalues, 0), QStringList({"5", "6", "7", "8", "9"}));
  EXPECT_EQ(page->flxvalues->currentRow(), 1);
  EXPECT_DOUBLE_EQ(page->Chart->CursorX(), static_cast<float>(width / 2));

  // The scroll bar pages; a click on a row selects its set.
  page->ScrollFlex->setValue(3);
  EXPECT_EQ(Column(page->flxvalues, 0), QStringList({"3", "4", "5", "6", "7"}));
  page->flxvalues->setCurrentCell(2, 1);
  EXPECT_EQ(v.CurrentSet, 5);
  EXPECT_DOUBLE_EQ(page->Chart->CursorX(), static_cast<float>(width * 4 / 10));
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

// The set cursor stands where the chart draws the selected set and spans the
// chart's height, at the size the page is shown with: after the page is
// opened again with the last of 60 sets selected, and after the main window
// is resized.
TEST_F(ValueEditorPageTest, SetCursorFollowsTheChartsShownSize) {
  createProject(0);
  storeSets(60);
  auto& v = St().SetViewState;
  form().resize(1024, 740);
  form().show();
  const auto settle = [] {
    for (int k = 0; k < 3; ++k) QApplication::processEvents();
  };
  settle();
  // Where the cursor should stand for set n of the 60 on the picture as it
  // is now: the chart's x for the set, in pixels, inside the picture.
  const auto expectCursorOn = [](FormF5* page, int n, const char* when) {
    SCOPED_TRACE(when);
    KPictureBox* pic = page->Picture1;
    ASSERT_TRUE(pic->isVisible());
    EXPECT_EQ(pic->ScaleWidth(), pic->width());
    const double x = EditorCursorX(pic->width(), n, 60);
    EXPECT_DOUBLE_EQ(page->Chart->CursorX(), x);
    const QRect line = page->Line1->geometry();
    EXPECT_NEAR(line.x(), std::min(x, double(pic->width() - line.width())), 0.5);
    EXPECT_EQ(line.top(), 0);
    EXPECT_EQ(line.height(), pic->height());
  };

  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  settle();
  page->cmdSet[1]->click();
  ASSERT_EQ(v.CurrentSet, 60);
  expectCursorOn(page, 60, "last set chosen");

  UnloadAndOpen(4);
  settle();
  page = openPage();
  ASSERT_NE(page, nullptr);
  settle();
  ASSERT_EQ(v.CurrentSet, 60);
  expectCursorOn(page, 60, "page opened again");
  const QSize before = page->Picture1->size();

  form().resize(1200, 900);
  settle();
  ASSERT_GT(page->Picture1->width(), before.width());
  ASSERT_GT(page->Picture1->height(), before.height());
  expectCursorOn(page, 60, "main window larger");

  page->flxvalues->setCurrentCell(0, 0);  // the first row of the window
  const int chosen = v.CurrentSet;
  ASSERT_LT(chosen, 60);
  form().resize(900, 650);
  settle();
  ASSERT_LT(page->Picture1->width(), before.width());
  expectCursorOn(page, chosen, "main window smaller, another set");
}

TEST_F(ValueEditorPageTest, LeavingAfterAnEditRecomputesTheEnergies) {
  createProject(0);
  storeSets(3);
  ASSERT_EQ(readSet(3).Wp, 0);
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  page->flxvalues_DblClick(0, ColumnOf(page->flxvalues, 3));
  page->txtEdit->setText(QStringLiteral("1500"));
  page->cmdEnter->click();
  EXPECT_EQ(readSet(3).Wp, 0);
  UnloadCurrentPage();
  // P 1500, 2000, 3000 W at t = 0, 1, 2 s.
  EXPECT_EQ(readSet(3).Wp, 5000);
}

// Another program takes a write hold on the project after page 5 was opened
// (one that still lets readers read, and one that keeps them out too).
// Enter on a cell is one action: it waits for the file once (5 s of the
// program's clock), its later steps are tried without a wait, and one
// message says that the file is held; nothing of the edit reaches the file.
// Leaving the page is an action of its own and waits again, once, for its
// key save and the recomputing after it, with one message. Once the other
// program lets go, the same edit and leave go through without a wait.
TEST_F(ValueEditorPageTest, AHoldOfAnotherProgramIsWaitedForOnceAnActionAndToldOnce) {
  struct Hold {
    const char* name;
    const char* begin;
  };
  const Hold holds[] = {{"readers still read", "BEGIN IMMEDIATE"}, {"readers kept out", "BEGIN EXCLUSIVE"}};
  SteppingClock clock(std::chrono::milliseconds(50));
  int waits = 0, refusals = 0, unwaited = 0;
  db::SetStepHook([&](const char* step) {
    const std::string name(step);
    waits += name == "busy-wait";
    refusals += name == "busy-refused";
    unwaited += name == "busy-not-waited";
  });
  const auto clear = [&] {
    waits = refusals = unwaited = 0;
    boxes.clear();
  };
  const QString held = LT(u"DbErrorTexts", 2);
  int n = 0;
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.name);
    createProject(0, QStringLiteral("HELD%1.MDB").arg(++n));
    storeSets(3);
    const QString file = St().ProjectPath;
    FormF5* page = openPage();
    ASSERT_NE(page, nullptr);
    const int cU = ColumnOf(page->flxvalues, 0);
    page->flxvalues_DblClick(1, cU);
    ASSERT_FALSE(page->txtEdit->isHidden());

    auto other = db::Database::open(file);
    ASSERT_TRUE(other && other->execute(QString::fromLatin1(h.begin)));
    ASSERT_TRUE(other->execute(QStringLiteral("UPDATE \"Overview\" SET \"Text\" = 'x' WHERE 0")));
    clear();
    page->txtEdit->setText(QStringLiteral("240"));
    page->cmdEnter->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.lastText().endsWith(u'\r' + file + u'\r' + held)) << boxes.lastText().toStdString();
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(refusals, 1);

    // Leaving the page: the key save waits, the recomputing does not.
    clear();
    UnloadCurrentPage();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), LT(u"FileMessages", 4) + u'\r' + file + u'\r' + held);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(refusals, 1);
    EXPECT_GE(unwaited, 1);
    EXPECT_TRUE(St().ProjectFlags.ProjectModified);

    // Nothing of the edit reached the file.
    ASSERT_TRUE(other->rollback());
    other.reset();
    EXPECT_EQ(readSet(2).U_sum, 232);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-journal")));

    // The other program let go: the user does it again.
    clear();
    page = openPage();
    ASSERT_NE(page, nullptr);
    page->flxvalues_DblClick(1, cU);
    page->txtEdit->setText(QStringLiteral("240"));
    page->cmdEnter->click();
    UnloadCurrentPage();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(readSet(2).U_sum, 240);
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  }
  db::SetStepHook({});
}

// A motor project like the demo project: open page 5, select a set, edit its
// current, draw the chart, save, and find the change in the file.
TEST_F(ValueEditorPageTest, MotorProjectWalkThrough) {
  createProject(2);
  auto& s = St();
  ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
  for (int k = 1; k <= 12; ++k) {
    const double load = 0.5 + 0.5 * std::sin(k / 10.0);
    SetRecord r;
    r.U_sum = 400;
    r.I_sum = 4 + 4 * load;
    r.f_sum = 50;
    r.phi_sum = 60 - 25 * load;
    r.P_sum = std::sqrt(3.0) * r.U_sum * r.I_sum * std::cos(r.phi_sum * M_PI / 180);
    r.t = k - 1;
    s.SetViewState.SetBuffer = r;
    ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k));
  }
  CloseProjectDbChecked();
  FormF5* page = openPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Caption(), "Messgerät - Messwerteditor (Offline)");
  EXPECT_EQ(page->tabPage->Bar()->tabText(0), "Editor");
  EXPECT_EQ(page->cmdInsDel[0]->toolTip(), "Satz Duplizieren");
  EXPECT_EQ(page->cmdSet[2]->toolTip(), "Satz suchen");
  EXPECT_EQ(page->cmdEnter->toolTip(), "Eingaben übernehmen");
  EXPECT_EQ(page->flxvalues->Rows(), 5);
  // The editable columns are marked in the header.
  const int cI = ColumnOf(page->flxHeader, 1);
  EXPECT_EQ(page->flxHeader->CellForeColour(0, cI), 0xFFFFFF);
  EXPECT_NE(page->flxHeader->CellForeColour(0, ColumnOf(page->flxHeader, 4)), 0xFFFFFF);

  page->flxvalues->setCurrentCell(3, 0);
  EXPECT_EQ(s.SetViewState.CurrentSet, 4);
  const SetRecord before = readSet(4);
  page->flxvalues_DblClick(3, ColumnOf(page->flxvalues, 1));
  page->txtEdit->setText(QStringLiteral("9,5"));
  page->cmdEnter->click();
  const SetRecord after = readSet(4);
  EXPECT_EQ(after.I_sum, 9.5);
  EXPECT_NE(after.S_sum, before.S_sum);
  EXPECT_NE(after.M, before.M);  // the operating point follows
  EXPECT_EQ(page->flxvalues->TextMatrix(3, ColumnOf(page->flxvalues, 1)), GridNumberText(9.5, 1000, 1, true));

  // The legend switches the current's curve; the chart is drawn on request
  // with the menus locked only meanwhile.
  const int32_t shown = s.QuantityVisible[1];
  page->flxHeader_MouseUp(Qt::LeftButton, 1, cI);
  EXPECT_EQ(s.QuantityVisible[1], 1 - shown);
  page->cmdSimulation->click();
  EXPECT_FALSE(Ui().MainMenusLocked());
  EXPECT_TRUE(page->cmdSimulation->isEnabled());
  EXPECT_TRUE(page->cmdSet[0]->isEnabled());
  mnuSave_Click();
  EXPECT_FALSE(s.ProjectFlags.ProjectModified);
  {
    auto file = db::Database::open(s.ProjectPath, db::Database::Mode::ReadOnly);
    ASSERT_TRUE(file);
    auto q = file->prepareUncached(QStringLiteral("SELECT \"I sum\" FROM \"SampledValues\" WHERE \"Set\" = 4"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toDouble(), 9.5);
  }
  // Back and forward lead to pages 4 and 6.
  page->cmdForw->click();
  EXPECT_EQ(s.ProjectFlags.WizardPage, 6);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

}  // namespace

}  // namespace value_editor_page_test_file
