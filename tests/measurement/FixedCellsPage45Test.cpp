// The value grids of pages 4 and 5 moved sideways as a user moves them, in
// the program as it starts, on the demo project of several thousand sets in
// the smallest main window (800 x 600): the set numbers stay at the left
// edge, every caption of the header grid stays over its own column of
// values, pixel for pixel, whichever grid is moved and by what (its scroll
// bar, the wheel, the keys, a click on a column at its right edge), and what
// the pages do with a click or a wheel notch on the fixed cells they still do
// there: the legend and colour clicks and the column order of the header,
// the choice of a set on page 5, the paging of the sets by the wheel. Page
// 5's edit box lies over the cell double-clicked, never over the set numbers.
//
// What the grids show is read from their pictures: the lines drawn in the
// grid colour part the columns, and each column is known by its picture
// (learnt while the columns are moved one by one from the left), so that a
// fault in the grid's own idea of where its cells are is seen as well.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QKeyEvent>
#include <functional>
#include <map>

#include "app/ui/Form1.h"
#include "app/ui/MenuState.h"
#include "app/ui/ProjectCommands.h"
#include "core/GraphColours.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormH3.h"
#include "measurement/ValueEditor.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "support/DemoProject.h"
#include "support/GridLinesSeen.h"
#include "support/ModalDialog.h"
#include "support/NamedControl.h"
#include "support/RunEvents.h"
#include "support/ScrollBarParts.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace fixed_cells_page45_test_file {

namespace {

namespace seen = grid_lines_seen;

constexpr int kSets = 4000;
const QSize kWindow(800, 600);

// A key pressed and let go on w, as the focus widget gets it.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// The failures of the running test so far.
int Failures() { return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// Page 4 or 5: the header grid over the value grid, and the bar beside the
// values that pages the sets.
struct ValuePage {
  int number = 0;
  PageForm* page = nullptr;
  KGrid* header = nullptr;
  KGrid* values = nullptr;
  QScrollBar* flex = nullptr;
};

// One of the two grids, the way the tests move it.
enum class Which { Values, Header };
const char* Name(Which w) { return w == Which::Values ? "the value grid" : "the header grid"; }

// What the two grids show now.
struct Sight {
  QImage headerPicture, valuesPicture;
  seen::Columns header, values;
  std::vector<int> headerIds, valuesIds;  // the numbers of the columns, once known
};

int RowHeight(const KGrid* g) { return g->verticalHeader()->defaultSectionSize(); }

// The rows a grid shows whole, from its top (at least one).
int RowsShown(const KGrid* g) {
  return std::max(1, std::min(g->Rows(), g->viewport()->height() / std::max(1, RowHeight(g))));
}

// The rectangle of the grid's fixed column(s) in its picture, from where
// the unscrolled grid says its fixed cells are, inside the viewport.
QRect FixedColumnsArea(KGrid* g) {
  QRect r;
  for (int row = 0; row < g->Rows(); ++row)
    for (int c = 0; c < g->FixedCols(); ++c) r |= g->visualRect(g->model()->index(row, c));
  r = r.intersected(g->viewport()->rect());
  return r.translated(g->viewport()->geometry().topLeft());
}

class FixedCellsPage45Test : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    StartWithPagesFixture::TearDown();
  }

  // The program started as a user starts it, in the smallest main window,
  // the demo project opened through the file command.
  void startOnDemo() {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    main = Form1::Existing();
    main->showNormal();
    main->resize(kWindow);
    Settle();
    ASSERT_NO_FATAL_FAILURE(openDemoProject(kSets, dialogs, boxes));
  }

