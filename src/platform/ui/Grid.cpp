#include "platform/ui/Grid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "platform/Colours.h"
#include "platform/Twips.h"

namespace {
// Draws the fixed cells with the grid's own delegate, and the grid's current
// cell as the grid draws it: with the focus while the grid has it.
class FixedCellsDelegate : public QAbstractItemDelegate {
 public:
  explicit FixedCellsDelegate(KGrid* grid) : QAbstractItemDelegate(grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    if (index == grid_->currentIndex() && (grid_->hasFocus() || grid_->viewport()->hasFocus()))
      o.state |= QStyle::State_HasFocus;
    grid_->itemDelegate()->paint(painter, o, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return grid_->itemDelegate()->sizeHint(option, index);
  }

 private:
  KGrid* grid_;
};

// Puts a table's contents at offsets x, y (pixels scrolled past), drawn
// anew where they moved.
void PutOffsets(QTableView* view, int x, int y) {
  bool moved = false;
  if (view->horizontalHeader()->offset() != x) {
    view->horizontalHeader()->setOffset(x);
    moved = true;
  }
  if (view->verticalHeader()->offset() != y) {
    view->verticalHeader()->setOffset(y);
    moved = true;
  }
  if (moved) view->viewport()->update();
}

// A view of some of a grid's fixed cells, laid over the grid's viewport. The
// grid sets its offsets; the view keeps them through its own layout passes,
// which would otherwise put them back to its own (unused) scroll bars.
class FixedCellsView : public QTableView {
 public:
  explicit FixedCellsView(KGrid* grid) : QTableView(grid) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // The mouse goes to the grid's viewport beneath, where the pages listen.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    setItemDelegate(new FixedCellsDelegate(grid));
    connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] { KeepOffsets(); });
    connect(verticalHeader(), &QHeaderView::sectionCountChanged, this, [this] { KeepOffsets(); });
  }

  void SetOffsets(int x, int y) {
    x_ = x;
    y_ = y;
    KeepOffsets();
  }

  void KeepOffsets() { PutOffsets(this, x_, y_); }

 protected:
  void updateGeometries() override {
    QTableView::updateGeometries();
    KeepOffsets();
  }
  void scrollContentsBy(int, int) override { KeepOffsets(); }
  void paintEvent(QPaintEvent* e) override {
    KeepOffsets();
    QTableView::paintEvent(e);
  }

 private:
  int x_ = 0, y_ = 0;
};

QHeaderView* HeaderOf(const QTableView* view, Qt::Orientation o) {
  return o == Qt::Horizontal ? view->horizontalHeader() : view->verticalHeader();
}
}  // namespace

KGrid::KGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The table's corner button stands between its headers, which are hidden.
  if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) corner->hide();
  verticalHeader()->setDefaultSectionSize(18);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::NoSelection);
  setWordWrap(false);
  // Sizes and counts reach the views of the fixed cells; these connections
  // come after the table's own, so the offsets are put right after its.
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    connect(HeaderOf(this, o), &QHeaderView::sectionResized, this, [this, o](int section, int, int) {
      copySection(o, section);
      putOffsets();
      if (section < fixedCount(o)) placeParts();
    });
    connect(HeaderOf(this, o), &QHeaderView::sectionCountChanged, this, [this, o](int, int) {
      copySections(o);
      putOffsets();
      placeParts();
    });
    QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, o](int action) { pageByGroove(o, action); });
  }
  SetRows(2);
  SetCols(2);
}

void KGrid::SetRows(int n) {
  n = std::max(0, n);
  setRowCount(n);
  rowData_.resize(static_cast<size_t>(n), 0);
  mergeRows_.resize(static_cast<size_t>(n), false);
  styleFixed();
}

void KGrid::SetCols(int n) {
  n = std::max(0, n);
  setColumnCount(n);
  colData_.resize(static_cast<size_t>(n), 0);
  colAlign_.resize(static_cast<size_t>(n), Qt::AlignLeft | Qt::AlignVCenter);
  styleFixed();
}

void KGrid::SetFixedRows(int n) {
  fixedRows_ = std::max(0, n);
  styleFixed();
  updateGeometries();
}
void KGrid::SetFixedCols(int n) {
  fixedCols_ = std::max(0, n);
  styleFixed();
  updateGeometries();
}

