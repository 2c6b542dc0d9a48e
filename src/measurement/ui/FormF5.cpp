/*
 * Shows the stored measurement sets in a paged grid with a chart, and lets the user edit single
 * values and run block commands on marked rows. The constructor builds the widgets first, then
 * view_ and Chart, which work on them; InitPage fits the controls to the project and refreshes the
 * view. Paging and selection go through view_ to shared editor functions, which reach the page
 * again through FillGridF5 and PositionGridF5. Both sides share St().SetViewState, with the
 * current set, the set count and the first visible set. While the page rebuilds its grid it holds
 * a SuppressScope, so that its own handlers don't take the changes for user input.
 */
#include "measurement/ui/FormF5.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <algorithm>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "core/CurrentSet.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "core/WaitCursor.h"
#include "core/ui/PageWidgetsUi.h"
#include "core/QuantityCatalogue.h"
#include "measurement/GridRowCells.h"
#include "measurement/ValueEditor.h"
#include "measurement/ui/EditorChartF5.h"
#include "measurement/ui/SetPageDialogs.h"
#include "measurement/ui/ValueGridUi.h"
#include "platform/Colours.h"
#include "platform/Database.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetEditing.h"
#include "store/SetGridPaging.h"
#include "store/ui/SetGridRoom.h"

namespace {

QString F5Text(int entry) { return LT(u"EditorPageLabels", entry); }

// The value grid's scroll bar as the set paging sees it. A new range may
// clamp the value; that is no paging by the user.
class EditorScrollPaging : public SetScrollBar {
 public:
  // Binds to the form's pointer member itself, not to a copy of the pointer, so the form has to
  // outlive this object.
  explicit EditorScrollPaging(QScrollBar*& bar) : bar_(bar) {}
  void SetRange(int16_t min, int16_t max) override {
    SuppressScope quiet;
    bar_->setRange(min, max);
  }
  // The cast keeps values up to 32767, which holds as long as the range was set through SetRange
  // with its 16-bit limits.
  int16_t Max() const override { return int16_t(bar_->maximum()); }
  // Unlike SetRange this isn't suppressed: a value that really changes emits valueChanged and so
  // runs ScrollFlex_Change, unless the caller holds a suppress scope.
  void SetValue(int16_t value) override { bar_->setValue(value); }
  void SetPageStep(int16_t step) override { bar_->setPageStep(step); }

 private:
  QScrollBar*& bar_;
};

// The pictures of the page's buttons.
enum class Glyph { Duplicate, Delete, Interpolate, First, Last, Search, PlusMinus, Enter };

// Draws the picture in code on a transparent 16 x 16 pixmap. The strokes take the ink passed in,
// so an icon keeps the palette colour of the moment it was made.
QIcon GlyphIcon(Glyph g, const QColor& ink) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ink, 1.4));
  // A bar at barX with a filled arrow head beside it, from its base at baseX
  // to its tip at tipX.
  const auto barAndArrow = [&p, &ink](double barX, double baseX, double tipX) {
    p.drawLine(QPointF(barX, 3), QPointF(barX, 13));
    QPainterPath t;
    t.moveTo(baseX, 3);
    t.lineTo(tipX, 8);
    t.lineTo(baseX, 13);
    t.closeSubpath();
    p.fillPath(t, ink);
  };
  switch (g) {
    case Glyph::Duplicate:
      p.drawRect(QRectF(2.5, 2.5, 8, 8));
      // The white square covers the corner of the first outline, so that the second one appears to
      // lie in front of it.
      p.fillRect(QRectF(6, 6, 8, 8), Qt::white);
      p.drawRect(QRectF(5.5, 5.5, 8, 8));
      break;
    case Glyph::Delete:
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      p.setPen(QPen(QColor(192, 0, 0), 2));
      p.drawLine(QPointF(5, 5), QPointF(11, 11));
      p.drawLine(QPointF(11, 5), QPointF(5, 11));
      break;
    case Glyph::Interpolate:
      p.drawLine(QPointF(2, 12), QPointF(14, 4));
      p.setBrush(ink);
      p.drawEllipse(QPointF(2.5, 11.7), 1.8, 1.8);
      p.drawEllipse(QPointF(13.5, 4.3), 1.8, 1.8);
      // The hollow dot sits at (8, 8), the midpoint of the line from (2, 12) to (14, 4): a value
      // found between two known ones, which are the filled dots.
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
      break;
    case Glyph::First:
      // The order of base and tip gives the direction: base 13 and tip 5 point left, towards the
      // bar at 3.5. Last mirrors this with base 3, tip 11 and the bar at 12.5.
      barAndArrow(3.5, 13, 5);
      break;
    case Glyph::Last:
      barAndArrow(12.5, 3, 11);
      break;
    case Glyph::Search:
      p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
      p.setPen(QPen(ink, 2.2));
      p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
      break;
    case Glyph::PlusMinus:
      p.drawLine(QPointF(8, 2), QPointF(8, 9));
      p.drawLine(QPointF(4.5, 5.5), QPointF(11.5, 5.5));
      p.drawLine(QPointF(4.5, 12.5), QPointF(11.5, 12.5));
      break;
    case Glyph::Enter:
      p.drawLine(QPointF(13, 3), QPointF(13, 10));
      p.drawLine(QPointF(13, 10), QPointF(3.5, 10));
      p.drawLine(QPointF(3.5, 10), QPointF(7, 6.5));
      p.drawLine(QPointF(3.5, 10), QPointF(7, 13.5));
      break;
  }
  return QIcon(pm);
}

