// The schedule grids of pages 3 and 4 and page 4's live table scrolled as a
// user scrolls them, in the program as it starts, in the smallest main window
// (800 x 600) with a project of several thousand sets: the caption row stays
// at the top, pixel for pixel, the series a page scrolls to the top shows
// right below it (not under it), and a click on the caption row does what it
// did before the grid was scrolled: page 3 keeps the series chosen, page 4
// shows the series to be measured again. The live table keeps its caption
// row and its column of quantities where they are.
//
// What the grids show is read from their pictures: the rows and columns
// are parted by the lines drawn in the grid colour, the chosen series by the
// highlight colour.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimeEdit>

#include "app/ui/Form1.h"
#include "app/ui/MenuState.h"
#include "app/ui/ProjectCommands.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/TimeSchedule.h"
#include "core/ui/PageForm.h"
#include "evaluation/GraphProjectRig.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/ScheduleEditorF3.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/ProjectKeys.h"
#include "support/DemoProject.h"
#include "support/GridLinesSeen.h"
#include "support/NamedControl.h"
#include "support/ScrollBarParts.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace fixed_cells_page34_test_file {

namespace {

namespace seen = grid_lines_seen;

constexpr int kSets = 4000;
const QSize kWindow(800, 600);

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
}

void Choose(QComboBox* box, int k) {
  box->setCurrentIndex(k);
  emit box->activated(k);
}

int RowHeight(const KGrid* g) { return g->verticalHeader()->defaultSectionSize(); }

// The rectangle of the grid's fixed rows (rows) or fixed columns in its
// picture, from where the unscrolled grid says its fixed cells are, inside
// the viewport.
QRect FixedArea(KGrid* g, bool rows) {
  QRect r;
  for (int row = 0; row < (rows ? g->FixedRows() : g->Rows()); ++row)
    for (int c = 0; c < (rows ? g->Cols() : g->FixedCols()); ++c) r |= g->visualRect(g->model()->index(row, c));
  r = r.intersected(g->viewport()->rect());
  return r.translated(g->viewport()->geometry().topLeft());
}

// The fixed cells of the unscrolled grid's picture (rows or columns) show
// what the table itself draws there: the cells of their own rows and columns.
void ExpectFixedCellsOfTheTable(KGrid* g, const QImage& picture, bool rows) {
  const QRect area = FixedArea(g, rows);
  ASSERT_FALSE(area.isEmpty());
  EXPECT_TRUE(picture.copy(area) == seen::TableDrawing(g).copy(area.translated(-g->viewport()->geometry().topLeft())))
      << g->objectName().toStdString() << ": the fixed " << (rows ? "rows" : "columns")
      << " show other cells than the table's own";
}

// The lines of a grid: the y of each row's bottom line (across the first
// column) and the x of each column's right line (down the caption row), in
// the grid's picture.
struct Lines {
  std::vector<int> rows, columns;
};
Lines SeeLines(KGrid* g, const QImage& picture) {
  const QRgb colour = seen::LineColour(g);
  const QRect view = seen::ViewportArea(g);
  Lines l;
  l.columns = seen::VerticalLines(picture, QRect(view.left(), view.top(), view.width(), RowHeight(g)), colour);
  if (l.columns.empty()) return l;
  // Inside the first column, clear of its text: two pixels from its left.
  l.rows = seen::HorizontalLines(picture, QRect(view.left(), view.top(), 2, view.height()), colour);
  return l;
}

// A schedule grid's picture: the chosen series shows in the row `below`
// rows below the caption row (0: right below it), the only row
// highlighted, and the caption row looks as it did in the unscrolled grid
// (caption).
void ExpectChosenBelowCaption(const QImage& picture, KGrid* g, const QImage& caption, const QRect& captionArea,
                              int below, const char* how) {
  EXPECT_TRUE(picture.copy(captionArea) == caption) << how << ": the caption row moved or changed";
  const Lines l = SeeLines(g, picture);
  ASSERT_GE(l.rows.size(), size_t(below) + 3) << how << ": no row lines seen";
  // The caption row's line, then the first row below it.
  EXPECT_EQ(l.rows[0], captionArea.bottom() + 1) << how;
  const QRgb highlight = g->palette().color(QPalette::Active, QPalette::Highlight).rgb();
  const int x = seen::ViewportArea(g).left() + 1;
  const auto highlighted = [&](int row) {
    const int top = l.rows[size_t(row)] + 1, bottom = l.rows[size_t(row) + 1] - 1;
    for (int y = top; y <= bottom; ++y)
      if (!seen::Same(picture.pixel(x, y), highlight)) return false;
    return true;
  };
  for (int row = 0; row + 1 < int(l.rows.size()); ++row) {
    if (row == below) {
      EXPECT_TRUE(highlighted(row)) << how << ": the row " << below << " rows below the caption row is not the chosen series";
    } else {
      EXPECT_FALSE(highlighted(row)) << how << ": the row " << row << " rows below the caption row is highlighted";
    }
  }
  const auto rows = g->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1) << how;
}

