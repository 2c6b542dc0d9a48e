// The simulation's grids keep their fixed rows and columns where they stand
// while the rest moves: the two grids of tab "ASM Simulation" on page 6 (a
// fixed caption row, a fixed column of set numbers; the two move sideways
// together), the comparison dialog's grid, the evaluation dialog's energy and
// utilisation grids (a fixed caption row and two fixed columns, with the
// machine captions above them placed by column) and the print dialog's two
// grids (moving sideways together), in the program as a user runs it with
// the demo project of several thousand sets in a main window of 800 x 600
// and the comparison machine chosen. After a move to the far right (and,
// where a grid scrolls down, to the bottom) every fixed cell is drawn where
// it was with its text and colours, the rows beside it are its own, and a
// click on it does what it did before the move.
#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <string>

#include "core/ProgramState.h"
#include "evaluation/ui/FormF6.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "printing/ui/FormH16.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "support/FixedCellsRig.h"

// This file's names, kept apart from those of the other test files.
namespace fixed_cells_simulation_test_file {

namespace {

using namespace fixed_cell_shots;

class FixedCellsSimulation : public FixedCellsFixture {
 protected:
  // A dialog of tab "E" opened with its button on page 6.
  template <class Dialog>
  Dialog* openDialog(FormF6* f6, const char* button) {
    Control<QAbstractButton>(*f6, QString::fromLatin1(button))->click();
    Settle();
    Dialog* d = Dialog::Current();
    EXPECT_TRUE(d && d->isVisible()) << button;
    return d;
  }
  // The dialog closed with its OK button; page 6 is shown again.
  template <class Dialog>
  FormF6* closeDialog(Dialog* d) {
    d->cmdOK->click();
    Settle();
    EXPECT_EQ(Dialog::Current(), nullptr);
    return LoadedPage<FormF6>(6);
  }
};

int SetOfRow(const KGrid* g, int r) {
  QString t = g->TextMatrix(r, 0);
  t.remove(u'*');
  return t.toInt();
}

// Two grids that move sideways together, each moved by its bar to the far
// right in turn: the other follows to the same column, and both show every
// cell as in the grid that shows all its cells, their fixed columns as
// before the move.
void CheckPair(const std::array<KGrid*, 2>& pair, const std::string& name) {
  for (int i = 0; i < 2; ++i) CheckFixedCells(pair[size_t(i)], name + " " + std::to_string(i));
  std::array<Reference, 2> refs;
  for (int i = 0; i < 2; ++i) refs[size_t(i)] = TakeReference(pair[size_t(i)], name);
  for (KGrid* g : pair) Home(g);
  const std::array<QImage, 2> home = {Shot(pair[0]), Shot(pair[1])};
  for (int moved = 0; moved < 2; ++moved) {
    const std::string where = name + ", grid " + std::to_string(moved) + " moved to the far right";
    SCOPED_TRACE(where);
    KGrid* other = pair[size_t(1 - moved)];
    ToEnd(pair[size_t(moved)], Qt::Horizontal);
    const int across = pair[size_t(moved)]->horizontalScrollBar()->value();
    ASSERT_GT(across, 0);
    EXPECT_EQ(other->horizontalScrollBar()->value(), std::min(across, other->horizontalScrollBar()->maximum()))
        << "the other grid shows the same columns";
    for (int k = 0; k < 2; ++k) {
      ExpectCellsAsReference(pair[size_t(k)], refs[size_t(k)], where + ", grid " + std::to_string(k));
      const QRect strip = FixedColumnsStrip(pair[size_t(k)]);
      EXPECT_TRUE(Part(Shot(pair[size_t(k)]), strip) == Part(home[size_t(k)], strip)) << "grid " << k;
    }
    Home(pair[size_t(moved)]);
    EXPECT_EQ(other->horizontalScrollBar()->value(), 0);
  }
}

// A click on the set number in row r of grid g: no other widget takes it.
void ClickSet(KGrid* g, int r) {
  Home(g);
  const QPoint at = CellPoint(g, r, 0);
  EXPECT_EQ(ClickAt(g, at, Qt::LeftButton), g->viewport());
}

// Whether every pixel of the picture has the same colour.
bool Uniform(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != image.pixel(0, 0)) return false;
  return true;
}

// The evaluation dialog's machine captions (labels) each over its value
// columns of grid g (columns first on, as wide as they are together) with
// the cells laid out as at says.
void ExpectCaptionsOverColumns(KGrid* g, const Cells& at, const std::array<QLabel*, 2>& labels, int columns,
                               const char* where) {
  const int last = g->Cols() - 1;
  for (int machine = 0; machine < 2; ++machine) {
    const int first = 2 + machine * columns;
    int left = at.x[size_t(last)], width = 0;
    for (int c = first; c < last; ++c) left -= g->columnWidth(c);
    for (int c = first; c < first + columns; ++c) width += g->columnWidth(c);
    const QLabel* l = labels[size_t(machine)];
    EXPECT_EQ(g->viewport()->mapFromGlobal(l->mapToGlobal(QPoint(0, 0))).x(), left)
        << where << ": the caption of machine " << machine + 1 << " does not start over its first column";
    EXPECT_EQ(l->width(), width) << where << ": machine " << machine + 1;
  }
}

// The evaluation dialog's machine captions above grid g, in the strip that
// holds them: each stands over its value columns (columns of them each); over the
// fixed columns nothing of them is drawn (they are cut off there), and right
// of the fixed columns they move with the value columns, pixel for pixel.
void CheckMachineCaptions(KGrid* g, QWidget* strip, const std::array<QLabel*, 2>& labels, int columns,
                          const std::string& name) {
  SCOPED_TRACE(name);
  const Reference ref = TakeReference(g, name);
  const QImage home = Shot(strip);
  ExpectCaptionsOverColumns(g, CellsAt(g, 0, 0), labels, columns, "unmoved");
  ToEnd(g, Qt::Horizontal);
  const int across = g->horizontalScrollBar()->value();
  ASSERT_GT(across, 0);
  const QImage moved = Shot(strip);
  const Cells at = CellsAt(g, 0, 0);
  const Cells now = ExpectCellsAsReference(g, ref, name);
  ExpectCaptionsOverColumns(g, now, labels, columns, "at the far right");
  // How far the value columns moved: the last one is shown at the far right.
  const int last = g->Cols() - 1;
  ASSERT_GT(now.w[size_t(last)], 0);
  const int shift = at.x[size_t(last)] - now.x[size_t(last)];
  ASSERT_GT(shift, 0);
  const int left = strip->mapFromGlobal(g->viewport()->mapToGlobal(QPoint(0, 0))).x();
  const int fixedRight = left + at.fixedWidth;
  const int right = std::min(left + g->viewport()->width(), strip->width());
  const QRect overFixed(left, 0, at.fixedWidth, strip->height());
  EXPECT_TRUE(Part(moved, overFixed) == Part(home, overFixed))
      << "the machine captions are drawn over the fixed columns";
  ASSERT_GT(right - shift, fixedRight);
  const QRect nowThere(fixedRight, 0, right - shift - fixedRight, strip->height());
  EXPECT_TRUE(Part(moved, nowThere) == Part(home, nowThere.translated(shift, 0)))
      << "the machine captions do not stand over their columns";
  // The captions are there to be seen: the strip right of the fixed
  // columns holds more than its background.
  EXPECT_FALSE(Uniform(Part(moved, QRect(fixedRight, 0, right - fixedRight, strip->height()))));
  Home(g);
}

}  // namespace