QToolButton* GlyphButton(QWidget* parent, const QString& name, Glyph g, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(GlyphIcon(g, parent->palette().color(QPalette::WindowText)));
  b->setToolTip(tip);
  b->setAutoRaise(false);
  return b;
}

// True for the codes 12 to 15 and 38 to 49, both ends included: 15 gives true, 16 gives false.
// SetupGridF5 passes the negated result in the second field of each column entry.
bool EnergyQuantity(int code) { return (code >= 12 && code <= 15) || (code >= 38 && code <= 49); }

}  // namespace

// The page as the editor's paging drives it.
class FormF5::View : public EditorView {
 public:
  explicit View(FormF5& form) : form_(form), bar_(form.ScrollFlex) {}
  SetScrollBar& ScrollBar() override { return bar_; }
  void FillGrid() override { form_.FillGridF5(); }
  void PositionGrid() override { form_.PositionGridF5(); }
  // Qt reports -1 when no cell is current; the paging then gets row 0.
  int32_t GridRow() const override { return std::max(form_.flxvalues->currentRow(), 0); }
  // view_ is created before Chart, so the pointer can still be null when the paging asks; a width
  // of 0 stands for no chart.
  double ChartWidth() const override { return form_.Chart ? form_.Chart->ScaleWidth() : 0; }
  void SetCursorX(double x) override {
    if (form_.Chart) form_.Chart->SetCursorX(x);
  }

 private:
  FormF5& form_;
  EditorScrollPaging bar_;
};