class FixedCellsPage34Test : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != Form1::Existing() && w->isVisible()) w->close();
    StartWithPagesFixture::TearDown();
  }

  void start() {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    main = Form1::Existing();
    main->showNormal();
    main->resize(kWindow);
    Settle();
  }

  void openFile(const QString& file) {
    dialogs.answerFile(file);
    Open_File(0, 0);
    ASSERT_TRUE(St().ProjectFlags.ProjectOpen) << boxes.lastText().toStdString();
    boxes.setDefault(MsgResult::Ok);
  }

  // The demo project opened through the file command.
  void openDemo() { openDemoProject(kSets, dialogs, boxes); }

  // A page opened through its menu item, the window at its smallest size.
  template <class Page>
  Page* openPage(int number, const char* menu) {
    QAction* item = MenuItem(QString::fromLatin1(menu));
    EXPECT_TRUE(item && item->isEnabled()) << menu;
    if (!item) return nullptr;
    item->trigger();
    Settle();
    main->resize(kWindow);
    Settle();
    EXPECT_EQ(main->size(), kWindow) << "the page makes the window larger";
    auto* page = LoadedPage<Page>(number);
    EXPECT_TRUE(page && page->isVisible()) << boxes.lastText().toStdString();
    return page;
  }

  // On page 3's tab "Zeitsteuerung": a series of ten seconds that started
  // an hour ago, every minute, 400 series in all.
  void scheduleEveryMinute(ScheduleEditorF3& editor) {
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    Choose(editor.cboMode[0], StartTimed);
    editor.dtpDate[0]->setDate(start.date());
    editor.dtpTime[0]->setTime(start.time());
    Choose(editor.cboMode[1], StopDuration);
    Type(editor.txtPeriod[0], QStringLiteral("0"));
    Type(editor.txtPeriod[1], QStringLiteral("0"));
    Type(editor.txtPeriod[2], QStringLiteral("10"));
    ASSERT_TRUE(editor.chkCycle->isEnabled());
    editor.chkCycle->click();
    Type(editor.txtPeriod[3], QStringLiteral("0"));
    Type(editor.txtPeriod[4], QStringLiteral("1"));
    Type(editor.txtPeriod[5], QStringLiteral("0"));
    editor.optCylce[0]->click();
    Type(editor.txtCycle, QStringLiteral("400"));
    editor.cmdSaveDates->click();
    Settle();
    ASSERT_EQ(St().TimeSchedule->Count(), 400) << boxes.lastText().toStdString();
  }

  // The grid's vertical bar dragged by its handle to y (the bar's own
  // coordinates).
  static void DragBar(QScrollBar* bar, int y) {
    const QPoint from = BarPart(bar, bar->value(), QStyle::SC_ScrollBarSlider).center();
    seen::Drag(bar, from, QPoint(from.x(), y));
    Settle();
  }

  Form1* main = nullptr;
  DialogRecorder dialogs;
};

}  // namespace