// ---- Fixed rows and columns -------------------------------------------

int KGrid::fixedCount(Qt::Orientation o) const {
  const int n = HeaderOf(this, o)->count();
  return std::min(o == Qt::Horizontal ? fixedCols_ : fixedRows_, n);
}

int KGrid::fixedLength(Qt::Orientation o) const {
  const QHeaderView* h = HeaderOf(this, o);
  int len = 0;
  for (int i = 0; i < fixedCount(o); ++i)
    if (!h->isSectionHidden(i)) len += h->sectionSize(i);
  return len;
}

int KGrid::FixedWidth() const { return std::min(fixedLength(Qt::Horizontal), viewport()->width()); }
int KGrid::FixedHeight() const { return std::min(fixedLength(Qt::Vertical), viewport()->height()); }

// The section shown first after the fixed ones at a scroll value: the
// value counts the shown sections after the fixed ones. -1 where there is
// none.
int KGrid::firstScrolled(Qt::Orientation o, int value) const {
  const QHeaderView* h = HeaderOf(this, o);
  const int n = h->count();
  int i = fixedCount(o);
  if (h->hiddenSectionCount() == 0) {
    i += std::max(0, value);
    return i < n ? i : -1;
  }
  for (int left = std::max(0, value); i < n; ++i) {
    if (h->isSectionHidden(i)) continue;
    if (left-- == 0) return i;
  }
  return -1;
}

int KGrid::valueOf(Qt::Orientation o, int section) const {
  const QHeaderView* h = HeaderOf(this, o);
  const int f = fixedCount(o);
  if (h->hiddenSectionCount() == 0) return std::max(0, section - f);
  int v = 0;
  for (int i = f; i < section && i < h->count(); ++i)
    if (!h->isSectionHidden(i)) ++v;
  return v;
}

// The room (pixels) beside (below) the fixed sections for the scrolling
// ones. Where every row and column fits without scroll bars, the room
// without them counts (as the table's own reckoning does): a bar shown now
// must not keep itself, and the other, in place.
int KGrid::room(Qt::Orientation o) const {
  QSize size = viewport()->size();
  const QSize most = maximumViewportSize();
  if (most.width() >= horizontalHeader()->length() && most.height() >= verticalHeader()->length()) size = most;
  return (o == Qt::Horizontal ? size.width() : size.height()) - fixedLength(o);
}

// The largest value: the one at which the last sections just fit into the
// room.
int KGrid::scrollMaximum(Qt::Orientation o, int room) const {
  const QHeaderView* h = HeaderOf(this, o);
  const int n = h->count(), f = fixedCount(o);
  int shown = 0;
  if (h->hiddenSectionCount() == 0) shown = n - f;
  else
    for (int i = f; i < n; ++i) shown += h->isSectionHidden(i) ? 0 : 1;
  int fit = 0;
  for (int i = n - 1, len = 0; i >= f; --i) {
    if (h->isSectionHidden(i)) continue;
    len += h->sectionSize(i);
    if (len > room) break;
    ++fit;
  }
  return std::max(0, shown - std::max(fit, 1));
}

// The sections wholly shown in the room at a value (at least one): a page
// forward goes on right after them.
int KGrid::pageAhead(Qt::Orientation o, int value, int room) const {
  const QHeaderView* h = HeaderOf(this, o);
  int fit = 0;
  const int first = firstScrolled(o, value);
  for (int i = first, len = 0; first >= 0 && i < h->count(); ++i) {
    if (h->isSectionHidden(i)) continue;
    len += h->sectionSize(i);
    if (len > room) break;
    ++fit;
  }
  return std::max(fit, 1);
}

// The sections before the first one shown at a value that fit into the room
// together (at least one): a page back ends right before that first one.
int KGrid::pageBack(Qt::Orientation o, int value, int room) const {
  const QHeaderView* h = HeaderOf(this, o);
  const int first = firstScrolled(o, value);
  int fit = 0;
  for (int i = (first < 0 ? h->count() : first) - 1, len = 0; i >= fixedCount(o); --i) {
    if (h->isSectionHidden(i)) continue;
    len += h->sectionSize(i);
    if (len > room) break;
    ++fit;
  }
  return std::max(fit, 1);
}