TEST_F(FixedCellsSimulation, TabGridsKeepTheirSetNumbersAndMoveSidewaysTogether) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = simulate();
  ASSERT_TRUE(f6);
  const std::array<KGrid*, 2> grids = {Control<KGrid>(*f6, QStringLiteral("flxSimul_0")),
                                       Control<KGrid>(*f6, QStringLiteral("flxSimul_1"))};
  for (KGrid* g : grids) {
    ASSERT_TRUE(g && g->isVisible());
    ASSERT_EQ(g->FixedRows(), 1);
    ASSERT_EQ(g->FixedCols(), 1);
    ASSERT_GT(g->Rows(), 4);
  }
  CheckPair(grids, "tab E");

  // A set number of either grid chooses its set in both, the grids staying
  // where they were moved; the chosen row is marked across both grids'
  // fixed cells as before the move.
  const int first = SetOfRow(grids[1], 2), other = SetOfRow(grids[1], 4);
  ClickSet(grids[1], 4);
  ClickSet(grids[1], 2);
  ASSERT_EQ(St().SetViewState.CurrentSet, first);
  const std::array<QImage, 2> chosen = {Shot(grids[0]), Shot(grids[1])};
  // Grid 0 at its far right, grid 1 at the same column or its own end.
  ToEnd(grids[0], Qt::Horizontal);
  const std::array<int, 2> across = {grids[0]->horizontalScrollBar()->value(),
                                     grids[1]->horizontalScrollBar()->value()};
  EXPECT_EQ(across[0], grids[0]->horizontalScrollBar()->maximum());
  EXPECT_EQ(across[1], std::min(across[0], grids[1]->horizontalScrollBar()->maximum()));
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    const QPoint at4 = CellPoint(grids[size_t(g)], 4, 0), at2 = CellPoint(grids[size_t(g)], 2, 0);
    EXPECT_EQ(ClickAt(grids[size_t(g)], at4, Qt::LeftButton), grids[size_t(g)]->viewport());
    EXPECT_EQ(St().SetViewState.CurrentSet, other);
    EXPECT_EQ(ClickAt(grids[size_t(g)], at2, Qt::LeftButton), grids[size_t(g)]->viewport());
    EXPECT_EQ(St().SetViewState.CurrentSet, first);
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(grids[size_t(k)]->horizontalScrollBar()->value(), across[size_t(k)]) << "grid " << k << " stays";
      EXPECT_EQ(SetOfRow(grids[size_t(k)], 2), first);
    }
  }
  for (int k = 0; k < 2; ++k) {
    const QRect strip = FixedColumnsStrip(grids[size_t(k)]);
    EXPECT_TRUE(Part(Shot(grids[size_t(k)]), strip) == Part(chosen[size_t(k)], strip)) << "grid " << k;
  }
  // Paged by a set, both keep their columns where they were moved.
  auto* pages = Control<QScrollBar>(*f6, QStringLiteral("scrSimul_0"));
  pages->setValue(pages->value() + 1);
  Settle();
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(SetOfRow(grids[size_t(k)], 2), first + 1) << "grid " << k;
    EXPECT_EQ(grids[size_t(k)]->horizontalScrollBar()->value(), across[size_t(k)])
        << "paging moved the columns of grid " << k;
  }
  Home(grids[0]);
}

