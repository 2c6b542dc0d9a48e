#pragma once
// A grid as the user sees it, read from its pixels, for tests that scroll a
// grid and look at what stays where: the lines drawn in the grid colour, the
// whole columns between them with their pictures and their left edges on the
// screen, and the mouse and the wheel handed to the window under the pointer
// as the window system hands them on (to the widget the window finds there).
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QWheelEvent>
#include <QWindow>
#include <map>
#include <vector>

namespace grid_lines_seen {

// The widget's picture as it is drawn now, its children included.
inline QImage Picture(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The colour the style draws a table's grid lines in.
inline QRgb LineColour(const QTableView* grid) {
  QStyleOptionViewItem o;
  o.initFrom(grid);
  return QColor::fromRgba(QRgb(grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &o, grid))).rgb();
}

inline bool Same(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// The x of each pixel column of area (picture coordinates) drawn in colour
// from the area's top to its bottom.
inline std::vector<int> VerticalLines(const QImage& picture, const QRect& area, QRgb colour) {
  std::vector<int> xs;
  const QRect a = area & picture.rect();
  for (int x = a.left(); x <= a.right(); ++x) {
    bool line = true;
    for (int y = a.top(); y <= a.bottom() && line; ++y) line = Same(picture.pixel(x, y), colour);
    if (line) xs.push_back(x);
  }
  return xs;
}

// The y of each pixel row of area drawn in colour from its left to its right.
inline std::vector<int> HorizontalLines(const QImage& picture, const QRect& area, QRgb colour) {
  std::vector<int> ys;
  const QRect a = area & picture.rect();
  for (int y = a.top(); y <= a.bottom(); ++y) {
    bool line = true;
    for (int x = a.left(); x <= a.right() && line; ++x) line = Same(picture.pixel(x, y), colour);
    if (line) ys.push_back(y);
  }
  return ys;
}

// The table's own drawing of its viewport, without what is laid over it:
// where the grid is not scrolled, its fixed cells as the table draws them
// at their places, each beside the rest of its row and above the rest of
// its column.
inline QImage TableDrawing(QAbstractScrollArea* grid) {
  QImage out(grid->viewport()->size(), QImage::Format_RGB32);
  out.fill(Qt::black);
  grid->viewport()->render(&out, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  return out;
}

// The viewport of a grid in the coordinates of the grid's picture.
inline QRect ViewportArea(const QAbstractScrollArea* grid) { return grid->viewport()->geometry(); }

// The columns a grid shows whole, left to right, as its lines part them: a
// column reaches from the pixel after the line left of it (or the
// viewport's left edge) to its own line at its right.
struct Columns {
  std::vector<int> lefts;        // the left edge's x on the screen
  std::vector<int> widths;       // with its line
  std::vector<QImage> pictures;  // over the viewport's height, with its line
  int cutLeft = -1;              // x on the screen of a column cut by the right edge; -1: none
  int cutRight = -1;             // the last x of the cut column on the screen
  size_t size() const { return lefts.size(); }
};

// The columns of the grid's picture whose lines run through the rows from
// bandTop to bandBottom (viewport coordinates, bottom excluded).
inline Columns SeeColumns(const QAbstractScrollArea* grid, const QImage& picture, QRgb colour, int bandTop,
                          int bandBottom) {
  Columns out;
  const QRect view = ViewportArea(grid);
  const QRect band(view.left(), view.top() + bandTop, view.width(), bandBottom - bandTop);
  const int toScreen = grid->mapToGlobal(QPoint(0, 0)).x();
  int previous = view.left() - 1;
  for (int x : VerticalLines(picture, band, colour)) {
    out.lefts.push_back(toScreen + previous + 1);
    out.widths.push_back(x - previous);
    out.pictures.push_back(picture.copy(previous + 1, view.top(), x - previous, view.height()));
    previous = x;
  }
  if (previous < view.right()) {
    out.cutLeft = toScreen + previous + 1;
    out.cutRight = toScreen + view.right();
  }
  return out;
}

// The numbers of the columns seen, found by their pictures among known
// (number -> picture): the first `fixed` are the fixed columns 0.., the
// others run on from the one number whose pictures they all match. Empty
// when they match none or more than one; why then says what was seen.
inline std::vector<int> Identify(const Columns& seen, const std::map<int, QImage>& known, int fixed, QString* why) {
  std::vector<int> ids;
  if (int(seen.size()) < fixed) {
    *why = QStringLiteral("%1 whole columns seen, fewer than the %2 fixed ones").arg(seen.size()).arg(fixed);
    return {};
  }
  for (int k = 0; k < fixed; ++k) {
    const auto it = known.find(k);
    if (it == known.end() || it->second != seen.pictures[size_t(k)]) {
      *why = QStringLiteral("the fixed column %1 is not the one it was").arg(k);
      return {};
    }
    ids.push_back(k);
  }
  std::vector<int> starts;
  for (const auto& [first, picture] : known) {
    if (first < fixed) continue;
    bool all = true;
    for (size_t k = size_t(fixed); k < seen.size() && all; ++k) {
      const auto it = known.find(first + int(k) - fixed);
      all = it != known.end() && it->second == seen.pictures[k];
    }
    if (all) starts.push_back(first);
  }
  if (seen.size() == size_t(fixed)) return ids;
  if (starts.size() != 1) {
    *why = QStringLiteral("the %1 scrolled columns seen match %2 places among the %3 columns known")
               .arg(seen.size() - size_t(fixed))
               .arg(starts.size())
               .arg(known.size());
    return {};
  }
  for (size_t k = size_t(fixed); k < seen.size(); ++k) ids.push_back(starts.front() + int(k) - fixed);
  return ids;
}

// The numbers of the columns seen now, after a move of the columns to the
// left (or none) from those seen before with their numbers: the scrolled
// columns seen in both are matched by their pictures; those that came in at
// the right are added to known. Empty when no move fits; why then says so.
inline std::vector<int> Follow(const Columns& before, const std::vector<int>& ids, const Columns& now, int fixed,
                               std::map<int, QImage>& known, QString* why) {
  std::vector<int> out;
  if (int(now.size()) <= fixed || int(before.size()) <= fixed) {
    *why = QStringLiteral("no scrolled column seen whole");
    return {};
  }
  for (int k = 0; k < fixed; ++k) {
    if (now.pictures[size_t(k)] != before.pictures[size_t(k)]) {
      *why = QStringLiteral("the fixed column %1 changed").arg(k);
      return {};
    }
    out.push_back(k);
  }
  // The smallest shift d (columns gone at the left) under which every column
  // seen in both pictures is the same.
  for (size_t d = 0; d + size_t(fixed) < before.size(); ++d) {
    bool all = true;
    for (size_t k = size_t(fixed); k < now.size() && k + d < before.size() && all; ++k)
      all = now.pictures[k] == before.pictures[k + d];
    if (!all) continue;
    for (size_t k = size_t(fixed); k < now.size(); ++k) {
      const int id = ids[size_t(fixed)] + int(d + k) - fixed;
      out.push_back(id);
      const auto it = known.find(id);
      if (it == known.end()) {
        known[id] = now.pictures[k];
      } else if (it->second != now.pictures[k]) {
        *why = QStringLiteral("column %1 looks other than before").arg(id);
        return {};
      }
    }
    return out;
  }
  *why = QStringLiteral("the columns seen fit no move of the columns seen before");
  return {};
}

// The window that holds w, and the point `at` of w in its coordinates.
inline QPointF InWindow(QWidget* w, QPoint at) { return w->window()->mapFromGlobal(w->mapToGlobal(QPointF(at))); }

// The widget the window finds under the point `at` of w, as it does for the
// mouse: widgets transparent for the mouse are passed by.
inline QWidget* UnderPointer(QWidget* w, QPoint at) {
  QWidget* top = w->window();
  QWidget* found = top->childAt(InWindow(w, at).toPoint());
  return found ? found : top;
}

// A mouse event at `at` of w handed to w's window, which hands it on.
inline void MouseToWindow(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  const QPointF local = InWindow(w, at);
  const QPointF global = w->mapToGlobal(QPointF(at));
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent e(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                Qt::NoModifier);
  QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
}

inline void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  MouseToWindow(w, QEvent::MouseButtonPress, at, button);
  MouseToWindow(w, QEvent::MouseButtonRelease, at, button);
}

inline void DoubleClick(QWidget* w, QPoint at) {
  Click(w, at);
  MouseToWindow(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
  MouseToWindow(w, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

// The mouse pressed at `from` of w, moved to `to` and released there.
inline void Drag(QWidget* w, QPoint from, QPoint to) {
  MouseToWindow(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
  MouseToWindow(w, QEvent::MouseMove, to, Qt::LeftButton);
  MouseToWindow(w, QEvent::MouseButtonRelease, to, Qt::LeftButton);
}

// A turn of the wheel (angle: 120 a notch) at `at` of w, handed to w's
// window; true when a widget took it.
inline bool Wheel(QWidget* w, QPoint at, QPoint angle) {
  const QPointF local = InWindow(w, at);
  QWheelEvent e(local, w->mapToGlobal(QPointF(at)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
  return e.isAccepted();
}

}  // namespace grid_lines_seen
