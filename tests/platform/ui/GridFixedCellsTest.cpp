// The fixed rows and columns of the grid stay where they are while the rest
// scrolls beneath them: their pixels do not change, a click on one still
// reaches that cell, the first scrolled row and column start right at their
// edge, and a cell brought into view never hides beneath them. The keys move
// the current cell among the scrolling cells, a page goes on right after the
// last row or column wholly shown (back, it ends right before the first one
// shown, also where rows differ in height), and a layout pass leaves the bars
// where they stand.
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Grid.h"

// This file's names, kept apart from those of the other test files.
namespace grid_fixed_cells_test_file {

namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Click(QWidget* w, const QPoint& at) {
  const QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QApplication::sendEvent(w, &release);
}


// A grid of `rows` x `cols` in a small window, with fixed cells of their own
// colours and columns of different widths, so that a shift shows.
struct SmallGrid {
  QWidget window;
  KGrid* grid = nullptr;

  // The fixed columns as wide as `fixedWidths` where given.
  SmallGrid(int rows, int cols, int fixedRows, int fixedCols, const std::vector<int>& fixedWidths = {}) {
    auto* layout = new QVBoxLayout(&window);
    grid = new KGrid(&window);
    layout->addWidget(grid);
    grid->SetRows(rows);
    grid->SetCols(cols);
    grid->SetFixedRows(fixedRows);
    grid->SetFixedCols(fixedCols);
    for (int c = 0; c < cols; ++c)
      grid->setColumnWidth(c, size_t(c) < fixedWidths.size() ? fixedWidths[size_t(c)] : 46 + 7 * (c % 4));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        grid->SetTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
        if (r < fixedRows || c < fixedCols) grid->SetCellForeColour(r, c, 0x0000C0 + r * 0x10 + c);
      }
    window.resize(420, 260);
    window.show();
    Settle();
  }

  // What the grid shows in a rectangle of its viewport, the views laid
  // over the viewport included.
  QImage Shot(const QRect& r) {
    return grid->grab(r.translated(grid->viewport()->pos())).toImage().convertToFormat(QImage::Format_RGB32);
  }
  QRect LeftStrip() const { return QRect(0, 0, grid->FixedWidth(), grid->viewport()->height()); }
  QRect TopStrip() const { return QRect(0, 0, grid->viewport()->width(), grid->FixedHeight()); }
  QRect Cell(int r, int c) const { return grid->visualRect(grid->model()->index(r, c)); }
};

struct ScrollCase {
  const char* name;
  bool sideways, down;
};

class GridScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(GridScrollTest, FixedCellsStayWhileTheRestScrolls) {
  const ScrollCase k = GetParam();
  SmallGrid g(60, 24, 1, 2);
  KGrid* grid = g.grid;
  ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0);
  ASSERT_GT(grid->verticalScrollBar()->maximum(), 0);
  const QRect corner(0, 0, grid->FixedWidth(), grid->FixedHeight());
  ASSERT_EQ(grid->FixedWidth(), grid->columnWidth(0) + grid->columnWidth(1));
  const QImage left = g.Shot(g.LeftStrip()), top = g.Shot(g.TopStrip()), cornerBefore = g.Shot(corner);
  // Where each fixed cell of the second fixed column and of the caption row
  // stands before the grid moves.
  const QPoint rowCell = g.Cell(5, 1).center(), captionCell = g.Cell(0, 4).center();
  const QPoint setCell = g.Cell(7, 0).center(), captionOfFixed = g.Cell(0, 1).center();

  if (k.sideways) grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
  if (k.down) grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  Settle();

  EXPECT_EQ(g.Shot(corner), cornerBefore) << "the cells where the fixed rows and columns meet moved";
  if (k.sideways && !k.down) {
    EXPECT_EQ(g.Shot(g.LeftStrip()), left) << "the fixed columns scrolled sideways";
  }
  if (k.down && !k.sideways) {
    EXPECT_EQ(g.Shot(g.TopStrip()), top) << "the caption row scrolled down";
  }
  if (k.sideways) {
    EXPECT_NE(g.Shot(g.TopStrip()), top) << "the captions did not follow their columns";
  }
  if (k.down) {
    EXPECT_NE(g.Shot(g.LeftStrip()), left) << "the fixed column did not follow its rows";
  }
  // Moved one way only, the fixed cells that follow show what the table
  // itself draws beneath them: each row's own set number, each column's own
  // caption, to the pixel.
  const auto beneath = [&](const QRect& r) {
    return grid->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const int w = grid->FixedWidth(), h = grid->FixedHeight();
  const QRect leftBelowCorner(0, h, w, grid->viewport()->height() - h);
  const QRect topBesideCorner(w, 0, grid->viewport()->width() - w, h);
  if (k.down && !k.sideways) {
    EXPECT_EQ(g.Shot(leftBelowCorner), beneath(leftBelowCorner)) << "another row's cells beside a row";
  }
  if (k.sideways && !k.down) {
    EXPECT_EQ(g.Shot(topBesideCorner), beneath(topBesideCorner)) << "another column's caption";
  }

  // The first scrolled column and row begin right at the fixed ones' edge,
  // and the last ones are wholly in view.
  const int firstCol = 2 + grid->horizontalScrollBar()->value(), firstRow = 1 + grid->verticalScrollBar()->value();
  EXPECT_EQ(g.Cell(firstRow, firstCol).left(), grid->FixedWidth());
  EXPECT_EQ(g.Cell(firstRow, firstCol).top(), grid->FixedHeight());
  if (k.sideways) {
    EXPECT_LE(g.Cell(firstRow, grid->Cols() - 1).right(), grid->viewport()->width());
  }
  if (k.down) {
    EXPECT_LE(g.Cell(grid->Rows() - 1, firstCol).bottom(), grid->viewport()->height());
  }

  // A point of a fixed cell gives that cell, and a point beside it the cell
  // of the same row (or column) that is drawn there.
  const int rowThere = k.down ? grid->RowAt(rowCell.y()) : 5;
  EXPECT_EQ(grid->indexAt(rowCell), grid->model()->index(rowThere, 1));
  EXPECT_EQ(grid->RowAt(rowCell.y()), k.down ? firstRow - 1 + 5 : 5);
  EXPECT_EQ(grid->indexAt(captionOfFixed), grid->model()->index(0, 1));
  const int colThere = grid->ColAt(captionCell.x());
  if (k.sideways) EXPECT_GE(colThere, firstCol);
  else EXPECT_EQ(colThere, 4);
  EXPECT_EQ(grid->indexAt(captionCell), grid->model()->index(0, colThere));
  EXPECT_EQ(grid->indexAt(QPoint(grid->FixedWidth() + 1, rowCell.y())).row(), rowThere);

  // A click on a fixed cell reaches that cell, and leaves the grid where it
  // stands.
  const int sidewaysAt = grid->horizontalScrollBar()->value(), downAt = grid->verticalScrollBar()->value();
  std::vector<std::pair<int, int>> clicked;
  QObject::connect(grid, &QTableWidget::cellClicked, grid, [&](int r, int c) { clicked.emplace_back(r, c); });
  Click(grid->viewport(), setCell);
  Click(grid->viewport(), captionOfFixed);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[0], std::make_pair(k.down ? grid->RowAt(setCell.y()) : 7, 0));
  EXPECT_EQ(clicked[1], std::make_pair(0, 1));
  Settle();
  EXPECT_EQ(grid->horizontalScrollBar()->value(), sidewaysAt);
  EXPECT_EQ(grid->verticalScrollBar()->value(), downAt);
}

