/*
 * Runs the page on which the user picks a printer, the parts and diagram quantities of the report
 * and a range of sets, and starts the print. The constructor builds the widgets; InitPage fills
 * them from the shared program state and leaves the controls disabled when PreparePrintPage fails.
 * Clicks change the flags in that state directly, so the lists only mirror it and the print
 * command takes no arguments. Rows and columns of the lists carry the part number or quantity code
 * that leads a click back to its flag. Mouse, focus, hover and resize events reach their handlers
 * through eventFilter.
 */
#include "printing/ui/FormF9.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cmath>

#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "core/WaitCursor.h"
#include "core/ui/ControlUtilsUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/PrintRange.h"
#include "platform/Colours.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/Twips.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PrinterCombo.h"
#include "platform/ui/TabStrip.h"
#include "printing/PrintSelection.h"
#include "printing/ReportDrivers.h"

namespace {

QString PageText(int key) { return LT(u"PrintPageLabels", key); }

// Draws the switch picture of a cell centred in the cell.
class CentredPictureDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A cell without a picture is painted the standard way. Otherwise the style first draws the cell
  // with its decoration removed, and the picture goes on top in the middle of the cell.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant deco = index.data(Qt::DecorationRole);
    if (deco.isNull()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem plain = option;
    // Fills the option from the model, the picture included, so the decoration can be cleared only
    // after this call.
    initStyleOption(&plain, index);
    plain.features &= ~QStyleOptionViewItem::HasDecoration;
    plain.icon = QIcon();
    plain.decorationSize = QSize();
    const QWidget* w = plain.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, w);
    const QPixmap pix = deco.value<QPixmap>();
    const QPoint at(option.rect.x() + (option.rect.width() - pix.width()) / 2,
                    option.rect.y() + (option.rect.height() - pix.height()) / 2);
    painter->drawPixmap(at, pix);
  }
};

// Builds one of the two lists as a plain display: no selection, no editing, no tab stops between
// cells. Clicks are handled by the filter object instead.
KGrid* ListGrid(QWidget* parent, const QString& name, QObject* filter) {
  auto* g = new KGrid(parent);
  g->setObjectName(name);
  g->setTabKeyNavigation(false);
  g->setSelectionMode(QAbstractItemView::NoSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  g->setItemDelegate(new CentredPictureDelegate(g));
  // Lets a row become as thin as one pixel, which the separator row in FillPrintDiagramList needs.
  g->verticalHeader()->setMinimumSectionSize(1);
  g->SetFixedCols(0);
  // A scroll area gets its mouse and resize events at the viewport, so the filter has to sit there
  // as well as on the grid itself.
  g->viewport()->installEventFilter(filter);
  g->installEventFilter(filter);
  return g;
}

}  // namespace