// A sideways page of this grid, and of its partner where it has one: the
// smaller, so that neither skips a column. Beside a grid that follows it,
// the page is cut where the follower, moved to the same value (or to its
// end), would pass over columns of its own.
int KGrid::sidewaysPage(bool back) const {
  const auto page = [back](const KGrid* g) {
    const int v = g->horizontalScrollBar()->value(), r = g->room(Qt::Horizontal);
    return back ? g->pageBack(Qt::Horizontal, v, r) : g->pageAhead(Qt::Horizontal, v, r);
  };
  if (partner_) return std::min(page(this), page(partner_));
  const int own = page(this);
  const KGrid* other = follower();
  if (!other) return own;
  const int at = horizontalScrollBar()->value();
  const int theirs = other->horizontalScrollBar()->value(), end = other->horizontalScrollBar()->maximum();
  const int step = page(other);
  // Back, the follower goes to the new value where that lies before its
  // own: no further back than its own page. Forward it passes over nothing
  // at its end or where its page reaches it.
  if (!back && (theirs >= end || theirs + step >= end)) return own;
  const int most = back ? at - (theirs - step) : theirs + step - at;
  // A follower that stands so far beyond this grid's end that it passes
  // over columns whatever this grid does keeps this one from nothing.
  return most >= 1 ? std::min(own, most) : own;
}

KGrid* KGrid::follower() const {
  return follower_ && !follower_->isHidden() && !isHidden() ? follower_.data() : nullptr;
}

// The follower to the same value, or to its end; not back from beyond this
// grid's end while this one is at it.
void KGrid::follow(int value) {
  KGrid* other = follower();
  if (!other) return;
  QScrollBar* theirs = other->horizontalScrollBar();
  if (value >= horizontalScrollBar()->maximum() && theirs->value() > value) return;
  theirs->setValue(std::min(value, theirs->maximum()));
}

int KGrid::scrolledOffset(Qt::Orientation o) const {
  const QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  const int first = firstScrolled(o, bar->value());
  if (first < 0) return 0;
  return std::max(0, HeaderOf(this, o)->sectionPosition(first) - fixedLength(o));
}

// The ranges and page steps of both bars, and the offsets that follow from
// their values. A range set here cuts a value only where it ends before it.
void KGrid::setBars() {
  QScrollBar* down = verticalScrollBar();
  QScrollBar* side = horizontalScrollBar();
  const int rows = room(Qt::Vertical);
  down->setRange(0, scrollMaximum(Qt::Vertical, rows));
  int most = scrollMaximum(Qt::Horizontal, room(Qt::Horizontal));
  if (partner_) {
    most = std::max(most, partner_->scrollMaximum(Qt::Horizontal, partner_->room(Qt::Horizontal)));
    partner_->horizontalScrollBar()->setRange(0, most);
  }
  side->setRange(0, most);
  // The page steps from the values as they stand within the new ranges.
  down->setPageStep(pageAhead(Qt::Vertical, down->value(), rows));
  const int step = sidewaysPage(false);
  side->setPageStep(step);
  if (partner_) partner_->horizontalScrollBar()->setPageStep(step);
  putOffsets();
}

// Puts the table's offsets, and those of the views of the fixed cells, where
// the values of the bars put them.
void KGrid::putOffsets() {
  const int x = scrolledOffset(Qt::Horizontal), y = scrolledOffset(Qt::Vertical);
  PutOffsets(this, x, y);
  // Unscrolled, the table draws its fixed cells in place itself; the views
  // of them are made the first time the grid scrolls.
  if ((x > 0 || y > 0) && !parts_[LeftPart] && (fixedRows_ > 0 || fixedCols_ > 0)) {
    makeParts();
    placeParts();
  }
  if (auto* v = static_cast<FixedCellsView*>(parts_[LeftPart])) v->SetOffsets(0, y);
  if (auto* v = static_cast<FixedCellsView*>(parts_[TopPart])) v->SetOffsets(x, 0);
  if (auto* v = static_cast<FixedCellsView*>(parts_[CornerPart])) v->SetOffsets(0, 0);
}

// A click into a groove pages from the values as they stand: forward right
// after the last section wholly shown, back to end right before the first.
void KGrid::pageByGroove(Qt::Orientation o, int action) {
  if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub) return;
  QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
  const bool back = action == QAbstractSlider::SliderPageStepSub;
  const int page = o == Qt::Horizontal ? sidewaysPage(back)
                   : back              ? pageBack(o, bar->value(), room(o))
                                       : pageAhead(o, bar->value(), room(o));
  bar->setSliderPosition(bar->value() + (back ? -page : page));
}