  // Page 4 (tab "B") or 5 opened through its menu item, the window at its
  // smallest size.
  ValuePage open(int number) {
    ValuePage p;
    p.number = number;
    QAction* item = MenuItem(number == 4 ? QStringLiteral("mnuOnlineDevice") : QStringLiteral("mnuOfflineDevice"));
    EXPECT_TRUE(item && item->isEnabled());
    if (!item) return p;
    item->trigger();
    Settle();
    main->resize(kWindow);
    Settle();
    EXPECT_EQ(main->size(), kWindow) << "the page makes the window larger";
    p.page = LoadedPageForm(number);
    EXPECT_TRUE(p.page && p.page->isVisible()) << boxes.lastText().toStdString();
    if (!p.page) return p;
    if (number == 4) Control<KTabStrip>(*p.page, QStringLiteral("tabPage"))->SelectTab(QStringLiteral("B"));
    Settle();
    p.header = Control<KGrid>(*p.page, QStringLiteral("flxHeader"));
    p.values = Control<KGrid>(*p.page, QStringLiteral("flxvalues"));
    p.flex = Control<QScrollBar>(*p.page, QStringLiteral("ScrollFlex"));
    EXPECT_EQ(St().SetViewState.SetCount, kSets);
    return p;
  }

  // The grids as they look now, with no control holding the focus (its
  // frame is no part of what is compared).
  Sight look(const ValuePage& p) {
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    Settle();
    Sight s;
    s.headerPicture = seen::Picture(p.header);
    s.valuesPicture = seen::Picture(p.values);
    s.header = seen::SeeColumns(p.header, s.headerPicture, seen::LineColour(p.header), 0,
                                RowsShown(p.header) * RowHeight(p.header));
    s.values = seen::SeeColumns(p.values, s.valuesPicture, seen::LineColour(p.values), 0,
                                RowsShown(p.values) * RowHeight(p.values));
    return s;
  }

  // Every column of both grids learnt by its picture, from the unscrolled
  // grids on, the values moved one column a step by their bar up to its
  // end; at each step the header stands over the values. The pictures of
  // the fixed columns of the unscrolled grids are kept.
  void learn(const ValuePage& p) {
    headerKnown.clear();
    valuesKnown.clear();
    QScrollBar* bar = p.values->horizontalScrollBar();
    bar->setValue(0);
    Settle();
    ASSERT_EQ(p.header->horizontalScrollBar()->value(), 0);
    ASSERT_GT(bar->maximum(), 0) << "the value grid does not scroll sideways";
    Sight s = look(p);
    ASSERT_GT(s.values.size(), 2u) << "no lines found in the value grid";
    ASSERT_GT(s.header.size(), 2u) << "no lines found in the header grid";
    for (size_t k = 0; k < s.header.size(); ++k) {
      headerKnown[int(k)] = s.header.pictures[k];
      s.headerIds.push_back(int(k));
    }
    for (size_t k = 0; k < s.values.size(); ++k) {
      valuesKnown[int(k)] = s.values.pictures[k];
      s.valuesIds.push_back(int(k));
    }
    headerFixed = s.headerPicture.copy(FixedColumnsArea(p.header));
    valuesFixed = s.valuesPicture.copy(FixedColumnsArea(p.values));
    headerFixedArea = FixedColumnsArea(p.header);
    valuesFixedArea = FixedColumnsArea(p.values);
    ASSERT_FALSE(headerFixed.isNull() || valuesFixed.isNull());
    // Each set number beside its row: the first column shows what the table
    // itself draws there, unscrolled, beside the rest of each row.
    for (KGrid* g : {p.values, p.header}) {
      const QRect area = FixedColumnsArea(g);
      const QImage drawn = seen::TableDrawing(g).copy(area.translated(-g->viewport()->geometry().topLeft()));
      EXPECT_TRUE((g == p.values ? valuesFixed : headerFixed) == drawn)
          << g->objectName().toStdString() << ": the first column shows other cells than those of its rows";
    }
    expectOver(s, "unscrolled");
    for (int v = 1; v <= bar->maximum(); ++v) {
      SCOPED_TRACE(testing::Message() << "learning the columns, the values' bar at " << v);
      bar->setValue(v);
      Sight now = look(p);
      QString why;
      now.headerIds = seen::Follow(s.header, s.headerIds, now.header, 1, headerKnown, &why);
      ASSERT_FALSE(now.headerIds.empty()) << "header: " << why.toStdString();
      now.valuesIds = seen::Follow(s.values, s.valuesIds, now.values, 1, valuesKnown, &why);
      ASSERT_FALSE(now.valuesIds.empty()) << "values: " << why.toStdString();
      expectOver(now, "moved by the bar column by column");
      s = std::move(now);
    }
    ASSERT_EQ(int(valuesKnown.size()), p.values->Cols()) << "the last column of values was never seen whole";
    ASSERT_EQ(int(headerKnown.size()), p.header->Cols()) << "the last caption was never seen whole";
    bar->setValue(0);
    Settle();
  }