// BuildEditorTab has to run before view_, Chart and the connections, because they all use the
// widgets it creates. The event filters go in last, when everything their handlers touch exists.
FormF5::FormF5(QWidget* parent) : PageForm(5, QStringLiteral("FormF5"), F5Text(1), true, parent) {
  tabPage = new KTabStrip(this);
  tabPage->setObjectName(QStringLiteral("tabPage"));
  tabPage->AddTab(QStringLiteral("A"), F5Text(2));
  Body()->addWidget(tabPage, 1);
  fraInvisible = BuildEditorTab();
  fraInvisible->setObjectName(QStringLiteral("fraInvisible_0"));
  FitPageToMainWindow(tabPage, QStringLiteral("A"), fraInvisible);
  connect(tabPage, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabPage, QString()); });
  ShowTabFrame(tabPage, QStringLiteral("A"));
  LayoutGrids();

  view_ = std::make_unique<View>(*this);
  // The callback dereferences view_ when the chart calls it, so view_ is made first.
  Chart = new EditorChartF5(this, Picture1, Line1, [this] { EditorScrollToCurrent(*view_); });

  // valueChanged also fires when code moves the bar, which is why ScrollFlex_Change tests
  // SuppressEvents.
  connect(ScrollFlex, &QScrollBar::valueChanged, this, [this](int v) { ScrollFlex_Change(v); });
  connect(flxvalues, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { flxvalues_RowColChange(row); });
  connect(flxvalues, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { flxvalues_DblClick(r, c); });
  // Header and values scroll together sideways; the mouse over them goes to
  // the page's handlers.
  LinkValueGrids(flxHeader, flxvalues,
                 {[this](int row, int col) { flxHeader_MouseMove(row, col); },
                  [this](int row, int col) { flxvalues_MouseMove(row, col); },
                  [this](Qt::MouseButton b, int row, int col) { flxHeader_MouseUp(b, row, col); }});
  // The wheel over either grid pages the sets as over the scroll bar.
  PageSetsByWheel(flxHeader, ScrollFlex);
  PageSetsByWheel(flxvalues, ScrollFlex);
  connect(txtEdit, &QLineEdit::textChanged, this, [this] { txtEdit_Change(); });
  connect(cmdPlusMinus, &QPushButton::clicked, this, [this] { cmdPlusMinus_Click(); });
  connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
  connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
  for (int i = 0; i < 3; ++i) {
    connect(cmdInsDel[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdInsDel_Click(i); });
    connect(cmdSet[size_t(i)], &QToolButton::clicked, this, [this, i] { cmdSet_Click(i); });
  }
  // activated fires only on a choice by the user. InitPage can therefore clear and refill the
  // combo without running cboEngine_Click; currentIndexChanged would run it.
  connect(cboEngine, &QComboBox::activated, this, [this](int i) { cboEngine_Click(i); });
  connect(cmdSimulation, &QPushButton::clicked, this, [this] { cmdSimulation_Click(); });
  txtEdit->installEventFilter(this);
  txtInterval->installEventFilter(this);
}

FormF5::~FormF5() {
  // A box that loses the focus while the page goes away takes no entry.
  txtEdit->removeEventFilter(this);
  txtInterval->removeEventFilter(this);
}