TEST_F(FixedCellsSimulation, DialogGridsKeepTheirFixedCells) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = simulate();
  ASSERT_TRUE(f6);

  // The comparison: a set number chooses its set, the grid staying.
  {
    SCOPED_TRACE("comparison");
    FormH13* h13 = openDialog<FormH13>(f6, "cmdCompare");
    ASSERT_TRUE(h13);
    KGrid* g = h13->flxDaten;
    ASSERT_TRUE(g->isVisible());
    ASSERT_EQ(g->FixedRows(), 1);
    ASSERT_EQ(g->FixedCols(), 1);
    ASSERT_GT(g->Rows(), 4);
    MakeRoomSideways(g);
    ASSERT_TRUE(CheckFixedCells(g, "flxDaten"));
    const int first = SetOfRow(g, 2), other = SetOfRow(g, 4);
    ClickSet(g, 2);
    ASSERT_EQ(St().SetViewState.CurrentSet, first);
    const QImage chosen = Shot(g);
    ToEnd(g, Qt::Horizontal);
    const int across = g->horizontalScrollBar()->value();
    EXPECT_EQ(ClickAt(g, CellPoint(g, 4, 0), Qt::LeftButton), g->viewport());
    EXPECT_EQ(St().SetViewState.CurrentSet, other);
    EXPECT_EQ(ClickAt(g, CellPoint(g, 2, 0), Qt::LeftButton), g->viewport());
    EXPECT_EQ(St().SetViewState.CurrentSet, first);
    EXPECT_EQ(g->horizontalScrollBar()->value(), across);
    EXPECT_TRUE(Part(Shot(g), FixedColumnsStrip(g)) == Part(chosen, FixedColumnsStrip(g)));
    f6 = closeDialog(h13);
    ASSERT_TRUE(f6);
  }

  // The evaluation: both tabs' grids, their machine captions cut off at the
  // fixed columns; a click on a fixed cell makes it the current cell.
  {
    SCOPED_TRACE("evaluation");
    FormH14* h14 = openDialog<FormH14>(f6, "cmdEvaluation");
    ASSERT_TRUE(h14);
    const struct {
      const char* tab;
      KGrid* grid;
      int index;
    } tabs[] = {{"A", h14->flxEnergie, 0}, {"B", h14->flxAuslastung, 1}};
    for (const auto& t : tabs) {
      SCOPED_TRACE(t.tab);
      Control<KTabStrip>(*h14, QStringLiteral("TabEvaluation"))->SelectTab(QString::fromLatin1(t.tab));
      Settle();
      KGrid* g = t.grid;
      ASSERT_TRUE(g->isVisible());
      ASSERT_EQ(g->FixedRows(), 1);
      ASSERT_EQ(g->FixedCols(), 2);
      MakeRoomSideways(g);
      ASSERT_TRUE(CheckFixedCells(g, g->objectName().toStdString()));
      // Machine I over columns 2 on, machine II after it: three columns
      // each in the energies, four in the utilisation.
      CheckMachineCaptions(g, Control<QWidget>(*h14, QStringLiteral("fraCaptions_%1").arg(t.index)),
                           {h14->Label1[size_t(t.index)], h14->Label2[size_t(t.index)]}, t.index == 0 ? 3 : 4,
                           g->objectName().toStdString());
      const Reference ref = TakeReference(g, g->objectName().toStdString());
      const QPoint label = CellPoint(g, 3, 0), caption = CellPoint(g, 0, 1);
      ToEnd(g, Qt::Horizontal);
      ToEnd(g, Qt::Vertical);
      const int across = g->horizontalScrollBar()->value(), down = g->verticalScrollBar()->value();
      const Cells shown = ExpectCellsAsReference(g, ref, g->objectName().toStdString());
      for (const QPoint& p : {label, caption}) {
        const auto [r, c] = CellUnder(g, p, shown);
        EXPECT_EQ(ClickAt(g, p, Qt::LeftButton), g->viewport());
        EXPECT_EQ(g->currentRow(), r);
        EXPECT_EQ(g->currentColumn(), c);
        EXPECT_EQ(g->horizontalScrollBar()->value(), across);
        EXPECT_EQ(g->verticalScrollBar()->value(), down);
      }
      Home(g);
    }
    f6 = closeDialog(h14);
    ASSERT_TRUE(f6);
  }

  // The print selection: its two grids move sideways together; their set
  // numbers choose nothing (the current set stays), the grids staying.
  {
    SCOPED_TRACE("print selection");
    FormH16* h16 = openDialog<FormH16>(f6, "cmdPrint");
    ASSERT_TRUE(h16);
    const std::array<KGrid*, 2> grids = {h16->flxMotor[0], h16->flxMotor[1]};
    for (KGrid* g : grids) {
      ASSERT_TRUE(g->isVisible());
      ASSERT_EQ(g->FixedRows(), 1);
      ASSERT_EQ(g->FixedCols(), 1);
      ASSERT_GT(g->Rows(), 2);
    }
    CheckPair(grids, "flxMotor");
    const int current = St().SetViewState.CurrentSet;
    ToEnd(grids[1], Qt::Horizontal);
    const int across = grids[1]->horizontalScrollBar()->value();
    for (KGrid* g : grids) {
      EXPECT_EQ(ClickAt(g, CellPoint(g, 2, 0), Qt::LeftButton), g->viewport());
      EXPECT_EQ(g->currentRow(), 2);
      EXPECT_EQ(g->currentColumn(), 0);
      EXPECT_EQ(St().SetViewState.CurrentSet, current);
    }
    for (KGrid* g : grids) EXPECT_EQ(g->horizontalScrollBar()->value(), across);
    Home(grids[1]);
    closeDialog(h16);
  }
}

}  // namespace fixed_cells_simulation_test_file
