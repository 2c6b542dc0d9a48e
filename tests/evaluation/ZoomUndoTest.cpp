// The zoom history of the graph page: at most ten views, stepping back and
// forward, and what a new view does to the views after the current one.
#include "evaluation/ZoomUndo.h"

#include <gtest/gtest.h>

// This file's names, kept apart from those of the other test files.
namespace zoom_undo_test_file {

namespace {

// View k: sets k..k+10, values -1..1.
ZoomRect View(int k) { return {double(k), double(k + 10), -1, 1}; }

void AddViews(clsZoomUndo& z, int from, int to) {
  for (int k = from; k <= to; ++k) z.Add(k, k + 10, -1, 1);
}

TEST(ZoomUndoTest, AnEmptyHistoryReturnsNothing) {
  clsZoomUndo z;
  EXPECT_FALSE(z.CurrentZoom());
  EXPECT_FALSE(z.Undo());
  EXPECT_FALSE(z.Redo());
  EXPECT_FALSE(z.HasUndo());
  EXPECT_FALSE(z.HasRedo());
  EXPECT_EQ(z.Count(), 0);
  EXPECT_EQ(z.Current(), 0);
}

TEST(ZoomUndoTest, TheSameViewTwiceIsStoredOnce) {
  clsZoomUndo z;
  z.Add(1, 100, 0, 1);
  z.Add(1, 100, 0, 1);
  EXPECT_EQ(z.Count(), 1);
  EXPECT_FALSE(z.HasUndo());
  // Only the newest entry counts: an older equal view is stored again.
  z.Add(3, 5, 0, 1);
  z.Add(1, 100, 0, 1);
  EXPECT_EQ(z.Count(), 3);
}

TEST(ZoomUndoTest, TwelveViewsKeepTheLastTen) {
  clsZoomUndo z;
  AddViews(z, 1, 12);
  EXPECT_EQ(z.Count(), 10);
  EXPECT_EQ(z.Current(), 10);
  EXPECT_TRUE(z.HasUndo());
  EXPECT_FALSE(z.HasRedo());
  EXPECT_EQ(z.CurrentZoom(), View(12));
  // The oldest kept is view 3; undo stops there and returns it again.
  for (int k = 0; k < 9; ++k) z.Undo();
  EXPECT_EQ(z.CurrentZoom(), View(3));
  EXPECT_EQ(z.Undo(), View(3));
  EXPECT_EQ(z.Current(), 1);
  EXPECT_FALSE(z.HasUndo());
  EXPECT_TRUE(z.HasRedo());
}

TEST(ZoomUndoTest, UndoAndRedoStepThroughTheViewsAndStopAtTheEnds) {
  clsZoomUndo z;
  AddViews(z, 1, 3);
  EXPECT_EQ(z.Redo(), View(3));  // at the newest: the same view
  EXPECT_EQ(z.Current(), 3);
  EXPECT_EQ(z.Undo(), View(2));
  EXPECT_TRUE(z.HasUndo() && z.HasRedo());
  EXPECT_EQ(z.Undo(), View(1));
  EXPECT_EQ(z.Undo(), View(1));  // at the oldest: the same view, current stays 1
  EXPECT_EQ(z.Current(), 1);
  EXPECT_EQ(z.Redo(), View(2));
  EXPECT_EQ(z.CurrentZoom(), View(2));
}

TEST(ZoomUndoTest, ANewViewAfterUndoDiscardsTheLaterViews) {
  struct Case {
    const char* name;
    int views, undos;
    int count, current;  // after Add
    ZoomRect previous;   // the view one undo back from the new one
  };
  const Case cases[] = {
      // 4 views, back to 2: 3 and 4 go.
      {"four views, current 2", 4, 2, 3, 3, View(2)},
      // 10 views, back to 8: the oldest goes first, then 9 and 10.
      {"full, current 8", 10, 2, 8, 8, View(8)},
      // 10 views, back to 1: the oldest goes, then every other one.
      {"full, current 1", 10, 9, 1, 1, ZoomRect{500, 600, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clsZoomUndo z;
    AddViews(z, 1, c.views);
    for (int k = 0; k < c.undos; ++k) z.Undo();
    z.Add(500, 600, 0, 1);
    EXPECT_EQ(z.Count(), c.count);
    EXPECT_EQ(z.Current(), c.current);
    EXPECT_FALSE(z.HasRedo());
    EXPECT_EQ(z.CurrentZoom(), (ZoomRect{500, 600, 0, 1}));
    EXPECT_EQ(z.Undo(), c.previous);
  }
}

}  // namespace

}  // namespace zoom_undo_test_file
