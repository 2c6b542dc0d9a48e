// Page 6's grids keep their fixed rows and columns where they stand while the
// rest moves: the value table of tab "Messtabelle" (a fixed caption row and a
// fixed column of set numbers) and the result tables of tabs "Extremwerte",
// "Energie (Sample)" and "ASM Auslastung" (a fixed caption row and two fixed
// columns), in the program as a user runs it with the demo project of
// several thousand sets in a main window of 800 x 600. After a move to the
// far right (and, where the grid scrolls down, to the bottom) every fixed
// cell is drawn where it was with its text and colours, the rows beside it
// are its own, and a click on it does what it did before the move.
#include <QKeyEvent>
#include <QScrollBar>
#include <vector>

#include "app/ui/Form1.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormH3.h"
#include "platform/ui/Grid.h"
#include "support/FixedCellsRig.h"
#include "support/GridLinesSeen.h"
#include "support/ModalDialog.h"
#include "support/ScrollBarParts.h"

// This file's names, kept apart from those of the other test files.
namespace fixed_cells_page6_test_file {

namespace {

using namespace fixed_cell_shots;

class FixedCellsPage6 : public FixedCellsFixture {};

// The set a row of the value table shows in its fixed cell ("12*" for an
// edited set).
int SetOfRow(const KGrid* g, int r) {
  QString t = g->TextMatrix(r, 0);
  t.remove(u'*');
  return t.toInt();
}

// The rows below the fixed rows that cells shows whole in the grid's
// viewport, from the top.
std::vector<int> RowsShownWhole(const KGrid* g, const Cells& cells) {
  const QRect view(QPoint(0, 0), g->viewport()->size());
  std::vector<int> rows;
  for (int r = g->FixedRows(); r < g->Rows(); ++r) {
    const QRect cell = cells.rect(r, 0);
    if (cell.height() > 0 && cell.top() >= 0 && cell.bottom() <= view.bottom()) rows.push_back(r);
  }
  return rows;
}

// The sets of the value table's rows shown whole.
std::vector<int> SetsShown(const KGrid* g) {
  std::vector<int> sets;
  for (int r : RowsShownWhole(g, CellsAt(g, 0, g->verticalScrollBar()->value()))) sets.push_back(SetOfRow(g, r));
  return sets;
}

// One click into the groove of bar, below (right of) its handle or above
// it, where the user clicks.
void ClickGroove(QScrollBar* bar, bool forward) {
  const QRect part =
      BarPart(bar, bar->value(), forward ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
  ASSERT_FALSE(part.isEmpty()) << "no groove on that side of the handle";
  ASSERT_EQ(grid_lines_seen::UnderPointer(bar, part.center()), bar) << "the groove is not under the mouse";
  grid_lines_seen::Click(bar, part.center());
  Settle();
}

}  // namespace

TEST_F(FixedCellsPage6, ValueTableKeepsItsSetNumbersAndCaptions) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = openPage6Tab(QStringLiteral("A"));
  ASSERT_TRUE(f6);
  KGrid* g = Control<KGrid>(*f6, QStringLiteral("flxvalues"));
  auto* pages = Control<QScrollBar>(*f6, QStringLiteral("ScrollFlex"));
  ASSERT_TRUE(g && pages);
  ASSERT_TRUE(g->isVisible());
  ASSERT_EQ(g->FixedRows(), 1);
  ASSERT_EQ(g->FixedCols(), 1);
  ASSERT_GT(g->Rows(), 6);

  // The page of the current set, then the last page of sets.
  EXPECT_TRUE(CheckFixedCells(g, "value table, the current set's page"));
  EXPECT_TRUE(Scrolls(g, Qt::Horizontal));
  pages->setValue(pages->maximum());
  Settle();
  ASSERT_EQ(SetOfRow(g, g->Rows() - 1), kSets);
  CheckFixedCells(g, "value table, the last page");

  // What the fixed cells do, unmoved and at the far right: over the caption
  // row (the corner too) the hint about the right button, which opens the
  // column order dialog; a set number chooses its row, with the grid staying
  // where it is.
  Home(g);
  const QPoint corner = CellPoint(g, 0, 0), caption = CellPoint(g, 0, 1);
  const QPoint third = CellPoint(g, 3, 0), fifth = CellPoint(g, 5, 0);
  const int set3 = SetOfRow(g, 3), set5 = SetOfRow(g, 5);
  const QString hint = LT(u"GraphHelpTexts", 66);
  ASSERT_FALSE(hint.isEmpty());
  const auto clicks = [&](const char* where) {
    SCOPED_TRACE(where);
    const int across = g->horizontalScrollBar()->value();
    for (const QPoint& p : {corner, caption}) {
      EXPECT_EQ(MoveTo(g, p), g->viewport());
      EXPECT_EQ(g->toolTip(), hint);
      WhenShown<FormH3> order([](FormH3& d) { d.cmdCancel_Click(); });
      EXPECT_EQ(ClickAt(g, p, Qt::RightButton), g->viewport());
      EXPECT_TRUE(order.seen()) << "the right button over the caption row opens the column order";
      activate(g->window());
    }
    MoveTo(g, fifth);
    EXPECT_EQ(g->toolTip(), QString());
    EXPECT_EQ(ClickAt(g, fifth, Qt::LeftButton), g->viewport());
    EXPECT_EQ(St().SetViewState.CurrentSet, set5);
    EXPECT_EQ(ClickAt(g, third, Qt::LeftButton), g->viewport());
    EXPECT_EQ(St().SetViewState.CurrentSet, set3);
    EXPECT_EQ(SetOfRow(g, 3), set3) << "the page of sets stays";
    EXPECT_EQ(g->horizontalScrollBar()->value(), across) << "the grid stays where it was moved";
    if (across == 0) ExpectDrawnAsTable(g, "the chosen row");
    return Shot(g);
  };
  const QImage unmoved = clicks("unmoved");
  ToEnd(g, Qt::Horizontal);
  ASSERT_GT(g->horizontalScrollBar()->value(), 0);
  const QImage right = clicks("at the far right");
  // The chosen row marked across its set number as well, the other set
  // numbers and the corner as before.
  EXPECT_TRUE(Part(right, FixedColumnsStrip(g)) == Part(unmoved, FixedColumnsStrip(g)));