// Page 3: a series chosen by a click in the middle of the scrolled list and
// stored again shows right below the caption row; at the bottom of the list
// a click on the caption row keeps it chosen and shows it there again.
TEST_F(FixedCellsPage34Test, Page3ScheduleKeepsItsCaptionRowAndShowsTheChosenSeriesBelowIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(openDemo());
  auto* f3 = openPage<FormF3>(3, "mnuDeviceConf");
  ASSERT_TRUE(f3);
  Control<KTabStrip>(*f3, QStringLiteral("tabPage"))->SelectTab(QStringLiteral("C"));
  Settle();
  ScheduleEditorF3& editor = *f3->scheduleEditor;
  ASSERT_NO_FATAL_FAILURE(scheduleEveryMinute(editor));
  KGrid* g = editor.flxTimeControl;
  ASSERT_TRUE(g->isVisible());
  ASSERT_EQ(g->FixedRows(), 1);
  QScrollBar* bar = g->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  // The list shows its whole width: it only scrolls down.
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);

  bar->setValue(0);
  Settle();
  const QRect captionArea = FixedArea(g, true);
  const QImage caption = seen::Picture(g).copy(captionArea);
  ASSERT_FALSE(caption.isNull());
  ExpectFixedCellsOfTheTable(g, seen::Picture(g), true);
  const int h = RowHeight(g);

  // Moved to the middle by the bar: the caption row stays; a click on the
  // fifth row below it chooses that series, which stays where it is.
  DragBar(bar, bar->height() / 2);
  const int value = bar->value();
  ASSERT_GT(value, 50);
  EXPECT_TRUE(seen::Picture(g).copy(captionArea) == caption) << "the caption row scrolled away";
  const QPoint fifth(g->viewport()->width() / 3, captionArea.bottom() + 1 - g->viewport()->y() + 4 * h + h / 2);
  ASSERT_EQ(seen::UnderPointer(g->viewport(), fifth), g->viewport());
  seen::Click(g->viewport(), fifth);
  Settle();
  // The first row shown below the caption row at bar value v is row 1 + v.
  const int chosen = g->FixedRows() + value + 4;
  EXPECT_EQ(St().TimeSchedule->CurrentSet, chosen - 1);
  ASSERT_NO_FATAL_FAILURE(ExpectChosenBelowCaption(seen::Picture(g), g, caption, captionArea, 4, "a series clicked"));
  EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), chosen);

  // Stored again: the list, filled anew, shows the series right below the
  // caption row.
  editor.cmdSaveDates->click();
  Settle();
  ASSERT_EQ(St().TimeSchedule->CurrentSet, chosen - 1) << boxes.lastText().toStdString();
  ASSERT_NO_FATAL_FAILURE(ExpectChosenBelowCaption(seen::Picture(g), g, caption, captionArea, 0, "the series stored"));
  EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), chosen);

  // At the bottom the caption row stands as before; a click on it keeps the
  // chosen series and shows it again right below it.
  DragBar(bar, bar->height() - 1);
  ASSERT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(seen::Picture(g).copy(captionArea) == caption) << "the caption row scrolled away at the bottom";
  const QPoint onCaption(g->viewport()->width() / 3, h / 2);
  ASSERT_EQ(seen::UnderPointer(g->viewport(), onCaption), g->viewport());
  seen::Click(g->viewport(), onCaption);
  Settle();
  EXPECT_EQ(St().TimeSchedule->CurrentSet, chosen - 1) << "a click on the caption row chose another series";
  ASSERT_NO_FATAL_FAILURE(ExpectChosenBelowCaption(seen::Picture(g), g, caption, captionArea, 0, "the caption row clicked"));
  EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), chosen);
}

// Page 4, tab "A": the series to be measured (the first one not yet over,
// some sixty rows down) shows right below the caption row, at the set-up
// and after a click on the caption row or on another series, also with the
// list moved to its bottom before.
TEST_F(FixedCellsPage34Test, Page4ScheduleShowsTheSeriesToBeMeasuredBelowItsCaptionRow) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(openDemo());
  auto* f3 = openPage<FormF3>(3, "mnuDeviceConf");
  ASSERT_TRUE(f3);
  Control<KTabStrip>(*f3, QStringLiteral("tabPage"))->SelectTab(QStringLiteral("C"));
  Settle();
  ASSERT_NO_FATAL_FAILURE(scheduleEveryMinute(*f3->scheduleEditor));
  auto* f4 = openPage<FormF4>(4, "mnuOnlineDevice");
  ASSERT_TRUE(f4);
  f4->tabPage->SelectTab(QStringLiteral("A"));
  Settle();
  KGrid* g = f4->flxTimeControl;
  ASSERT_TRUE(g->isVisible());
  const int current = St().TimeSchedule->CurrentSet;
  ASSERT_GT(current, 50);
  ASSERT_LT(current, 70);
  QScrollBar* bar = g->verticalScrollBar();
  ASSERT_GT(bar->maximum(), current + 10);
  EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
  // Where the set-up left the list: the series to be measured below the
  // caption row, which is compared with the unscrolled one's afterwards.
  const QImage atSetUp = seen::Picture(g);
  bar->setValue(0);
  Settle();
  const QRect captionArea = FixedArea(g, true);
  const QImage caption = seen::Picture(g).copy(captionArea);
  ASSERT_FALSE(caption.isNull());
  ExpectFixedCellsOfTheTable(g, seen::Picture(g), true);
  const int h = RowHeight(g);
  ASSERT_NO_FATAL_FAILURE(ExpectChosenBelowCaption(atSetUp, g, caption, captionArea, 0, "at the set-up"));

  const struct {
    const char* how;
    std::function<QPoint()> at;
  } clicks[] = {
      {"the caption row clicked", [&] { return QPoint(g->viewport()->width() / 3, h / 2); }},
      {"another series clicked", [&] { return QPoint(g->viewport()->width() / 3, h + h / 2); }},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.how);
    DragBar(bar, bar->height() - 1);
    ASSERT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(seen::Picture(g).copy(captionArea) == caption) << "the caption row scrolled away at the bottom";
    const QPoint at = c.at();
    ASSERT_EQ(seen::UnderPointer(g->viewport(), at), g->viewport());
    seen::Click(g->viewport(), at);
    Settle();
    EXPECT_EQ(St().TimeSchedule->CurrentSet, current);
    ASSERT_NO_FATAL_FAILURE(ExpectChosenBelowCaption(seen::Picture(g), g, caption, captionArea, 0, c.how));
    EXPECT_EQ(g->selectionModel()->selectedRows().front().row(), current + 1);
  }
}

