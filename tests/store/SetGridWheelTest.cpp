// The mouse wheel over the set grids, in the program as a user runs it: the
// demo project of several thousand sets opened through the file command,
// pages 4, 5 and 6 opened as their menu commands open them, the simulation
// chosen on tab "E" and its comparison and print dialogs opened with their
// buttons. A notch over a grid's value rows or its header rows pages its
// sets as the same notch over its scroll bar does: bar, shown sets and
// partner grids in step, page 5's selected set and chart marker left where
// they are; part notches add up with those over the bar; a sideways wheel
// moves the columns.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <functional>
#include <vector>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormF6.h"
#include "measurement/ui/EditorChartF5.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "printing/ui/FormH16.h"
#include "simulation/ui/FormH12.h"
#include "simulation/ui/FormH13.h"
#include "support/DemoProject.h"
#include "support/MachineSearch.h"
#include "support/NamedControl.h"
#include "support/RunEvents.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace set_grid_wheel_test_file {

namespace {

constexpr int kSets = 4000;

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// One grid whose sets a scroll bar beside it pages, as a window shows it.
struct PagedGrid {
  KGrid* grid = nullptr;
  QScrollBar* bar = nullptr;
  // The header rows: a grid of their own above the values (pages 4 and 5),
  // else the grid's caption row.
  KGrid* header = nullptr;
  // Grids that page together with this one, with their bars.
  std::vector<std::pair<KGrid*, QScrollBar*>> partners;
  FormF5* editor = nullptr;  // page 5: its selected set and chart marker
};

// What a move of the paging leaves: the bars, the sets the grids show and,
// on page 5, the selected set and its marker on the chart.
struct Paged {
  int value = 0;
  QStringList shown;
  std::vector<int> partnerValues;
  std::vector<QStringList> partnerShown;
  int currentSet = 0;
  double cursorX = 0;
  QRect marker;
  bool taken = false;  // the wheel event was accepted
};

QStringList SetColumn(KGrid* grid) {
  QStringList out;
  for (int r = grid->FixedRows(); r < grid->Rows(); ++r) out << grid->TextMatrix(r, 0);
  return out;
}

Paged Look(const PagedGrid& g) {
  Paged p;
  p.value = g.bar->value();
  p.shown = SetColumn(g.grid);
  for (const auto& [grid, bar] : g.partners) {
    p.partnerValues.push_back(bar->value());
    p.partnerShown.push_back(SetColumn(grid));
  }
  p.currentSet = St().SetViewState.CurrentSet;
  if (g.editor) {
    p.cursorX = g.editor->Chart->CursorX();
    p.marker = g.editor->Line1->geometry();
  }
  return p;
}

void ExpectSame(const Paged& got, const Paged& want) {
  EXPECT_EQ(got.value, want.value);
  EXPECT_EQ(got.shown, want.shown);
  EXPECT_EQ(got.partnerValues, want.partnerValues);
  EXPECT_EQ(got.partnerShown, want.partnerShown);
  EXPECT_EQ(got.currentSet, want.currentSet);
  EXPECT_DOUBLE_EQ(got.cursorX, want.cursorX);
  EXPECT_EQ(got.marker, want.marker);
  EXPECT_EQ(got.taken, want.taken);
}

// Where a wheel turns: over the scroll bar, the value rows or the header rows.
enum class Over { Bar, Values, Header };
const char* Name(Over over) {
  return over == Over::Bar ? "the bar" : over == Over::Values ? "the value rows" : "the header rows";
}

// The wheel turned by angle (eighths of a degree) with the mouse at the
// middle of a cell, or of the bar; true when the event was taken.
bool Turn(const PagedGrid& g, Over over, QPoint angle) {
  QWidget* target = g.bar;
  QPoint at = g.bar->rect().center();
  if (over != Over::Bar) {
    KGrid* grid = over == Over::Header && g.header ? g.header : g.grid;
    const int row = over == Over::Header ? 0 : (grid->Rows() > 2 ? 2 : grid->Rows() - 1);
    target = grid->viewport();
    at = grid->visualRect(grid->model()->index(row, 1)).center();
    EXPECT_TRUE(target->rect().contains(at));
  }
  QWheelEvent e(QPointF(at), target->mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &e);
  return e.isAccepted();
}

// The bar moved to value as the user drags it; the page's handler pages.
void Drag(const PagedGrid& g, int value) {
  g.bar->setValue(value);
  ASSERT_EQ(g.bar->value(), value);
}

int FirstShown(const Paged& p) { return p.shown.isEmpty() ? 0 : p.shown.front().toInt(); }

// Every check of the wheel on one grid.
void CheckWheel(const PagedGrid& g) {
  ASSERT_TRUE(g.grid && g.bar);
  ASSERT_TRUE(g.grid->isVisible() && g.bar->isVisible() && g.bar->isEnabled());
  ASSERT_GT(g.bar->maximum(), 1000);  // several thousand sets, one to a step
  const int lines = QApplication::wheelScrollLines();
  ASSERT_GT(lines, 0);
  const int mid = (g.bar->minimum() + g.bar->maximum()) / 2;
  const int current = St().SetViewState.CurrentSet;

  // Whole notches up and down, in the middle and at both ends of the bar.
  struct Notch {
    int from;
    int angle;
    int moved;  // steps the bar moves
  };
  const Notch notches[] = {{mid, 120, -lines},
                           {mid, -120, lines},
                           {g.bar->minimum() + 1, 120, -1},
                           {g.bar->minimum(), 120, 0},
                           {g.bar->maximum(), -120, 0}};
  for (const Notch& n : notches) {
    SCOPED_TRACE(testing::Message() << "notch " << n.angle << " from " << n.from);
    ASSERT_NO_FATAL_FAILURE(Drag(g, n.from));
    const Paged before = Look(g);
    const bool takenOnBar = Turn(g, Over::Bar, QPoint(0, n.angle));
    Paged onBar = Look(g);
    onBar.taken = takenOnBar;
    EXPECT_EQ(onBar.value, n.from + n.moved);
    EXPECT_EQ(onBar.taken, n.moved != 0);
    EXPECT_EQ(FirstShown(onBar), FirstShown(before) + n.moved);
    for (size_t k = 0; k < onBar.partnerValues.size(); ++k) {
      EXPECT_EQ(onBar.partnerValues[k], onBar.value) << k;
      EXPECT_EQ(onBar.partnerShown[k], onBar.shown) << k;
    }
    EXPECT_EQ(onBar.currentSet, current);
    EXPECT_DOUBLE_EQ(onBar.cursorX, before.cursorX);
    EXPECT_EQ(onBar.marker, before.marker);
    for (Over over : {Over::Values, Over::Header}) {
      SCOPED_TRACE(testing::Message() << "over " << Name(over));
      ASSERT_NO_FATAL_FAILURE(Drag(g, n.from));
      const bool taken = Turn(g, over, QPoint(0, n.angle));
      Paged got = Look(g);
      got.taken = taken;
      ExpectSame(got, onBar);
    }
  }

  // Part notches (a fine wheel) add up, over the grid and over the bar
  // alike: each one worth half a line, the bar moves its first step with the
  // second one.
  const int part = 120 / (2 * lines);
  for (Over first : {Over::Values, Over::Header, Over::Bar}) {
    for (Over second : {Over::Values, Over::Bar}) {
      SCOPED_TRACE(testing::Message() << "part notches over " << Name(first) << ", then over " << Name(second));
      ASSERT_NO_FATAL_FAILURE(Drag(g, mid));
      const Paged before = Look(g);
      EXPECT_TRUE(Turn(g, first, QPoint(0, -part)));
      Paged half = Look(g);
      half.taken = true;
      Paged same = before;
      same.taken = true;
      ExpectSame(half, same);
      EXPECT_TRUE(Turn(g, second, QPoint(0, -part)));
      const Paged whole = Look(g);
      EXPECT_EQ(whole.value, mid + 1);
      EXPECT_EQ(FirstShown(whole), FirstShown(before) + 1);
      for (size_t k = 0; k < whole.partnerValues.size(); ++k) EXPECT_EQ(whole.partnerShown[k], whole.shown) << k;
      EXPECT_EQ(whole.currentSet, current);
    }
  }

  // Sideways: the grid's columns move, the sets stay.
  {
    SCOPED_TRACE("sideways");
    ASSERT_NO_FATAL_FAILURE(Drag(g, mid));
    QScrollBar* columns = g.grid->horizontalScrollBar();
    // A grid that shows all its columns (the comparison's ten) gets one
    // column wider than itself, so that there are columns to move.
    const int width = g.grid->columnWidth(1);
    if (columns->maximum() == 0) g.grid->setColumnWidth(1, g.grid->viewport()->width());
    Settle();
    ASSERT_GT(columns->maximum(), 0);
    columns->setValue(0);
    const Paged before = Look(g);
    for (Over over : {Over::Values, Over::Header}) {
      SCOPED_TRACE(testing::Message() << "over " << Name(over));
      columns->setValue(0);
      EXPECT_TRUE(Turn(g, over, QPoint(-120, 0)));
      EXPECT_GT(columns->value(), 0);
      if (g.header) {
        EXPECT_EQ(g.header->horizontalScrollBar()->value(), columns->value());
      }
      ExpectSame(Look(g), before);
    }
    columns->setValue(0);
    g.grid->setColumnWidth(1, width);
  }
  ASSERT_NO_FATAL_FAILURE(Drag(g, mid));
}

class SetGridWheelTest : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    StartWithPagesFixture::TearDown();
  }

  // The program started as a user starts it, the demo project opened
  // through the file command.
  void startOnDemo() {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    Form1* main = Form1::Existing();
    main->showNormal();
    main->resize(1024, 768);
    Settle();
    ASSERT_NO_FATAL_FAILURE(openDemoProject(kSets, dialogs, boxes));
  }

  template <class Page>
  Page* open(int page) {
    UnloadAndOpen(page);
    Settle();
    return LoadedPage<Page>(page);
  }

  DialogRecorder dialogs;
};

}  // namespace