  // Paged by a set, the table keeps its columns where they were moved.
  const int across = g->horizontalScrollBar()->value();
  pages->setValue(pages->value() - 1);
  Settle();
  EXPECT_EQ(SetOfRow(g, 3), set3 - 1);
  EXPECT_EQ(g->horizontalScrollBar()->value(), across) << "paging moved the columns";
}

TEST_F(FixedCellsPage6, ResultTablesKeepTheirCaptionsAndLabelColumns) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  const struct {
    const char* tab;
    const char* grid;
  } tables[] = {{"B", "flxExtrem"}, {"C", "flxEnergy"}, {"D", "flxASM"}};
  for (const auto& t : tables) {
    SCOPED_TRACE(t.grid);
    FormF6* f6 = openPage6Tab(QString::fromLatin1(t.tab));
    ASSERT_TRUE(f6);
    KGrid* g = Control<KGrid>(*f6, QString::fromLatin1(t.grid));
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->isVisible());
    ASSERT_EQ(g->FixedRows(), 1);
    ASSERT_EQ(g->FixedCols(), 2);
    MakeRoomSideways(g);
    ASSERT_TRUE(CheckFixedCells(g, t.grid));

    // A click on a fixed cell makes that cell the current one, unmoved and
    // moved alike, and the grid stays where it is.
    const Reference ref = TakeReference(g, t.grid);
    const int row = g->FixedRows() + 2;
    const QPoint label = CellPoint(g, row, 1), caption = CellPoint(g, 0, 3), corner = CellPoint(g, 0, 0);
    for (bool moved : {false, true}) {
      SCOPED_TRACE(moved ? "moved" : "unmoved");
      if (moved) {
        ToEnd(g, Qt::Horizontal);
        ToEnd(g, Qt::Vertical);
      }
      const int across = g->horizontalScrollBar()->value(), down = g->verticalScrollBar()->value();
      const Cells shown = ExpectCellsAsReference(g, ref, t.grid);
      const QPoint points[] = {label, caption, corner};
      for (const QPoint& at : points) {
        const auto [r, c] = CellUnder(g, at, shown);
        ASSERT_TRUE(r >= 0 && c >= 0);
        EXPECT_EQ(ClickAt(g, at, Qt::LeftButton), g->viewport());
        EXPECT_EQ(g->currentRow(), r);
        EXPECT_EQ(g->currentColumn(), c);
        EXPECT_EQ(g->horizontalScrollBar()->value(), across);
        EXPECT_EQ(g->verticalScrollBar()->value(), down);
      }
    }
    Home(g);
  }
}

// The bar beside the value table pages the sets: one click into its groove,
// below the handle and above it, shows next the set right after the last one
// shown whole before (before the first one), so that no set is passed over
// unseen; so also after the window grew and the table shows more sets.
TEST_F(FixedCellsPage6, GrooveClickOnTheSetBarPassesOverNoSet) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = openPage6Tab(QStringLiteral("A"));
  ASSERT_TRUE(f6);
  KGrid* g = Control<KGrid>(*f6, QStringLiteral("flxvalues"));
  auto* pages = Control<QScrollBar>(*f6, QStringLiteral("ScrollFlex"));
  ASSERT_TRUE(g && pages);
  Form1* main = Form1::Existing();
  size_t rowsBefore = 0;
  for (const QSize size : {kWindow, QSize(kWindow.width(), kWindow.height() + 160)}) {
    SCOPED_TRACE(testing::Message() << "window " << size.width() << " x " << size.height());
    main->resize(size);
    Settle();
    ASSERT_EQ(main->size(), size);
    pages->setValue((pages->minimum() + pages->maximum()) / 2);
    Settle();
    const std::vector<int> start = SetsShown(g);
    ASSERT_GT(start.size(), 1u);
    ASSERT_EQ(start.back() - start.front() + 1, int(start.size())) << "the rows do not show consecutive sets";
    EXPECT_GT(start.size(), rowsBefore) << "the taller window shows no more sets";
    rowsBefore = start.size();
    for (bool down : {true, false}) {
      SCOPED_TRACE(down ? "below the handle" : "above the handle");
      const std::vector<int> before = SetsShown(g);
      ASSERT_NO_FATAL_FAILURE(ClickGroove(pages, down));
      const std::vector<int> after = SetsShown(g);
      ASSERT_NO_FATAL_FAILURE(ExpectNoSetPassedOver(before, after, down));
    }
  }
}

