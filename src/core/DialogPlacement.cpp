#include "core/DialogPlacement.h"

#include <algorithm>

QPoint DialogFramePosition(QSize size, const QMargins& frame, QPoint remembered, bool first,
                           const QRect& mainWindow, const QRect& screen) {
  const QSize outer = size.grownBy(frame);
  QPoint at = remembered;
  if (first) {
    const QRect around = mainWindow.isEmpty() ? screen : mainWindow;
    at = around.center() - QPoint(outer.width() / 2, outer.height() / 2);
  }
  if (screen.isEmpty()) return at;
  // Right and bottom edge first, so that the left and top edge win when the
  // dialog is larger than the screen.
  at.setX(std::min(at.x(), screen.x() + screen.width() - outer.width()));
  at.setY(std::min(at.y(), screen.y() + screen.height() - outer.height()));
  at.setX(std::max(at.x(), screen.x()));
  at.setY(std::max(at.y(), screen.y()));
  return at;
}
