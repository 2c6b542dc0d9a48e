// Paging of the set grids: scroll scale and range, the value for a first
// visible set, centring, and the online grid following new sets.
#include <QStringList>
#include <gtest/gtest.h>

#include "core/ProgramState.h"
#include "store/SetGridPaging.h"

// This file's names, kept apart from those of the other test files.
namespace set_grid_paging_test_file {

namespace {

class SetGridPagingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  SetViewStateRec& v() { return St().SetViewState; }
  PlainScrollBar bar;
};

// The page step is the sets shown in whole steps, at least one: a click
// into the groove never passes over a set unseen.
TEST_F(SetGridPagingTest, ScaleRangeAndPageStepFollowTheSetCount) {
  struct Case {
    int32_t sets, rows, scale, max, step;
  };
  const Case cases[] = {{0, 5, 1, 1, 5},           {5, 5, 1, 1, 5},         {50, 5, 1, 46, 5},
                        {100, 15, 1, 86, 15},      {31999, 5, 1, 31995, 5}, {32000, 5, 2, 15999, 2},
                        {70000, 5, 3, 23333, 1},   {70000, 16, 3, 23329, 5}, {1000000, 40, 32, 31250, 1},
                        {100000, 5, 4, 25000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sets << " sets, " << c.rows << " rows");
    v().SetCount = c.sets;
    InitSetScrollBar(bar, 1, c.rows, c.rows);
    EXPECT_EQ(v().ScrollScale[1], c.scale);
    EXPECT_EQ(bar.min, 1);
    EXPECT_EQ(bar.max, c.max);
    EXPECT_EQ(bar.pageStep, c.step);
  }
  // A grid whose last step shows one row short of it: the step is its rows.
  v().SetCount = 4000;
  InitSetScrollBar(bar, 0, 15, 16);
  EXPECT_EQ(bar.max, 3986);
  EXPECT_EQ(bar.pageStep, 16);
  // Rows shown change with the grid's height: a new range brings the new
  // step.
  InitSetScrollBar(bar, 0, 29, 30);
  EXPECT_EQ(bar.pageStep, 30);
  // The last value of 100 000 sets stands for set 99 997.
  EXPECT_EQ(FirstSetForScrollValue(25000, 1), 99997);
}

TEST_F(SetGridPagingTest, ScrollValueForTheFirstVisibleSet) {
  v().ScrollScale[0] = 4;
  bar.value = 7;
  v().FirstVisibleSet[0] = 0;
  SetScrollValueForFirstSet(bar, 0);
  EXPECT_EQ(bar.value, 7);
  v().FirstVisibleSet[0] = 10;
  SetScrollValueForFirstSet(bar, 0);
  EXPECT_EQ(bar.value, 3);
  v().FirstVisibleSet[0] = 12;
  SetScrollValueForFirstSet(bar, 0);
  EXPECT_EQ(bar.value, 3);

  // A million sets in 5 rows, 32 to a step: the last page (from 999 996),
  // or any window starting after the first set of the step before, is the
  // last step; that step's own first set keeps its step.
  v().SetCount = 1000000;
  InitSetScrollBar(bar, 0, 5, 5);
  ASSERT_EQ(bar.max, 31251);
  const struct {
    int32_t first, value;
  } cases[] = {{999996, 31251}, {999999, 31251}, {999970, 31251}, {999969, 31250}, {999968, 31249}, {32, 1}, {33, 2}};
  for (const auto& [first, value] : cases) {
    v().FirstVisibleSet[0] = first;
    SetScrollValueForFirstSet(bar, 0);
    EXPECT_EQ(bar.value, value) << first;
  }
  // Where a step is one set the value is the set, up to the last.
  v().SetCount = 50;
  InitSetScrollBar(bar, 0, 5, 5);
  for (int32_t first : {44, 45, 46}) {
    v().FirstVisibleSet[0] = first;
    SetScrollValueForFirstSet(bar, 0);
    EXPECT_EQ(bar.value, first);
  }
}

TEST_F(SetGridPagingTest, CentringKeepsTheCurrentSetInTheWindow) {
  struct Case {
    int32_t sets, rows, current, first;
  };
  const Case cases[] = {{0, 5, 0, 1}, {50, 5, 49, 46}, {50, 5, 2, 1}, {100, 16, 50, 43}, {100, 5, 50, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    v().SetCount = c.sets;
    v().CurrentSet = c.current;
    InitSetScrollBar(bar, 0, c.rows, c.rows);
    CenterOnCurrentSet(bar, 0, c.rows);
    EXPECT_EQ(v().FirstVisibleSet[0], c.first);
  }
}

// The last step of the bar shows the last page, one row short of the grid,
// also when a step stands for many sets; the steps before it are the plain
// mapping.
TEST_F(SetGridPagingTest, LastStepNeverStartsAfterTheLastPage) {
  struct Case {
    int32_t sets, rows, value, first;
  };
  const Case cases[] = {{100, 16, 86, 86},          {100, 16, 40, 40},           {10, 16, 1, 1},
                        {1000000, 16, 31251, 999986}, {1000000, 16, 31250, 999969}, {1000000, 40, 31250, 999962}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sets << " " << c.rows << " " << c.value);
    v().SetCount = c.sets;
    InitSetScrollBar(bar, 0, c.rows - 1, c.rows);
    EXPECT_EQ(PageFirstSetForScrollValue(c.value, 0, c.rows), c.first);
  }
  // A grid grown near the end keeps its first set within the new range.
  v().FirstVisibleSet[0] = 999990;
  KeepFirstSetInRange(bar, 0, 40);
  EXPECT_EQ(v().FirstVisibleSet[0], 999962);
}

// A grid's rows: what its height holds, its VisibleRows entry at the least.
TEST_F(SetGridPagingTest, GridRowsAreTheHeldRowsButNeverFewerThanTheLeast) {
  v().VisibleRows[2] = 16;
  EXPECT_EQ(GridRows(2), 16);
  EXPECT_TRUE(FitGridRows(2, 35));
  EXPECT_EQ(GridRows(2), 35);
  EXPECT_FALSE(FitGridRows(2, 35));
  EXPECT_TRUE(FitGridRows(2, 9));
  EXPECT_EQ(GridRows(2), 16);
  EXPECT_FALSE(FitGridRows(2, -3));
  EXPECT_EQ(GridRows(2), 16);
}

// An online grid that notes what it showed.
class GridRecorder : public OnlineGridView {
 public:
  SetScrollBar& ScrollBar() override { return bar; }
  void FillGrid() override { calls << QStringLiteral("fill %1").arg(St().SetViewState.FirstVisibleSet[0]); }
  PlainScrollBar bar;
  QStringList calls;
};

TEST_F(SetGridPagingTest, OnlineGridFollowsTheNewestSetsUnlessScrolledAway) {
  GridRecorder grid;
  v().VisibleRows[0] = 5;
  for (int n = 1; n <= 6; ++n) {
    St().OnlineSampleState.SampleCount = n;
    OnlineGridFollowNewSet(grid);
  }
  EXPECT_EQ(grid.calls, QStringList({"fill 1", "fill 1", "fill 1", "fill 1", "fill 1"}));
  EXPECT_EQ(v().SetCount, 6);
  EXPECT_EQ(v().FirstVisibleSet[0], 2);
  EXPECT_EQ(grid.bar.value, 2);
  EXPECT_EQ(grid.bar.max, 2);
  // The user scrolls back to sets 1..5: sample 7 leaves the window there.
  v().FirstVisibleSet[0] = 1;
  grid.bar.value = 1;
  St().OnlineSampleState.SampleCount = 7;
  OnlineGridFollowNewSet(grid);
  EXPECT_EQ(v().FirstVisibleSet[0], 1);
  EXPECT_EQ(grid.bar.value, 1);
  EXPECT_EQ(grid.bar.max, 3);
}

}  // namespace

}  // namespace set_grid_paging_test_file