// Page 4, tab "D" of a per-phase recorder project: the live table moved to
// its far right and to its bottom keeps its caption row and its column of
// quantities where they were; in a direction in which it does not scroll it
// is shown whole (in the smallest window it fits both ways).
TEST_F(FixedCellsPage34Test, Page4LiveTableKeepsItsCaptionsAndQuantities) {
  ASSERT_NO_FATAL_FAILURE(start());
  const QString file = path(QStringLiteral("Recorder.MDB"));
  NewProjectData();
  graphrig::MakeProject(file, kSets, 4, [](SetRecord& r, int k) {
    r.U_1 = r.U_2 = r.U_3 = 231.5, r.I_1 = r.I_2 = r.I_3 = 1.25 * k, r.P_1 = r.P_2 = r.P_3 = 333.3 * k;
  });
  ASSERT_FALSE(HasFatalFailure());
  SaveProjectSettings();
  ASSERT_NO_FATAL_FAILURE(openFile(file));
  ASSERT_EQ(St().iNetConfIndex, 4);
  auto* f4 = openPage<FormF4>(4, "mnuOnlineDevice");
  ASSERT_TRUE(f4);
  f4->tabPage->SelectTab(QStringLiteral("D"));
  Settle();
  KGrid* g = f4->flxExtraValues;
  ASSERT_TRUE(g->isVisible());
  ASSERT_EQ(g->FixedRows(), 1);
  ASSERT_EQ(g->FixedCols(), 1);
  g->horizontalScrollBar()->setValue(0);
  g->verticalScrollBar()->setValue(0);
  Settle();
  const QRect rowsArea = FixedArea(g, true), colsArea = FixedArea(g, false);
  const QImage before = seen::Picture(g);
  const QImage captions = before.copy(rowsArea), quantities = before.copy(colsArea);
  ASSERT_FALSE(captions.isNull() || quantities.isNull());
  const QRect corner = rowsArea & colsArea;
  ExpectFixedCellsOfTheTable(g, before, true);
  ExpectFixedCellsOfTheTable(g, before, false);

  // A direction it does not scroll in shows it whole: every column's and
  // every row's line is seen.
  const Lines l = SeeLines(g, before);
  if (g->horizontalScrollBar()->maximum() == 0) {
    EXPECT_EQ(int(l.columns.size()), g->Cols()) << "cut at the right, and it does not scroll sideways";
  }
  if (g->verticalScrollBar()->maximum() == 0) {
    EXPECT_EQ(int(l.rows.size()), g->Rows()) << "cut at the bottom, and it does not scroll down";
  }
  for (QScrollBar* bar : {g->horizontalScrollBar(), g->verticalScrollBar()}) {
    if (bar->maximum() == 0) continue;
    g->horizontalScrollBar()->setValue(0);
    g->verticalScrollBar()->setValue(0);
    Settle();
    const bool sideways = bar->orientation() == Qt::Horizontal;
    SCOPED_TRACE(sideways ? "to the far right" : "to the bottom");
    const QPoint from = BarPart(bar, bar->value(), QStyle::SC_ScrollBarSlider).center();
    seen::Drag(bar, from, sideways ? QPoint(bar->width() - 1, from.y()) : QPoint(from.x(), bar->height() - 1));
    Settle();
    ASSERT_EQ(bar->value(), bar->maximum());
    const QImage now = seen::Picture(g);
    EXPECT_TRUE(now.copy(corner) == before.copy(corner)) << "the corner cell moved";
    if (sideways) {
      EXPECT_TRUE(now.copy(colsArea) == quantities) << "the column of quantities moved";
    } else {
      EXPECT_TRUE(now.copy(rowsArea) == captions) << "the caption row moved";
    }
  }
}

}  // namespace fixed_cells_page34_test_file
