/*
 * Fills, draws and lays out the controls that the value pages share, finding them by object name
 * below the given form. SetupValueGrids builds a three-row header of texts, colour legends and
 * scales, and copies its columns to the value grid. The column data then carries the quantity
 * code, which the width and legend functions read back to reach the quantity's layout, colour and
 * visibility in the shared program state. LinkValueGrids installs a filter that turns mouse events
 * into cell calls to the page. A few helpers manage the frames of a tab strip.
 */
#include "core/ui/PageWidgetsUi.h"

#include <algorithm>

#include <QComboBox>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/ui/ControlUtilsUi.h"
#include "platform/Colours.h"
#include "platform/DialogService.h"
#include "platform/Twips.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"

namespace {
template <class T>
T* child(QWidget* form, const QString& name) {
  return form ? form->findChild<T*>(name) : nullptr;
}
// Anything but Centre becomes left-aligned; both are centred vertically.
Qt::Alignment toQt(GridAlign a) {
  return (a == GridAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}
}  // namespace

void AddDeviceIdLabel(QWidget* form) {
  if (!form) return;
  auto* label = child<QLabel>(form, QStringLiteral("lblDeviceID"));
  if (!label) {
    label = new QLabel(form);
    label->setObjectName(QStringLiteral("lblDeviceID"));
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  }
  label->setText(St().MeasurementDeviceID);
  // A page form keeps the label at the right end of its caption row, in the
  // page's own font; any other form gets it at its top right corner.
  bool inLayout = false;
  // indexOf sees just a layout's direct items, so the nested layouts are searched one by one as
  // well.
  for (const QLayout* l : form->findChildren<QLayout*>())
    if (l->indexOf(label) >= 0) inLayout = true;
  if (!inLayout) {
    label->adjustSize();
    const int border = form->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Leaves two frame widths at the right: a form 800 wide with a frame of 1 and a label of 120
    // puts it at 678.
    label->move(form->width() - 2 * border - label->width(), 0);
  }
  label->show();
  label->raise();
}

void SetNavButtons(QWidget* form, bool enabled) {
  if (auto* b = child<QPushButton>(form, QStringLiteral("cmdBack"))) b->setEnabled(enabled);
  if (auto* b = child<QPushButton>(form, QStringLiteral("cmdForw"))) b->setEnabled(enabled);
}

void DrawScaleBar(QWidget* form, bool withLabels) {
  auto* pic = child<KPictureBox>(form, QStringLiteral("Picture1"));
  if (!pic) return;
  if (withLabels) {
    auto* right0 = child<QLabel>(form, QStringLiteral("lblRight_0"));
    // One label height is taken off so that the lowest label still ends at the picture's bottom
    // edge. A picture 124 high at y 8 with labels 16 high gives steps of 21.6: label 5 lies at 8,
    // label 3 at 51 and label 0 at 116, ending at 132.
    const double dy = (pic->height() - (right0 ? right0->height() : 0)) / 5.0;
    // Room enough that a number does not seem to run into the chart.
    const int gap = std::max(4, TwipsToPixelsX(50));
    for (int k = 0; k <= 5; ++k) {
      const int y = static_cast<int>(vb::Int(pic->y() + (5 - k) * dy));
      if (auto* r = child<QLabel>(form, QStringLiteral("lblRight_%1").arg(k)))
        r->move(pic->x() + pic->width() + gap, y);
      // Subtracting the label's own width lines up the right edges of the left labels beside the
      // chart.
      if (auto* l = child<QLabel>(form, QStringLiteral("lblLeft_%1").arg(k)))
        l->move(pic->x() - l->width() - gap, y);
    }
  }
  pic->SetBackColour(0xFFFFFF);
  pic->Cls();
  // The line positions follow from the picture's current scale, so they are worked out anew at
  // each drawing.
  const std::vector<long> ys = ScaleBarLinePositions(pic->ScaleHeight(), pic->ScaleTop());
  pic->Draw([&](KCanvas& c) {
    c.SetPen(KCanvas::Pen::Dot);
    for (long y : ys) c.Line(0, static_cast<double>(y), c.ScaleWidth(), static_cast<double>(y), 12632256);
    c.SetPen(KCanvas::Pen::Solid);
  });
}

// Offers the methods known for the current network configuration and selects the one in use; for
// configurations other than 2 and 5 the combo is hidden. Items are appended, so the combo should
// be empty beforehand.
void FillEngineCombo(QWidget* form) {
  auto* combo = child<QComboBox>(form, QStringLiteral("cboEngine"));
  if (!combo) return;
  const auto& s = St();
  if (s.iNetConfIndex != 2 && s.iNetConfIndex != 5) {
    combo->setVisible(false);
    return;
  }
  combo->setToolTip(LT(u"MachineTexts", 41));
  if (s.AsmKnownFlags[3]) combo->addItem(LT(u"MethodNames", 0), 0);
  if (s.AsmKnownFlags[0]) combo->addItem(LT(u"MethodNames", 1), 1);
  SetComboDropWidth(combo);
  // A method that is not offered leaves the combo without a selection.
  combo->setCurrentIndex(-1);
  if (s.iCalcMethod >= 0 && s.iCalcMethod <= 1) {
    // Searched by text because position and method number can differ: with just AsmKnownFlags[0]
    // set, method 1 stands at position 0.
    const int i = combo->findText(LT(u"MethodNames", s.iCalcMethod));
    if (i >= 0) combo->setCurrentIndex(i);
  }
}

void SetGridColumnWidths(KGrid* grid) {
  if (!grid) return;
  for (int c = 0; c < grid->Cols(); ++c) {
    const GridColumnLayout l = GridColumnLayoutFor(static_cast<int>(grid->ColData(c)));
    grid->SetColWidthTwips(c, l.widthTwips);
    grid->SetColAlignment(c, toQt(l.align));
    // A column is at least as wide as its header text needs.
    if (grid->Rows() > 0 && !grid->TextMatrix(0, c).isEmpty()) {
      // The extra pixel makes room for the grid line: a text needing 71 gives a column of 72 while
      // the grid is shown.
      const int need = grid->sizeHintForIndex(grid->model()->index(0, c)).width() + (grid->showGrid() ? 1 : 0);
      if (need > grid->columnWidth(c)) grid->setColumnWidth(c, need);
    }
  }
  // In the header that SetupValueGrids builds, row 1 holds the legend pictures; this overrides the
  // column alignment there.
  if (grid->Rows() > 1)
    for (int c = 0; c < grid->Cols(); ++c) grid->SetCellAlignment(1, c, Qt::AlignCenter);
}

// Columns grow but do not shrink, and the header takes each new width too, so that both grids stay
// in line. Without rows there is nothing to measure.
void WidenValueColumnsToContents(QWidget* form) {
  auto* header = child<KGrid>(form, QStringLiteral("flxHeader"));
  auto* values = child<KGrid>(form, QStringLiteral("flxvalues"));
  if (!values || values->Rows() == 0) return;
  for (int c = 0; c < values->Cols(); ++c) {
    const int need = values->ContentWidth(c);
    if (need <= values->columnWidth(c)) continue;
    values->setColumnWidth(c, need);
    if (header && c < header->Cols()) header->setColumnWidth(c, need);
  }
}

// Returns the legend image: a ring in the quantity's colour, with a filled centre when visible is
// 1. With toggle set, the caller's variable is changed first, so the image shows the new state.
QImage DrawColourLegend(QWidget* form, int32_t& visible, int32_t colour, bool toggle) {
  auto* pic = child<KPictureBox>(form, QStringLiteral("picColour"));
  QImage img;
  // 0 and 1 change places; other values move by one and lose their sign, so 3 becomes 2 and -1
  // becomes 2.
  if (toggle) visible = visible == 0 ? 1 : (visible == 1 ? 0 : std::abs(visible - 1));
  auto draw = [&](KCanvas& c) {
    c.Cls(static_cast<int32_t>(0xFFFFFF) & NumberFromColour(form ? form->palette().color(QPalette::Base)
                                                                 : QColor(Qt::white)));
    // On the 12 by 11 canvas the radius and the centre are both 5, and the filled inner circle
    // gets Int(3.5) = 3.
    const double r = vb::Int((c.ScaleHeight() - 1) / 2);
    const double cx = vb::Int((c.ScaleWidth() - 1) / 2);
    c.Circle(cx, r, r, colour);
    if (visible == 1) c.Circle(cx, r, vb::Int(0.7 * r), colour, colour);
  };
  if (pic) {
    pic->resize(12, 11);
    pic->ResetScale();
    pic->Draw(draw);
    img = pic->Picture();
  } else {
    img = QImage(12, 11, QImage::Format_RGB32);
    // The canvas draws through this painter, which ends with the block, before the image is
    // returned.
    QPainter p(&img);
    KCanvas c(p, QRectF(0, 0, 12, 11));
    draw(c);
  }
  return img;
}

// Sets the tool tip for the cell under the mouse; ShowGridToolTip shows it when the tool tip event
// comes. Legend and scale cells without contents get an empty tip, so the text of the cell left
// before does not remain.
void ValueHeaderMouseMove(KGrid* header, int row, int col) {
  if (!header) return;
  header->SetRow(row);
  header->SetCol(col);
  switch (row) {
    case 0:
      header->setToolTip(LT(u"GraphHelpTexts", 66));
      break;
    case 1:
      header->setToolTip(header->CellPicture(row, col).isNull() ? QString() : LT(u"GraphHelpTexts", 65));
      break;
    case 2:
      header->setToolTip(header->TextMatrix(row, col).isEmpty() ? QString() : LT(u"PrintTexts", 17));
      break;
    default:
      break;
  }
}

// Returns true if the cell holds a legend picture, even when the click changes nothing. The right
// button chooses a new colour, any other button switches the quantity's visibility.
bool ValueHeaderLegendClick(QWidget* form, KGrid* header, Qt::MouseButton button, int row, int col) {
  if (!header) return false;
  auto& s = St();
  header->SetRow(row);
  header->SetCol(col);
  if (header->CellPicture(row, col).isNull()) return false;
  const int q = int(header->ColData(col));
  // The code indexes the visibility array, and columns such as the row number carry codes that are
  // no quantity, so the range is tested first.
  if (q < 0 || q >= QuantityCount || !s.GraphColourSet) return true;
  const int16_t qi = int16_t(q);
  if (button != Qt::RightButton) {
    header->SetCellPicture(row, col, DrawColourLegend(form, s.QuantityVisible[q], s.GraphColourSet->colour(qi), true));
    return true;
  }
  int32_t colour = s.GraphColourSet->colour(qi);
  if (Dialogs().chooseColour(colour)) s.GraphColourSet->setColour(qi, colour);
  // Redrawn with toggle false, so choosing a colour leaves the visibility alone; after a cancelled
  // dialog the old colour is drawn again.
  header->SetCellPicture(row, col, DrawColourLegend(form, s.QuantityVisible[q], s.GraphColourSet->colour(qi), false));
  return true;
}

// Adds a text row and two empty rows after it: a grid of 10 rows gets the text in row 10 and ends
// with 13. The text goes into every cell from first to last, and the row is marked for merging.
void AppendGridRow(KGrid* grid, int first, int last, const QString& text) {
  if (!grid) return;
  grid->SetRows(grid->Rows() + 1);
  const int r = grid->Rows() - 1;
  for (int c = first; c <= last; ++c) grid->SetTextMatrix(r, c, text);
  grid->SetMergeRow(r, true);
  grid->SetRows(grid->Rows() + 2);
}

void SetupValueGrids(QWidget* form, const std::vector<ValueGridColumn>& columns) {
  auto* header = child<KGrid>(form, QStringLiteral("flxHeader"));
  auto* values = child<KGrid>(form, QStringLiteral("flxvalues"));
  if (!header || !values) return;
  auto& s = St();
  header->SetRedraw(false);
  values->SetRedraw(false);
  // Stays set while both grids are rebuilt and is cleared at the end. The return for missing grids
  // comes before it, so neither this flag nor the redraw switch is left behind; a new early return
  // below would have to restore them.
  s.SuppressEvents = true;
  header->clearSpans();
  header->SetCols(2);
  header->SetRows(3);
  // The legend and scale cells of the old columns do not stay behind.
  header->Clear();
  header->SetFixedRows(1);
  header->SetFixedCols(1);
  header->SetColData(0, RowNumberColumnCode);
  // Column 0 holds the row numbers, and hidden columns take no place: shown, hidden, shown fills
  // columns 1 and 2.
  int c = 1;
  for (const ValueGridColumn& col : columns) {
    if (!col.shown) continue;
    // The header grows before the cell is written, since column c does not exist until then.
    header->SetCols(c + 1);
    header->SetColData(c, col.code);
    header->SetTextMatrix(0, c, GridHeaderText(col.code));
    if (col.legend && col.code >= 0 && col.code < QuantityCount) {
      const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(static_cast<int16_t>(col.code)) : 0;
      header->SetCellPicture(1, c, DrawColourLegend(form, s.QuantityVisible[col.code], colour, false));
      header->SetTextMatrix(2, c, GridScaleText(col.code, s.QuantityScale[col.code]));
    }
    ++c;
  }
  // Has to follow the loop, because the widths depend on the column codes and header texts set
  // there; the value grid then copies the finished widths.
  SetGridColumnWidths(header);
  values->SetCols(header->Cols());
  values->SetFixedCols(1);
  values->SetFixedRows(0);
  for (int i = 0; i < header->Cols(); ++i) {
    values->setColumnWidth(i, header->columnWidth(i));
    values->SetColAlignment(i, header->ColAlignment(i));
    values->SetColData(i, header->ColData(i));
  }
  s.SuppressEvents = false;
  header->SetRedraw(true);
  values->SetRedraw(true);
}

void AttachTabFrame(KTabStrip* strip, const QString& key, QWidget* frame) {
  if (!strip || !frame) return;
  // The new parent comes first, because the geometry is relative to it. setParent also hides the
  // widget, hence the show() at the end.
  frame->setParent(strip->ClientArea());
  if (auto* f = qobject_cast<QFrame*>(frame)) f->setFrameShape(QFrame::NoFrame);
  frame->setGeometry(strip->ClientArea()->rect());
  strip->SetFrame(key, frame);
  frame->show();
}

void RemoveTab(KTabStrip* strip, const QString& key) {
  if (strip) strip->RemoveTab(key);
}

// With a key the strip selects that tab. An empty key keeps the selection and just brings the
// frames in line with it, showing the selected one and hiding the others.
void ShowTabFrame(KTabStrip* strip, const QString& key) {
  if (!strip) return;
  if (!key.isEmpty()) {
    strip->SelectTab(key);
    return;
  }
  const QString sel = strip->SelectedKey();
  for (int i = 0; i < strip->Count(); ++i)
    if (QWidget* f = strip->Frame(strip->KeyAt(i))) f->setVisible(strip->KeyAt(i) == sel);
  if (QWidget* f = strip->Frame(sel)) f->raise();
}

bool ShowGridToolTip(KGrid* grid, QEvent* event) {
  if (event->type() != QEvent::ToolTip) return false;
  const auto* e = static_cast<QHelpEvent*>(event);
  // An empty text also removes a tip still showing from the cell before. Returning true keeps the
  // grid's own tool tip handling from running.
  if (grid->toolTip().isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(e->globalPos(), grid->toolTip(), grid->viewport());
  return true;
}

// Mouse events return false, so the grid still handles them itself after the page's handler; just
// tool tips are consumed. Positions outside the cells call no handler, and a handler that is not
// set is skipped.
bool RouteValueGridEvent(KGrid* header, KGrid* values, QObject* watched, QEvent* event, const ValueGridMouse& to) {
  const bool onHeader = watched == header->viewport();
  if (!onHeader && watched != values->viewport()) return false;
  KGrid* grid = onHeader ? header : values;
  // Mouse positions are relative to the viewport; a negative row or column means there is no cell
  // at that point.
  const auto cellAt = [grid](const QPoint& pos, int& row, int& col) {
    row = grid->RowAt(pos.y());
    col = grid->ColAt(pos.x());
    return row >= 0 && col >= 0;
  };
  int row = 0, col = 0;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const auto* e = static_cast<QMouseEvent*>(event);
      if (cellAt(e->position().toPoint(), row, col)) {
        const auto& handler = onHeader ? to.headerMove : to.valuesMove;
        if (handler) handler(row, col);
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const auto* e = static_cast<QMouseEvent*>(event);
      if (onHeader && to.headerUp && cellAt(e->position().toPoint(), row, col)) to.headerUp(e->button(), row, col);
      return false;
    }
    case QEvent::ToolTip:
      return ShowGridToolTip(grid, event);
    default:
      return false;
  }
}

namespace {
// Hands the mouse over the viewports of a value page's grids to the page.
class ValueGridMouseFilter : public QObject {
 public:
  // The header is the parent, so the filter is deleted together with it. The handlers are stored
  // as a copy, and the caller's object need not outlive the call.
  ValueGridMouseFilter(KGrid* header, KGrid* values, const ValueGridMouse& to)
      : QObject(header), header_(header), values_(values), to_(to) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the mouse and the tool tips are the page's: the other events, also
    // those of a grid going away with its page, pass untouched.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::ToolTip) return false;
    return RouteValueGridEvent(header_, values_, watched, event, to_);
  }

