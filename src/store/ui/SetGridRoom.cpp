#include "store/ui/SetGridRoom.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QWheelEvent>
#include <cstdlib>

#include "core/ProgramState.h"
#include "platform/ExchangeScope.h"
#include "store/SetGridPaging.h"
#include "store/ui/ScrollBarPaging.h"

namespace {

// The box layout below root that holds w itself, with w's place in it.
QBoxLayout* BoxHolding(QLayout* root, const QWidget* w, int* index) {
  if (!root) return nullptr;
  for (int i = 0; i < root->count(); ++i) {
    QLayoutItem* item = root->itemAt(i);
    if (item->widget() == w) {
      *index = i;
      return qobject_cast<QBoxLayout*>(root);
    }
    if (QBoxLayout* box = BoxHolding(item->layout(), w, index)) return box;
  }
  return nullptr;
}

// Hands the vertical wheel over a grid's viewport on to the scroll bar that
// pages the grid's sets.
class SetGridWheel : public QObject {
 public:
  SetGridWheel(QAbstractScrollArea* grid, QScrollBar* bar) : QObject(grid), grid_(grid), bar_(bar) {
    grid_->viewport()->installEventFilter(this);
  }
  void SetBar(QScrollBar* bar) { bar_ = bar; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || watched != grid_->viewport() || !bar_) return false;
    auto* e = static_cast<QWheelEvent*>(event);
    // Sideways, as the grid itself tells the two apart: its columns move.
    if (std::abs(e->angleDelta().x()) > std::abs(e->angleDelta().y())) return false;
    // The same event as over the bar, at the same place on the screen.
    QWheelEvent onBar(bar_->mapFromGlobal(e->globalPosition()), e->globalPosition(), e->pixelDelta(),
                      e->angleDelta(), e->buttons(), e->modifiers(), e->phase(), e->inverted(), e->source(),
                      e->pointingDevice());
    onBar.setTimestamp(e->timestamp());
    const bool taken = QCoreApplication::sendEvent(bar_, &onBar);
    // What the bar leaves (at its end, or disabled) goes on from the grid as
    // it would from the bar.
    e->setAccepted(taken && onBar.isAccepted());
    return true;
  }

 private:
  QAbstractScrollArea* grid_;
  QPointer<QScrollBar> bar_;
};

}  // namespace

void PageSetsByWheel(QAbstractScrollArea* grid, QScrollBar* bar) {
  if (!grid) return;
  for (QObject* child : grid->children())
    if (auto* wheel = dynamic_cast<SetGridWheel*>(child)) {
      wheel->SetBar(bar);
      return;
    }
  new SetGridWheel(grid, bar);
}

SetGridRoom::SetGridRoom(QTableWidget* grid, QScrollBar* bar, int k, int captionRows, std::function<void()> refit)
    : QObject(grid), grid_(grid), bar_(bar), k_(k), captionRows_(captionRows), refit_(std::move(refit)) {
  // The bar stands at the top of a column of its own beside the grid, as
  // tall as the grid's rows at most: what it asks for at least is its own
  // least height, not the grid's, so the page can become small again after
  // it grew.
  int at = -1;
  QBoxLayout* box = bar_ && bar_->parentWidget() ? BoxHolding(bar_->parentWidget()->layout(), bar_, &at) : nullptr;
  if (box && at >= 0) {
    delete box->takeAt(at);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar_);
    column->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    box->insertLayout(at, column);
    bar_->setSizePolicy(bar_->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    inColumn_ = true;
  }
  grid_->setMinimumHeight(LeastHeight());
  grid_->setMaximumHeight(QWIDGETSIZE_MAX);
  grid_->setSizePolicy(grid_->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  grid_->installEventFilter(this);
  if (bar_) PageSetsByWheel(grid_, bar_);
}

int SetGridRoom::LeastHeight() const {
  const int h = grid_->verticalHeader()->defaultSectionSize();
  const int bar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int rows = captionRows_ + std::max(St().SetViewState.VisibleRows[k_], 1);
  return rows * h + bar + 2 * grid_->frameWidth();
}

void SetGridRoom::Fit() {
  const int h = grid_->verticalHeader()->defaultSectionSize();
  const int bar = grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int inner = grid_->height() - bar - 2 * grid_->frameWidth();
  const int barHeight = std::max(inner, 0) + 2 * grid_->frameWidth();
  if (bar_ && inColumn_) {
    bar_->setMinimumHeight(0);
    bar_->setMaximumHeight(barHeight);
  } else if (bar_) {
    bar_->setFixedHeight(barHeight);
  }
  if (h <= 0 || !grid_->isVisible()) return;
  if (FitGridRows(k_, inner / h - captionRows_) && refit_) refit_();
}

bool SetGridRoom::eventFilter(QObject* watched, QEvent* event) {
  // A new size that comes while the window waits (a measurement's reading,
  // a long operation): the page fits itself once the wait is over, since
  // its refit reads the sets.
  if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
    RunAfterWaits(this, [this] { Fit(); });
  return QObject::eventFilter(watched, event);
}

void RepageSetGrids(std::initializer_list<QScrollBar*> bars, int k, int32_t rows) {
  bool first = true;
  for (QScrollBar* b : bars) {
    ScrollBarPaging bar(b);
    {
      SuppressScope quiet;
      InitSetScrollBar(bar, k, rows - 1, rows);
    }
    if (first) KeepFirstSetInRange(bar, k, rows);
    first = false;
  }
}