  // The grids now, their columns known by their pictures.
  Sight identify(const ValuePage& p) {
    Sight s = look(p);
    QString why;
    s.headerIds = seen::Identify(s.header, headerKnown, 1, &why);
    EXPECT_FALSE(s.headerIds.empty()) << "header grid: " << why.toStdString();
    s.valuesIds = seen::Identify(s.values, valuesKnown, 1, &why);
    EXPECT_FALSE(s.valuesIds.empty()) << "value grid: " << why.toStdString();
    return s;
  }

  // Every column seen whole in both grids has its left edge and its width
  // the same in both: each caption stands over its own column of values.
  void expectOver(const Sight& s, const char* how) {
    int both = 0;
    for (size_t h = 0; h < s.headerIds.size(); ++h)
      for (size_t v = 0; v < s.valuesIds.size(); ++v) {
        if (s.headerIds[h] != s.valuesIds[v]) continue;
        ++both;
        EXPECT_EQ(s.header.lefts[h], s.values.lefts[v])
            << how << ": column " << s.headerIds[h] << ", the caption's left edge against the values'";
        EXPECT_EQ(s.header.widths[h], s.values.widths[v]) << how << ": column " << s.headerIds[h];
      }
    // The fixed column and at least two scrolled ones stand in both.
    EXPECT_GE(both, 3) << how << ": header columns " << testing::PrintToString(s.headerIds) << " at "
                       << testing::PrintToString(s.header.lefts) << ", value columns "
                       << testing::PrintToString(s.valuesIds) << " at " << testing::PrintToString(s.values.lefts);
  }

  // After a move: the set numbers and the header's first column look as
  // they did before the grids were moved, and each caption stands over its
  // own column; with farRight, the last column is seen whole in both.
  Sight expectKept(const ValuePage& p, const char* how, bool farRight) {
    Sight s = identify(p);
    EXPECT_TRUE(s.valuesPicture.copy(valuesFixedArea) == valuesFixed) << how << ": the set numbers moved or changed";
    EXPECT_TRUE(s.headerPicture.copy(headerFixedArea) == headerFixed) << how << ": the header's first column moved";
    expectOver(s, how);
    if (farRight) {
      const int last = p.values->Cols() - 1;
      EXPECT_EQ(s.valuesIds.empty() ? -1 : s.valuesIds.back(), last) << how << ": the values are not at their far right";
      EXPECT_NE(std::find(s.headerIds.begin(), s.headerIds.end(), last), s.headerIds.end())
          << how << ": the last caption is not seen whole";
    }
    return s;
  }

  // Both grids back at their left end.
  void home(const ValuePage& p) {
    p.values->horizontalScrollBar()->setValue(0);
    Settle();
    ASSERT_EQ(p.header->horizontalScrollBar()->value(), 0);
  }

  // A point in the middle of a row (the current row of page 5's values,
  // the scale row of the header, else the second row) at x of the screen.
  static QPoint RowPoint(const ValuePage& p, Which w, int screenX) {
    KGrid* g = w == Which::Values ? p.values : p.header;
    int row = 1;
    if (w == Which::Header) row = 2;
    else if (p.number == 5) row = std::max(0, p.values->currentRow());
    const int y = row * RowHeight(g) + RowHeight(g) / 2;
    return {g->viewport()->mapFromGlobal(QPoint(screenX, 0)).x(), y};
  }

  // The grid moved to its far right by a drag of its bar's handle.
  void byBar(const ValuePage& p, Which w) {
    QScrollBar* bar = (w == Which::Values ? p.values : p.header)->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QPoint from = BarPart(bar, bar->value(), QStyle::SC_ScrollBarSlider).center();
    seen::Drag(bar, from, QPoint(bar->width() - 1, from.y()));
    Settle();
    EXPECT_EQ(bar->value(), bar->maximum());
  }