 private:
  KGrid* header_;
  KGrid* values_;
  ValueGridMouse to_;
};
}  // namespace

void LinkValueGrids(KGrid* header, KGrid* values, const ValueGridMouse& to) {
  KGrid::LinkSideways(header, values);
  auto* filter = new ValueGridMouseFilter(header, values, to);
  for (KGrid* g : {header, values}) {
    // Without tracking, Qt sends mouse moves just while a button is pressed, and the tool tips
    // would not follow the cell.
    g->viewport()->setMouseTracking(true);
    g->viewport()->installEventFilter(filter);
  }
}

// Sizes both grids to whole rows, taking the header's row height for both. The form must not be
// null here.
void LayoutValueGrids(QWidget* form, int32_t rows) {
  auto* header = form->findChild<KGrid*>(QStringLiteral("flxHeader"));
  auto* values = form->findChild<KGrid*>(QStringLiteral("flxvalues"));
  auto* bar = form->findChild<QScrollBar*>(QStringLiteral("ScrollFlex"));
  if (!header || !values) return;
  const int h = header->verticalHeader()->defaultSectionSize();
  const int border = 2 * header->frameWidth();
  const int scroll = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // Without rows the value grid still keeps the height of five. With rows of 18, a scroll bar of
  // 17 and a border of 2, the header gets 73, the value grid 109 and the vertical bar 90.
  const int n = rows > 0 ? rows : 5;
  header->setMaximumHeight(QWIDGETSIZE_MAX);
  header->setFixedHeight(3 * h + scroll + border);
  values->setFixedHeight(n * h + scroll + border);
  // The bar spans just the rows and ends above the value grid's horizontal scroll bar.
  if (bar) bar->setFixedHeight(n * h);
}