void KGrid::scrollContentsBy(int, int) {
  // The table's own step (stops its delayed scroll after a click), then the
  // offsets that keep the fixed sections out of the way.
  QTableWidget::scrollContentsBy(0, 0);
  const int oldX = horizontalHeader()->offset(), oldY = verticalHeader()->offset();
  setBars();
  const int dx = oldX - horizontalHeader()->offset(), dy = oldY - verticalHeader()->offset();
  if (dx || dy) viewport()->scroll(dx, dy);
  viewport()->update();
}

// The table's own pass would set its scroll bars first, counted over the
// whole viewport, and cut a value beyond them before the grid's ranges come:
// it is left out. What is left of it is done here: its headers are hidden
// (and its corner button with them), but it draws the rows and columns
// their lengths along the viewport reach.
void KGrid::updateGeometries() {
  if (placing_) return;
  placing_ = true;
  const QRect vp = viewport()->geometry();
  verticalHeader()->setGeometry(vp.left(), vp.top(), 0, vp.height());
  horizontalHeader()->setGeometry(vp.left(), vp.top(), vp.width(), 0);
  for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) QMetaObject::invokeMethod(h, "updateGeometries");
  setBars();
  placeParts();
  copyLook();
  placing_ = false;
  QAbstractItemView::updateGeometries();
}

void KGrid::doItemsLayout() {
  QTableWidget::doItemsLayout();
  putOffsets();
}

void KGrid::SetSidewaysPartner(KGrid* partner) {
  partner_ = partner;
  updateGeometries();
}

void KGrid::LinkSideways(KGrid* a, KGrid* b) {
  a->SetSidewaysPartner(b);
  b->SetSidewaysPartner(a);
  QObject::connect(b->horizontalScrollBar(), &QScrollBar::valueChanged, a->horizontalScrollBar(),
                   &QScrollBar::setValue);
  QObject::connect(a->horizontalScrollBar(), &QScrollBar::valueChanged, b->horizontalScrollBar(),
                   &QScrollBar::setValue);
}

void KGrid::FollowSideways(KGrid* a, KGrid* b) {
  a->follower_ = b;
  b->follower_ = a;
  for (KGrid* g : {a, b})
    QObject::connect(g->horizontalScrollBar(), &QScrollBar::valueChanged, g, [g](int value) { g->follow(value); });
  a->updateGeometries();
  b->updateGeometries();
}

void KGrid::resizeEvent(QResizeEvent* e) {
  QTableWidget::resizeEvent(e);
  placeParts();
}

bool KGrid::viewportEvent(QEvent* e) {
  if (e->type() == QEvent::Resize) placeParts();
  return QTableWidget::viewportEvent(e);
}

// The current cell among the fixed ones shows the focus as the grid does.
void KGrid::focusInEvent(QFocusEvent* e) {
  QTableWidget::focusInEvent(e);
  for (QTableView* p : parts_)
    if (p) p->viewport()->update();
}

void KGrid::focusOutEvent(QFocusEvent* e) {
  QTableWidget::focusOutEvent(e);
  for (QTableView* p : parts_)
    if (p) p->viewport()->update();
}

void KGrid::makeParts() {
  if (parts_[LeftPart]) return;
  for (auto& p : parts_) {
    p = new FixedCellsView(this);
    p->hide();
  }
  copyLook();
  copySections(Qt::Horizontal);
  copySections(Qt::Vertical);
  for (const auto& [at, size] : spans_)
    if (rowSpan(at.first, at.second) == size.first && columnSpan(at.first, at.second) == size.second)
      for (QTableView* p : parts_) p->setSpan(at.first, at.second, size.first, size.second);
}

void KGrid::placeParts() {
  if (!parts_[LeftPart]) return;
  const QRect vp = viewport()->geometry();
  const int w = FixedWidth(), h = FixedHeight();
  const QRect rects[3] = {QRect(vp.x(), vp.y(), w, vp.height()), QRect(vp.x(), vp.y(), vp.width(), h),
                          QRect(vp.x(), vp.y(), w, h)};
  for (int i = 0; i < 3; ++i) {
    QTableView* p = parts_[static_cast<size_t>(i)];
    const bool shown = rects[i].width() > 0 && rects[i].height() > 0;
    if (shown) {
      p->setGeometry(rects[i]);
      p->raise();
    }
    p->setVisible(shown);
  }
}