  // Sideways notches over the middle of the grid's row until it moves no more.
  void byWheel(const ValuePage& p, Which w) {
    KGrid* g = w == Which::Values ? p.values : p.header;
    QScrollBar* bar = g->horizontalScrollBar();
    const QPoint at = RowPoint(p, w, g->viewport()->mapToGlobal(QPoint(g->viewport()->width() / 2, 0)).x());
    ASSERT_EQ(seen::UnderPointer(g->viewport(), at), g->viewport());
    for (int i = 0; i < 200; ++i) {
      const int before = bar->value();
      seen::Wheel(g->viewport(), at, QPoint(-120, 0));
      Settle();
      if (bar->value() == before) break;
    }
  }

  // The current cell put into the fixed column by a click there, then moved
  // right by the keys (Key_Right step by step, each time seen whole, or
  // Key_End at once).
  void byKeys(const ValuePage& p, Which w, bool stepwise) {
    KGrid* g = w == Which::Values ? p.values : p.header;
    const Sight s = look(p);
    const QPoint fixedCell = RowPoint(p, w, s.values.lefts.front() + 2);
    ASSERT_EQ(seen::UnderPointer(g->viewport(), fixedCell), g->viewport());
    seen::Click(g->viewport(), fixedCell);
    Settle();
    ASSERT_EQ(g->currentColumn(), 0) << "a click on the fixed column made another cell current";
    if (!stepwise) {
      Key(g, Qt::Key_End);
      Settle();
      ASSERT_EQ(g->currentColumn(), g->Cols() - 1);
      return;
    }
    const int failures = Failures();
    for (int c = 1; c < g->Cols(); ++c) {
      SCOPED_TRACE(testing::Message() << "Key_Right to column " << c);
      Key(g, Qt::Key_Right);
      Settle();
      ASSERT_EQ(g->currentColumn(), c);
      const Sight now = expectKept(p, "moved by Key_Right", false);
      const std::vector<int>& ids = w == Which::Values ? now.valuesIds : now.headerIds;
      EXPECT_NE(std::find(ids.begin() + 1, ids.end(), c), ids.end()) << "the current column is not seen whole";
      if (Failures() > failures) return;
    }
  }

  // Clicks into the column cut by the grid's right edge until the last
  // column is seen whole; each click moves the columns (after the time a
  // double-click takes) so that the column clicked is seen whole.
  void byClicks(const ValuePage& p, Which w) {
    KGrid* g = w == Which::Values ? p.values : p.header;
    QScrollBar* bar = g->horizontalScrollBar();
    const int failures = Failures();
    for (int i = 0; i < g->Cols(); ++i) {
      const Sight s = identify(p);
      const seen::Columns& cols = w == Which::Values ? s.values : s.header;
      const std::vector<int>& ids = w == Which::Values ? s.valuesIds : s.headerIds;
      // Right of the last column there is only the grid's background.
      if (ids.empty() || ids.back() == g->Cols() - 1) break;
      ASSERT_GE(cols.cutLeft, 0) << "no column cut at the right edge";
      const int before = bar->value();
      const QPoint at = RowPoint(p, w, (cols.cutLeft + cols.cutRight) / 2);
      ASSERT_EQ(seen::UnderPointer(g->viewport(), at), g->viewport());
      bool moved = false;
      const QMetaObject::Connection c = QObject::connect(bar, &QScrollBar::valueChanged, [&moved] { moved = true; });
      seen::Click(g->viewport(), at);
      // The columns move once the time of a double-click has passed.
      const bool came = RunEventsUntil([&moved] { return moved; });
      QObject::disconnect(c);
      ASSERT_TRUE(came) << "a click on the column cut at the right edge moved nothing";
      Settle();
      ASSERT_GT(bar->value(), before);
      const Sight now = expectKept(p, "moved by a click at the right edge", false);
      const std::vector<int>& after = w == Which::Values ? now.valuesIds : now.headerIds;
      // The column clicked is the one after the last whole one before.
      if (!ids.empty()) {
        EXPECT_NE(std::find(after.begin(), after.end(), ids.back() + 1), after.end())
            << "the column clicked is not seen whole";
      }
      if (Failures() > failures) return;
    }
  }

