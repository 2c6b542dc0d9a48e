/*
 * Builds the graph page and runs its whole interaction: drawing curves, zooming, stepping through
 * views and using the legend grid. Every request for a view ends in DrawGraph, which lays out the
 * range, obtains the curves and keeps both, so that PaintGraph can paint them again at a new size
 * without a new layout. The scale of Picture1 links the parts: mouse points are converted through
 * it, and ApplyZoom reads the drawn view back from it. The legend must be filled before a drawing,
 * because its columns name the curves to read. While drawing_ is set, the click and mouse handlers
 * that touch the diagram return at once.
 */
#include "evaluation/ui/FormF8.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/ui/PageWidgetsUi.h"
#include "evaluation/GraphPage.h"
#include "evaluation/ValueAtCursor.h"
#include "evaluation/ui/FormH17.h"
#include "evaluation/ui/FormH3.h"
#include "platform/ExchangeScope.h"
#include "platform/MessageBoxService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"

namespace {

QString F8Text(int key) { return LT(u"GraphPageLabels", key); }

// The caption is a fixed symbol; the tip is a key into the page's label texts.
QPushButton* ToolButton(QWidget* parent, const QString& name, const QString& caption, int tip) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setToolTip(F8Text(tip));
  b->setAutoDefault(false);
  return b;
}

// Starts hidden, since the number of labels in use depends on the layout; PaintGraph shows those
// it needs.
QLabel* AxisLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->hide();
  return l;
}

// One side of the zoom rectangle, a frame later squeezed to one pixel. It lets mouse events
// through, so that Picture1 still gets the moves and the release when the cursor is right over a
// side.
QFrame* BandSide(QWidget* parent, const QString& name) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::Box);
  f->setLineWidth(1);
  f->setAttribute(Qt::WA_TransparentForMouseEvents);
  f->hide();
  return f;
}

}  // namespace

// The area of the diagram: the picture between the value labels on the left
// and right and above the set numbers; a new size places them again and
// paints the drawn view at that size.
class GraphArea : public QWidget {
 public:
  explicit GraphArea(FormF8* form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  // The placing comes before the painting, because PaintGraph takes the picture's geometry for the
  // labels and its width for the curves.
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    // The curves may have to be read again for the new width: never while
    // the window waits, once after.
    RunAfterWaits(this, [this] {
      form_->PlaceDiagram();
      form_->PaintGraph();
    });
  }

 private:
  FormF8* form_;
};