void KGrid::copySection(Qt::Orientation o, int section) {
  const QHeaderView* h = HeaderOf(this, o);
  for (QTableView* p : parts_) {
    if (!p) continue;
    QHeaderView* ph = HeaderOf(p, o);
    if (section < 0 || section >= ph->count()) continue;
    const bool hidden = h->isSectionHidden(section);
    if (ph->isSectionHidden(section) != hidden) ph->setSectionHidden(section, hidden);
    if (!hidden && ph->sectionSize(section) != h->sectionSize(section)) ph->resizeSection(section, h->sectionSize(section));
  }
}

void KGrid::copySections(Qt::Orientation o) {
  if (!parts_[LeftPart]) return;
  const QHeaderView* h = HeaderOf(this, o);
  for (QTableView* p : parts_) {
    QHeaderView* ph = HeaderOf(p, o);
    ph->setMinimumSectionSize(h->minimumSectionSize());
    ph->setDefaultSectionSize(h->defaultSectionSize());
  }
  for (int i = 0; i < h->count(); ++i) copySection(o, i);
}

void KGrid::copyLook() {
  for (QTableView* p : parts_) {
    if (!p) continue;
    if (p->showGrid() != showGrid()) p->setShowGrid(showGrid());
    if (p->gridStyle() != gridStyle()) p->setGridStyle(gridStyle());
    if (p->wordWrap() != wordWrap()) p->setWordWrap(wordWrap());
    if (p->textElideMode() != textElideMode()) p->setTextElideMode(textElideMode());
    if (p->iconSize() != iconSize()) p->setIconSize(iconSize());
    if (p->alternatingRowColors() != alternatingRowColors()) p->setAlternatingRowColors(alternatingRowColors());
  }
}

QTableView* KGrid::partAt(const QPoint& pos) const {
  if (!parts_[LeftPart]) return nullptr;
  const bool inCols = pos.x() >= 0 && pos.x() < FixedWidth(), inRows = pos.y() >= 0 && pos.y() < FixedHeight();
  QTableView* p = inCols && inRows ? parts_[CornerPart] : inRows ? parts_[TopPart] : inCols ? parts_[LeftPart] : nullptr;
  return p && !p->isHidden() ? p : nullptr;
}

QTableView* KGrid::partOf(int r, int c) const {
  if (!parts_[LeftPart]) return nullptr;
  const bool fr = r < fixedRows_, fc = c < fixedCols_;
  QTableView* p = fr && fc ? parts_[CornerPart] : fr ? parts_[TopPart] : fc ? parts_[LeftPart] : nullptr;
  return p && !p->isHidden() ? p : nullptr;
}

int KGrid::RowAt(int y) const {
  if (y >= 0 && y < FixedHeight()) {
    const QHeaderView* h = verticalHeader();
    for (int i = 0; i < fixedCount(Qt::Vertical); ++i)
      if (!h->isSectionHidden(i) && y >= h->sectionPosition(i) && y < h->sectionPosition(i) + h->sectionSize(i)) return i;
  }
  return rowAt(y);
}

int KGrid::ColAt(int x) const {
  if (x >= 0 && x < FixedWidth()) {
    const QHeaderView* h = horizontalHeader();
    for (int i = 0; i < fixedCount(Qt::Horizontal); ++i)
      if (!h->isSectionHidden(i) && x >= h->sectionPosition(i) && x < h->sectionPosition(i) + h->sectionSize(i)) return i;
  }
  return columnAt(x);
}

QModelIndex KGrid::indexAt(const QPoint& pos) const {
  if (QTableView* p = partAt(pos)) return p->indexAt(p->mapFrom(this, viewport()->mapTo(this, pos)));
  return QTableWidget::indexAt(pos);
}

QRect KGrid::visualRect(const QModelIndex& index) const {
  if (!index.isValid()) return QTableWidget::visualRect(index);
  if (QTableView* p = partOf(index.row(), index.column())) {
    const QPoint at = viewport()->mapFrom(this, p->mapTo(this, QPoint(0, 0)));
    return p->visualRect(index).translated(at);
  }
  return QTableWidget::visualRect(index);
}

void KGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.model() != model()) return;
  // A grid not yet shown has its ranges still to come; without them the
  // value would be cut to nothing.
  executeDelayedItemsLayout();
  for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
    const int section = o == Qt::Horizontal ? index.column() : index.row();
    const QHeaderView* h = HeaderOf(this, o);
    if (section < fixedCount(o) || section >= h->count() || h->isSectionHidden(section)) continue;
    QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int avail = room(o);
    const int end = h->sectionPosition(section) + h->sectionSize(section);
    // The length from the first scrolled section to the end of this one.
    const auto reach = [&](int value) {
      const int first = firstScrolled(o, value);
      return first < 0 ? end : end - h->sectionPosition(first);
    };
    const int want = valueOf(o, section);
    ScrollHint how = hint;
    if (o == Qt::Horizontal && how != PositionAtCenter) how = EnsureVisible;
    int v = bar->value();
    switch (how) {
      case PositionAtTop:
        v = want;
        break;
      case PositionAtBottom:
        v = want;
        while (v > 0 && reach(v - 1) <= avail) --v;
        break;
      case PositionAtCenter:
        v = want;
        while (v > 0 && reach(v - 1) - h->sectionSize(section) / 2 <= avail / 2) --v;
        break;
      case EnsureVisible:
        if (want < v) {
          v = want;
        } else if (reach(v) > avail) {
          v = want;
          while (v > 0 && reach(v - 1) <= avail) --v;
        }
        break;
    }
    bar->setValue(v);
  }
}

int KGrid::shownStep(Qt::Orientation o, int section, int by) const {
  const QHeaderView* h = HeaderOf(this, o);
  const int f = fixedCount(o), n = h->count();
  if (section < f || section >= n || h->isSectionHidden(section)) {
    const QScrollBar* bar = o == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    const int first = firstScrolled(o, bar->value());
    return first >= 0 ? first : firstScrolled(o, 0);
  }
  const int dir = by < 0 ? -1 : 1;
  for (int left = by < 0 ? -by : by, i = section + dir; left > 0 && i >= f && i < n; i += dir)
    if (!h->isSectionHidden(i)) {
      section = i;
      --left;
    }
  return section;
}

QModelIndex KGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  // The ranges and page steps as the grid stands.
  executeDelayedItemsLayout();
  const QModelIndex at = currentIndex();
  const int atRow = at.isValid() ? at.row() : -1, atCol = at.isValid() ? at.column() : -1;
  // A current cell among the fixed ones (or none) comes to the first row or
  // column shown beside them, and goes no further that way.
  int r = shownStep(Qt::Vertical, atRow, 0), c = shownStep(Qt::Horizontal, atCol, 0);
  if (r < 0 || c < 0) return QModelIndex();
  const bool rowIn = r == atRow, colIn = c == atCol;
  const int rows = rowCount(), cols = columnCount();
  const bool ctrl = modifiers & Qt::ControlModifier;
  switch (action) {
    case MoveUp:
      if (rowIn) r = shownStep(Qt::Vertical, r, -1);
      break;
    case MoveDown:
      if (rowIn) r = shownStep(Qt::Vertical, r, 1);
      break;
    case MoveLeft:
      if (colIn) c = shownStep(Qt::Horizontal, c, -1);
      break;
    case MoveRight:
      if (colIn) c = shownStep(Qt::Horizontal, c, 1);
      break;
    case MoveHome:
      c = firstScrolled(Qt::Horizontal, 0);
      if (ctrl) r = firstScrolled(Qt::Vertical, 0);
      break;
    case MoveEnd:
      c = shownStep(Qt::Horizontal, c, cols);
      if (ctrl) r = shownStep(Qt::Vertical, r, rows);
      break;
    case MovePageUp:
    case MovePageDown:
      // As a click into the groove pages: down by the rows wholly shown
      // below the fixed ones, up to the rows that end right before the first
      // one shown (at the top, where there are none, by the rows shown); the
      // current row moves by as many, so that it keeps its place.
      if (rowIn) {
        QScrollBar* bar = verticalScrollBar();
        const bool up = action == MovePageUp;
        const int page = up && bar->value() > 0 ? pageBack(Qt::Vertical, bar->value(), room(Qt::Vertical))
                                                : pageAhead(Qt::Vertical, bar->value(), room(Qt::Vertical));
        const int by = up ? -page : page;
        r = shownStep(Qt::Vertical, r, by);
        bar->setValue(bar->value() + by);
      }
      break;
    case MoveNext:
      if (colIn && shownStep(Qt::Horizontal, c, 1) != c) c = shownStep(Qt::Horizontal, c, 1);
      else if (colIn && rowIn && shownStep(Qt::Vertical, r, 1) != r) {
        r = shownStep(Qt::Vertical, r, 1);
        c = firstScrolled(Qt::Horizontal, 0);
      }
      break;
    case MovePrevious:
      if (colIn && shownStep(Qt::Horizontal, c, -1) != c) c = shownStep(Qt::Horizontal, c, -1);
      else if (colIn && rowIn && shownStep(Qt::Vertical, r, -1) != r) {
        r = shownStep(Qt::Vertical, r, -1);
        c = shownStep(Qt::Horizontal, c, cols);
      }
      break;
  }
  const QModelIndex to = model()->index(r, c);
  // Into view also where it stays the current cell.
  scrollTo(to);
  return to;
}

