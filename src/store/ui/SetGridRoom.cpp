#include "store/ui/SetGridRoom.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include "core/ProgramState.h"
#include "store/SetGridPaging.h"
#include "store/ui/ScrollBarPaging.h"

SetGridRoom::SetGridRoom(QTableWidget* grid, QScrollBar* bar, int k, int captionRows, std::function<void()> refit)
    : QObject(grid), grid_(grid), bar_(bar), k_(k), captionRows_(captionRows), refit_(std::move(refit)) {
  grid_->setMinimumHeight(LeastHeight());
  grid_->setMaximumHeight(QWIDGETSIZE_MAX);
  grid_->setSizePolicy(grid_->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  grid_->installEventFilter(this);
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
  if (bar_) bar_->setFixedHeight(std::max(inner, 0) + 2 * grid_->frameWidth());
  if (h <= 0 || !grid_->isVisible()) return;
  if (FitGridRows(k_, inner / h - captionRows_) && refit_) refit_();
}

bool SetGridRoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) Fit();
  return QObject::eventFilter(watched, event);
}

void RepageSetGrids(std::initializer_list<QScrollBar*> bars, int k, int32_t rows) {
  bool first = true;
  for (QScrollBar* b : bars) {
    ScrollBarPaging bar(b);
    {
      SuppressScope quiet;
      InitSetScrollBar(bar, k, rows - 1);
    }
    if (first) KeepFirstSetInRange(bar, k, rows);
    first = false;
  }
}