// Builds the widgets and connects them, but reads no print selection yet: the lists stay empty
// until InitPage runs. The object names are set next to each widget.
FormF9::FormF9(QWidget* parent) : PageForm(9, QStringLiteral("FormF9"), PageText(1), false, parent) {
  clsWaitCursor wait;
  wait.Show();
  TabEvaluation = new KTabStrip(this);
  TabEvaluation->setObjectName(QStringLiteral("TabEvaluation"));
  TabEvaluation->AddTab(QStringLiteral("A"), LT(u"PrintTexts", 1));
  Body()->addWidget(TabEvaluation, 1);

  fraInvisible = new QWidget(TabEvaluation->ClientArea());
  fraInvisible->setObjectName(QStringLiteral("fraInvisible_0"));
  auto* frame = new QVBoxLayout(fraInvisible);

  auto* printerRow = new QHBoxLayout();
  lblPrinter = new QLabel(PageText(4), fraInvisible);
  lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
  cboPrinters = new QComboBox(fraInvisible);
  cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
  cmdSetup = new QPushButton(PageText(3), fraInvisible);
  cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
  cmdSetup->setAutoDefault(false);
  cmdPrint = new QPushButton(PageText(2), fraInvisible);
  cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
  cmdPrint->setAutoDefault(false);
  // Makes the button receive the hover events with which eventFilter refreshes its tool tip.
  cmdPrint->setAttribute(Qt::WA_Hover);
  cmdPrint->installEventFilter(this);
  printerRow->addWidget(lblPrinter);
  printerRow->addWidget(cboPrinters, 1);
  printerRow->addWidget(cmdSetup);
  printerRow->addWidget(cmdPrint);
  frame->addLayout(printerRow);

  auto* lists = listsRow_ = new QHBoxLayout();
  flxPrint = ListGrid(fraInvisible, QStringLiteral("flxPrint"), this);
  flxPrintDiagrams = ListGrid(fraInvisible, QStringLiteral("flxPrintDiagrams"), this);
  // Both lists are at least as wide as their columns need (ShareListsRow);
  // the part list's side scroll bar shows only should a column outgrow that.
  flxPrint->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  KGrid* grids[2] = {flxPrint, flxPrintDiagrams};
  for (int i = 0; i < 2; ++i) {
    lblTitle[size_t(i)] = new QLabel(PageText(5 + i), fraInvisible);
    lblTitle[size_t(i)]->setObjectName(QStringLiteral("lblTitle_%1").arg(i));
    LeaveRoomForAccents(lblTitle[size_t(i)]);
    auto* column = new QVBoxLayout();
    column->addWidget(lblTitle[size_t(i)]);
    column->addWidget(grids[i], 1);
    lists->addLayout(column, 1);
  }
  frame->addLayout(lists, 1);

  auto* rangeRow = new QHBoxLayout();
  lblSelection = new QLabel(PageText(7), fraInvisible);
  lblSelection->setObjectName(QStringLiteral("lblSelection"));
  rangeRow->addWidget(lblSelection);
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = txtTable[size_t(i)] = new QLineEdit(fraInvisible);
    box->setObjectName(QStringLiteral("txtTable_%1").arg(i));
    // Limits the visible width to about ten digits plus 12 pixels for the border; it does not
    // limit what can be typed.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
    box->installEventFilter(this);
    // Enter applies the typed number in the same way as leaving the box does.
    connect(box, &QLineEdit::returnPressed, this, [this, i] { txtTable_LostFocus(i); });
    rangeRow->addWidget(box);
  }
  cmdSelectAll = new QPushButton(PageText(8), fraInvisible);
  cmdSelectAll->setObjectName(QStringLiteral("cmdSelectAll"));
  cmdSelectAll->setAutoDefault(false);
  rangeRow->addWidget(cmdSelectAll);
  rangeRow->addStretch(1);
  frame->addLayout(rangeRow);

  picColour = new KPictureBox(this);
  picColour->setObjectName(QStringLiteral("picColour"));
  picColour->hide();

  FitPageToMainWindow(TabEvaluation, QStringLiteral("A"), fraInvisible);
  ShowTabFrame(TabEvaluation, QStringLiteral("A"));
  FillPrinterCombo(*cboPrinters);
  SetComboDropWidth(cboPrinters);
  cmdPrint->setToolTip(PrintButtonToolTip());

  connect(TabEvaluation, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(TabEvaluation, {}); });
  // activated comes only from a choice by the user, so setting the index in code, as
  // cmdSetup_Click does, does not select the printer again.
  connect(cboPrinters, &QComboBox::activated, this, [this](int i) { cboPrinters_Click(i); });
  connect(cmdSetup, &QPushButton::clicked, this, [this] { cmdSetup_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
}

// Brings the page up to date with the program state; the argument is not used. The modified flag
// is saved first and put back at the end, because the steps between may set it.
void FormF9::InitPage(int) {
  auto& s = St();
  const bool modified = s.ProjectFlags.ProjectModified;
  // Only a report that prints diagrams offers them.
  const bool diagrams = ReportPrintsDiagrams(s.iNetConfIndex);
  // Visibility has to be settled before ShareListsRow, which gives a hidden diagram list no share
  // of the row.
  lblTitle[1]->setVisible(diagrams);
  flxPrintDiagrams->setVisible(diagrams);
  if (!PreparePrintPage()) {
    EnableF9Controls(0);
  } else {
    ShowPrintRange();
    FillPrintTableList();
    FillPrintDiagramList();
    EnableF9Controls(1);
  }
  // Runs after the lists are filled, since it measures their cells. If preparation failed and a
  // list has not been given its three columns yet, that list is left out.
  ShareListsRow();
  // Opening the page changes nothing that needs saving.
  s.ProjectFlags.ProjectModified = modified;
}

// Only the value 1 enables; any other disables. The printer box and the setup button are not in
// the list, so cmdPrint_Click has to switch them itself.
void FormF9::EnableF9Controls(int flag) {
  const bool on = flag == 1;
  // The tab page's contents but the printer's controls, which stay usable
  // (as does the way back).
  for (QWidget* w : std::initializer_list<QWidget*>{TabEvaluation->Bar(), cmdPrint, lblTitle[0], lblTitle[1], flxPrint,
                                                    flxPrintDiagrams, lblSelection, txtTable[0], txtTable[1],
                                                    cmdSelectAll})
    w->setEnabled(on);
}

int32_t FormF9::WindowTextColour() const { return NumberFromColour(palette().color(QPalette::WindowText)); }

// Draws the switch picture for a flag in the window's text colour. The flag is passed by
// reference: the lists are filled with toggle false, while a click passes true and changes the
// flag nowhere else.
QImage FormF9::PartSwitchPicture(int32_t& value, bool toggle) {
  return DrawColourLegend(this, value, WindowTextColour(), toggle);
}

// Least width for each of the first three columns, never below one pixel for a column that exists.
// Columns the grid does not have stay at 0.
std::array<int, 3> FormF9::ColumnsNeeded(const KGrid* grid) {
  std::array<int, 3> need{};
  for (int c = 0; c < 3 && c < grid->Cols(); ++c) need[size_t(c)] = std::max(1, grid->OwnCellsWidth(c));
  return need;
}

void FormF9::FitListColumns(KGrid* grid) {
  if (grid->Cols() != 3) return;
  // Each column as wide as its heading and its widest entry; what the list
  // has beyond that goes to the columns at two, one and one share. The last
  // column takes the pixels the rounding leaves: the three fill the list.
  const std::array<int, 3> need = ColumnsNeeded(grid);
  // Example: needs of 100, 40 and 60 in a list 250 wide leave 50. The first column gets 100 + 25 =
  // 125, the second 40 + 13 = 53 (12.5 rounds up), and the last 60 + 50 - 25 - 13 = 72, in total
  // 250. In a list narrower than the needs nothing is left over and the columns keep their needed
  // widths.
  const int left = std::max(0, grid->viewport()->width() - need[0] - need[1] - need[2]);
  grid->setColumnWidth(0, need[0] + int(std::lround(2.0 * left / 4)));
  grid->setColumnWidth(1, need[1] + int(std::lround(1.0 * left / 4)));
  grid->setColumnWidth(2, need[2] + left - (grid->columnWidth(0) - need[0]) - (grid->columnWidth(1) - need[1]));
}

// Outer width at which the three columns fit: their needs, the frame on both sides and, when the
// rows are taller than the list, the vertical scroll bar. It depends on the present height, so it
// can change with a resize.
int FormF9::ListWidthNeeded(const KGrid* grid) {
  const std::array<int, 3> need = ColumnsNeeded(grid);
  // Its rows taller than the list: the vertical scroll bar takes its room.
  const bool bar = grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                   grid->verticalHeader()->length() > grid->viewport()->height();
  return need[0] + need[1] + need[2] + 2 * grid->frameWidth() +
         (bar ? grid->verticalScrollBar()->sizeHint().width() : 0);
}

void FormF9::ShareListsRow() {
  // Each list at least as wide as its columns need; the row's width shared
  // between them by those needs.
  const bool diagrams = !flxPrintDiagrams->isHidden();
  // Needs of 300 and 200 become stretch factors 300 and 200, so the lists split the row 3 : 2. The
  // same needs are set as minimum widths, which keeps the layout from squeezing a list below them.
  int need[2] = {0, 0};
  KGrid* grids[2] = {flxPrint, flxPrintDiagrams};
  for (int i = 0; i < 2; ++i) {
    if (grids[i]->Cols() != 3) continue;
    need[i] = ListWidthNeeded(grids[i]);
    grids[i]->setMinimumWidth(need[i]);
  }
  listsRow_->setStretch(0, std::max(1, need[0]));
  // A shown list has a factor of at least 1, even before it has columns; a hidden one has 0 and
  // takes no room.
  listsRow_->setStretch(1, diagrams ? std::max(1, need[1]) : 0);
  // Fits the columns to the present viewport widths; if the layout then resizes a list,
  // eventFilter fits them again.
  for (KGrid* g : grids) FitListColumns(g);
}

// Rebuilds the part list: a heading row, then one row per part that PrintListRows gives for the
// current configuration. The earlier value of SuppressEvents is put back at the end, not simply
// false, so a caller that had already set it keeps its setting.
void FormF9::FillPrintTableList() {
  auto& s = St();
  const bool suppressed = s.SuppressEvents;
  s.SuppressEvents = true;
  flxPrint->SetRedraw(false);
  flxPrint->clearContents();
  flxPrint->SetFixedRows(0);
  flxPrint->SetFixedCols(0);
  flxPrint->SetCols(3);
  flxPrint->SetRows(1);
  flxPrint->SetTextMatrix(0, 1, LT(u"PrintTexts", 1));
  flxPrint->SetTextMatrix(0, 2, LT(u"PrintTexts", 18));
  for (int c = 0; c < 3; ++c) flxPrint->SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
  for (const PrintListRow& row : PrintListRows(s.iNetConfIndex, s.bASMSim)) AddPrintListRow(row.text, row.part);
  // Needs the part numbers that AddPrintListRow stored as row data, so it follows the loop.
  UpdatePrintPageCounts();
  flxPrint->SetFixedRows(1);
  flxPrint->SetRedraw(true);
  s.SuppressEvents = suppressed;
}

void FormF9::AddPrintListRow(const QString& text, int part) {
  // PrintIt is indexed with the part; a number outside 0..15 gets no row at all.
  if (part < 0 || part > 15) return;
  const int r = flxPrint->Rows();
  flxPrint->SetRows(r + 1);
  flxPrint->SetRow(r);
  // This number links the row to its flag: the page count and the mouse handler both read it back.
  flxPrint->SetRowData(r, part);
  flxPrint->SetTextMatrix(r, 0, text);
  flxPrint->SetCellPicture(r, 1, PartSwitchPicture(St().PrintIt[part], false));
}

// Writes the page count of each part into the third column, starting below the heading. A null
// text means there is nothing to write and leaves the cell as it is, whereas an empty text would
// clear it.
void FormF9::UpdatePrintPageCounts() {
  for (int r = 1; r < flxPrint->Rows(); ++r) {
    const QString count = PrintPageCountText(int(flxPrint->RowData(r)));
    if (!count.isNull()) flxPrint->SetTextMatrix(r, 2, count);
  }
  // A longer count may need a wider column.
  if (isVisible()) ShareListsRow();
}

// Rebuilds the diagram list: row 0 is the heading, row 1 holds the two switches for whole parts,
// row 2 is a thin separator, and from row 3 on each row is a quantity. flxPrintDiagrams_MouseUp
// relies on this order.
void FormF9::FillPrintDiagramList() {
  auto& s = St();
  const bool suppressed = s.SuppressEvents;
  s.SuppressEvents = true;
  KGrid* g = flxPrintDiagrams;
  g->SetRedraw(false);
  g->clearContents();
  g->SetCols(3);
  // Going back to two rows also drops the quantity rows of an earlier filling before new ones are
  // appended.
  g->SetRows(2);
  g->SetFixedRows(1);
  g->SetFixedCols(0);
  g->SetTextMatrix(0, 1, LT(u"PrintTexts", 28));
  g->SetTextMatrix(0, 2, LT(u"PrintTexts", 27));
  g->SetTextMatrix(1, 0, LT(u"PrintTexts", 26));
  // In row 1 the part depends on the column, so its number is kept as column data: 11 for column 1
  // and 12 for column 2.
  g->SetColData(1, 11);
  g->SetColData(2, 12);
  g->SetCellPicture(1, 1, PartSwitchPicture(s.PrintIt[11], false));
  g->SetCellPicture(1, 2, PartSwitchPicture(s.PrintIt[12], false));
  g->SetRows(3);
  // A tenth of the row above, at least one pixel: a row of 24 pixels gives a separator of 2.
  g->setRowHeight(2, std::max(1, int(std::lround(g->rowHeight(1) / 10.0))));
  for (int code : PrintDiagramCodes(s.ColumnOrder)) {
    const int r = g->Rows();
    g->SetRows(r + 1);
    g->SetRowData(r, code);
    g->SetTextMatrix(r, 0, s.SymbolSet ? s.SymbolSet->SymbolWithUnit(int16_t(code)) : QString());
    const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(int16_t(code)) : 0;
    // Column 1 shows whether the quantity is printed and column 2 whether it is visible, both in
    // the quantity's graph colour, or 0 without a colour set.
    g->SetCellPicture(r, 1, DrawColourLegend(this, s.QuantityPrinted[code], colour, false));
    g->SetCellPicture(r, 2, DrawColourLegend(this, s.QuantityVisible[code], colour, false));
  }
  g->SetRedraw(true);
  s.SuppressEvents = suppressed;
}

// Shows the range held in the state, not what was typed, so after ApplyTypedSet the boxes return
// to the values in force.
void FormF9::ShowPrintRange() {
  txtTable[0]->setText(QString::number(St().StartAtSet));
  txtTable[1]->setText(QString::number(St().StopAtSet));
}

void FormF9::cboPrinters_Click(int index) {
  if (index < 0) return;
  SelectPrinter(cboPrinters->itemText(index));
  cmdPrint->setToolTip(PrintButtonToolTip());
}

void FormF9::cmdSetup_Click() {
  // The PDF pseudo-printer has nothing to set up: it asks for its file when
  // the report is printed.
  if (!PrinterAvailable() || CurrentPrinterIsPdf()) return;
  if (!Dialogs().printerSetup()) return;
  // The dialog may have chosen another printer.
  const int i = cboPrinters->findText(CurrentPrinterName(), Qt::MatchExactly);
  // A printer that is not in the box gives -1, and the box then keeps its entry.
  if (i >= 0) cboPrinters->setCurrentIndex(i);
  cmdPrint->setToolTip(PrintButtonToolTip());
}

// Runs the print command with the whole page locked, so that a click handled during the job cannot
// start a second one or change the selection. Everything is enabled again whatever the outcome.
void FormF9::cmdPrint_Click() {
  clsWaitCursor wait;
  wait.Show();
  cmdPrint->setEnabled(false);
  // Disabling a range box that has the focus makes it lose it; eventFilter sees that the box is
  // disabled and does not apply its text.
  EnableF9Controls(0);
  // The printer stays as it is while the job runs.
  cboPrinters->setEnabled(false);
  cmdSetup->setEnabled(false);
  // A failed job has been reported by the command; the page is usable again
  // either way.
  PrintEvaluationCommand();
  cboPrinters->setEnabled(true);
  cmdSetup->setEnabled(true);
  cmdPrint->setEnabled(true);
  EnableF9Controls(1);
  // A disabled button cannot keep the keyboard focus, so it is given back here.
  cmdPrint->setFocus();
}

void FormF9::cmdPrint_MouseMove() { cmdPrint->setToolTip(PrintButtonToolTip()); }

// The clicked cell becomes the current one in any case, but only column 1 below the heading holds
// a switch. The left button toggles it, and the page counts follow because the flag affects them.
void FormF9::flxPrint_MouseUp(Qt::MouseButton button, int row, int col) {
  if (row < 0 || col < 0 || row >= flxPrint->Rows() || col >= flxPrint->Cols()) return;
  flxPrint->SetRow(row);
  flxPrint->SetCol(col);
  if (row < 1 || col != 1) return;
  const int part = int(flxPrint->RowData(row));
  if (part < 0 || part > 15) return;
  if (button == Qt::LeftButton) {
    flxPrint->SetCellPicture(row, col, PartSwitchPicture(St().PrintIt[part], true));
    UpdatePrintPageCounts();
  }
  St().ProjectFlags.ProjectModified = true;
}

void FormF9::flxPrintDiagrams_MouseUp(Qt::MouseButton button, int row, int col) {
  KGrid* g = flxPrintDiagrams;
  if (row < 0 || col < 0 || row >= g->Rows() || col >= g->Cols()) return;
  g->SetRow(row);
  g->SetCol(col);
  // The heading, the separator and the name column have no switches.
  if (row == 0 || row == 2 || (col != 1 && col != 2)) return;
  auto& s = St();
  const bool left = button == Qt::LeftButton;
  if (row == 1) {
    // Row 1 takes its part from the column data, the rows from 3 on their quantity code from the
    // row data. Both are checked against the size of the arrays before being used as an index.
    const int part = int(g->ColData(col));
    if (part < 0 || part > 15) return;
    if (left) g->SetCellPicture(row, col, PartSwitchPicture(s.PrintIt[part], true));
  } else {
    const int code = int(g->RowData(row));
    if (code < 0 || code >= QuantityCount) return;
    // A reference into the state, so that the toggle in DrawColourLegend reaches the stored flag
    // and not a copy.
    int32_t& flag = col == 1 ? s.QuantityPrinted[code] : s.QuantityVisible[code];
    const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(int16_t(code)) : 0;
    if (left) g->SetCellPicture(row, col, DrawColourLegend(this, flag, colour, true));
  }
  s.ProjectFlags.ProjectModified = true;
}

// Changes the range in the state first; the boxes and the page counts are then refreshed from it.
void FormF9::cmdSelectAll_Click() {
  SelectAllPrintSets();
  ShowPrintRange();
  UpdatePrintPageCounts();
}

void FormF9::txtTable_Click(int index) { txtTable[size_t(index)]->selectAll(); }

// Reached by Enter as well as by leaving a box. The typed text goes to ApplyTypedSet, and the
// boxes and page counts are then read back from the state, so both show the range that resulted.
void FormF9::txtTable_LostFocus(int index) {
  if (index < 0 || index > 1) return;
  ApplyTypedSet(index, txtTable[size_t(index)]->text());
  ShowPrintRange();
  UpdatePrintPageCounts();
}

// Sorts the watched events by widget: print button, range boxes, then the two lists. Whatever is
// not consumed here goes on to PageForm or to the widget itself.
bool FormF9::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cmdPrint && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove ||
                              event->type() == QEvent::ToolTip)) {
    // The text is renewed before the button handles the event, so a tool tip about to open shows
    // the current one. Returning false lets the button carry on as usual.
    cmdPrint_MouseMove();
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    if (watched != txtTable[size_t(i)]) continue;
    // Leaving the box applies it; switching to another window or a menu
    // does not, nor does the box losing the focus because it is disabled.
    if (event->type() == QEvent::FocusOut) {
      // The reason tells a real move to another widget from a mere switch of window or an opened
      // menu.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (txtTable[size_t(i)]->isEnabled() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        txtTable_LostFocus(i);
    }
    // The click's own handling places the cursor first; the selection
    // follows it.
    if (event->type() == QEvent::MouseButtonRelease) {
      const bool taken = PageForm::eventFilter(watched, event);
      txtTable_Click(i);
      return taken;
    }
    return PageForm::eventFilter(watched, event);
  }
  // On a resize, minimumWidth still holds the need ShareListsRow last set. If the need now
  // differs, because the scroll bar came or went, the row is shared anew; otherwise fitting the
  // columns of this one list is enough.
  for (KGrid* g : {flxPrint, flxPrintDiagrams}) {
    // The columns share the width the list has once the page is laid out.
    if (watched == g->viewport() && event->type() == QEvent::Resize) {
      // Rows taller than the list now (or no longer) need a scroll bar.
      if (g->Cols() == 3 && g->minimumWidth() != ListWidthNeeded(g))
        ShareListsRow();
      else
        FitListColumns(g);
    }
    // The release is consumed here even when it falls beside the cells, so the grid itself does
    // not see it. The event position is relative to the viewport, as indexAt expects.
    if (watched == g->viewport() && event->type() == QEvent::MouseButtonRelease) {
      const auto* e = static_cast<QMouseEvent*>(event);
      const QModelIndex at = g->indexAt(e->position().toPoint());
      if (!at.isValid()) return true;
      if (g == flxPrint)
        flxPrint_MouseUp(e->button(), at.row(), at.column());
      else
        flxPrintDiagrams_MouseUp(e->button(), at.row(), at.column());
      return true;
    }
  }
  return PageForm::eventFilter(watched, event);
}

void InitPageF9(int arg) {
  // Does nothing when LoadedPage returns no page.
  if (auto* f = LoadedPage<FormF9>(9)) f->InitPage(arg);
}