void KGrid::setSpan(int r, int c, int rows, int cols) {
  QTableWidget::setSpan(r, c, rows, cols);
  if (rows > 1 || cols > 1) spans_[{r, c}] = {rows, cols};
  else spans_.erase({r, c});
  for (QTableView* p : parts_)
    if (p) p->setSpan(r, c, rows, cols);
}

void KGrid::clearSpans() {
  QTableWidget::clearSpans();
  spans_.clear();
  for (QTableView* p : parts_)
    if (p) p->clearSpans();
}

QTableWidgetItem* KGrid::cell(int r, int c) {
  if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return nullptr;
  QTableWidgetItem* it = item(r, c);
  if (!it) {
    it = new QTableWidgetItem();
    const bool fixed = r < fixedRows_ || c < fixedCols_;
    it->setTextAlignment(fixed ? Qt::AlignLeft | Qt::AlignVCenter
                               : colAlign_[static_cast<size_t>(c)]);
    if (fixed) it->setBackground(palette().color(QPalette::Button));
    setItem(r, c, it);
  }
  return it;
}

const QTableWidgetItem* KGrid::cell(int r, int c) const {
  if (r < 0 || c < 0 || r >= rowCount() || c >= columnCount()) return nullptr;
  return item(r, c);
}

void KGrid::styleFixed() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c) {
      QTableWidgetItem* it = item(r, c);
      if (!it) continue;
      if (r < fixedRows_ || c < fixedCols_) it->setBackground(palette().color(QPalette::Button));
      else it->setBackground(QBrush());
    }
}

QString KGrid::TextMatrix(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  return it ? it->text() : QString();
}

void KGrid::SetTextMatrix(int r, int c, const QString& text) {
  if (QTableWidgetItem* it = cell(r, c)) it->setText(text);
  if (r >= 0 && r < rowCount() && mergeRows_[static_cast<size_t>(r)]) applyMerge(r);
}

void KGrid::SetCellForeColour(int r, int c, int32_t colour) {
  if (QTableWidgetItem* it = cell(r, c)) it->setForeground(ColourFromNumber(colour));
}

int32_t KGrid::CellForeColour(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  if (!it || it->foreground().style() == Qt::NoBrush) return 0;
  return NumberFromColour(it->foreground().color());
}

void KGrid::SetCellBackColour(int r, int c, int32_t colour) {
  if (QTableWidgetItem* it = cell(r, c)) it->setBackground(ColourFromNumber(colour));
}

void KGrid::SetCellAlignment(int r, int c, Qt::Alignment a) {
  if (QTableWidgetItem* it = cell(r, c)) it->setTextAlignment(a);
}

Qt::Alignment KGrid::CellAlignment(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  if (!it) return (r < fixedRows_ || c < fixedCols_ || c >= static_cast<int>(colAlign_.size()))
                      ? Qt::AlignLeft | Qt::AlignVCenter
                      : colAlign_[static_cast<size_t>(c)];
  return Qt::Alignment(it->textAlignment());
}