// The value table moved to its far right, then Home on it: its first columns
// are shown again right of the set numbers, every row beside its own set
// number, the current cell among the scrolling cells of the current set's
// row.
TEST_F(FixedCellsPage6, HomeBringsTheValueTableBackToItsFirstColumns) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = openPage6Tab(QStringLiteral("A"));
  ASSERT_TRUE(f6);
  KGrid* g = Control<KGrid>(*f6, QStringLiteral("flxvalues"));
  ASSERT_TRUE(g);
  const Reference ref = TakeReference(g, "value table");
  const int row = g->currentRow();
  const int32_t set = St().SetViewState.CurrentSet;
  ASSERT_GE(row, g->FixedRows());
  ASSERT_EQ(SetOfRow(g, row), set);
  const std::vector<int> sets = SetsShown(g);
  ToEnd(g, Qt::Horizontal);
  ASSERT_GT(g->horizontalScrollBar()->value(), 0);
  g->setFocus(Qt::OtherFocusReason);
  Settle();
  ASSERT_TRUE(g->hasFocus());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
  QCoreApplication::sendEvent(g, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Home, Qt::NoModifier);
  QCoreApplication::sendEvent(g, &release);
  Settle();
  EXPECT_EQ(g->horizontalScrollBar()->value(), 0) << "Home left the table where it was moved";
  EXPECT_EQ(g->currentRow(), row);
  EXPECT_EQ(g->currentColumn(), g->FixedCols()) << "Home did not go to the first column right of the set numbers";
  EXPECT_EQ(St().SetViewState.CurrentSet, set);
  EXPECT_EQ(SetsShown(g), sets) << "the set numbers changed";
  // What the user sees: the first columns right of the set numbers, each cell
  // as the table shows it unmoved, the current one too.
  ExpectCellsAsReference(g, ref, "value table after Home");
  ExpectDrawnAsTable(g, "value table after Home");
  // End takes it to its far right again, the chosen set kept.
  QKeyEvent endPress(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QCoreApplication::sendEvent(g, &endPress);
  QKeyEvent endRelease(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
  QCoreApplication::sendEvent(g, &endRelease);
  Settle();
  EXPECT_EQ(g->horizontalScrollBar()->value(), g->horizontalScrollBar()->maximum());
  EXPECT_EQ(St().SetViewState.CurrentSet, set);
  EXPECT_EQ(SetsShown(g), sets) << "the set numbers changed after End";
}

// One click into the vertical groove of a result table below its handle
// shows next, right below the caption row, the row right after the last
// row shown whole before; at the end of the bar no row is passed over.
TEST_F(FixedCellsPage6, GrooveClickInAResultTablePassesOverNoRow) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  int tried = 0;
  const struct {
    const char* tab;
    const char* grid;
  } tables[] = {{"B", "flxExtrem"}, {"C", "flxEnergy"}, {"D", "flxASM"}};
  for (const auto& t : tables) {
    SCOPED_TRACE(t.grid);
    FormF6* f6 = openPage6Tab(QString::fromLatin1(t.tab));
    ASSERT_TRUE(f6);
    KGrid* g = Control<KGrid>(*f6, QString::fromLatin1(t.grid));
    ASSERT_TRUE(g && g->isVisible());
    if (!Scrolls(g, Qt::Vertical)) continue;
    ++tried;
    const Reference ref = TakeReference(g, t.grid);
    QScrollBar* bar = g->verticalScrollBar();
    bool right = true;
    for (int click = 0; right && click < g->Rows() && bar->value() < bar->maximum(); ++click) {
      SCOPED_TRACE(testing::Message() << "click " << click + 1 << " from " << bar->value());
      const std::vector<int> before = RowsShownWhole(g, ExpectCellsAsReference(g, ref, t.grid));
      ASSERT_FALSE(before.empty());
      ASSERT_NO_FATAL_FAILURE(ClickGroove(bar, true));
      const std::vector<int> after = RowsShownWhole(g, ExpectCellsAsReference(g, ref, t.grid));
      ASSERT_FALSE(after.empty());
      const bool atEnd = bar->value() == bar->maximum();
      right = atEnd ? after.front() <= before.back() + 1 : after.front() == before.back() + 1;
      EXPECT_TRUE(right) << "after rows " << before.front() << " to " << before.back() << " the rows from "
                         << after.front() << " on are shown" << (atEnd ? " at the end of the bar" : "");
    }
    if (right) {
      EXPECT_EQ(bar->value(), bar->maximum()) << "the clicks did not reach the end of the bar";
    }
    Home(g);
  }
  EXPECT_GT(tried, 0) << "no result table scrolls down";
}

}  // namespace fixed_cells_page6_test_file