  // Every way of moving either grid, each from the left end to the right.
  void everyMove(const ValuePage& p) {
    for (Which w : {Which::Values, Which::Header}) {
      SCOPED_TRACE(Name(w));
      ASSERT_NO_FATAL_FAILURE(home(p));
      byBar(p, w);
      expectKept(p, "moved by its bar", true);
      ASSERT_NO_FATAL_FAILURE(home(p));
      byWheel(p, w);
      expectKept(p, "moved by the wheel", true);
      ASSERT_NO_FATAL_FAILURE(home(p));
      ASSERT_NO_FATAL_FAILURE(byKeys(p, w, true));
      expectKept(p, "moved by Key_Right", true);
      ASSERT_NO_FATAL_FAILURE(home(p));
      ASSERT_NO_FATAL_FAILURE(byKeys(p, w, false));
      expectKept(p, "moved by Key_End", true);
      ASSERT_NO_FATAL_FAILURE(home(p));
      ASSERT_NO_FATAL_FAILURE(byClicks(p, w));
      expectKept(p, "moved by clicks at the right edge", true);
    }
  }

  // The rows of the value grid seen whole, as the lines across its fixed
  // column part them: each row's picture across the viewport.
  static std::vector<QImage> SeeRows(KGrid* g, const QImage& picture, const seen::Columns& cols) {
    std::vector<QImage> rows;
    if (cols.size() == 0) return rows;
    const QRect view = seen::ViewportArea(g);
    int previous = view.top() - 1;
    for (int y : seen::HorizontalLines(picture, QRect(view.left(), view.top(), cols.widths[0], view.height()),
                                       seen::LineColour(g))) {
      rows.push_back(picture.copy(view.left(), previous + 1, view.width(), y - previous));
      previous = y;
    }
    return rows;
  }

  // A vertical notch at `at` of a grid's viewport pages the sets by the
  // lines a notch scrolls, down (angle -120) or up: the bar beside the
  // values moves, every row shows what the row that many below (above)
  // showed, set number and values together, and the columns stay where they
  // were.
  void expectPaged(const ValuePage& p, KGrid* g, QPoint at, int angle, const char* where) {
    SCOPED_TRACE(where);
    const int lines = QApplication::wheelScrollLines();
    const int step = angle < 0 ? lines : -lines;
    const Sight before = look(p);
    const std::vector<QImage> rowsBefore = SeeRows(p.values, before.valuesPicture, before.values);
    const int value = p.flex->value();
    const int first = St().SetViewState.FirstVisibleSet[0];
    ASSERT_GT(int(rowsBefore.size()), lines + 1);
    ASSERT_EQ(seen::UnderPointer(g->viewport(), at), g->viewport()) << "the wheel does not reach the grid";
    seen::Wheel(g->viewport(), at, QPoint(0, angle));
    Settle();
    EXPECT_EQ(p.flex->value(), value + step);
    EXPECT_EQ(St().SetViewState.FirstVisibleSet[0], first + step);
    EXPECT_EQ(p.values->TextMatrix(0, 0).toInt(), first + step);
    const Sight now = look(p);
    const std::vector<QImage> rows = SeeRows(p.values, now.valuesPicture, now.values);
    ASSERT_EQ(rows.size(), rowsBefore.size());
    for (int r = 0; r < int(rows.size()); ++r) {
      const int was = r + step;
      if (was < 0 || was >= int(rows.size())) continue;
      EXPECT_TRUE(rows[size_t(r)] == rowsBefore[size_t(was)])
          << "row " << r << " does not show what row " << was << " showed";
    }
    EXPECT_EQ(now.values.lefts, before.values.lefts) << "the values moved sideways";
    EXPECT_TRUE(now.headerPicture == before.headerPicture) << "the header changed";
  }