void KGrid::SetCellPicture(int r, int c, const QImage& picture) {
  if (QTableWidgetItem* it = cell(r, c)) {
    it->setData(Qt::DecorationRole, picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture)));
    it->setData(Qt::UserRole + 1, picture);
  }
}

QImage KGrid::CellPicture(int r, int c) const {
  const QTableWidgetItem* it = cell(r, c);
  return it ? it->data(Qt::UserRole + 1).value<QImage>() : QImage();
}

void KGrid::SetColWidthTwips(int c, int twips) {
  if (c >= 0 && c < columnCount()) setColumnWidth(c, TwipsToPixelsX(twips));
}

int KGrid::ColWidthTwips(int c) const {
  return (c >= 0 && c < columnCount()) ? static_cast<int>(PixelsToTwipsX(columnWidth(c))) : 0;
}

int KGrid::OwnCellsWidth(int c) const {
  int need = 0;
  if (c < 0 || c >= columnCount()) return need;
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  for (int r = 0; r < rowCount(); ++r) {
    if (MergeRow(r) || columnSpan(r, c) > 1 || TextMatrix(r, c).isEmpty()) continue;
    // The delegate's measure, and the text's advance with the cell margins
    // and a pixel on each side: the measures differ by a pixel of rounding
    // between a grid not yet shown and one on the screen.
    const QTableWidgetItem* it = item(r, c);
    const int text = QFontMetrics(it ? it->font() : font()).horizontalAdvance(TextMatrix(r, c)) + 2 * margin + 2;
    need = std::max({need, sizeHintForIndex(model()->index(r, c)).width(), text});
  }
  return need;
}

void KGrid::WidenColumnsToCells() {
  for (int c = 0; c < columnCount(); ++c)
    if (!isColumnHidden(c) && columnWidth(c) > 0 && OwnCellsWidth(c) > columnWidth(c)) setColumnWidth(c, OwnCellsWidth(c));
}

void KGrid::SetColAlignment(int c, Qt::Alignment a) {
  if (c < 0 || c >= columnCount()) return;
  colAlign_[static_cast<size_t>(c)] = a;
  for (int r = fixedRows_; r < rowCount(); ++r)
    if (QTableWidgetItem* it = item(r, c)) it->setTextAlignment(a);
}

Qt::Alignment KGrid::ColAlignment(int c) const {
  return (c >= 0 && c < columnCount()) ? colAlign_[static_cast<size_t>(c)] : Qt::Alignment();
}

void KGrid::SetColData(int c, int64_t v) {
  if (c >= 0 && c < columnCount()) colData_[static_cast<size_t>(c)] = v;
}
int64_t KGrid::ColData(int c) const {
  return (c >= 0 && c < columnCount()) ? colData_[static_cast<size_t>(c)] : 0;
}
void KGrid::SetRowData(int r, int64_t v) {
  if (r >= 0 && r < rowCount()) rowData_[static_cast<size_t>(r)] = v;
}
int64_t KGrid::RowData(int r) const {
  return (r >= 0 && r < rowCount()) ? rowData_[static_cast<size_t>(r)] : 0;
}

void KGrid::SetMergeRow(int r, bool merge) {
  if (r < 0 || r >= rowCount()) return;
  mergeRows_[static_cast<size_t>(r)] = merge;
  applyMerge(r);
}

bool KGrid::MergeRow(int r) const {
  return r >= 0 && r < rowCount() && mergeRows_[static_cast<size_t>(r)];
}

void KGrid::applyMerge(int r) {
  // Reset the spans of the row, then join runs of equal non-empty texts.
  for (int c = 0; c < columnCount(); ++c)
    if (columnSpan(r, c) > 1) setSpan(r, c, 1, 1);
  if (!mergeRows_[static_cast<size_t>(r)]) return;
  int c = 0;
  while (c < columnCount()) {
    int e = c + 1;
    const QString t = TextMatrix(r, c);
    while (e < columnCount() && !t.isEmpty() && TextMatrix(r, e) == t) ++e;
    if (e - c > 1) setSpan(r, c, 1, e - c);
    c = e;
  }
}

void KGrid::Clear() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) {
        it->setText(QString());
        it->setData(Qt::DecorationRole, QVariant());
        it->setData(Qt::UserRole + 1, QVariant());
      }
}
