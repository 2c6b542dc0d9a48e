// The list of the column order dialog: entry texts, the four move buttons,
// the drag one place at a time, and the order written back.
#include <memory>
#include <vector>

#include "core/Symbols.h"
#include "evaluation/ColumnOrderList.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace column_order_list_test_file {

namespace {

using Codes = std::vector<int16_t>;

class ColumnOrderListTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().SymbolSet = std::make_unique<clsSymbols>();
    St().ColumnOrder = {0, 1, -1, 2, -2};
    list.Load();
  }
  Codes codes() const {
    Codes c;
    for (const auto& e : list.Entries()) c.push_back(e.code);
    return c;
  }
  ColumnOrderList list;
};

TEST_F(ColumnOrderListTest, EntriesNameTheirColumnsAndKeepTheirCodes) {
  EXPECT_EQ(ColumnOrderList::EntryText(0), QStringLiteral("U"));
  EXPECT_EQ(ColumnOrderList::EntryText(6), QStringLiteral("cosphi"));
  EXPECT_EQ(ColumnOrderList::EntryText(-1), QStringLiteral("t Sample"));
  EXPECT_EQ(ColumnOrderList::EntryText(-2), QStringLiteral("Zeitstempel"));
  EXPECT_EQ(ColumnOrderList::EntryText(-3), QStringLiteral("Modell"));
  EXPECT_EQ(ColumnOrderList::EntryText(-4), QStringLiteral("Methode"));
  EXPECT_EQ(ColumnOrderList::EntryText(-5), QString());
  EXPECT_EQ(ColumnOrderList::EntryText(50), QString());

  EXPECT_EQ(list.Selected(), -1);
  // A special column moved to the top keeps its negative code and its text.
  list.Select(4);
  list.MoveButtonClicked(ColumnOrderList::MoveToTop);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.Entries()[0].code, -2);
  EXPECT_EQ(list.Entries()[0].text, QStringLiteral("Zeitstempel"));
  EXPECT_EQ(list.Entries()[3].text, QStringLiteral("t Sample"));
  EXPECT_EQ(St().ColumnOrder, (Codes{0, 1, -1, 2, -2}));  // nothing stored before Commit
  list.Commit();
  EXPECT_EQ(St().ColumnOrder, (Codes{-2, 0, 1, -1, 2}));
}

TEST_F(ColumnOrderListTest, MoveButtons) {
  using B = ColumnOrderList::MoveButton;
  struct Case {
    const char* what;
    int selected;
    B button;
    Codes order;
    int selectedAfter;
  };
  const Case cases[] = {
      {"down on the second-to-last", 3, B::MoveDown, {0, 1, -1, -2, 2}, 4},
      {"down on the last", 4, B::MoveDown, {0, 1, -1, 2, -2}, 4},
      {"down in the middle", 1, B::MoveDown, {0, -1, 1, 2, -2}, 2},
      {"up on the first", 0, B::MoveUp, {0, 1, -1, 2, -2}, 0},
      {"up in the middle", 2, B::MoveUp, {0, -1, 1, 2, -2}, 1},
      {"up on the last", 4, B::MoveUp, {0, 1, -1, -2, 2}, 3},
      {"to the top on the first", 0, B::MoveToTop, {0, 1, -1, 2, -2}, 0},
      {"to the top from the middle", 3, B::MoveToTop, {2, 0, 1, -1, -2}, 0},
      {"to the end on the last", 4, B::MoveToEnd, {0, 1, -1, 2, -2}, 4},
      {"to the end from the first", 0, B::MoveToEnd, {1, -1, 2, -2, 0}, 4},
      {"to the top, nothing selected", -1, B::MoveToTop, {0, 1, -1, 2, -2}, -1},
      {"to the end, nothing selected", -1, B::MoveToEnd, {0, 1, -1, 2, -2}, -1},
      {"up, nothing selected", -1, B::MoveUp, {0, 1, -1, 2, -2}, -1},
      {"down, nothing selected", -1, B::MoveDown, {0, 1, -1, 2, -2}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Load();
    list.Select(c.selected);
    list.MoveButtonClicked(c.button);
    EXPECT_EQ(codes(), c.order);
    EXPECT_EQ(list.Selected(), c.selectedAfter);
  }
}

TEST_F(ColumnOrderListTest, MoveListItemTargets) {
  struct Case {
    int from, target;
    Codes order;
  };
  const Case cases[] = {
      {1, 4, {0, -1, 2, 1, -2}},   // before the entry at 4
      {1, 5, {0, -1, 2, -2, 1}},   // before the end
      {1, -1, {0, -1, 2, -2, 1}},  // after the last
      {3, 1, {0, 2, 1, -1, -2}},
      {1, 1, {0, 1, -1, 2, -2}},   // stays: target == from
      {1, 2, {0, 1, -1, 2, -2}},   // stays: target == from + 1
      {1, 6, {0, 1, -1, 2, -2}},   // beyond the list
      {1, -2, {0, 1, -1, 2, -2}},
      {-1, 0, {0, 1, -1, 2, -2}},  // nothing selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " before " << c.target);
    list.Load();
    list.MoveListItem(c.from, c.target);
    EXPECT_EQ(codes(), c.order);
  }
}

TEST_F(ColumnOrderListTest, DragMovesTheEntryOnePlaceAtATime) {
  St().ColumnOrder = {10, 11, 12, 13, 14, 15};
  struct Case {
    const char* what;
    int start;
    std::vector<int> path;  // the rows the selection follows with the button held
    Codes order;
  };
  const Case cases[] = {
      {"down over three entries", 1, {2, 3, 4}, {10, 12, 13, 14, 11, 15}},
      {"up over three entries", 4, {3, 2, 1}, {10, 14, 11, 12, 13, 15}},
      {"down, the mouse skipping rows", 1, {4}, {10, 12, 13, 14, 11, 15}},
      {"down and back again", 0, {1, 2, 1}, {11, 10, 12, 13, 14, 15}},
      {"staying on its row", 2, {2, 2}, {10, 11, 12, 13, 14, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.Load();
    list.Select(c.start);
    list.MouseDown();
    for (int row : c.path) list.MouseMove(row, true);
    list.MouseUp();
    EXPECT_EQ(codes(), c.order);
    EXPECT_EQ(list.Selected(), c.path.back());
  }

  // Without a button held, or after the button came up, the mouse moves nothing.
  list.Load();
  list.Select(1);
  list.MouseDown();
  list.MouseMove(3, false);
  list.MouseUp();
  list.MouseMove(4, true);
  EXPECT_EQ(codes(), (Codes{10, 11, 12, 13, 14, 15}));
  // A press with nothing selected starts no drag.
  list.Load();
  list.MouseDown();
  list.MouseMove(2, true);
  EXPECT_FALSE(list.Dragging());
  EXPECT_EQ(codes(), (Codes{10, 11, 12, 13, 14, 15}));
}

}  // namespace

}  // namespace column_order_list_test_file