INSTANTIATE_TEST_SUITE_P(Directions, GridScrollTest,
                         ::testing::Values(ScrollCase{"Sideways", true, false}, ScrollCase{"Down", false, true},
                                           ScrollCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridFixedCellsTest, ACellBroughtIntoViewNeverHidesBeneathTheFixedOnes) {
  SmallGrid g(60, 24, 1, 2);
  KGrid* grid = g.grid;
  QScrollBar* h = grid->horizontalScrollBar();
  QScrollBar* v = grid->verticalScrollBar();
  h->setValue(h->maximum());
  v->setValue(v->maximum());
  Settle();
  // A cell left of the first scrolled column and above the first scrolled
  // row: it comes right beside and below the fixed cells.
  grid->setCurrentCell(3, 4);
  Settle();
  EXPECT_EQ(g.Cell(3, 4).left(), grid->FixedWidth());
  EXPECT_EQ(g.Cell(3, 4).top(), grid->FixedHeight());
  // A row scrolled to the top stands right beneath the caption row.
  grid->scrollToItem(grid->item(20, 0), QAbstractItemView::PositionAtTop);
  Settle();
  EXPECT_EQ(g.Cell(20, 5).top(), grid->FixedHeight());
  EXPECT_EQ(v->value(), 19);
  // The last column brought into view stands wholly in it.
  grid->setCurrentCell(20, grid->Cols() - 1);
  Settle();
  EXPECT_LE(g.Cell(20, grid->Cols() - 1).right(), grid->viewport()->width());
  EXPECT_EQ(h->value(), h->maximum());
  // Keys move the current cell, and the grid with it, without hiding it.
  grid->setFocus();
  grid->setCurrentCell(20, 2);
  Settle();
  EXPECT_EQ(h->value(), 0);
  for (int i = 0; i < 12; ++i) Key(grid, Qt::Key_Right);
  Settle();
  EXPECT_EQ(grid->currentColumn(), 14);
  const QRect at = g.Cell(20, 14);
  EXPECT_GE(at.left(), grid->FixedWidth());
  EXPECT_LE(at.right(), grid->viewport()->width());
}

TEST(GridFixedCellsTest, MergedCaptionsAndHiddenColumnsScrollWithTheirColumns) {
  SmallGrid g(10, 20, 1, 1);
  KGrid* grid = g.grid;
  // Captions 3 to 6 merged into one; column 2 hidden.
  for (int c = 3; c <= 6; ++c) grid->SetTextMatrix(0, c, QStringLiteral("Gesamt"));
  grid->SetMergeRow(0, true);
  grid->setColumnHidden(2, true);
  Settle();
  EXPECT_EQ(grid->columnSpan(0, 3), 4);
  // Value 2 skips the hidden column: column 4 comes first, and the merged
  // caption above it is the one cell beginning at column 3.
  grid->horizontalScrollBar()->setValue(2);
  Settle();
  EXPECT_EQ(g.Cell(2, 4).left(), grid->FixedWidth());
  const QPoint caption(grid->FixedWidth() + 3, g.Cell(0, 0).center().y());
  EXPECT_EQ(grid->indexAt(caption), grid->model()->index(0, 3));
  EXPECT_EQ(grid->ColAt(grid->FixedWidth() + 3), 4);
  // The fixed column still answers for its own cells.
  EXPECT_EQ(grid->ColAt(2), 0);
  EXPECT_EQ(grid->indexAt(QPoint(2, g.Cell(5, 0).center().y())), grid->model()->index(5, 0));
}

TEST(GridFixedCellsTest, ResizedColumnsAndNewRowsKeepTheFixedCellsInStep) {
  SmallGrid g(30, 20, 1, 1);
  KGrid* grid = g.grid;
  grid->horizontalScrollBar()->setValue(4);
  grid->verticalScrollBar()->setValue(3);
  Settle();
  // A wider fixed column moves the scrolled ones right with it.
  grid->setColumnWidth(0, 90);
  Settle();
  EXPECT_EQ(grid->FixedWidth(), 90);
  EXPECT_EQ(g.Cell(5, 5).left(), 90);
  // Rows added and taken away: the first scrolled row still begins beneath
  // the caption row.
  grid->SetRows(200);
  Settle();
  EXPECT_EQ(g.Cell(1 + grid->verticalScrollBar()->value(), 5).top(), grid->FixedHeight());
  grid->SetRows(12);
  Settle();
  EXPECT_EQ(g.Cell(1 + grid->verticalScrollBar()->value(), 5).top(), grid->FixedHeight());
  EXPECT_LE(g.Cell(11, 5).bottom(), grid->viewport()->height());
  // The fixed views are children of the grid itself, laid over its
  // viewport, not inside it.
  const QList<QTableView*> views = grid->findChildren<QTableView*>();
  EXPECT_EQ(views.size(), 3);
  for (QTableView* w : views) EXPECT_EQ(w->parentWidget(), grid);
}

TEST(GridFixedCellsTest, AGridMadeLargeEnoughForEveryCellLosesItsScrollBars) {
  SmallGrid g(12, 9, 1, 1);
  KGrid* grid = g.grid;
  ASSERT_TRUE(grid->horizontalScrollBar()->isVisible());
  int w = 2 * grid->frameWidth(), h = 2 * grid->frameWidth();
  for (int c = 0; c < grid->Cols(); ++c) w += grid->columnWidth(c);
  for (int r = 0; r < grid->Rows(); ++r) h += grid->rowHeight(r);
  grid->setFixedSize(w, h);
  g.window.resize(w + 40, h + 40);
  Settle();
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
  EXPECT_LE(g.Cell(11, 8).right(), grid->viewport()->width() - 1);
}

TEST(GridFixedCellsTest, PartnersOfDifferentWidthsScrollSidewaysInStep) {
  // A header grid over a value grid that is narrower by its vertical bar,
  // linked as the value pages link theirs.
  QWidget window;
  auto* header = new KGrid(&window);
  auto* values = new KGrid(&window);
  header->SetRows(2);
  values->SetRows(40);
  values->SetFixedRows(0);
  for (KGrid* g : {header, values}) {
    g->SetCols(30);
    for (int c = 0; c < 30; ++c) g->setColumnWidth(c, 50 + 9 * (c % 5));
  }
  header->setGeometry(0, 0, 400, 60);
  values->setGeometry(0, 60, 400, 200);
  KGrid::LinkSideways(header, values);
  window.resize(400, 260);
  window.show();
  Settle();
  ASSERT_LT(values->viewport()->width(), header->viewport()->width());
  EXPECT_EQ(header->horizontalScrollBar()->maximum(), values->horizontalScrollBar()->maximum());
  for (KGrid* moved : {values, header}) {
    for (int v : {1, 7, moved->horizontalScrollBar()->maximum()}) {
      moved->horizontalScrollBar()->setValue(v);
      Settle();
      EXPECT_EQ(header->horizontalScrollBar()->value(), values->horizontalScrollBar()->value());
      for (int c = 0; c < 30; ++c) {
        const QRect h = header->visualRect(header->model()->index(1, c)), w = values->visualRect(values->model()->index(5, c));
        EXPECT_EQ(header->viewport()->mapTo(&window, h.topLeft()).x(), values->viewport()->mapTo(&window, w.topLeft()).x())
            << "column " << c << " at value " << v;
      }
    }
  }
}

// ---- Keys, pages and layout passes beside the fixed cells ----------------

// One fixed row and one or two fixed columns, narrow or wide.
struct FixedColumns {
  const char* name;
  std::vector<int> widths;
};

// A grid of 100 x 30 cells whose column 25 and row 90 are hidden.
struct KindGrid : SmallGrid {
  explicit KindGrid(const FixedColumns& k) : SmallGrid(100, 30, 1, int(k.widths.size()), k.widths) {
    grid->setColumnHidden(25, true);
    grid->setRowHidden(90, true);
    Settle();
  }
  QScrollBar* Bar(Qt::Orientation o) const {
    return o == Qt::Horizontal ? grid->horizontalScrollBar() : grid->verticalScrollBar();
  }
  int Fixed(Qt::Orientation o) const { return o == Qt::Horizontal ? grid->FixedCols() : grid->FixedRows(); }
  int Count(Qt::Orientation o) const { return o == Qt::Horizontal ? grid->Cols() : grid->Rows(); }
  bool Hidden(Qt::Orientation o, int i) const {
    return o == Qt::Horizontal ? grid->isColumnHidden(i) : grid->isRowHidden(i);
  }
  // The scrolling section `by` shown sections after (before) one, kept
  // among the scrolling sections.
  int Step(Qt::Orientation o, int from, int by) const {
    const int dir = by < 0 ? -1 : 1;
    for (int i = from + dir, left = std::abs(by); left > 0 && i >= Fixed(o) && i < Count(o); i += dir)
      if (!Hidden(o, i)) {
        from = i;
        --left;
      }
    return from;
  }
  int LastShown(Qt::Orientation o) const { return Step(o, Fixed(o), Count(o)); }
  // The first section shown beside (below) the fixed ones.
  int FirstShown(Qt::Orientation o) const {
    return o == Qt::Horizontal ? grid->ColAt(grid->FixedWidth()) : grid->RowAt(grid->FixedHeight());
  }
  bool Whole(Qt::Orientation o, int i) const {
    const QRect at = o == Qt::Horizontal ? Cell(50, i) : Cell(i, 15);
    if (o == Qt::Horizontal)
      return at.left() >= grid->FixedWidth() && at.left() + grid->columnWidth(i) <= grid->viewport()->width();
    return at.top() >= grid->FixedHeight() && at.top() + grid->rowHeight(i) <= grid->viewport()->height();
  }
  // The last section wholly shown beside (below) the fixed ones.
  int LastWhole(Qt::Orientation o) const {
    int last = -1;
    for (int i = FirstShown(o); i >= 0 && i < Count(o); i = Step(o, i, 1)) {
      if (!Whole(o, i)) break;
      last = i;
      if (Step(o, i, 1) == i) break;
    }
    return last;
  }
  // The shown sections before the first one shown that fit beside (below)
  // the fixed ones together: a page back ends right before that first one.
  int BackCount(Qt::Orientation o) const {
    const int room = o == Qt::Horizontal ? grid->viewport()->width() - grid->FixedWidth()
                                         : grid->viewport()->height() - grid->FixedHeight();
    int n = 0;
    for (int i = Step(o, FirstShown(o), -1), len = 0; i >= Fixed(o) && i != FirstShown(o); i = Step(o, i, -1)) {
      len += o == Qt::Horizontal ? grid->columnWidth(i) : grid->rowHeight(i);
      if (len > room) break;
      ++n;
      if (Step(o, i, -1) == i) break;
    }
    return n;
  }
  int WholeCount(Qt::Orientation o) const {
    int n = 0;
    for (int i = FirstShown(o), last = LastWhole(o); i >= 0 && i <= last; i = Step(o, i, 1)) {
      ++n;
      if (Step(o, i, 1) == i) break;
    }
    return n;
  }
};

class GridKindTest : public ::testing::TestWithParam<FixedColumns> {};

TEST_P(GridKindTest, KeysMoveAmongTheScrollingCellsAndBringThemWhollyIntoView) {
  KindGrid g(GetParam());
  KGrid* grid = g.grid;
  QScrollBar* h = grid->horizontalScrollBar();
  QScrollBar* v = grid->verticalScrollBar();
  const int f = grid->FixedCols(), lastRow = grid->Rows() - 1, lastCol = grid->Cols() - 1;
  ASSERT_GT(h->maximum(), 10);
  ASSERT_GT(v->maximum(), 50);
  grid->setFocus();

  // Where the current cell and the bars stand before a key.
  struct Start {
    const char* name;
    std::function<void()> set;
  };
  const Start starts[] = {
      {"the middle",
       [&] {
         grid->setCurrentCell(50, 15);
         h->setValue(14 - f);
         v->setValue(47);
       }},
      {"the first scrolling cell",
       [&] {
         grid->setCurrentCell(1, f);
         h->setValue(0);
         v->setValue(0);
       }},
      {"the last cell",
       [&] {
         grid->setCurrentCell(lastRow, lastCol);
         h->setValue(h->maximum());
         v->setValue(v->maximum());
       }},
      {"a cell near the top",
       [&] {
         grid->setCurrentCell(8, 15);
         h->setValue(14 - f);
         v->setValue(5);
       }},
      {"a cell cut at the right edge",
       [&] {
         v->setValue(47);
         int at = 0, col = -1;
         for (; at <= h->maximum() && col < 0; ++at) {
           h->setValue(at);
           const int c = grid->ColAt(grid->viewport()->width() - 1);
           if (c >= f && !g.Whole(Qt::Horizontal, c)) col = c;
         }
         ASSERT_GE(col, 0);
         grid->setCurrentCell(50, col);
         h->setValue(at - 1);
       }},
      {"a cell out of view",
       [&] {
         grid->setCurrentCell(50, 15);
         h->setValue(0);
         v->setValue(0);
       }},
      {"a fixed column set by code",
       [&] {
         h->setValue(14 - f);
         v->setValue(47);
         // The program choosing a row moves no bar.
         grid->setCurrentCell(50, 0);
         EXPECT_EQ(h->value(), 14 - f);
         EXPECT_EQ(v->value(), 47);
       }},
      {"beside hidden ones", [&] { grid->setCurrentCell(89, 24); }},
  };
  struct Press {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
  };
  const Press presses[] = {{"Home", Qt::Key_Home, Qt::NoModifier},       {"End", Qt::Key_End, Qt::NoModifier},
                           {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier}, {"Ctrl+End", Qt::Key_End, Qt::ControlModifier},
                           {"PageUp", Qt::Key_PageUp, Qt::NoModifier},   {"PageDown", Qt::Key_PageDown, Qt::NoModifier},
                           {"Up", Qt::Key_Up, Qt::NoModifier},           {"Down", Qt::Key_Down, Qt::NoModifier},
                           {"Left", Qt::Key_Left, Qt::NoModifier},       {"Right", Qt::Key_Right, Qt::NoModifier}};
  for (const Start& start : starts)
    for (const Press& press : presses) {
      SCOPED_TRACE(std::string(press.name) + " from " + start.name);
      start.set();
      Settle();
      const int r0 = grid->currentRow(), c0 = grid->currentColumn();
      // A current cell among the fixed ones comes to the first row or
      // column shown beside them.
      const bool rowIn = r0 >= 1, colIn = c0 >= f;
      const int row = rowIn ? r0 : g.FirstShown(Qt::Vertical), col = colIn ? c0 : g.FirstShown(Qt::Horizontal);
      const int page = g.WholeCount(Qt::Vertical);
      ASSERT_GT(page, 5);
      int r = row, c = col;
      switch (press.key) {
        case Qt::Key_Home:
          c = f;
          if (press.modifiers) r = 1;
          break;
        case Qt::Key_End:
          c = g.LastShown(Qt::Horizontal);
          if (press.modifiers) r = g.LastShown(Qt::Vertical);
          break;
        case Qt::Key_PageUp:
          // Back by the rows that end right before the first one shown; at
          // the top by the rows shown.
          if (rowIn) r = g.Step(Qt::Vertical, row, v->value() > 0 ? -g.BackCount(Qt::Vertical) : -page);
          break;
        case Qt::Key_PageDown:
          if (rowIn) r = g.Step(Qt::Vertical, row, page);
          break;
        case Qt::Key_Up:
          if (rowIn) r = g.Step(Qt::Vertical, row, -1);
          break;
        case Qt::Key_Down:
          if (rowIn) r = g.Step(Qt::Vertical, row, 1);
          break;
        case Qt::Key_Left:
          if (colIn) c = g.Step(Qt::Horizontal, col, -1);
          break;
        case Qt::Key_Right:
          if (colIn) c = g.Step(Qt::Horizontal, col, 1);
          break;
      }
      Key(grid, press.key, press.modifiers);
      Settle();
      EXPECT_EQ(grid->currentRow(), r);
      EXPECT_EQ(grid->currentColumn(), c);
      EXPECT_TRUE(g.Whole(Qt::Horizontal, grid->currentColumn()) && g.Whole(Qt::Vertical, grid->currentRow()))
          << "cell " << grid->currentRow() << ", " << grid->currentColumn() << " not wholly in view";
      // Back to the start, and to the end.
      EXPECT_TRUE(c != f || h->value() == 0) << "sideways bar at " << h->value();
      EXPECT_TRUE(r != 1 || v->value() == 0) << "vertical bar at " << v->value();
      const bool end = press.key == Qt::Key_End, both = end && press.modifiers;
      EXPECT_TRUE(!end || h->value() == h->maximum()) << "sideways bar at " << h->value();
      EXPECT_TRUE(!both || v->value() == v->maximum()) << "vertical bar at " << v->value();
    }
}

// A typed character is no key that moves: the row and column captions
// begin with the digits typed ("0.5", "12.0"), and yet the current cell and
// the bars stay where they were.
TEST_P(GridKindTest, TypingMovesNeitherTheCurrentCellNorTheBars) {
  KindGrid g(GetParam());
  KGrid* grid = g.grid;
  grid->setFocus();
  grid->setCurrentCell(50, 12);
  Settle();
  const int h = grid->horizontalScrollBar()->value(), v = grid->verticalScrollBar()->value();
  for (const char typed : {'0', '1', '2'}) {
    const QString text(QLatin1Char{typed});
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (typed - '0'), Qt::NoModifier, text);
    QApplication::sendEvent(grid, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_0 + (typed - '0'), Qt::NoModifier, text);
    QApplication::sendEvent(grid, &release);
    Settle();
    EXPECT_EQ(grid->currentRow(), 50);
    EXPECT_EQ(grid->currentColumn(), 12);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), h);
    EXPECT_EQ(grid->verticalScrollBar()->value(), v);
  }
}