FormF8::FormF8(QWidget* parent) : PageForm(8, QStringLiteral("FormF8"), F8Text(1), true, parent) {
  tabPage = new KTabStrip(this);
  tabPage->setObjectName(QStringLiteral("tabPage"));
  tabPage->AddTab(QStringLiteral("A"), F8Text(2));
  Body()->addWidget(tabPage, 1);

  fraInvisible = new QWidget(tabPage->ClientArea());
  fraInvisible->setObjectName(QStringLiteral("fraInvisible_0"));
  auto* frameBox = new QVBoxLayout(fraInvisible);
  frameBox->setContentsMargins(0, 0, 0, 0);

  fraPicture = new QWidget(fraInvisible);
  fraPicture->setObjectName(QStringLiteral("fraPicture"));
  auto* pictureBox = new QVBoxLayout(fraPicture);
  pictureBox->setContentsMargins(0, 0, 0, 0);
  graphArea_ = new GraphArea(this, fraPicture);
  graphArea_->setObjectName(QStringLiteral("graphArea"));
  graphArea_->setMinimumSize(400, 200);
  pictureBox->addWidget(graphArea_, 1);

  Picture1 = new KPictureBox(graphArea_);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->SetBackColour(0xFFFFFF);
  // Moves must arrive without a pressed button too, as the tool tip follows the cursor.
  Picture1->setMouseTracking(true);
  Picture1->installEventFilter(this);
  for (int k = 0; k <= 10; ++k) {
    lblLeft[size_t(k)] = AxisLabel(graphArea_, QStringLiteral("lblLeft_%1").arg(k));
    lblLeft[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRight[size_t(k)] = AxisLabel(graphArea_, QStringLiteral("lblRight_%1").arg(k));
  }
  // Slot 0 of lblSetnr stays null, so loops over this array have to start at 1.
  for (int k = 1; k <= 5; ++k) {
    lblSetnr[size_t(k)] = AxisLabel(graphArea_, QStringLiteral("lblSetnr_%1").arg(k));
    lblSetnr[size_t(k)]->setAlignment(Qt::AlignCenter);
  }
  lblSet = new QLabel(LT(u"CommonWords", 20) + u':', graphArea_);
  lblSet->setObjectName(QStringLiteral("lblSet"));
  lblSet->adjustSize();

  // Only the width of 9 lasts; the height is worked out again at each right click.
  shpTarget = new QFrame(Picture1);
  shpTarget->setObjectName(QStringLiteral("shpTarget"));
  shpTarget->setFrameShape(QFrame::Box);
  shpTarget->setLineWidth(1);
  shpTarget->setAttribute(Qt::WA_TransparentForMouseEvents);
  shpTarget->resize(9, 9);
  shpTarget->hide();
  linTop = BandSide(Picture1, QStringLiteral("linTop"));
  linRight = BandSide(Picture1, QStringLiteral("linRight"));
  linDown = BandSide(Picture1, QStringLiteral("linDown"));
  linLeft = BandSide(Picture1, QStringLiteral("linLeft"));

  auto* below = new QHBoxLayout();
  for (int i = 0; i < 2; ++i) {
    lblCount[size_t(i)] = new QLabel(fraPicture);
    lblCount[size_t(i)]->setObjectName(QStringLiteral("lblCount_%1").arg(i));
  }
  cmdUndo = ToolButton(fraPicture, QStringLiteral("cmdUndo"), QStringLiteral("<"), 3);
  cmdRedo = ToolButton(fraPicture, QStringLiteral("cmdRedo"), QStringLiteral(">"), 4);
  cmdRedraw = ToolButton(fraPicture, QStringLiteral("cmdRedraw"), QStringLiteral("O"), 5);
  cmdFullScreen = ToolButton(fraPicture, QStringLiteral("cmdFullScreen"), QStringLiteral("[ ]"), 6);
  cmdHide = ToolButton(fraPicture, QStringLiteral("cmdHide"), QStringLiteral("="), 7);
  cmdInfo = ToolButton(fraPicture, QStringLiteral("cmdInfo"), QStringLiteral("?"), 8);
  below->addWidget(lblCount[0]);
  below->addStretch(1);
  for (QPushButton* b : {cmdUndo, cmdRedo, cmdRedraw, cmdFullScreen, cmdHide, cmdInfo}) below->addWidget(b);
  below->addStretch(1);
  below->addWidget(lblCount[1]);
  pictureBox->addLayout(below);
  frameBox->addWidget(fraPicture, 1);

  flxInfo = new KGrid(fraInvisible);
  flxInfo->setObjectName(QStringLiteral("flxInfo"));
  flxInfo->setTabKeyNavigation(false);
  flxInfo->setSelectionMode(QAbstractItemView::NoSelection);
  flxInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  flxInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  flxInfo->SetRows(3);
  flxInfo->SetCols(0);
  flxInfo->viewport()->setMouseTracking(true);
  // In a Qt scroll area the mouse events go to the viewport, while the filter on the grid itself
  // is there for its resize.
  flxInfo->viewport()->installEventFilter(this);
  flxInfo->installEventFilter(this);
  frameBox->addWidget(flxInfo);
  FitLegendHeight();

  picColour = new KPictureBox(this);
  picColour->setObjectName(QStringLiteral("picColour"));
  picColour->hide();

  FitPageToMainWindow(tabPage, QStringLiteral("A"), fraInvisible);
  ShowTabFrame(tabPage, QStringLiteral("A"));
  connect(tabPage, &KTabStrip::tabClicked, this, [this](const QString&) { ShowTabFrame(tabPage, QString()); });

  connect(cmdUndo, &QPushButton::clicked, this, [this] { cmdUndo_Click(); });
  connect(cmdRedo, &QPushButton::clicked, this, [this] { cmdRedo_Click(); });
  connect(cmdRedraw, &QPushButton::clicked, this, [this] { cmdRedraw_Click(); });
  connect(cmdFullScreen, &QPushButton::clicked, this, [this] { cmdFullScreen_Click(); });
  connect(cmdHide, &QPushButton::clicked, this, [this] { cmdHide_Click(); });
  connect(cmdInfo, &QPushButton::clicked, this, [this] { cmdInfo_Click(); });
  // Needs Picture1 and lblSet, so it comes after both are built; later calls come from GraphArea's
  // resize.
  PlaceDiagram();
}

FormF8::~FormF8() = default;

void FormF8::InitPage(int) {
  auto& s = St();
  // Put back at the end, so that opening the page leaves the flag as it was, whatever the calls in
  // between do to it.
  const bool modified = s.ProjectFlags.ProjectModified;
  EnableF8Controls(0);
  // An evaluation that runs now gives the curves of the full view as well.
  std::optional<GatheredGraphCurves> gathered;
  if (PrepareGraphPage(&gathered, PictureWidth())) {
    // Handed over through the member, because cmdFullScreen_Click has no parameter for it; the
    // next DrawGraph that gets as far as reading curves uses it up.
    gathered_ = std::move(gathered);
    // Has to precede the drawing: DrawGraph takes the quantity codes from the legend's columns.
    FillGraphLegend();
    cmdFullScreen_Click();
    // If the full view was not drawn, the gathered curves are dropped here, so that no later
    // drawing takes them for its own.
    gathered_.reset();
    EnableF8Controls(1);
  } else {
    // Without sets the page stays empty; only the way out works.
    busy_.reset();
    SetNavButtons(this, true);
  }
  s.ProjectFlags.ProjectModified = modified;
}

void FormF8::EnableF8Controls(int flag) {
  const bool enabled = flag == 1;
  EnableGraphButtons(enabled);
  Picture1->setEnabled(enabled);
  flxInfo->setEnabled(enabled);
}

// Besides the buttons this controls the wait cursor: disabling creates it in busy_, enabling
// destroys it. A second disabling finds busy_ filled and leaves it, so one enabling is enough to
// end the wait.
void FormF8::EnableGraphButtons(bool enabled) {
  const GraphPageEnabling e = GraphControlsEnabling(enabled, history_);
  SetNavButtons(this, e.navigation);
  cmdUndo->setEnabled(e.undo);
  cmdRedo->setEnabled(e.redo);
  for (QPushButton* b : {cmdRedraw, cmdFullScreen, cmdHide, cmdInfo}) b->setEnabled(e.buttons);
  if (enabled) {
    busy_.reset();
  } else if (!busy_) {
    busy_.emplace();
    busy_->Show();
  }
}

// Touches just these two buttons, so a step in the history leaves the wait cursor and the other
// controls alone.
void FormF8::F8UndoRedoButtons() {
  cmdUndo->setEnabled(history_.HasUndo());
  cmdRedo->setEnabled(history_.HasRedo());
}

// Rebuilds the grid from nothing: row 0 has the headers, row 1 the colour pictures and row 2 the
// scale texts. Events are suppressed meanwhile, and the earlier state of the flag is restored
// rather than cleared, so a caller that had already suppressed them keeps that state.
void FormF8::FillGraphLegend() {
  auto& s = St();
  const bool suppressed = s.SuppressEvents;
  s.SuppressEvents = true;
  flxInfo->SetRedraw(false);
  flxInfo->clearSpans();
  flxInfo->SetCols(0);
  flxInfo->SetRows(3);
  flxInfo->SetFixedRows(1);
  flxInfo->SetFixedCols(0);
  const std::vector<GraphLegendColumn> columns = GraphLegendColumns();
  flxInfo->SetCols(int(columns.size()));
  for (size_t n = 0; n < columns.size(); ++n) {
    const GraphLegendColumn& col = columns[n];
    const int c = int(n);
    // The column carries its quantity code; DrawGraph and the legend's click handler read it back
    // from here.
    flxInfo->SetColData(c, col.code);
    flxInfo->SetTextMatrix(0, c, col.header);
    // Without a colour set the legend falls back to colour 0.
    const int32_t colour = s.GraphColourSet ? s.GraphColourSet->colour(int16_t(col.code)) : 0;
    flxInfo->SetCellPicture(1, c, DrawColourLegend(this, s.QuantityVisible[col.code], colour, false));
    flxInfo->SetTextMatrix(2, c, col.scaleText);
  }
  SetGridColumnWidths(flxInfo);
  flxInfo->SetRedraw(true);
  // Comes after the column widths, since their sum decides whether a scroll bar needs room.
  FitLegendHeight();
  flxInfo->horizontalScrollBar()->setValue(0);
  s.SuppressEvents = suppressed;
}

// With rows of 20 pixels and a border of 1 the height is 3 * 20 + 2 = 62; a scroll bar of 16 makes
// it 78. Columns that fill the room exactly still count as fitting. The result depends on the
// grid's width and not on its height, so the resize event caused by setFixedHeight leads to the
// same values again and settles.
void FormF8::FitLegendHeight() {
  const int row = flxInfo->verticalHeader()->defaultSectionSize();
  const int border = flxInfo->frameWidth();
  int total = 0;
  for (int c = 0; c < flxInfo->Cols(); ++c) total += flxInfo->columnWidth(c);
  const int room = flxInfo->width() - 2 * border;
  // A legend wider than the page gets the room of a horizontal scroll bar.
  if (total <= room) {
    flxInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    flxInfo->setFixedHeight(3 * row + 2 * border);
  } else {
    flxInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    flxInfo->setFixedHeight(3 * row + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * border);
  }
}

// False has several meanings. During a drawing, or when the layout reports no change, the old
// diagram stays. A changed layout that cannot be drawn leaves the diagram empty and layout_ unset,
// which makes PaintGraph and the start of a zoom rectangle do nothing. After true, the layout, the
// curves and the picture's scale belong together, and only then may ApplyZoom follow.
bool FormF8::DrawGraph(double x1, double x2, double y1, double y2) {
  if (drawing_) return false;
  const GraphLayout layout = LayoutGraph(x1, x2, y1, y2, St().SetViewState.SetCount);
  if (!layout.changed) return false;
  // No input runs while the diagram is drawn: the sets are read first, then
  // painted, and the page's handlers drop what comes meanwhile.
  drawing_ = true;
  ClearGraphArea();
  layout_.reset();
  curves_ = GraphCurves{};
  shown_.clear();
  if (layout.drawable) {
    Picture1->SetScale(layout.x1, layout.y1, layout.x2 - layout.x1, layout.y2 - layout.y1);
    std::vector<int> codes;
    // Legend order, left to right, is the order in which the codes are passed on.
    for (int c = 0; c < flxInfo->Cols(); ++c) codes.push_back(int(flxInfo->ColData(c)));
    shown_ = ShownGraphCurves(codes);
    std::optional<GraphCurves> gathered;
    if (gathered_) {
      // The gathered curves get one chance and are then dropped; if take returns nothing for this
      // view, the curves are read in the ordinary way.
      gathered = gathered_->take(layout, shown_, PictureWidth());
      gathered_.reset();
    }
    curves_ = gathered ? std::move(*gathered) : ReadShownCurves(layout, shown_, PictureWidth());
    layout_ = layout;
    // drawing_ is still set here, which keeps PaintGraph from reading the curves a second time.
    PaintGraph();
  }
  drawing_ = false;
  return layout.drawable;
}

void FormF8::ClearGraphArea() {
  Picture1->Cls();
  for (QLabel* l : lblLeft) l->hide();
  for (QLabel* l : lblRight) l->hide();
  for (size_t k = 1; k < lblSetnr.size(); ++k) lblSetnr[k]->hide();
  update();
}

// Can be reached before the constructor has stored graphArea_, hence the test. The side margins
// are measured with a sample text, so they follow the font. The picture keeps at least 2 by 2
// pixels however small the area gets.
void FormF8::PlaceDiagram() {
  if (!graphArea_) return;
  const QFontMetrics fm = graphArea_->fontMetrics();
  const int gap = 4;
  const int left = fm.horizontalAdvance(QStringLiteral("-0,000")) + 2 * gap;
  const int right = fm.horizontalAdvance(QStringLiteral("-0,000")) + 2 * gap;
  const int top = fm.height() / 2 + 1;
  // "Sätze:" at the left below the diagram, clear of the value at its lower
  // edge, which reaches half its height below the edge.
  const int labelHeight = lblSet->sizeHint().height();
  // With a label and font height of 16, below is 16 - 8 = 8 and bottom is max(16 + 8, 8 + 16 + 2)
  // = 26. In an area 200 high with top = 9 the picture gets 165 rows, and the label starts at 182
  // and ends 2 pixels above the area's edge.
  const int below = labelHeight - labelHeight / 2;
  const int bottom = std::max(fm.height() + 2 * gap, below + labelHeight + gap / 2);
  Picture1->setGeometry(left, top, std::max(2, graphArea_->width() - left - right),
                        std::max(2, graphArea_->height() - top - bottom));
  // QRect's bottom() is the last row inside the rectangle, so 1 is added to get to the first row
  // below it.
  lblSet->move(gap, Picture1->geometry().bottom() + 1 + below);
}

// Draws the grid first so that the curves lie on top of it. Values of horizontal lines are
// mirrored here: with a Mirror() of 10, a line at 3 is drawn at 7. The curves' y values are used
// as they are, so they must arrive already mirrored.
void PaintGraphPicture(KCanvas& c, const GraphLayout& g, const GraphCurves& curves) {
  const double yM = g.Mirror();
  for (const GraphGridLine& l : g.vertical) {
    c.SetPen(KCanvas::Pen::Dot);
    c.Line(l.pos, g.y1, l.pos, g.y2, l.colour);
    // Back to solid after each line, or the curves would be painted with the dotted pen.
    c.SetPen(KCanvas::Pen::Solid);
  }
  for (const GraphGridLine& l : g.horizontal) {
    c.SetPen(KCanvas::Pen::Dot);
    c.Line(g.x1, yM - l.pos, g.x2, yM - l.pos, l.colour);
    c.SetPen(KCanvas::Pen::Solid);
  }
  for (const GraphCurve& curve : curves.curves) c.Polyline(curve.x, curve.y, curve.colour);
}

// At least 1, so that nobody thins curves for a width of zero.
int32_t FormF8::PictureWidth() const { return std::max(1, Picture1->width()); }

void FormF8::PaintGraph() {
  if (!layout_) return;
  const GraphLayout& g = *layout_;
  // The curves were thinned for the pixels of another width: read them again
  // for this one (the same curves in the same colours as drawn).
  if (curves_.reducedWidth != 0 && curves_.reducedWidth != PictureWidth() && !drawing_) {
    // Set around the reading so that input handled meanwhile is dropped and cannot start another
    // drawing.
    drawing_ = true;
    curves_ = ReadShownCurves(g, shown_, PictureWidth());
    drawing_ = false;
  }
  Picture1->SetScale(g.x1, g.y1, g.x2 - g.x1, g.y2 - g.y1);
  Picture1->Cls();
  Picture1->Draw([&](KCanvas& c) { PaintGraphPicture(c, g, curves_); });

  // The axis numbers, placed by their share of the picture's size.
  const QRect pic = Picture1->geometry();
  // Labels beyond the layout's list are hidden, so none remain from an earlier view with more grid
  // lines.
  for (size_t k = 0; k < lblLeft.size(); ++k) {
    const bool shown = k < g.valueLabels.size();
    lblLeft[k]->setVisible(shown);
    lblRight[k]->setVisible(shown);
    if (!shown) continue;
    const GraphAxisLabel& a = g.valueLabels[k];
    // With the picture's top at 9, a height of 165 and a fraction of 0.5 this is 9 + lround(82.5)
    // = 92; the labels are then centred on that row.
    const int y = pic.top() + int(std::lround(a.fraction * pic.height()));
    lblLeft[k]->setText(a.text);
    // The size must fit the new text before the move, which uses the label's width and height.
    lblLeft[k]->adjustSize();
    lblLeft[k]->move(pic.left() - lblLeft[k]->width() - 4, y - lblLeft[k]->height() / 2);
    lblRight[k]->setText(a.rightText);
    lblRight[k]->adjustSize();
    lblRight[k]->move(pic.right() + 4, y - lblRight[k]->height() / 2);
  }
  for (size_t k = 1; k < lblSetnr.size(); ++k) {
    const bool shown = k - 1 < g.setLabels.size();
    lblSetnr[k]->setVisible(shown);
    if (!shown) continue;
    const GraphAxisLabel& a = g.setLabels[k - 1];
    const int x = pic.left() + int(std::lround(a.fraction * pic.width()));
    lblSetnr[k]->setText(a.text);
    lblSetnr[k]->adjustSize();
    lblSetnr[k]->move(x - lblSetnr[k]->width() / 2, pic.bottom() + 3);
  }
  // The caption gives way when it would run into the first set number: ending at 44, it is hidden
  // if that label starts at 43. isVisibleTo also gives the right answer while the page itself is
  // not on screen yet, where isVisible would be false.
  lblSet->setVisible(!(lblSetnr[1]->isVisibleTo(graphArea_) &&
                       lblSet->x() + lblSet->width() > lblSetnr[1]->x()));
  lblCount[0]->setText(curves_.firstTime);
  lblCount[1]->setText(curves_.lastTime);
}

// Takes the view from the picture's scale and not from the requested range, so the history holds
// what the layout made of the request. Call it only after DrawGraph has returned true.
void FormF8::ApplyZoom() {
  history_.Add(Picture1->ScaleLeft(), Picture1->ScaleLeft() + Picture1->ScaleWidth(), Picture1->ScaleTop(),
               Picture1->ScaleTop() + Picture1->ScaleHeight());
  F8UndoRedoButtons();
}

void FormF8::cmdFullScreen_Click() {
  if (drawing_) return;
  const std::optional<ZoomRect> view = FullGraphView(St().SetViewState.SetCount, St().GraphHasNegative);
  if (!view) return;
  if (DrawGraph((*view)[0], (*view)[1], (*view)[2], (*view)[3])) ApplyZoom();
}

// Draws the current history entry again without adding a new one. Colours or curves changed in the
// legend reach the diagram this way.
void FormF8::cmdRedraw_Click() {
  if (drawing_) return;
  if (const std::optional<ZoomRect> z = history_.CurrentZoom()) DrawGraph((*z)[0], (*z)[1], (*z)[2], (*z)[3]);
  F8UndoRedoButtons();
}

void FormF8::cmdUndo_Click() {
  // Tested before the history moves; otherwise a refused drawing would leave the history a step
  // away from the diagram.
  if (drawing_) return;
  if (const std::optional<ZoomRect> z = history_.Undo()) DrawGraph((*z)[0], (*z)[1], (*z)[2], (*z)[3]);
  F8UndoRedoButtons();
}

// Like undo, it shows an entry the history already has, so ApplyZoom is not called.
void FormF8::cmdRedo_Click() {
  if (drawing_) return;
  if (const std::optional<ZoomRect> z = history_.Redo()) DrawGraph((*z)[0], (*z)[1], (*z)[2], (*z)[3]);
  F8UndoRedoButtons();
}

void FormF8::cmdHide_Click() {
  if (drawing_) return;
  // The diagram takes the legend's room, or gives it back.
  flxInfo->setVisible(flxInfo->isHidden());
  // Lays out at once, outer frame first, instead of waiting for the event loop, so the redraw does
  // not start from the old sizes.
  if (QLayout* l = fraInvisible->layout()) l->activate();
  if (QLayout* l = fraPicture->layout()) l->activate();
  cmdRedraw_Click();
}

void FormF8::cmdInfo_Click() { ShowMessageBox(LT(u"GraphHelpTexts", 9), MsgButtons::Ok, MsgIcon::None); }

// Pixel to diagram point: with ScaleLeft 1, ScaleWidth 4 and a picture 400 wide, pixel 100 becomes
// 1 + 100 * 4 / 400 = 2.
QPointF FormF8::ToDiagram(const QPointF& pixel) const {
  const double w = std::max(1, Picture1->width()), h = std::max(1, Picture1->height());
  return {Picture1->ScaleLeft() + pixel.x() * Picture1->ScaleWidth() / w,
          Picture1->ScaleTop() + pixel.y() * Picture1->ScaleHeight() / h};
}

// The inverse of ToDiagram, rounded to whole pixels: 2 becomes (2 - 1) * 400 / 4 = 100. A scale of
// zero size counts as 1 to avoid dividing by zero.
QPoint FormF8::ToPixel(double x, double y) const {
  const double sw = Picture1->ScaleWidth() == 0 ? 1 : Picture1->ScaleWidth();
  const double sh = Picture1->ScaleHeight() == 0 ? 1 : Picture1->ScaleHeight();
  return {int(std::lround((x - Picture1->ScaleLeft()) * Picture1->width() / sw)),
          int(std::lround((y - Picture1->ScaleTop()) * Picture1->height() / sh))};
}

// The corners may come in any order, as the user can drag in all directions. Both end pixels
// belong to the rectangle: from x = 30 to x = 10 the left edge is 10 and the width 21.
void FormF8::PlaceRubberBand(QPointF from, QPointF to) {
  const QPoint a = ToPixel(from.x(), from.y()), b = ToPixel(to.x(), to.y());
  const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
  const int t = std::min(a.y(), b.y()), d = std::max(a.y(), b.y());
  linTop->setGeometry(l, t, r - l + 1, 1);
  linDown->setGeometry(l, d, r - l + 1, 1);
  linLeft->setGeometry(l, t, 1, d - t + 1);
  linRight->setGeometry(r, t, 1, d - t + 1);
}

void FormF8::Picture1_MouseDown(Qt::MouseButton button, QPointF at) {
  if (drawing_ || button != Qt::LeftButton || !layout_) return;
  // Kept in diagram coordinates, like the point that ends the drag, so both can go straight into
  // ZoomRectangleView.
  bandStart_ = at;
  rubberBand_ = true;
  // Placed before it is shown, so the rectangle does not flash up where the last one was.
  PlaceRubberBand(at, at);
  for (QFrame* side : {linTop, linRight, linDown, linLeft}) {
    side->show();
    side->raise();
  }
}

void FormF8::Picture1_MouseMove(Qt::MouseButtons buttons, QPointF at) {
  if (drawing_) return;
  Picture1->setToolTip(SetUnderMouseText(at.x()));
  if ((buttons & Qt::LeftButton) && rubberBand_) PlaceRubberBand(bandStart_, at);
}

void FormF8::Picture1_MouseUp(Qt::MouseButton button, QPointF at) {
  if (drawing_) return;
  if (button == Qt::LeftButton) {
    // A release without an accepted press, such as one made while a drawing ran, must not zoom
    // from an old start point.
    if (!rubberBand_) return;
    rubberBand_ = false;
    for (QFrame* side : {linTop, linRight, linDown, linLeft}) side->hide();
    const std::optional<ZoomRect> view =
        ZoomRectangleView(bandStart_, at, Picture1->ScaleTop(), Picture1->ScaleHeight());
    // Only a view that was really drawn goes into the history.
    if (view && DrawGraph((*view)[0], (*view)[1], (*view)[2], (*view)[3])) ApplyZoom();
    return;
  }
  if (button != Qt::RightButton || !layout_) return;
  // The marker over the point, 3 % of the view's value range high.
  const int height = std::max(3, int(std::lround(0.03 * Picture1->height())));
  const QPoint p = ToPixel(at.x(), at.y());
  shpTarget->setGeometry(p.x() - shpTarget->width() / 2, p.y() - height / 2, shpTarget->width(), height);
  shpTarget->show();
  shpTarget->raise();
  const CursorValues values = ValuesAtCursor(at.x(), at.y(), Picture1->ScaleTop(), Picture1->ScaleHeight());
  // "Tabelle" closes this page: nothing of it may be touched afterwards.
  if (FormH17::ShowValues(values, this)) return;
  shpTarget->hide();
}

void FormF8::flxInfo_MouseMove(int row, int col) { ValueHeaderMouseMove(flxInfo, row, col); }

void FormF8::flxInfo_MouseUp(Qt::MouseButton button, int row, int col) {
  if (drawing_ || row < 0 || col < 0 || col >= flxInfo->Cols()) return;
  // Makes the clicked cell the current one before the click is evaluated.
  flxInfo->SetRow(row);
  flxInfo->SetCol(col);
  if (row == 1) {
    // Columns with a negative code do not react in the colour row.
    if (flxInfo->ColData(col) < 0) return;
    // A left click shows or hides the curve, a right one picks its colour.
    // The diagram shows it after the next redraw.
    if (ValueHeaderLegendClick(this, flxInfo, button, row, col)) St().ProjectFlags.ProjectModified = true;
    return;
  }
  // Only the legend is rebuilt after the dialog; the diagram keeps its curves until the next
  // drawing.
  if (row == 0 && button == Qt::RightButton && FormH3::ShowDlg(this)) FillGraphLegend();
}

bool FormF8::eventFilter(QObject* watched, QEvent* event) {
  // This branch returns in every case. The constructor installs the filter on Picture1 before
  // flxInfo exists, and adding child widgets already sends events, which must not get to the
  // flxInfo->viewport() call below.
  if (watched == Picture1) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        Picture1_MouseDown(e->button(), ToDiagram(e->position()));
        return true;
      }
      case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        Picture1_MouseMove(e->buttons(), ToDiagram(e->position()));
        // Unlike press and release, the move is passed on, so Picture1 still does its own handling
        // of it.
        return false;
      }
      case QEvent::MouseButtonRelease: {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The handler may close the page: the event ends here.
        Picture1_MouseUp(e->button(), ToDiagram(e->position()));
        return true;
      }
      default:
        return PageForm::eventFilter(watched, event);
    }
  }
  // A new width can make the scroll bar necessary or superfluous.
  if (watched == flxInfo && event->type() == QEvent::Resize) FitLegendHeight();
  if (watched == flxInfo->viewport()) {
    const ValueGridMouse to{[this](int r, int c) { flxInfo_MouseMove(r, c); }, {},
                            [this](Qt::MouseButton b, int r, int c) { flxInfo_MouseUp(b, r, c); }};
    if (RouteValueGridEvent(flxInfo, flxInfo, watched, event, to)) return true;
  }
  return PageForm::eventFilter(watched, event);
}

// Does nothing when page 8 is not loaded.
void InitPageF8(int arg) {
  if (auto* f = LoadedPage<FormF8>(8)) f->InitPage(arg);
}
