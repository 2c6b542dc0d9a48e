// Page 6's grids keep their fixed rows and columns where they stand while the
// rest moves: the value table of tab "Messtabelle" (a fixed caption row and a
// fixed column of set numbers) and the result tables of tabs "Extremwerte",
// "Energie (Sample)" and "ASM Auslastung" (a fixed caption row and two fixed
// columns), in the program as a user runs it with the demo project of
// several thousand sets in a main window of 800 x 600. After a move to the
// far right (and, where the grid scrolls down, to the bottom) every fixed
// cell is drawn where it was with its text and colours, the rows beside it
// are its own, and a click on it does what it did before the move.
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include <vector>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormH3.h"
#include "platform/ui/Grid.h"
#include "support/FixedCellsRig.h"
#include "support/ModalDialog.h"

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

// The keys and the grooves as a user of a table expects them: Home on the
// value table moved to its far right brings its first columns back, with the
// chosen set and every set number in place, End takes it to its far right
// again; a click into a result table's groove goes on right after the last
// row wholly shown (or to the table's last rows).
TEST_F(FixedCellsPage6, HomeBringsTheFirstColumnsBackAndAGrooveClickSkipsNoRow) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = openPage6Tab(QStringLiteral("A"));
  ASSERT_TRUE(f6);
  KGrid* g = Control<KGrid>(*f6, QStringLiteral("flxvalues"));
  ASSERT_TRUE(g && g->isVisible());
  EXPECT_EQ(ClickAt(g, CellPoint(g, 3, 0), Qt::LeftButton), g->viewport());
  const int set3 = SetOfRow(g, 3);
  ASSERT_EQ(St().SetViewState.CurrentSet, set3);
  std::vector<int> sets;
  for (int r = 1; r < g->Rows(); ++r) sets.push_back(SetOfRow(g, r));
  const auto key = [&](int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(g, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(g, &release);
    Settle();
  };
  ToEnd(g, Qt::Horizontal);
  ASSERT_GT(g->horizontalScrollBar()->value(), 0);
  key(Qt::Key_Home);
  EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(g->currentRow(), 3);
  EXPECT_EQ(g->currentColumn(), g->FixedCols());
  EXPECT_EQ(St().SetViewState.CurrentSet, set3);
  for (int r = 1; r < g->Rows(); ++r) EXPECT_EQ(SetOfRow(g, r), sets[size_t(r - 1)]) << "row " << r;
  ExpectDrawnAsTable(g, "value table after Home");
  key(Qt::Key_End);
  EXPECT_EQ(g->horizontalScrollBar()->value(), g->horizontalScrollBar()->maximum());
  EXPECT_EQ(St().SetViewState.CurrentSet, set3);

  int paged = 0;
  for (const char* tab : {"B", "C", "D"}) {
    f6 = openPage6Tab(QString::fromLatin1(tab));
    ASSERT_TRUE(f6);
    for (KGrid* t : f6->findChildren<KGrid*>()) {
      if (!t->isVisible() || t == g || !Scrolls(t, Qt::Vertical)) continue;
      SCOPED_TRACE(t->objectName().toStdString());
      Home(t);
      int last = -1;
      for (int r = t->FixedRows(); r < t->Rows(); ++r) {
        const QRect at = t->visualRect(t->model()->index(r, t->FixedCols()));
        if (t->isRowHidden(r)) continue;
        if (at.top() + t->rowHeight(r) > t->viewport()->height()) break;
        last = r;
      }
      ASSERT_GE(last, t->FixedRows());
      t->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      Settle();
      int next = last + 1;
      while (next < t->Rows() && t->isRowHidden(next)) ++next;
      // Right after it, or where the table ends first, its last rows.
      const QScrollBar* bar = t->verticalScrollBar();
      if (bar->value() < bar->maximum()) {
        EXPECT_EQ(t->RowAt(t->FixedHeight()), next);
      } else {
        EXPECT_LE(t->RowAt(t->FixedHeight()), next);
      }
      ++paged;
      Home(t);
    }
  }
  EXPECT_GT(paged, 0) << "no result table scrolls down";
}

}  // namespace fixed_cells_page6_test_file
