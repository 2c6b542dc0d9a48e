// The simulation's grids that stand side by side and move sideways together
// (tab "ASM Simulation" of page 6, the print dialog's two grids), each with
// columns of its own, in the program as a user runs it with the demo project
// in a main window of 800 x 600 and the comparison machine chosen. From every
// place either bar can stand at, a click into either grid's sideways groove,
// forward and back, shows the columns that come next in both grids: none is
// passed over in either, the clicked grid moves by its whole page unless the
// other would pass over columns of its own (then the other moves by its
// whole page), the other follows to the same value or stays at its end, and
// a grid at its end never moves the clicked one back.
#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <array>
#include <string>

#include "evaluation/ui/FormF6.h"
#include "platform/ui/Grid.h"
#include "printing/ui/FormH16.h"
#include "support/FixedCellsRig.h"
#include "support/ScrollBarParts.h"

// This file's names, kept apart from those of the other test files.
namespace simulation_pair_paging_test_file {

namespace {

using fixed_cell_shots::Settle;

// A grid's columns as seen sideways: the bar's value, the first scrolling
// column shown and the last one wholly shown.
struct Across {
  int value = 0, first = -1, lastWhole = -1;
};

Across Look(const KGrid* g) {
  Across a;
  a.value = g->horizontalScrollBar()->value();
  const int left = g->FixedWidth(), right = g->viewport()->width();
  for (int c = g->FixedCols(); c < g->Cols(); ++c) {
    if (g->isColumnHidden(c)) continue;
    const int x = g->columnViewportPosition(c);
    if (x < left) continue;
    if (a.first < 0) a.first = c;
    if (x + g->columnWidth(c) > right) break;
    a.lastWhole = c;
  }
  return a;
}

// The scrolling column shown next to c, after it or before it (c where
// there is none).
int Next(const KGrid* g, int c, int dir) {
  for (int i = c + dir; i >= g->FixedCols() && i < g->Cols(); i += dir)
    if (!g->isColumnHidden(i)) return i;
  return c;
}

// The width of the shown columns from one to another, both counted.
int Width(const KGrid* g, int from, int to) {
  int w = 0;
  for (int c = from; c <= to; ++c) w += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
  return w;
}

int Room(const KGrid* g) { return g->viewport()->width() - g->FixedWidth(); }

// The columns before the first one shown that fit into the room together:
// a page back that passes over none goes back by these at the most.
int BackCount(const KGrid* g, const Across& a) {
  int n = 0;
  for (int c = Next(g, a.first, -1), w = 0; c != a.first && c >= g->FixedCols(); c = Next(g, c, -1)) {
    w += g->columnWidth(c);
    if (w > Room(g)) break;
    ++n;
    if (Next(g, c, -1) == c) break;
  }
  return n;
}

// A click of the left button into the bar's groove, after the handle
// (forward) or before it.
void ClickGroove(QScrollBar* bar, bool forward) {
  const QRect part =
      BarPart(bar, bar->value(), forward ? QStyle::SC_ScrollBarAddPage : QStyle::SC_ScrollBarSubPage);
  ASSERT_FALSE(part.isEmpty());
  const QPointF at(part.center()), global(bar->mapToGlobal(part.center()));
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &release);
  Settle();
}

// One groove click on grid `clicked` of the pair, the grids standing as
// before says: what both show after it.
void ExpectNextColumns(const std::array<KGrid*, 2>& pair, int clicked, bool forward,
                       const std::array<Across, 2>& before) {
  const KGrid* a = pair[size_t(clicked)];
  const KGrid* b = pair[size_t(1 - clicked)];
  const Across& a0 = before[size_t(clicked)];
  const Across& b0 = before[size_t(1 - clicked)];
  const Across a1 = Look(a), b1 = Look(b);
  const int aEnd = a->horizontalScrollBar()->maximum(), bEnd = b->horizontalScrollBar()->maximum();
  // The clicked grid moves its way, never back; the other follows to the
  // same value or stays at its end.
  EXPECT_EQ(a1.value > a0.value, forward) << "the clicked grid went from " << a0.value << " to " << a1.value;
  EXPECT_NE(a1.value, a0.value);
  EXPECT_EQ(b1.value, std::min(a1.value, bEnd)) << "the other grid stands at " << b1.value;
  // Only where the other stands beyond the clicked grid's end by more than
  // its own page does it pass over columns whatever the clicked one does:
  // then the clicked one goes a whole page.
  const bool otherMustSkip = !forward && b0.value - BackCount(b, b0) > a0.value - 1;
  for (const KGrid* g : {a, b}) {
    const Across& g0 = g == a ? a0 : b0;
    const Across& g1 = g == a ? a1 : b1;
    SCOPED_TRACE(g == a ? "the clicked grid" : "the other grid");
    EXPECT_EQ(g->columnViewportPosition(g1.first), g->FixedWidth());
    if (g1.value == g0.value || (g == b && otherMustSkip)) continue;
    // Nothing passed over: forward the first column after the last one
    // wholly shown before is shown; back the last one before the first one
    // shown before is wholly shown.
    if (forward) {
      EXPECT_LE(g1.first, Next(g, g0.lastWhole, 1)) << "columns passed over after " << g0.lastWhole;
    } else {
      EXPECT_GE(g1.lastWhole, Next(g, g0.first, -1)) << "columns passed over before " << g0.first;
    }
  }
  // No column shown again that need not be: the clicked grid goes a whole
  // page (or to its end), or else the other one, short of its end, does and
  // keeps it from going further.
  const bool aWhole = forward ? a1.first == Next(a, a0.lastWhole, 1) || a1.value == aEnd
                              : a1.value == 0 || Width(a, Next(a, a1.first, -1), Next(a, a0.first, -1)) > Room(a);
  const bool bWhole = b1.value != b0.value &&
                      (forward ? b1.first == Next(b, b0.lastWhole, 1) && b1.value < bEnd
                               : Width(b, Next(b, b1.first, -1), Next(b, b0.first, -1)) > Room(b));
  EXPECT_TRUE(aWhole || (!otherMustSkip && bWhole))
      << "the clicked grid went from " << a0.value << " to " << a1.value << " (columns " << a0.first << " to "
      << a0.lastWhole << " wholly shown), the other from " << b0.value << " to " << b1.value << " (columns "
      << b0.first << " to " << b0.lastWhole << ")";
}

// Every start of the pair (either bar set to each of its values, the other
// following), and from there one click into either grid's groove, forward
// and back.
void CheckEveryGrooveClick(const std::array<KGrid*, 2>& pair, const std::string& name) {
  for (KGrid* g : pair) {
    ASSERT_TRUE(g->isVisible()) << name;
    ASSERT_TRUE(g->horizontalScrollBar()->isVisible()) << name;
    ASSERT_GT(g->horizontalScrollBar()->maximum(), 1) << name;
  }
  int clicks = 0;
  for (int setter = 0; setter < 2; ++setter) {
    QScrollBar* set = pair[size_t(setter)]->horizontalScrollBar();
    for (int at = 0; at <= set->maximum(); ++at)
      for (int clicked = 0; clicked < 2; ++clicked)
        for (const bool forward : {true, false}) {
          set->setValue(at);
          Settle();
          QScrollBar* bar = pair[size_t(clicked)]->horizontalScrollBar();
          if (forward ? bar->value() == bar->maximum() : bar->value() == 0) continue;
          SCOPED_TRACE(name + ": grid " + std::to_string(setter) + " set to " + std::to_string(at) + ", grid " +
                       std::to_string(clicked) + " clicked " + (forward ? "forward" : "back") + " from " +
                       std::to_string(bar->value()));
          const std::array<Across, 2> before = {Look(pair[0]), Look(pair[1])};
          ASSERT_NO_FATAL_FAILURE(ClickGroove(bar, forward));
          ExpectNextColumns(pair, clicked, forward, before);
          ++clicks;
        }
  }
  EXPECT_GT(clicks, 8) << name;
  for (KGrid* g : pair) g->horizontalScrollBar()->setValue(0);
  Settle();
}

class SimulationPairPaging : public FixedCellsFixture {};

}  // namespace

TEST_F(SimulationPairPaging, GrooveClicksShowTheNextColumnsOfBothGridsWithoutRepeatOrSkip) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = simulate();
  ASSERT_TRUE(f6);
  const std::array<KGrid*, 2> tab = {Control<KGrid>(*f6, QStringLiteral("flxSimul_0")),
                                     Control<KGrid>(*f6, QStringLiteral("flxSimul_1"))};
  ASSERT_TRUE(tab[0] && tab[1]);
  // Grids of different column counts, so that one reaches its end first.
  ASSERT_NE(tab[0]->Cols(), tab[1]->Cols());
  CheckEveryGrooveClick(tab, "tab E");

  Control<QAbstractButton>(*f6, QStringLiteral("cmdPrint"))->click();
  Settle();
  FormH16* h16 = FormH16::Current();
  ASSERT_TRUE(h16 && h16->isVisible());
  for (KGrid* g : h16->flxMotor) fixed_cell_shots::MakeRoomSideways(g);
  CheckEveryGrooveClick({h16->flxMotor[0], h16->flxMotor[1]}, "print selection");
  h16->cmdOK->click();
  Settle();
}

}  // namespace simulation_pair_paging_test_file