  // The header's cell (row, column number id) seen whole now, its middle.
  static QPoint HeaderCell(const ValuePage& p, const Sight& s, int row, int id) {
    for (size_t k = 0; k < s.headerIds.size(); ++k)
      if (s.headerIds[k] == id)
        return {p.header->viewport()->mapFromGlobal(QPoint(s.header.lefts[k] + s.header.widths[k] / 2, 0)).x(),
                row * RowHeight(p.header) + RowHeight(p.header) / 2};
    ADD_FAILURE() << "column " << id << " is not seen whole in the header";
    return {};
  }

  Form1* main = nullptr;
  DialogRecorder dialogs;
  std::map<int, QImage> headerKnown, valuesKnown;
  QImage headerFixed, valuesFixed;
  QRect headerFixedArea, valuesFixedArea;
};

}  // namespace

TEST_F(FixedCellsPage45Test, HeaderStaysOverItsColumnsAndTheSetNumbersStayWhicheverGridIsMoved) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  for (int number : {4, 5}) {
    SCOPED_TRACE(testing::Message() << "page " << number);
    const ValuePage p = open(number);
    ASSERT_TRUE(p.header && p.values && p.flex);
    ASSERT_EQ(p.values->FixedCols(), 1);
    ASSERT_EQ(p.header->FixedCols(), 1);
    ASSERT_NO_FATAL_FAILURE(learn(p));
    everyMove(p);
  }
}

// With both grids at their far right: a vertical notch over the set
// numbers, over the header's first column or its corner cell pages the sets;
// a click on a legend switches its curve, a right click on it chooses its
// colour, a right click on the caption row or the corner cell opens the
// column order; on page 5 a click on a set number chooses that set.
TEST_F(FixedCellsPage45Test, FixedCellsTakeClicksAndTheWheelAfterTheGridsAreMoved) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  for (int number : {4, 5}) {
    SCOPED_TRACE(testing::Message() << "page " << number);
    const int failures = Failures();
    const ValuePage p = open(number);
    ASSERT_TRUE(p.header && p.values && p.flex);
    // The sets paged to the middle, then the grids to their far right.
    p.flex->setValue((p.flex->minimum() + p.flex->maximum()) / 2);
    Settle();
    ASSERT_NO_FATAL_FAILURE(learn(p));
    byBar(p, Which::Values);
    Sight s = expectKept(p, "moved by the bar", true);
    ASSERT_EQ(Failures(), failures);
    const int setLeft = s.values.lefts.front() + 2;
    const int h = RowHeight(p.values);

    // The wheel over the fixed cells pages the sets, down and back up.
    const QPoint setNumber(p.values->viewport()->mapFromGlobal(QPoint(setLeft, 0)).x(), h + h / 2);
    const QPoint headerFirst(setNumber.x(), 2 * h + h / 2);
    const QPoint corner(setNumber.x(), h / 2);
    expectPaged(p, p.values, setNumber, -120, "down over a set number");
    expectPaged(p, p.values, setNumber, 120, "up over a set number");
    expectPaged(p, p.header, headerFirst, -120, "down over the header's first column");
    expectPaged(p, p.header, corner, 120, "up over the corner cell");
    s = expectKept(p, "paged there and back", true);
    ASSERT_EQ(Failures(), failures);

    // A legend of a column moved in from the right: a click switches its
    // curve off and on again, a right click chooses its colour.
    int legend = -1;
    for (size_t k = 1; k < s.headerIds.size(); ++k) {
      const int id = s.headerIds[k];
      if (id > p.header->Cols() / 2 && !p.header->CellPicture(1, id).isNull()) legend = id;
    }
    ASSERT_GT(legend, 0) << "no legend among the columns seen at the far right";
    const int q = int(p.header->ColData(legend));
    const int32_t visible = St().QuantityVisible[q];
    const QImage picture = p.header->CellPicture(1, legend);
    const QPoint onLegend = HeaderCell(p, s, 1, legend);
    ASSERT_EQ(seen::UnderPointer(p.header->viewport(), onLegend), p.header->viewport());
    seen::Click(p.header->viewport(), onLegend);
    Settle();
    EXPECT_NE(St().QuantityVisible[q], visible) << "the click on the legend did not switch its curve";
    EXPECT_FALSE(p.header->CellPicture(1, legend) == picture);
    seen::Click(p.header->viewport(), onLegend);
    Settle();
    EXPECT_EQ(St().QuantityVisible[q], visible);
    const int32_t colour = St().GraphColourSet->colour(int16_t(q));
    const int32_t other = colour == 0x00C000 ? 0xC00000 : 0x00C000;
    const int asked = dialogs.colourRequests;
    dialogs.answerColour(other);
    seen::Click(p.header->viewport(), onLegend, Qt::RightButton);
    Settle();
    EXPECT_EQ(dialogs.colourRequests, asked + 1) << "the right click on the legend asked for no colour";
    EXPECT_EQ(St().GraphColourSet->colour(int16_t(q)), other);
    dialogs.answerColour(colour);
    seen::Click(p.header->viewport(), onLegend, Qt::RightButton);
    Settle();
    EXPECT_EQ(St().GraphColourSet->colour(int16_t(q)), colour);
    EXPECT_TRUE(p.header->CellPicture(1, legend) == picture);

    // A right click on the caption row, over a column moved in and over the
    // corner cell, opens the column order; "Abbrechen" leaves all as it was.
    for (const QPoint at : {HeaderCell(p, s, 0, s.headerIds[1]), corner}) {
      SCOPED_TRACE(testing::Message() << "right click at " << at.x() << ", " << at.y());
      ASSERT_EQ(seen::UnderPointer(p.header->viewport(), at), p.header->viewport());
      WhenShown<FormH3> order([](FormH3& d) { d.cmdCancel->click(); });
      seen::Click(p.header->viewport(), at, Qt::RightButton);
      Settle();
      EXPECT_TRUE(order.seen()) << "the column order did not open";
      expectKept(p, "after the column order", true);
    }

    // Page 5: a click on another set number chooses that set.
    if (number == 5) {
      const int row = p.values->currentRow() == 1 ? 2 : 1;
      const int32_t set = St().SetViewState.FirstVisibleSet[0] + row;
      const QPoint at(setNumber.x(), row * h + h / 2);
      seen::Click(p.values->viewport(), at);
      Settle();
      EXPECT_EQ(St().SetViewState.CurrentSet, set) << "the click on a set number chose no set";
      EXPECT_EQ(p.values->currentRow(), row);
      const Sight now = look(p);
      EXPECT_EQ(now.values.lefts, s.values.lefts) << "the set numbers or the values moved";
    }
  }
}