QWidget* FormF5::BuildEditorTab() {
  auto* frame = new QWidget(tabPage->ClientArea());
  auto* box = new QVBoxLayout(frame);
  AddValueGridControls(box, flxHeader, flxvalues, ScrollFlex, cboEngine);
  // AddValueGridControls hands back the grids, the bar and the combo, but the picture box has to
  // be looked up by its object name. The search starts at the page and finds it because frame
  // already hangs below tabPage.
  Picture1 = findChild<KPictureBox*>(QStringLiteral("Picture1"));
  Line1 = new QFrame(Picture1);
  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::VLine);
  // With x = -2 and a width of 2 the line lies just outside the left edge, so it stays out of
  // sight until the cursor is placed.
  Line1->setGeometry(-2, 0, 2, Picture1->height());
  // A block of rows is marked by dragging or with the shift key.
  flxvalues->setSelectionBehavior(QAbstractItemView::SelectRows);
  flxvalues->setSelectionMode(QAbstractItemView::ContiguousSelection);

  auto* row = new QHBoxLayout();
  const Glyph blockGlyphs[3] = {Glyph::Duplicate, Glyph::Delete, Glyph::Interpolate};
  const Glyph setGlyphs[3] = {Glyph::First, Glyph::Last, Glyph::Search};
  // The position in the glyph arrays is also the command number that the click handlers receive.
  // Index 2, for example, gets the Interpolate picture, text 9 and RunBlockCommand(2). InitPage
  // shows or hides buttons 0 and 2 by the same numbers, so reordering an array means changing all
  // of these places.
  for (int i = 0; i < 3; ++i) {
    cmdInsDel[size_t(i)] = GlyphButton(frame, QStringLiteral("cmdInsDel_%1").arg(i), blockGlyphs[i], F5Text(7 + i));
    row->addWidget(cmdInsDel[size_t(i)]);
  }
  row->addSpacing(16);
  for (int i = 0; i < 3; ++i) {
    cmdSet[size_t(i)] = GlyphButton(frame, QStringLiteral("cmdSet_%1").arg(i), setGlyphs[i], F5Text(4 + i));
    row->addWidget(cmdSet[size_t(i)]);
  }
  row->addSpacing(16);
  cmdNew = new QPushButton(LT(u"CommonWords", 4), frame);
  cmdNew->setObjectName(QStringLiteral("cmdNew"));
  cmdNew->hide();
  row->addWidget(cmdNew);
  row->addStretch(1);
  lblt = new QLabel(LT(u"CommonWords", 16) + QStringLiteral(" [s]:"), frame);
  lblt->setObjectName(QStringLiteral("lblt"));
  txtInterval = new QLineEdit(frame);
  txtInterval->setObjectName(QStringLiteral("txtInterval"));
  txtInterval->setMaximumWidth(60);
  row->addWidget(lblt);
  row->addWidget(txtInterval);
  row->addSpacing(16);
  cmdSimulation = new QPushButton(F5Text(3), frame);
  cmdSimulation->setObjectName(QStringLiteral("cmdSimulation"));
  row->addWidget(cmdSimulation);
  box->addLayout(row);

  // The edit box with its sign and take-over buttons, laid over a cell.
  const QColor ink = frame->palette().color(QPalette::WindowText);
  // These three widgets are in no layout, because flxvalues_DblClick sets their geometry for the
  // clicked cell. Their parent is frame, so that geometry is in frame coordinates.
  txtEdit = new QLineEdit(frame);
  txtEdit->setObjectName(QStringLiteral("txtEdit"));
  txtEdit->setFrame(false);
  cmdPlusMinus = new QPushButton(frame);
  cmdPlusMinus->setObjectName(QStringLiteral("cmdPlusMinus"));
  cmdPlusMinus->setIcon(GlyphIcon(Glyph::PlusMinus, ink));
  cmdEnter = new QPushButton(frame);
  cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
  cmdEnter->setIcon(GlyphIcon(Glyph::Enter, ink));
  cmdEnter->setToolTip(F5Text(10));
  for (QWidget* w : {static_cast<QWidget*>(txtEdit), static_cast<QWidget*>(cmdPlusMinus),
                     static_cast<QWidget*>(cmdEnter)})
    w->hide();
  return frame;
}

void FormF5::LayoutGrids() { LayoutValueGrids(this, St().SetViewState.VisibleRows[1]); }

// Runs when the page is set up and again when the project gains a set through cmdNew or loses its
// last one. The argument is ignored.
void FormF5::InitPage(int) {
  auto& s = St();
  // Setting up the page must not count as an edit, so the flag is read on entry and put back at
  // the end. A mark made before the call survives for the same reason.
  const bool modified = s.ProjectFlags.ProjectModified;
  txtInterval->setText(NumberToLocalText(s.Interval));
  cmdNew->setText(LT(u"CommonWords", 4));
  const bool hasSets = RefreshSetCountWhenChanged();
  auto& v = s.SetViewState;
  // Brings a current set that no longer exists back into range: with 10 sets, 12 becomes 10 and 0
  // becomes 1. hasSets has to be tested first, since std::clamp is undefined when the upper bound
  // 0 is below the lower bound 1.
  if (hasSets && (v.CurrentSet < 1 || v.CurrentSet > v.SetCount)) SelectCurrentSet(std::clamp(v.CurrentSet, 1, v.SetCount));
  const EditorControls c = EditorControlsFor(s.iNetConfIndex, hasSets);
  EnableF5Controls(c.enabled ? 1 : 0);
  cmdNew->setVisible(c.newShown);
  cmdInsDel[0]->setVisible(c.duplicate);
  cmdInsDel[2]->setVisible(c.interpolate);
  lblt->setVisible(c.interval);
  txtInterval->setVisible(c.interval);
  InitQuantityScales();
  ShowEditBoxF5(false, false, false);
  DrawScaleBar(this, true);
  // The columns have to stand before RefreshEditorView brings in the rows.
  SetupGridF5();
  LayoutGrids();
  RefreshEditorView(*view_);
  SetScrollValueForFirstSet(view_->ScrollBar(), 0);
  cboEngine->clear();
  FillEngineCombo(this);
  s.ProjectFlags.ProjectModified = modified;
}