TEST_P(GridKindTest, AGrooveClickGoesOnRightAfterTheLastRowOrColumnWhollyShown) {
  KindGrid g(GetParam());
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    QScrollBar* bar = g.Bar(o);
    for (int at : {0, bar->maximum() / 3, bar->maximum() / 2}) {
      SCOPED_TRACE(std::string(o == Qt::Horizontal ? "sideways" : "down") + " from " + std::to_string(at));
      bar->setValue(at);
      Settle();
      const int last = g.LastWhole(o);
      ASSERT_GE(last, 0);
      bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
      Settle();
      ASSERT_LT(bar->value(), bar->maximum());
      EXPECT_EQ(g.FirstShown(o), g.Step(o, last, 1));
      // And back: the row or column right before the first one shown ends
      // the page.
      const int first = g.FirstShown(o);
      bar->triggerAction(QAbstractSlider::SliderPageStepSub);
      Settle();
      if (bar->value() > 0) {
        EXPECT_EQ(g.LastWhole(o), g.Step(o, first, -1));
      } else {
        EXPECT_GE(g.LastWhole(o), g.Step(o, first, -1));
      }
    }
  }
}

// Rows of different heights: rows 1 to 19 of 60 px, the rest of 20 px. From
// bars along the whole range, the current row two rows below the first one
// shown: PageUp shows the rows that end right before the first row shown
// before, as many as fit, and PageDown the rows right after the last one
// wholly shown; the current row moves by as many rows as the bar, keeping its
// place (at the top, where the bar cannot move, PageUp goes back by the rows
// shown).
TEST_P(GridKindTest, PagesByKeyShowTheRowsRightBeforeAndAfterWhereRowsDifferInHeight) {
  KindGrid g(GetParam());
  KGrid* grid = g.grid;
  for (int r = 1; r < grid->Rows(); ++r) grid->setRowHeight(r, r < 20 ? 60 : 20);
  Settle();
  QScrollBar* v = grid->verticalScrollBar();
  const int room = grid->viewport()->height() - grid->FixedHeight();
  ASSERT_GT(room, 3 * 60);
  grid->setFocus();
  // The height and the number of the shown rows from one to another, both
  // counted.
  const auto height = [&](int from, int to) {
    int h = 0;
    for (int r = from; r <= to; ++r) h += grid->isRowHidden(r) ? 0 : grid->rowHeight(r);
    return h;
  };
  const auto count = [&](int from, int to) {
    int n = 0;
    for (int r = from; r <= to; ++r) n += grid->isRowHidden(r) ? 0 : 1;
    return n;
  };
  for (int at : {0, 2, 10, 18, 19, 22, 30, 60, v->maximum()}) {
    for (const bool up : {true, false}) {
      SCOPED_TRACE(std::string(up ? "PageUp" : "PageDown") + " from " + std::to_string(at));
      v->setValue(at);
      Settle();
      const int first = g.FirstShown(Qt::Vertical), last = g.LastWhole(Qt::Vertical);
      const int row = g.Step(Qt::Vertical, first, 2);
      grid->setCurrentCell(row, 3);
      Settle();
      ASSERT_EQ(v->value(), at);
      const int shown = g.WholeCount(Qt::Vertical);
      Key(grid, up ? Qt::Key_PageUp : Qt::Key_PageDown);
      Settle();
      const int now = g.FirstShown(Qt::Vertical);
      if (up && at == 0) {
        EXPECT_EQ(v->value(), 0);
        EXPECT_EQ(grid->currentRow(), g.Step(Qt::Vertical, row, -shown));
        continue;
      }
      if (up) {
        // Nothing skipped: the row right before the old first one is wholly
        // shown, and so is every one from the new first on.
        EXPECT_GE(g.LastWhole(Qt::Vertical), g.Step(Qt::Vertical, first, -1));
        // As many as fit: one more above would not.
        if (v->value() > 0) {
          EXPECT_GT(height(g.Step(Qt::Vertical, now, -1), first - 1), room);
        }
        // The current row moved by as many rows as the first one shown.
        EXPECT_EQ(grid->currentRow(), g.Step(Qt::Vertical, row, -count(now, first - 1)));
      } else if (at < v->maximum()) {
        EXPECT_EQ(now, g.Step(Qt::Vertical, last, 1));
        EXPECT_EQ(grid->currentRow(), g.Step(Qt::Vertical, row, count(first, now - 1)));
      } else {
        EXPECT_EQ(grid->currentRow(), g.Step(Qt::Vertical, row, shown));
      }
      EXPECT_TRUE(g.Whole(Qt::Vertical, grid->currentRow())) << "the current row is " << grid->currentRow();
    }
  }
}