// One click into the groove of the bar that pages the sets, below its
// handle and above it, on pages 4 and 5: the first set shown after it is
// the one right after the last set shown whole before (below), the last
// one right before the first (above), so that no set is passed over unseen.
TEST_F(FixedCellsPage45Test, GrooveClickOnTheSetBarPassesOverNoSet) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  for (int number : {4, 5}) {
    SCOPED_TRACE(testing::Message() << "page " << number);
    const ValuePage p = open(number);
    ASSERT_TRUE(p.values && p.flex);
    ASSERT_TRUE(p.flex->isVisible());
    p.flex->setValue((p.flex->minimum() + p.flex->maximum()) / 2);
    Settle();
    // The sets of the rows shown whole, from the top.
    const auto shown = [&p] {
      std::vector<int> sets;
      for (int r = 0; r < RowsShown(p.values); ++r) sets.push_back(p.values->TextMatrix(r, 0).remove(u'*').toInt());
      return sets;
    };
    const std::vector<int> start = shown();
    ASSERT_GT(start.size(), 1u);
    ASSERT_EQ(start.back() - start.front() + 1, int(start.size())) << "the rows do not show consecutive sets";
    ASSERT_GT(start.front(), 1);
    ASSERT_LT(start.back() + int(start.size()), kSets);
    for (QStyle::SubControl groove : {QStyle::SC_ScrollBarAddPage, QStyle::SC_ScrollBarSubPage}) {
      const bool down = groove == QStyle::SC_ScrollBarAddPage;
      SCOPED_TRACE(down ? "below the handle" : "above the handle");
      const std::vector<int> before = shown();
      const QRect part = BarPart(p.flex, p.flex->value(), groove);
      ASSERT_FALSE(part.isEmpty());
      ASSERT_EQ(seen::UnderPointer(p.flex, part.center()), p.flex);
      seen::Click(p.flex, part.center());
      Settle();
      const std::vector<int> after = shown();
      ASSERT_NO_FATAL_FAILURE(ExpectNoSetPassedOver(before, after, down));
      EXPECT_EQ(St().SetViewState.FirstVisibleSet[0], after.front());
    }
  }
}