void FormF5::RefreshPage() {
  FillGridF5();
  PageForm::RefreshPage();
}

// Only flag 1 enables; any other value disables. cmdNew is left out and stays usable while the
// rest is disabled, and cmdEnter follows the state of the entry instead.
void FormF5::EnableF5Controls(int flag) {
  const bool on = flag == 1;
  for (QWidget* w : {static_cast<QWidget*>(cmdSimulation), static_cast<QWidget*>(cmdPlusMinus),
                     static_cast<QWidget*>(txtInterval), static_cast<QWidget*>(lblt),
                     static_cast<QWidget*>(cboEngine)})
    w->setEnabled(on);
  for (QToolButton* b : cmdSet) b->setEnabled(on);
  for (QToolButton* b : cmdInsDel) b->setEnabled(on);
}

// Rebuilds the columns from ColumnOrder, so it has to run again after each change of that order.
// The rows are a separate step, done by FillGridF5.
void FormF5::SetupGridF5() {
  auto& s = St();
  std::vector<ValueGridColumn> columns;
  for (int16_t code : s.ColumnOrder)
    columns.push_back({code, !EnergyQuantity(code), OnlineChartDrawsQuantity(code)});
  SetupValueGrids(this, columns);
  if (!EditorEditsValues(s.iNetConfIndex)) return;
  // The columns a double-click edits carry white text on button shadow.
  flxHeader->SetRedraw(false);
  flxvalues->SetRedraw(false);
  const int32_t shadow = NumberFromColour(flxHeader->palette().color(QPalette::Dark));
  for (int c = 1; c < flxHeader->Cols(); ++c) {
    // ColData holds the quantity code of a column, so the colouring follows a quantity wherever
    // ColumnOrder puts it.
    if (!FindEditableQuantity(int(flxHeader->ColData(c)))) continue;
    flxHeader->SetCellBackColour(0, c, shadow);
    flxHeader->SetCellForeColour(0, c, 0xFFFFFF);
  }
  flxHeader->SetRedraw(true);
  flxvalues->SetRedraw(true);
}

// Rebuilds the visible rows from the project file: it empties the grid, opens the database for the
// fill, closes it again, then sets the bar and the marking from the current state.
void FormF5::FillGridF5() {
  auto& s = St();
  auto& v = s.SetViewState;
  // Without sets the method ends here, before drawing is switched off and before the database is
  // opened, so there is nothing to undo.
  if (v.SetCount <= 0) {
    flxvalues->SetRows(0);
    return;
  }
  flxvalues->SetRedraw(false);
  bool open = false;
  {
    // Emptying the grid changes its current cell. Unsuppressed, that would reach
    // flxvalues_RowColChange and select a set in the middle of the fill.
    SuppressScope quiet;
    s.ErrorCounters.DbErrorCount = 0;
    flxvalues->clearSelection();
    flxvalues->SetRows(0);
    open = OpenProjectDbChecked();
    if (open) {
      // The machine values as stored: the editor shows what the file holds.
      AddValueGridSets(flxvalues, 0, v.VisibleRows[1] > 0 ? v.VisibleRows[1] : 5,
                       [&s](const SetRecord& set, const std::vector<int>& codes) {
                         return ValueGridRowCells(set, codes, s.iCalcMethod, s.CurrentSetTimeText, false);
                       });
    }
    WidenValueColumnsToContents(this);
    if (open && s.ProjectDb) CloseProjectDbChecked();
  }
  // Reached after a failed open too: drawing comes back on with an empty grid, and PositionGridF5
  // then only clears the marking.
  flxvalues->SetRedraw(true);
  SetScrollValueForFirstSet(view_->ScrollBar(), 0);
  PositionGridF5();
}