TEST_P(GridKindTest, AGridAtItsFarEndStaysThereThroughALayoutPass) {
  KindGrid g(GetParam());
  KGrid* grid = g.grid;
  const QSize size = g.window.size();
  struct Pass {
    const char* name;
    std::function<void()> run;
  };
  const Pass passes[] = {
      {"last column widened by a pixel", [&] { grid->setColumnWidth(29, grid->columnWidth(29) + 1); }},
      {"a column out of view widened by a pixel", [&] { grid->setColumnWidth(10, grid->columnWidth(10) + 1); }},
      {"a row added", [&] { grid->SetRows(grid->Rows() + 1); }},
      {"the grid a pixel larger", [&] { g.window.resize(size + QSize(1, 1)); }},
      {"the grid a pixel smaller", [&] { g.window.resize(size); }},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.name);
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) g.Bar(o)->setValue(g.Bar(o)->maximum());
    Settle();
    const int sideways = g.Bar(Qt::Horizontal)->value(), down = g.Bar(Qt::Vertical)->value();
    pass.run();
    Settle();
    // Moved only where the new range ends before the value, and then to
    // its end.
    EXPECT_EQ(g.Bar(Qt::Horizontal)->value(), std::min(sideways, g.Bar(Qt::Horizontal)->maximum()));
    EXPECT_EQ(g.Bar(Qt::Vertical)->value(), std::min(down, g.Bar(Qt::Vertical)->maximum()));
    // The first scrolled column and row are the ones the values name.
    EXPECT_EQ(g.FirstShown(Qt::Horizontal), g.Step(Qt::Horizontal, grid->FixedCols(), g.Bar(Qt::Horizontal)->value()));
    EXPECT_EQ(g.FirstShown(Qt::Vertical), g.Step(Qt::Vertical, 1, g.Bar(Qt::Vertical)->value()));
    EXPECT_EQ(g.Cell(50, g.FirstShown(Qt::Horizontal)).left(), grid->FixedWidth());
  }
}

