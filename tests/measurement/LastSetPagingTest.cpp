// Pages 4 and 5 in the main window as the program's start-up builds it, on a
// project of a million sets (32 sets to a step of the scroll bar): the value
// grid's last step shows the last sets, a full window ending at the last
// set, never a window that starts past it.
#include <QApplication>
#include <QAbstractButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "support/GeneratedProject.h"
#include "support/NamedControl.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace last_set_paging_test_file {

namespace {

constexpr int kSets = 1000000;

class LastSetPagingTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    Main();
    ASSERT_NE(Form1::Existing(), nullptr);
    const QString file = MillionSetProject();
    ASSERT_FALSE(file.isEmpty());
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
    ASSERT_EQ(St().SetViewState.SetCount, kSets);
  }

  // The set numbers the value grid shows, row by row (an edit mark after
  // the number is not part of it).
  static std::vector<int> shownSets(KGrid* grid) {
    std::vector<int> out;
    for (int r = 0; r < grid->Rows(); ++r) {
      QString text = grid->TextMatrix(r, 0);
      while (!text.isEmpty() && !text.back().isDigit()) text.chop(1);
      out.push_back(text.toInt());
    }
    return out;
  }

  DialogRecorder dialogs;
};

}  // namespace

TEST_F(LastSetPagingTest, LastStepOfPagesFourAndFiveShowsTheLastSets) {
  for (int page : {4, 5}) {
    SCOPED_TRACE(page);
    UnloadAndOpen(page);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    PageForm* form = LoadedPageForm(page);
    ASSERT_NE(form, nullptr);
    KGrid* grid = Control<KGrid>(*form, QStringLiteral("flxvalues"));
    QScrollBar* bar = Control<QScrollBar>(*form, QStringLiteral("ScrollFlex"));
    ASSERT_TRUE(grid && bar);
    ASSERT_EQ(St().SetViewState.ScrollScale[0], 32);
    const int rows = int(grid->Rows());
    ASSERT_GT(rows, 1);

    // The last step: a full window whose last row is the last set.
    bar->setValue(bar->maximum());
    EXPECT_EQ(St().SetViewState.FirstVisibleSet[0], kSets - rows + 1);
    std::vector<int> sets = shownSets(grid);
    ASSERT_EQ(int(sets.size()), rows);
    for (int i = 0; i < rows; ++i) EXPECT_EQ(sets[size_t(i)], kSets - rows + 1 + i) << i;

    // The step before keeps its 32 sets to a step.
    bar->setValue(bar->maximum() - 1);
    EXPECT_EQ(St().SetViewState.FirstVisibleSet[0], (bar->maximum() - 2) * 32 + 1);
    EXPECT_LT(St().SetViewState.FirstVisibleSet[0], kSets - rows + 1);
    sets = shownSets(grid);
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.front(), St().SetViewState.FirstVisibleSet[0]);
    EXPECT_EQ(bar->value(), bar->maximum() - 1);
  }

  // Page 5's button for the last set: the window ends at it, with it the
  // current row, and the bar stands on its last step.
  auto* lastSet = Control<QAbstractButton>(*LoadedPageForm(5), QStringLiteral("cmdSet_1"));
  ASSERT_NE(lastSet, nullptr);
  lastSet->click();
  KGrid* grid = Control<KGrid>(*LoadedPageForm(5), QStringLiteral("flxvalues"));
  QScrollBar* bar = Control<QScrollBar>(*LoadedPageForm(5), QStringLiteral("ScrollFlex"));
  ASSERT_TRUE(grid && bar);
  EXPECT_EQ(St().SetViewState.CurrentSet, kSets);
  const std::vector<int> sets = shownSets(grid);
  ASSERT_EQ(int(sets.size()), grid->Rows());
  EXPECT_EQ(sets.back(), kSets);
  EXPECT_EQ(grid->currentRow(), grid->Rows() - 1);
  EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace last_set_paging_test_file