// Marks the row of the current set, or nothing when that set is outside the window. With
// FirstVisibleSet 11 and CurrentSet 17 the row is 6: marked with 10 visible rows, outside the
// window with 5. The edit box is hidden first, because its cell may now show another set.
void FormF5::PositionGridF5() {
  ShowEditBoxF5(false, false, false);
  const auto& v = St().SetViewState;
  SuppressScope quiet;
  const int32_t rows = v.VisibleRows[1] > 0 ? v.VisibleRows[1] : 5;
  int r = int(v.CurrentSet - v.FirstVisibleSet[0]);
  if (r >= 0 && r < rows && flxvalues->Rows() > 0) {
    // The window can be larger than the number of rows filled, so the row is limited to the last
    // one present.
    r = std::min({r, int(v.SetCount - 1), flxvalues->Rows() - 1});
    // A block the user is marking stays marked.
    const bool marked =
        flxvalues->currentRow() == r && flxvalues->selectionModel()->isRowSelected(r, QModelIndex());
    flxvalues->SetRow(r);
    flxvalues->SetCol(0);
    if (!marked) {
      flxvalues->clearSelection();
      // NoUpdate moves the current cell without touching the selection; the next line then marks
      // the whole row explicitly.
      flxvalues->setCurrentCell(r, 0, QItemSelectionModel::NoUpdate);
      flxvalues->setRangeSelected(QTableWidgetSelectionRange(r, 0, r, flxvalues->Cols() - 1), true);
    }
  } else {
    flxvalues->clearSelection();
  }
}

// Finds the marked block by walking up and down from the current row while the neighbours are
// selected. With rows 2 to 5 marked and row 4 current, top is 2 and bottom is 5. If the current
// row isn't marked, the block is that row alone; without a current row it is row 0.
void FormF5::MarkedRows(int& top, int& bottom) const {
  const int current = std::max(flxvalues->currentRow(), 0);
  top = bottom = current;
  const QItemSelectionModel* marks = flxvalues->selectionModel();
  if (!marks || !marks->isRowSelected(current, QModelIndex())) return;
  while (top > 0 && marks->isRowSelected(top - 1, QModelIndex())) --top;
  while (bottom + 1 < flxvalues->Rows() && marks->isRowSelected(bottom + 1, QModelIndex())) ++bottom;
}

void FormF5::ShowEditBoxF5(bool show, bool locked, bool noSign) {
  txtEdit->setVisible(show);
  cmdPlusMinus->setVisible(show);
  cmdEnter->setVisible(show);
  if (!show) return;
  // Filling the box fires txtEdit_Change, which enables this button. Callers therefore set the
  // text before showing the box, and the button is off again here until the user changes
  // something.
  cmdEnter->setEnabled(false);
  cmdPlusMinus->setEnabled(!noSign);
  txtEdit->setReadOnly(locked);
  QPalette pal = txtEdit->palette();
  pal.setColor(QPalette::Base, palette().color(locked ? QPalette::Button : QPalette::Base));
  txtEdit->setPalette(pal);
  txtEdit->setAutoFillBackground(true);
  // The grid is a sibling in the same frame, so the three widgets have to be raised to lie above
  // it.
  for (QWidget* w : {static_cast<QWidget*>(txtEdit), static_cast<QWidget*>(cmdPlusMinus),
                     static_cast<QWidget*>(cmdEnter)})
    w->raise();
  txtEdit->setFocus();
  txtEdit->setCursorPosition(0);
}