INSTANTIATE_TEST_SUITE_P(FixedColumns, GridKindTest,
                         ::testing::Values(FixedColumns{"OneNarrow", {40}}, FixedColumns{"OneWide", {150}},
                                           FixedColumns{"TwoNarrow", {40, 46}}, FixedColumns{"TwoWithAWideOne", {150, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GridFixedCellsTest, LinkedGridsAtTheirFarRightStayColumnOverColumn) {
  // A header grid over a value grid narrower by its vertical bar, both with
  // a wide fixed column, linked as the value pages link theirs.
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* header = new KGrid(&window);
  auto* values = new KGrid(&window);
  header->SetRows(2);
  values->SetRows(40);
  values->SetFixedRows(0);
  for (KGrid* g : {header, values}) {
    g->SetCols(30);
    g->setColumnWidth(0, 150);
    for (int c = 1; c < 30; ++c) g->setColumnWidth(c, 50 + 9 * (c % 5));
  }
  header->setFixedHeight(60);
  layout->addWidget(header);
  layout->addWidget(values);
  KGrid::LinkSideways(header, values);
  window.resize(400, 260);
  window.show();
  Settle();
  ASSERT_LT(values->viewport()->width(), header->viewport()->width());
  QScrollBar* bar = values->horizontalScrollBar();
  const auto columnOverColumn = [&] {
    EXPECT_EQ(header->horizontalScrollBar()->value(), bar->value());
    EXPECT_EQ(header->horizontalScrollBar()->maximum(), bar->maximum());
    for (int c = 0; c < 30; ++c) {
      const QRect h = header->visualRect(header->model()->index(1, c)), w = values->visualRect(values->model()->index(5, c));
      EXPECT_EQ(header->viewport()->mapTo(&window, h.topLeft()).x(), values->viewport()->mapTo(&window, w.topLeft()).x())
          << "column " << c;
    }
  };

  const auto widen = [&](int c) {
    for (KGrid* g : {header, values}) g->setColumnWidth(c, g->columnWidth(c) + 1);
  };
  struct Pass {
    const char* name;
    std::function<void()> run;
  };
  const Pass passes[] = {
      {"last column widened", [&] { widen(29); }},
      {"a column at the right widened", [&] { widen(27); }},
      {"a column out of view widened", [&] { widen(4); }},
      {"a row added", [&] { values->SetRows(values->Rows() + 1); }},
      {"the grids a pixel wider", [&] { window.resize(401, 260); }},
      {"the grids a pixel narrower", [&] { window.resize(400, 260); }},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.name);
    bar->setValue(bar->maximum());
    Settle();
    const int before = bar->value();
    pass.run();
    Settle();
    EXPECT_EQ(bar->value(), std::min(before, bar->maximum()));
    columnOverColumn();
  }

  // A click into the groove of either skips no column of the other.
  for (KGrid* clicked : {header, values}) {
    SCOPED_TRACE(clicked == header ? "header's groove" : "values' groove");
    bar->setValue(2);
    Settle();
    std::map<KGrid*, int> lastWhole;
    for (KGrid* g : {header, values})
      for (int c = g->ColAt(g->FixedWidth()); c < 30; ++c) {
        const QRect at = g->visualRect(g->model()->index(1, c));
        if (at.left() + g->columnWidth(c) > g->viewport()->width()) break;
        lastWhole[g] = c;
      }
    clicked->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    Settle();
    columnOverColumn();
    for (KGrid* g : {header, values}) EXPECT_LE(g->ColAt(g->FixedWidth()), lastWhole[g] + 1);
    EXPECT_GT(bar->value(), 2);
  }
}

}  // namespace
}  // namespace grid_fixed_cells_test_file
