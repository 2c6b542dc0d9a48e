// The value editor's paging: the set cursor on the mini chart, and the order
// in which the grid, its window and the cursor follow the selected set.
#include <QStringList>
#include <gtest/gtest.h>

#include "core/ProgramState.h"
#include "store/SetGridPaging.h"

// This file's names, kept apart from those of the other test files.
namespace editor_paging_test_file {

namespace {

// The editor page as the paging sees it, recording what it was asked to do.
class FakeEditor : public EditorView {
 public:
  SetScrollBar& ScrollBar() override { return bar; }
  void FillGrid() override {
    calls << QStringLiteral("fill %1").arg(St().SetViewState.FirstVisibleSet[0]);
    SetScrollValueForFirstSet(bar, 0);
  }
  void PositionGrid() override { calls << QStringLiteral("position %1").arg(St().SetViewState.CurrentSet); }
  int32_t GridRow() const override { return row; }
  double ChartWidth() const override { return width; }
  void SetCursorX(double x) override {
    cursor = x;
    calls << QStringLiteral("cursor");
  }

  PlainScrollBar bar;
  QStringList calls;
  int32_t row = 0;
  double width = 500;
  double cursor = -99;
};

class EditorPagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    v().VisibleRows[1] = 5;
  }
  void TearDown() override { ResetProgramState(); }
  SetViewStateRec& v() { return St().SetViewState; }
  FakeEditor view;
};

TEST_F(EditorPagingTest, CursorLiesWhereTheChartDrawsTheSet) {
  const struct {
    double width;
    int32_t current, count;
    double x;
  } cases[] = {{500, 1, 1, -1},   {500, 1, 0, -1},     {500, 6, 11, 250}, {500, 11, 11, 499},
               {500, 1, 11, 0},   {333, 2, 3, 166.5},  {400, 2, 2, 399},  {0, 1, 1, -1}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(EditorCursorX(c.width, c.current, c.count), c.x) << c.current << "/" << c.count;
  v().SetCount = 11;
  v().CurrentSet = 6;
  UpdateEditorStatus(view);
  EXPECT_DOUBLE_EQ(view.cursor, 250);
}

TEST_F(EditorPagingTest, RefreshCentresTheWindowFillsAndPlacesTheCursor) {
  v().SetCount = 50;
  v().CurrentSet = 49;
  RefreshEditorView(view);
  EXPECT_EQ(view.bar.max, 46);
  EXPECT_EQ(v().FirstVisibleSet[0], 46);
  EXPECT_EQ(view.bar.value, 46);
  EXPECT_EQ(view.calls, QStringList({"fill 46", "position 49", "cursor"}));
  EXPECT_DOUBLE_EQ(view.cursor, static_cast<float>(500.0 * 48 / 49));
}

TEST_F(EditorPagingTest, GridRowSelectsTheSetAndMovesTheCursorOnly) {
  v().SetCount = 11;
  v().FirstVisibleSet[0] = 5;
  view.row = 1;
  EditorSelectGridRow(view);
  EXPECT_EQ(v().CurrentSet, 6);
  EXPECT_EQ(v().FirstVisibleSet[0], 5);
  EXPECT_EQ(view.calls, QStringList({"position 6", "cursor"}));
  EXPECT_DOUBLE_EQ(view.cursor, 250);
}

TEST_F(EditorPagingTest, GotoAndChartMovesBringTheSetIntoTheWindow) {
  v().SetCount = 11;
  view.bar.SetRange(1, 7);
  v().ScrollScale[0] = 1;
  v().CurrentSet = 11;
  EditorGotoSet(view);
  EXPECT_EQ(view.calls, QStringList({"cursor", "fill 7"}));
  EXPECT_DOUBLE_EQ(view.cursor, 499);
  EXPECT_EQ(view.bar.value, 7);

  view.calls.clear();
  v().CurrentSet = 2;
  EditorScrollToCurrent(view);
  // The cursor was already moved by the chart itself.
  EXPECT_EQ(view.calls, QStringList({"position 2", "fill 1"}));
  EXPECT_EQ(v().FirstVisibleSet[0], 1);
}

}  // namespace

}  // namespace editor_paging_test_file