// Opens the edit box over a cell, provided the configuration allows editing and the column's
// quantity is editable. The box is shown as the last step, because selecting the row can lead to
// PositionGridF5, which hides it.
void FormF5::flxvalues_DblClick(int row, int col) {
  if (!EditorEditsValues(St().iNetConfIndex) || flxvalues->Rows() == 0) return;
  if (row < 0 || col < 0 || row >= flxvalues->Rows() || col >= flxvalues->Cols()) return;
  editRow_ = row;
  editCol_ = col;
  // The box lies exactly over the cell, the sign button left of it and the
  // take-over button right of it.
  const QRect cell = flxvalues->visualRect(flxvalues->model()->index(row, col));
  // visualRect is relative to the grid's viewport, while the edit box is a child of the frame, so
  // the corner is mapped across.
  const QPoint at = flxvalues->viewport()->mapTo(fraInvisible, cell.topLeft());
  const int h = cell.height();
  // For a cell at x = 120 that is 60 wide and 20 high, the sign button starts at 100, the box at
  // 120 and the take-over button at 180; both buttons are 20 x 20.
  txtEdit->setGeometry(at.x(), at.y(), cell.width(), h);
  cmdPlusMinus->setGeometry(at.x() - h, at.y(), h, h);
  cmdEnter->setGeometry(at.x() + cell.width(), at.y(), h, h);
  const EditableQuantity* q = FindEditableQuantity(int(flxvalues->ColData(col)));
  if (!q) return;
  // The clicked row is the current set.
  if (flxvalues->currentRow() != row) flxvalues->setCurrentCell(row, col);
  // The set is read after the row change, whose signal has already run flxvalues_RowColChange.
  // Read earlier, the buffer could still hold the set that was current before the click.
  if (!ReadCurrentSet()) return;
  editQuantity_ = q->quantity;
  txtEdit->setText(EditStartText(St().SetViewState.SetBuffer, q->quantity));
  ShowEditBoxF5(true, q->locked, !q->withSign);
}

void FormF5::txtEdit_Change() { cmdEnter->setEnabled(true); }

void FormF5::cmdPlusMinus_Click() {
  txtEdit->setText(NegatedEditText(txtEdit->text()));
  // Needed beside txtEdit_Change, because Qt sends no textChanged when the new text equals the old
  // one.
  cmdEnter->setEnabled(true);
}

void FormF5::cmdEnter_Click() {
  // A negative quantity means that no edit is under way; Escape sets it to -1.
  if (editQuantity_ < 0) return;
  // The store and the refill of the grid are one action of the user.
  const db::ActionWaitScope action;
  // A refused entry leaves the box open with its text selected for retyping, and StoreEditedSet
  // isn't reached.
  if (!TakeEditEntry(editQuantity_, txtEdit->text())) {
    txtEdit->setFocus();
    txtEdit->selectAll();
    return;
  }
  ShowEditBoxF5(false, false, false);
  StoreEditedSet();
  // The page model refills the page it shows; a page shown on its own
  // refills itself.
  if (St().ProjectFlags.WizardPage != 5 || LoadedPage<FormF5>(5) != this) FillGridF5();
}

void FormF5::cmdInsDel_Click(int index) {
  clsWaitCursor wait;
  wait.Show();
  auto& v = St().SetViewState;
  int top = 0, bottom = 0;
  // The rows are read before the command runs, since the refresh afterwards rebuilds the grid and
  // its marking.
  MarkedRows(top, bottom);
  const MarkedBlock block = MarkedBlockFromRows(v.FirstVisibleSet[0], top, bottom, v.VisibleRows[1]);
  RunBlockCommand(index, block);
  DrawScaleBar(this, false);
  RefreshEditorView(*view_);
  // Once the last set is gone, the whole page is set up again, so that EditorControlsFor can
  // choose the controls for a project without sets.
  if (v.SetCount <= 0) InitPage(1);
}

void FormF5::cmdNew_Click() {
  AppendDefaultSet();
  // A full set-up rather than a refill, because the first set also changes which controls are
  // shown and enabled.
  InitPage(1);
}

void FormF5::cmdSet_Click(int index) {
  if (!SetPageDialogsInUse().GoToSetButton(index, this)) return;
  EditorGotoSet(*view_);
}

// Takes the interval entry, both on Return and when the focus leaves the box. A refused entry gets
// the focus back; a changed one redraws the scale bar and refreshes the view.
void FormF5::txtInterval_LostFocus() {
  // The warning box takes the focus; that is no second entry.
  if (intervalBusy_) return;
  intervalBusy_ = true;
  QString text = txtInterval->text();
  const IntervalChange change = TakeIntervalEntry(text);
  // TakeIntervalEntry may have altered the text, so the box is set to what it left there.
  txtInterval->setText(text);
  if (change == IntervalChange::Refused) {
    txtInterval->setFocus();
  } else if (change == IntervalChange::Changed) {
    DrawScaleBar(this, false);
    RefreshEditorView(*view_);
  }
  // Cleared only at the end, so that focus changes caused by the steps above are still ignored.
  intervalBusy_ = false;
}

