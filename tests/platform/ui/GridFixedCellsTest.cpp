// The fixed rows and columns of the grid stay where they are while the rest
// scrolls beneath them: their pixels do not change, a click on one still
// reaches that cell, the first scrolled row and column start right at their
// edge, and a cell brought into view never hides beneath them.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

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

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// A grid of `rows` x `cols` in a small window, with fixed cells of their own
// colours and columns of different widths, so that a shift shows.
struct SmallGrid {
  QWidget window;
  KGrid* grid = nullptr;

  SmallGrid(int rows, int cols, int fixedRows, int fixedCols) {
    auto* layout = new QVBoxLayout(&window);
    grid = new KGrid(&window);
    layout->addWidget(grid);
    grid->SetRows(rows);
    grid->SetCols(cols);
    grid->SetFixedRows(fixedRows);
    grid->SetFixedCols(fixedCols);
    for (int c = 0; c < cols; ++c) grid->setColumnWidth(c, 46 + 7 * (c % 4));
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
  if (k.sideways && !k.down) EXPECT_EQ(g.Shot(g.LeftStrip()), left) << "the fixed columns scrolled sideways";
  if (k.down && !k.sideways) EXPECT_EQ(g.Shot(g.TopStrip()), top) << "the caption row scrolled down";
  if (k.sideways) EXPECT_NE(g.Shot(g.TopStrip()), top) << "the captions did not follow their columns";
  if (k.down) EXPECT_NE(g.Shot(g.LeftStrip()), left) << "the fixed column did not follow its rows";
  // Moved one way only, the fixed cells that follow show what the table
  // itself draws beneath them: each row's own set number, each column's own
  // caption, to the pixel.
  const auto beneath = [&](const QRect& r) {
    return grid->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const int w = grid->FixedWidth(), h = grid->FixedHeight();
  const QRect leftBelowCorner(0, h, w, grid->viewport()->height() - h);
  const QRect topBesideCorner(w, 0, grid->viewport()->width() - w, h);
  if (k.down && !k.sideways)
    EXPECT_EQ(g.Shot(leftBelowCorner), beneath(leftBelowCorner)) << "another row's cells beside a row";
  if (k.sideways && !k.down)
    EXPECT_EQ(g.Shot(topBesideCorner), beneath(topBesideCorner)) << "another column's caption";

  // The first scrolled column and row begin right at the fixed ones' edge,
  // and the last ones are wholly in view.
  const int firstCol = 2 + grid->horizontalScrollBar()->value(), firstRow = 1 + grid->verticalScrollBar()->value();
  EXPECT_EQ(g.Cell(firstRow, firstCol).left(), grid->FixedWidth());
  EXPECT_EQ(g.Cell(firstRow, firstCol).top(), grid->FixedHeight());
  if (k.sideways) EXPECT_LE(g.Cell(firstRow, grid->Cols() - 1).right(), grid->viewport()->width());
  if (k.down) EXPECT_LE(g.Cell(grid->Rows() - 1, firstCol).bottom(), grid->viewport()->height());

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

  // A click on a fixed cell reaches that cell.
  std::vector<std::pair<int, int>> clicked;
  QObject::connect(grid, &QTableWidget::cellClicked, grid, [&](int r, int c) { clicked.emplace_back(r, c); });
  Click(grid->viewport(), setCell);
  Click(grid->viewport(), captionOfFixed);
  ASSERT_EQ(clicked.size(), 2u);
  EXPECT_EQ(clicked[0], std::make_pair(k.down ? grid->RowAt(setCell.y()) : 7, 0));
  EXPECT_EQ(clicked[1], std::make_pair(0, 1));
  // The click on the fixed cell did not scroll the grid.
  EXPECT_EQ(g.Shot(corner), cornerBefore);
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
  // The fixed views are children of the grid itself.
  for (QWidget* w : grid->findChildren<QWidget*>())
    EXPECT_TRUE(grid->isAncestorOf(w));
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
  header->SetSidewaysPartner(values);
  values->SetSidewaysPartner(header);
  QObject::connect(values->horizontalScrollBar(), &QScrollBar::valueChanged, header->horizontalScrollBar(),
                   &QScrollBar::setValue);
  QObject::connect(header->horizontalScrollBar(), &QScrollBar::valueChanged, values->horizontalScrollBar(),
                   &QScrollBar::setValue);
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

}  // namespace
}  // namespace grid_fixed_cells_test_file
