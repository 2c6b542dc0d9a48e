// Page 6's value table in the main window as the program's start-up builds
// it, on a project of a million sets: the table shows as many sets as its
// height holds (16 at the least), follows a resize of the window, and pages
// to the last set with the current set's row marked.
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/ColumnOrder.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/EvaluationPage.h"
#include "evaluation/ui/FormF6.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "store/ProjectDb.h"
#include "support/NamedControl.h"
#include "support/GeneratedProject.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace value_table_room_test_file {

namespace {

constexpr int kSets = 1000000;

class ValueTableRoomTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    Main();
    window = Form1::Existing();
    ASSERT_TRUE(window && window->isVisible());
    const QString file = MillionSetProject();
    ASSERT_FALSE(file.isEmpty());
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    ASSERT_EQ(St().SetViewState.SetCount, kSets);
  }

  // The window at width x height, its layout done.
  void resizeWindow(int width, int height) {
    window->showNormal();
    window->resize(width, height);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(width, height));
  }

  // Page 6 opened as the menu command does, the evaluation found up to
  // date (a pass over a million sets is not what this test looks at).
  FormF6* openPage6() {
    St().EvaluationValid = 1;
    UnloadAndOpen(6);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return LoadedPage<FormF6>(6);
  }

  // The set numbers the table shows (column 0 below the caption row).
  static std::vector<int> shownSets(KGrid* grid) {
    std::vector<int> out;
    for (int r = 1; r < grid->Rows(); ++r) out.push_back(grid->TextMatrix(r, 0).toInt());
    return out;
  }
  // The sets shown: consecutive, from first on.
  static void expectSetsFrom(KGrid* grid, int first, int count) {
    const std::vector<int> sets = shownSets(grid);
    ASSERT_EQ(int(sets.size()), count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(sets[size_t(i)], first + i) << i;
  }
  // The rows of sets the table's height holds below its caption row.
  static int rowsHeld(KGrid* grid) {
    const int h = grid->verticalHeader()->defaultSectionSize();
    return grid->viewport()->height() / h - 1;
  }
  static bool rowMarked(KGrid* grid, int r) {
    return grid->selectionModel()->isRowSelected(r, QModelIndex()) && grid->currentRow() == r;
  }

  Form1* window = nullptr;
  DialogRecorder dialogs;
};

}  // namespace

TEST_F(ValueTableRoomTest, RowsFollowTheWindowAndPageToTheLastOfAMillionSets) {
  resizeWindow(1024, 768);
  FormF6* page = openPage6();
  ASSERT_NE(page, nullptr);
  KGrid* table = Control<KGrid>(*page, QStringLiteral("flxvalues"));
  QWidget* tab = Control<QWidget>(*page, QStringLiteral("fraInvisible_0"));
  QScrollBar* bar = Control<QScrollBar>(*page, QStringLiteral("ScrollFlex"));
  QPushButton* firstSet = Control<QPushButton>(*page, QStringLiteral("cmdSet_0"));
  QPushButton* lastSet = Control<QPushButton>(*page, QStringLiteral("cmdSet_1"));
  ASSERT_TRUE(table && tab && bar && firstSet && lastSet);
  const int rowHeight = table->verticalHeader()->defaultSectionSize();
  EXPECT_EQ(St().SetViewState.CurrentSet, 1);

  int smallRows = 0;
  for (const QSize size : {QSize(1024, 768), QSize(1600, 1000)}) {
    SCOPED_TRACE(size.width());
    resizeWindow(size.width(), size.height());
    // As many sets as the table holds, 16 at the least, from the first set
    // on, with the current set marked; the set buttons stand near the
    // tab's lower edge.
    const int rows = int(table->Rows()) - 1;
    EXPECT_EQ(rows, std::max(16, rowsHeld(table)));
    if (size.width() == 1024) smallRows = rows;
    else EXPECT_GT(rows, smallRows + 10);
    expectSetsFrom(table, 1, rows);
    EXPECT_TRUE(rowMarked(table, 1));
    const QPoint buttonsEnd = firstSet->mapTo(tab, QPoint(0, firstSet->height()));
    EXPECT_LT(tab->height() - buttonsEnd.y(), 3 * rowHeight);

    // The scroll bar's last step shows the last page, one row short of the
    // table; 32 sets to a step must not start it after the last set.
    bar->setValue(bar->maximum());
    expectSetsFrom(table, kSets - rows + 2, rows - 1);
    EXPECT_FALSE(table->selectionModel()->hasSelection());
    firstSet->click();
    expectSetsFrom(table, 1, rows);
  }

  // The last set chosen, then the window made smaller: the table keeps the
  // last set in sight and marked.
  lastSet->click();
  EXPECT_EQ(St().SetViewState.CurrentSet, kSets);
  std::vector<int> sets = shownSets(table);
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back(), kSets);
  EXPECT_TRUE(rowMarked(table, int(sets.size())));
  resizeWindow(1024, 768);
  EXPECT_EQ(ValueTablePageRows(), smallRows);
  sets = shownSets(table);
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets.back(), kSets);
  EXPECT_TRUE(rowMarked(table, int(sets.size())));
}

}  // namespace value_table_room_test_file
