#pragma once
// The fixed rows and columns of a grid as the user sees them. The grid is
// pictured (QWidget::grab) as it stands in its page and, for a reference,
// made large enough for a moment to show every cell without scrolling.
// After the grid is moved to its far right or its bottom, every cell it
// shows whole must look as the same cell looks in the reference, at the
// place the move gives it: the fixed columns at the left edge, the fixed rows
// at the top, right of the fixed columns the column FixedCols() + the value
// of the horizontal bar, below the fixed rows the row FixedRows() + the
// value of the vertical bar. The fixed part of the picture (the fixed
// columns' strip when the grid moved sideways, the fixed rows' strip when it
// moved down, their corner when it moved both ways) must not change at all.
// Clicks go to the widget the mouse lands on at that point of the window.
#include <QAbstractSlider>
#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Grid.h"

namespace fixed_cell_shots {

inline void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// The widget's picture as it is drawn on the screen, its children included.
inline QImage Shot(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The part r (in the pictured widget's coordinates) of a picture.
inline QImage Part(const QImage& shot, const QRect& r) {
  const qreal d = shot.devicePixelRatio();
  return shot.copy(QRect(qRound(r.x() * d), qRound(r.y() * d), qRound(r.width() * d), qRound(r.height() * d)));
}

inline QScrollBar* Bar(const KGrid* g, Qt::Orientation o) {
  return o == Qt::Horizontal ? g->horizontalScrollBar() : g->verticalScrollBar();
}

// Whether the user can move the grid that way: its bar is on and has room.
inline bool Scrolls(const KGrid* g, Qt::Orientation o) {
  const Qt::ScrollBarPolicy p = o == Qt::Horizontal ? g->horizontalScrollBarPolicy() : g->verticalScrollBarPolicy();
  return p != Qt::ScrollBarAlwaysOff && Bar(g, o)->maximum() > Bar(g, o)->minimum();
}

// Both bars at their start, the grid drawn.
inline void Home(KGrid* g) {
  Bar(g, Qt::Horizontal)->setValue(Bar(g, Qt::Horizontal)->minimum());
  Bar(g, Qt::Vertical)->setValue(Bar(g, Qt::Vertical)->minimum());
  Settle();
}

// The bar taken to its end as its End key does.
inline void ToEnd(KGrid* g, Qt::Orientation o) {
  Bar(g, o)->triggerAction(QAbstractSlider::SliderToMaximum);
  Settle();
}

// Where the cells stand in the viewport with the bars at across and down:
// the fixed ones first, then the others from FixedCols() + across and
// FixedRows() + down on. At the end of a bar a table may instead show its
// last column (row) at the end of its view: atEnd lays the cells out so in
// that direction. A width or height of 0: not shown whole (scrolled away or
// partly under the fixed cells).
struct Cells {
  std::vector<int> x, w, y, h;
  QRect rect(int r, int c) const { return QRect(x[size_t(c)], y[size_t(r)], w[size_t(c)], h[size_t(r)]); }
  int fixedWidth = 0, fixedHeight = 0;
};

inline void PlaceLine(std::vector<int>& at, std::vector<int>& size, const std::vector<int>& lengths, int fixed,
                      int first, bool atEnd, int view, int* fixedLength) {
  const int n = int(lengths.size());
  at.assign(size_t(n), 0);
  size.assign(size_t(n), 0);
  int edge = 0;
  for (int i = 0; i < fixed && i < n; ++i) {
    at[size_t(i)] = edge;
    size[size_t(i)] = lengths[size_t(i)];
    edge += lengths[size_t(i)];
  }
  *fixedLength = edge;
  if (!atEnd) {
    for (int i = fixed + first; i < n; ++i) {
      at[size_t(i)] = edge;
      size[size_t(i)] = lengths[size_t(i)];
      edge += lengths[size_t(i)];
    }
    return;
  }
  int end = view;
  for (int i = n - 1; i >= fixed; --i) {
    end -= lengths[size_t(i)];
    if (end < *fixedLength) break;
    at[size_t(i)] = end;
    size[size_t(i)] = lengths[size_t(i)];
  }
}

inline Cells CellsAt(const KGrid* g, int across, int down, bool endAcross = false, bool endDown = false) {
  Cells cells;
  std::vector<int> widths, heights;
  for (int c = 0; c < g->Cols(); ++c) widths.push_back(g->isColumnHidden(c) ? 0 : g->columnWidth(c));
  for (int r = 0; r < g->Rows(); ++r) heights.push_back(g->isRowHidden(r) ? 0 : g->rowHeight(r));
  PlaceLine(cells.x, cells.w, widths, std::min(g->FixedCols(), g->Cols()), across, endAcross,
            g->viewport()->width(), &cells.fixedWidth);
  PlaceLine(cells.y, cells.h, heights, std::min(g->FixedRows(), g->Rows()), down, endDown,
            g->viewport()->height(), &cells.fixedHeight);
  return cells;
}

// A point inside cell (r, c) of the unmoved grid, in the grid's coordinates.
inline QPoint CellPoint(const KGrid* g, int r, int c) {
  return CellsAt(g, 0, 0).rect(r, c).center() + g->viewport()->pos();
}

// The cell (row, column) that point p (in the grid's coordinates) lies in
// by the places cells gives; -1 where no cell is.
inline std::pair<int, int> CellUnder(const KGrid* g, QPoint p, const Cells& cells) {
  p -= g->viewport()->pos();
  std::pair<int, int> rc{-1, -1};
  for (int r = 0; r < g->Rows(); ++r)
    if (cells.h[size_t(r)] > 0 && p.y() >= cells.y[size_t(r)] && p.y() < cells.y[size_t(r)] + cells.h[size_t(r)])
      rc.first = r;
  for (int c = 0; c < g->Cols(); ++c)
    if (cells.w[size_t(c)] > 0 && p.x() >= cells.x[size_t(c)] && p.x() < cells.x[size_t(c)] + cells.w[size_t(c)])
      rc.second = c;
  return rc;
}

// The viewport's strips of the fixed columns and of the fixed rows and
// their corner, in the grid's coordinates.
inline QRect FixedColumnsStrip(const KGrid* g) {
  return QRect(g->viewport()->pos(), QSize(CellsAt(g, 0, 0).fixedWidth, g->viewport()->height()));
}
inline QRect FixedRowsStrip(const KGrid* g) {
  return QRect(g->viewport()->pos(), QSize(g->viewport()->width(), CellsAt(g, 0, 0).fixedHeight));
}
inline QRect FixedCorner(const KGrid* g) { return FixedColumnsStrip(g) & FixedRowsStrip(g); }

// With KORVELTA_GRID_SHOTS set to a folder, the pictures of a failed
// comparison are saved there.
inline void KeepPictures(const std::string& where, std::initializer_list<std::pair<const char*, QImage>> pictures) {
  const QString folder = qEnvironmentVariable("KORVELTA_GRID_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  QString name = QString::fromStdString(where);
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
  for (const auto& [what, image] : pictures)
    image.save(QDir(folder).filePath(name + u'_' + QString::fromLatin1(what) + QStringLiteral(".png")));
}

// Unmoved (both bars at their start), the table draws every cell at its
// place itself: what the user sees of the grid, its fixed cells above all,
// is what the table draws beneath them (each fixed cell in its own row and
// column, with its colours, the row's mark and the current cell's frame).
inline void ExpectDrawnAsTable(KGrid* g, const std::string& where) {
  EXPECT_EQ(Bar(g, Qt::Horizontal)->value(), 0) << where;
  EXPECT_EQ(Bar(g, Qt::Vertical)->value(), 0) << where;
  const QImage shot = Shot(g), table = Shot(g->viewport());
  const Cells cells = CellsAt(g, 0, 0);
  const QRect view(QPoint(0, 0), g->viewport()->size());
  int wrong = 0;
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < g->Cols(); ++c) {
      const QRect cell = cells.rect(r, c);
      if (cell.isEmpty() || !view.contains(cell)) continue;
      if (Part(shot, cell.translated(g->viewport()->pos())) == Part(table, cell)) continue;
      if (++wrong <= 8)
        ADD_FAILURE() << where << ": cell (" << r << ", " << c << ") \"" << g->TextMatrix(r, c).toStdString()
                      << "\"" << (r < g->FixedRows() || c < g->FixedCols() ? " (fixed)" : "")
                      << " is not drawn as the table draws it there";
    }
  if (wrong > 0) KeepPictures(where, {{"shown", shot}, {"table", table}});
}

// The grid large enough to show all its cells unscrolled, pictured.
struct Reference {
  QImage shot;
  QPoint viewport;  // the viewport's place in the grid
  Cells cells;
  // The current cell and whether the grid had the focus: the current cell
  // shows the focus only while the grid has it.
  QModelIndex current;
  bool focus = false;
};

// The grid made wider (and taller) for a moment by all its columns' widths
// (rows' heights) in the directions it scrolls, both bars at their start and
// its scroll bars shown as they are, then given its size back. The grid
// must then look as before.
inline Reference TakeReference(KGrid* g, const std::string& where) {
  Home(g);
  const QImage before = Shot(g);
  const QSize was = g->size();
  const bool across = Scrolls(g, Qt::Horizontal), down = Scrolls(g, Qt::Vertical);
  const Qt::ScrollBarPolicy hp = g->horizontalScrollBarPolicy(), vp = g->verticalScrollBarPolicy();
  if (g->horizontalScrollBar()->isVisible()) g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  if (g->verticalScrollBar()->isVisible()) g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const int width = was.width() + (across ? g->horizontalHeader()->length() : 0);
  const int height = was.height() + (down ? g->verticalHeader()->length() : 0);
  g->resize(width, height);
  Reference ref{Shot(g), g->viewport()->pos(), CellsAt(g, 0, 0), g->currentIndex(), g->hasFocus()};
  EXPECT_EQ(Bar(g, Qt::Horizontal)->value(), 0) << where;
  EXPECT_EQ(Bar(g, Qt::Vertical)->value(), 0) << where;
  ExpectDrawnAsTable(g, where + ", in the grid that shows all its cells");
  g->resize(was);
  g->setHorizontalScrollBarPolicy(hp);
  g->setVerticalScrollBarPolicy(vp);
  Settle();
  EXPECT_EQ(g->size(), was) << where << ": the grid has its size back";
  EXPECT_TRUE(Shot(g) == before) << where << ": the grid looks as before its reference was taken";
  return ref;
}

// The cells of at that the grid shows whole and that do not look as in
// the reference, described; fixed counts the fixed ones shown whole.
inline std::vector<std::string> WrongCells(const KGrid* g, const QImage& shot, const Reference& ref, const Cells& at,
                                           int* checked, int* fixed) {
  const QRect view(QPoint(0, 0), g->viewport()->size());
  const QPoint vp = g->viewport()->pos();
  std::vector<std::string> wrong;
  *checked = *fixed = 0;
  for (int r = 0; r < g->Rows(); ++r)
    for (int c = 0; c < g->Cols(); ++c) {
      const QRect now = at.rect(r, c);
      if (now.isEmpty() || !view.contains(now)) continue;
      ++*checked;
      const bool isFixed = r < g->FixedRows() || c < g->FixedCols();
      if (isFixed) ++*fixed;
      if (Part(shot, now.translated(vp)) == Part(ref.shot, ref.cells.rect(r, c).translated(ref.viewport))) continue;
      wrong.push_back("cell (" + std::to_string(r) + ", " + std::to_string(c) + ") \"" +
                      g->TextMatrix(r, c).toStdString() + "\"" + (isFixed ? " (fixed)" : "") + " at x " +
                      std::to_string(now.x()) + ", y " + std::to_string(now.y()));
    }
  return wrong;
}

// The reference ref, or, where the current cell or the focus changed since
// it was taken, a new one taken with them as they are now (the current
// cell, a fixed one too, shows the focus only while the grid has it), the
// bars put back where they stood.
inline Reference ReferenceAsNow(KGrid* g, const Reference& ref, const std::string& where) {
  if (ref.current == g->currentIndex() && ref.focus == g->hasFocus()) return ref;
  QScrollBar* h = Bar(g, Qt::Horizontal);
  QScrollBar* v = Bar(g, Qt::Vertical);
  const int across = h->value(), down = v->value();
  Reference now = TakeReference(g, where + ", taken again for the current cell and the focus");
  h->setValue(across);
  v->setValue(down);
  Settle();
  EXPECT_EQ(h->value(), across) << where << ": the sideways bar did not come back";
  EXPECT_EQ(v->value(), down) << where << ": the vertical bar did not come back";
  return now;
}

// Every cell the grid shows whole with its bars where they are looks as
// that cell in the reference, at the place CellsAt gives it (the last
// column or row at the end of the view where the bar is at its end, should
// the grid show it so). The current cell is compared as well: the
// reference is taken again where the current cell or the focus changed.
// At least one fixed cell is among them when the grid has fixed cells.
// Returns the places that held.
inline Cells ExpectCellsAsReference(KGrid* g, const Reference& taken, const std::string& where) {
  Settle();
  const Reference ref = ReferenceAsNow(g, taken, where);
  const QImage shot = Shot(g);
  const QScrollBar* h = Bar(g, Qt::Horizontal);
  const QScrollBar* v = Bar(g, Qt::Vertical);
  const int across = h->value(), down = v->value();
  const bool endAcross = across > 0 && across == h->maximum(), endDown = down > 0 && down == v->maximum();
  // The failures reported are those of the layout that came closest.
  std::vector<std::string> first;
  int checked = 0, fixed = 0;
  bool any = false;
  for (int end = 0; end < 4; ++end) {
    const bool ea = end & 1, ed = end & 2;
    if ((ea && !endAcross) || (ed && !endDown)) continue;
    const Cells at = CellsAt(g, across, down, ea, ed);
    int n = 0, f = 0;
    const std::vector<std::string> wrong = WrongCells(g, shot, ref, at, &n, &f);
    if (wrong.empty() && n > 0) {
      if (g->FixedRows() > 0 || g->FixedCols() > 0) {
        EXPECT_GT(f, 0) << where << ": no fixed cell shown whole";
      }
      return at;
    }
    if (!any || wrong.size() < first.size()) {
      first = wrong;
      checked = n;
      fixed = f;
      any = true;
    }
  }
  EXPECT_GT(checked, 0) << where << ": no cell shown whole";
  KeepPictures(where, {{"shown", shot}, {"whole", ref.shot}});
  for (size_t i = 0; i < first.size() && i < 8; ++i)
    ADD_FAILURE() << where << ": " << first[i] << " with the bars at " << across << " / " << down
                  << " does not look as in the grid that shows all its cells";
  EXPECT_TRUE(first.empty()) << where << ": " << first.size() << " of " << checked << " cells (" << fixed
                             << " fixed) drawn otherwise than in the whole grid";
  return CellsAt(g, across, down);
}

// The grid moved to its far right, to its bottom and both, as far as it
// scrolls that way: each time every cell it shows whole looks as in the
// reference, and the strip of its fixed part that must stay (the fixed
// columns sideways, the fixed rows downwards, their corner both ways) is the
// same picture as before the move. The grid is left unmoved. Returns whether
// it scrolled at all.
inline bool CheckFixedCells(KGrid* g, const std::string& name) {
  SCOPED_TRACE(name);
  const Reference ref = TakeReference(g, name);
  Home(g);
  const QImage home = Shot(g);
  ExpectCellsAsReference(g, ref, name + ", unmoved");
  const bool across = Scrolls(g, Qt::Horizontal), down = Scrolls(g, Qt::Vertical);
  const auto expectStrip = [&](const QRect& strip, const char* what, const std::string& move) {
    if (strip.isEmpty()) return;
    EXPECT_TRUE(Part(Shot(g), strip) == Part(home, strip))
        << name << ", " << move << ": the " << what << " changed their picture";
  };
  if (across) {
    ToEnd(g, Qt::Horizontal);
    ExpectCellsAsReference(g, ref, name + ", at the far right");
    expectStrip(FixedColumnsStrip(g), "fixed columns", "at the far right");
    expectStrip(FixedCorner(g), "fixed corner cells", "at the far right");
    Home(g);
  }
  if (down) {
    ToEnd(g, Qt::Vertical);
    ExpectCellsAsReference(g, ref, name + ", at the bottom");
    expectStrip(FixedRowsStrip(g), "fixed rows", "at the bottom");
    Home(g);
  }
  if (across && down) {
    ToEnd(g, Qt::Horizontal);
    ToEnd(g, Qt::Vertical);
    ExpectCellsAsReference(g, ref, name + ", at the far right and the bottom");
    expectStrip(FixedCorner(g), "fixed corner cells", "at the far right and the bottom");
    Home(g);
  }
  return across || down;
}

// A grid that shows all its columns gets its last column widened so far
// that the grid can move sideways by a column or two (the user meets this
// with longer texts, such as those of a language file).
inline void MakeRoomSideways(KGrid* g) {
  const int fc = g->FixedCols();
  if (Scrolls(g, Qt::Horizontal) || g->Cols() <= fc + 1) return;
  if (g->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) return;
  const int missing = std::max(0, g->viewport()->width() - g->horizontalHeader()->length());
  g->setColumnWidth(g->Cols() - 1, g->columnWidth(g->Cols() - 1) + missing + g->columnWidth(fc) + 1);
  Settle();
  EXPECT_TRUE(Scrolls(g, Qt::Horizontal));
}

// The mouse pressed and released with button at p (in g's coordinates), sent
// to the widget it lands on there, as the window system hands it on: the
// widget under the point that takes the mouse. Returns that widget.
inline QWidget* ClickAt(KGrid* g, QPoint p, Qt::MouseButton button) {
  QWidget* window = g->window();
  const QPoint inWindow = g->mapTo(window, p);
  QWidget* target = window->childAt(inWindow);
  if (!target) target = window;
  const QPointF local = target->mapFrom(window, inWindow);
  const QPointF global = target->mapToGlobal(local);
  // The press gives the focus to the first widget from there up that takes
  // it by a click, as the window system's press does.
  for (QWidget* w = target; w; w = w->parentWidget()) {
    if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
      w->setFocus(Qt::MouseFocusReason);
      break;
    }
    if (w->isWindow()) break;
  }
  QMouseEvent press(QEvent::MouseButtonPress, local, local, global, button, button, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
  Settle();
  return target;
}

// The mouse moved to p (in g's coordinates) without a button held.
inline QWidget* MoveTo(KGrid* g, QPoint p) {
  QWidget* window = g->window();
  const QPoint inWindow = g->mapTo(window, p);
  QWidget* target = window->childAt(inWindow);
  if (!target) target = window;
  const QPointF local = target->mapFrom(window, inWindow);
  QMouseEvent move(QEvent::MouseMove, local, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  return target;
}

}  // namespace fixed_cell_shots
