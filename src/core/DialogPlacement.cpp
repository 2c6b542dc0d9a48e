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

namespace {
// The area cut to the screen along each side that is longer than the
// screen's: that side then covers the screen's whole length.
QRect CutToScreen(const QRect& area, const QRect& screen) {
  QRect out = area;
  if (area.width() > screen.width()) {
    out.setLeft(screen.left());
    out.setWidth(screen.width());
  }
  if (area.height() > screen.height()) {
    out.setTop(screen.top());
    out.setHeight(screen.height());
  }
  return out;
}
}  // namespace

QRect MainWindowOpeningArea(const QRect& stored, const QList<QRect>& screens, const QRect& home) {
  // The strip along the top edge that must be reachable: as wide as a title
  // with its buttons, as high as a menu bar.
  const QRect strip(stored.x(), stored.y(), stored.width(), std::min(stored.height(), 20));
  const int reachable = std::min(stored.width(), 100);
  // The window opens on the screen that holds most of the strip.
  const QRect* on = nullptr;
  qint64 most = -1;
  for (const QRect& screen : screens) {
    const QRect common = screen.intersected(strip);
    if (common.width() < reachable || common.height() < strip.height()) continue;
    const qint64 held = qint64(common.width()) * common.height();
    if (held > most) {
      most = held;
      on = &screen;
    }
  }
  if (on) return CutToScreen(stored, *on);
  if (home.isEmpty()) return stored;
  QRect out(QPoint(0, 0), stored.size().boundedTo(home.size()));
  out.moveCenter(home.center());
  return out;
}