// Page 5 with the grids moved sideways so that an editable column stands
// right of the set numbers: a double-click on a cell lays the edit box
// exactly over that cell, for that column as for the last editable one
// seen, never over the set numbers.
TEST_F(FixedCellsPage45Test, Page5EditBoxLiesOverTheCellDoubleClicked) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  const ValuePage p = open(5);
  ASSERT_TRUE(p.header && p.values && p.flex);
  auto* f5 = static_cast<FormF5*>(p.page);
  ASSERT_NO_FATAL_FAILURE(learn(p));
  // The last editable column that the bar can bring right of the set
  // numbers (at bar value v the first column right of them is 1 + v).
  QScrollBar* bar = p.values->horizontalScrollBar();
  int first = -1;
  for (int c = 2; c < p.values->Cols() && c - 1 <= bar->maximum(); ++c)
    if (FindEditableQuantity(int(p.values->ColData(c)))) first = c;
  ASSERT_GT(first, 1) << "no editable column to move right of the set numbers";
  const QPoint from = BarPart(bar, bar->value(), QStyle::SC_ScrollBarSlider).center();
  const QPoint to = BarPart(bar, first - 1, QStyle::SC_ScrollBarSlider).center();
  seen::Drag(bar, from, to);
  Settle();
  ASSERT_EQ(bar->value(), first - 1);
  const Sight s = expectKept(p, "moved by the bar", false);
  ASSERT_FALSE(HasFailure());
  ASSERT_GT(s.valuesIds.size(), 2u);
  ASSERT_EQ(s.valuesIds[1], first) << "the editable column is not right of the set numbers";
  const int h = RowHeight(p.values);
  const int row = std::max(0, p.values->currentRow());
  // The row's top on the screen, from the lines across the set numbers.
  const QRect view = seen::ViewportArea(p.values);
  const std::vector<int> lines = seen::HorizontalLines(
      s.valuesPicture, QRect(view.left(), view.top(), s.values.widths[0], view.height()), seen::LineColour(p.values));
  ASSERT_GT(int(lines.size()), row);
  const int rowTop = p.values->mapToGlobal(QPoint(0, row == 0 ? view.top() : lines[size_t(row) - 1] + 1)).y();

  // That column and the last editable one seen whole.
  std::vector<size_t> tried = {1};
  for (size_t k = s.valuesIds.size() - 1; k > 1; --k)
    if (FindEditableQuantity(int(p.values->ColData(s.valuesIds[k])))) {
      tried.push_back(k);
      break;
    }
  for (size_t k : tried) {
    const int id = s.valuesIds[k];
    SCOPED_TRACE(testing::Message() << "column " << id);
    const QPoint at(p.values->viewport()->mapFromGlobal(QPoint(s.values.lefts[k] + s.values.widths[k] / 2, 0)).x(),
                    row * h + h / 2);
    ASSERT_EQ(seen::UnderPointer(p.values->viewport(), at), p.values->viewport());
    seen::DoubleClick(p.values->viewport(), at);
    Settle();
    ASSERT_TRUE(f5->txtEdit->isVisible()) << "the double-click opened no edit box";
    EXPECT_EQ(f5->EditedQuantity(), int(p.values->ColData(id)));
    const QRect box(f5->txtEdit->mapToGlobal(QPoint(0, 0)), f5->txtEdit->size());
    // The cell without its grid lines.
    EXPECT_EQ(box, QRect(s.values.lefts[k], rowTop, s.values.widths[k] - 1, h - 1));
    EXPECT_GE(box.left(), s.values.lefts[1]) << "the edit box lies over the set numbers";
    Key(f5->txtEdit, Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(f5->txtEdit->isVisible());
  }
}

}  // namespace fixed_cells_page45_test_file