TEST_F(SetGridWheelTest, WheelOverEverySetGridPagesAsOverItsScrollBar) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF6* f6 = nullptr;
  const auto valuePage = [](QWidget* page) {
    PagedGrid g;
    g.grid = Control<KGrid>(*page, QStringLiteral("flxvalues"));
    g.bar = Control<QScrollBar>(*page, QStringLiteral("ScrollFlex"));
    g.header = page->findChild<KGrid*>(QStringLiteral("flxHeader"));
    return g;
  };
  const auto simulated = [&] {
    // The comparison machine chosen on tab "E": the simulation runs.
    Control<KTabStrip>(*f6, QStringLiteral("TabEvaluation"))->SelectTab(QStringLiteral("E"));
    Settle();
    Control<QAbstractButton>(*f6, QStringLiteral("cmdChoice"))->click();
    FormH12* h12 = FormH12::Current();
    EXPECT_TRUE(h12);
    if (!h12) return;
    SearchTheSevenAndAHalfKilowattMachine(*h12, false);
    EXPECT_TRUE(h12->cmdOK->isEnabled()) << boxes.lastText().toStdString();
    h12->cmdOK->click();
    EXPECT_TRUE(RunEventsUntil([] { return FormH12::Current() == nullptr || !FormH12::Current()->isVisible(); }));
    f6 = LoadedPage<FormF6>(6);
    Settle();
    EXPECT_TRUE(St().bASMSim);
  };
  const auto pair = [](QWidget* w, const QString& grid, const QString& bar) {
    PagedGrid g;
    for (int i : {0, 1}) {
      auto* gi = Control<KGrid>(*w, grid + QString::number(i));
      auto* bi = Control<QScrollBar>(*w, bar + QString::number(i));
      if (i == 0) g.grid = gi, g.bar = bi;
      else g.partners.push_back({gi, bi});
    }
    return g;
  };

  const struct {
    const char* name;
    std::function<PagedGrid()> show;
  } grids[] = {
      {"page 4", [&] {
         auto* f4 = open<FormF4>(4);
         EXPECT_TRUE(f4);
         if (!f4) return PagedGrid();
         EXPECT_EQ(Control<KTabStrip>(*f4, QStringLiteral("tabPage"))->SelectedKey(), QStringLiteral("B"));
         return valuePage(f4);
       }},
      {"page 5", [&] {
         auto* f5 = open<FormF5>(5);
         EXPECT_TRUE(f5);
         if (!f5) return PagedGrid();
         // A selected set the grid leaves when it pages away.
         f5->flxvalues->setCurrentCell(1, 1);
         PagedGrid g = valuePage(f5);
         g.editor = f5;
         return g;
       }},
      {"page 6", [&] {
         f6 = open<FormF6>(6);
         EXPECT_TRUE(f6);
         return f6 ? valuePage(f6) : PagedGrid();
       }},
      {"page 6, tab E", [&] {
         if (!f6) return PagedGrid();
         simulated();
         return f6 ? pair(f6, QStringLiteral("flxSimul_"), QStringLiteral("scrSimul_")) : PagedGrid();
       }},
      // The right half pages the left one as the left one pages the right.
      {"page 6, tab E, right half", [&] {
         if (!f6) return PagedGrid();
         PagedGrid g = pair(f6, QStringLiteral("flxSimul_"), QStringLiteral("scrSimul_"));
         std::swap(g.grid, g.partners[0].first);
         std::swap(g.bar, g.partners[0].second);
         return g;
       }},
      {"machine comparison", [&] {
         if (!f6) return PagedGrid();
         Control<QAbstractButton>(*f6, QStringLiteral("cmdCompare"))->click();
         Settle();
         FormH13* h13 = FormH13::Current();
         EXPECT_TRUE(h13);
         if (!h13) return PagedGrid();
         PagedGrid g;
         g.grid = Control<KGrid>(*h13, QStringLiteral("flxDaten"));
         g.bar = Control<QScrollBar>(*h13, QStringLiteral("scrDaten"));
         return g;
       }},
      {"simulation print", [&] {
         if (FormH13* h13 = FormH13::Current()) h13->cmdOK->click();
         Settle();
         f6 = LoadedPage<FormF6>(6);
         if (!f6) return PagedGrid();
         Control<QAbstractButton>(*f6, QStringLiteral("cmdPrint"))->click();
         Settle();
         FormH16* h16 = FormH16::Current();
         EXPECT_TRUE(h16);
         return h16 ? pair(h16, QStringLiteral("flxMotor_"), QStringLiteral("scrMotor_")) : PagedGrid();
       }},
      {"simulation print, second grid", [&] {
         FormH16* h16 = FormH16::Current();
         if (!h16) return PagedGrid();
         PagedGrid g = pair(h16, QStringLiteral("flxMotor_"), QStringLiteral("scrMotor_"));
         std::swap(g.grid, g.partners[0].first);
         std::swap(g.bar, g.partners[0].second);
         return g;
       }},
  };
  for (const auto& c : grids) {
    SCOPED_TRACE(c.name);
    const PagedGrid g = c.show();
    Settle();
    CheckWheel(g);
  }
}

}  // namespace set_grid_wheel_test_file