void FormF5::cboEngine_Click(int index) {
  if (index < 0) return;
  // The method number is stored as item data, so the order of the entries need not match the
  // numbers. When ChangeCalcMethod returns false, nothing is redrawn.
  if (!ChangeCalcMethod(cboEngine->itemData(index).toInt())) return;
  DrawScaleBar(this, false);
  RefreshEditorView(*view_);
}

void FormF5::cmdSimulation_Click() {
  clsWaitCursor wait;
  wait.Show();
  Ui().LockMainMenus(false);
  EnableF5Controls(0);
  // repaint draws at once, whereas update would wait for the event loop. The disabled controls are
  // thus visible before the drawing starts.
  repaint();
  Chart->DrawChartF5();
  // The cursor ran along with the curves; it goes back to the selected set.
  UpdateEditorStatus(*view_);
  if (St().AcousticBeat == 1) Ui().Beep();
  EnableF5Controls(1);
  Ui().LockMainMenus(true);
  // A disabled widget loses the focus, so the button gets it back after the run.
  cmdSimulation->setFocus();
}

// Paging moves only the window, not CurrentSet. The refill then marks the current set if it is
// still in view and clears the marking if it isn't.
void FormF5::ScrollFlex_Change(int value) {
  if (St().SuppressEvents) return;
  // The bar's range is made for the grid's rows: its last step shows the
  // last sets, not a window past them.
  const int32_t rows = St().SetViewState.VisibleRows[1];
  St().SetViewState.FirstVisibleSet[0] = PageFirstSetForScrollValue(value, 0, rows + 1);
  FillGridF5();
}

void FormF5::flxvalues_RowColChange(int row) {
  if (St().SuppressEvents || row < 0) return;
  // The row isn't passed on: EditorSelectGridRow can ask the view, whose GridRow reads the grid's
  // current row, already the new one when Qt sends this signal.
  EditorSelectGridRow(*view_);
}

void FormF5::flxvalues_MouseMove(int /*row*/, int col) {
  if (flxvalues->Rows() == 0) return;
  QString tip;
  if (col == 0)
    tip = LT(u"CommonWords", 19);
  else if (EditorEditsValues(St().iNetConfIndex) && FindEditableQuantity(int(flxvalues->ColData(col))))
    tip = LT(u"GraphHelpTexts", 67);
  // Set for the other columns as well: the empty text removes the tip left by the column the mouse
  // came from.
  flxvalues->setToolTip(tip);
}

void FormF5::flxHeader_MouseMove(int row, int col) { ValueHeaderMouseMove(flxHeader, row, col); }

void FormF5::flxHeader_MouseUp(Qt::MouseButton button, int row, int col) {
  // The handler gets both steps as callbacks: SetupGridF5 for the columns and FillGridF5 for the
  // rows, which depend on them.
  ValueHeaderMouseUp(this, flxHeader, flxvalues, button, row, col, [this] { SetupGridF5(); },
                     [this] { FillGridF5(); });
}

bool FormF5::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtEdit && event->type() == QEvent::KeyPress) {
    const auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // With nothing changed the button is disabled and Return stores nothing, but the key is
      // swallowed all the same.
      if (cmdEnter->isEnabled()) cmdEnter_Click();
      return true;
    }
    if (e->key() == Qt::Key_Escape) {
      // Escape drops the entry, as it does in the dialogs: nothing is stored.
      ShowEditBoxF5(false, false, false);
      editQuantity_ = -1;
      flxvalues->setFocus();
      return true;
    }
  }
  if (watched == txtInterval) {
    if (event->type() == QEvent::KeyPress) {
      const auto* e = static_cast<QKeyEvent*>(event);
      if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        txtInterval_LostFocus();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Only the user moving on counts, not another window coming up.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) txtInterval_LostFocus();
    }
  }
  // FocusOut passes through here even after the entry was taken, so the box still does its own
  // focus handling.
  return PageForm::eventFilter(watched, event);
}

// Does nothing when page 5 isn't loaded.
void InitPageF5(int arg) {
  if (auto* f = LoadedPage<FormF5>(5)) f->InitPage(arg);
}
