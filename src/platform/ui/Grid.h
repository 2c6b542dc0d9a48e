#pragma once
// The grid of the program's pages and dialogs: rows and columns addressed
// from 0, fixed rows and columns at the top and the left (drawn like
// headers, and staying where they are while the rest scrolls), a current
// cell, merged cells, per-cell text colour, background, alignment and
// picture, and a number per row and per column (row data, column data).
// Built on QTableWidget; the table's own headers are hidden so that the
// indexes are the grid's own.
//
// Scrolling goes by whole rows and columns, counted beside the fixed cells.
// At scroll-bar value v the first row below the fixed rows is the v-th shown
// row after them (hidden rows are not counted), and the first column right of
// the fixed columns likewise. Each bar's range ends where the last rows
// (columns) just fit into the room beside the fixed cells, and its page step
// is the number of rows (columns) wholly shown there, so that a page goes on
// right after the last one wholly shown. The room, the ranges, the page steps
// and the offsets are all set in one place (setBars), from the layout passes
// and the scrolling, never from Qt's own reckoning over the whole viewport: a
// layout pass moves a bar only where its new range ends before its value.
//
// Unscrolled, the table draws its fixed cells in place itself. The first
// time it scrolls (from the scrolling or a layout pass), the grid lays views
// of its own over the viewport for them (left, top and corner): they share
// the grid's model and selection, let the mouse through to the viewport
// beneath, and take their offsets from the bars' values together with the
// table's own, the left one down, the top one sideways. Questions about
// cells (indexAt(), visualRect(), RowAt(), ColAt()) and the paint only read;
// they know where the fixed cells stand.
//
// The keys move the current cell among the scrolling cells only and bring it
// wholly into view; PageDown and PageUp page as a click into the vertical
// groove does, and the current row moves by as many rows. A current cell
// that the program itself puts into a fixed cell moves no bar. A grid may
// have a sideways partner (a header grid over its value grid, whose
// sideways values the page keeps equal): both take the larger of their two
// sideways ranges and the smaller of their page steps, so that the same
// value shows the same column first in both and a page
// skips a column of neither. Two grids side by side with columns of their
// own (the simulation's pairs) follow one another instead, each within its
// own range (FollowSideways).
#include <QImage>
#include <QPointer>
#include <QTableWidget>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

class QTableView;

class KGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit KGrid(QWidget* parent = nullptr);

  int Rows() const { return rowCount(); }
  int Cols() const { return columnCount(); }
  void SetRows(int n);
  void SetCols(int n);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  void SetFixedRows(int n);
  void SetFixedCols(int n);

  // The current cell (Row, Col); writing a cell without indexes uses it.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetRow(int r) { row_ = r; }
  void SetCol(int c) { col_ = c; }

  QString TextMatrix(int r, int c) const;
  void SetTextMatrix(int r, int c, const QString& text);
  QString Text() const { return TextMatrix(row_, col_); }
  void SetText(const QString& text) { SetTextMatrix(row_, col_, text); }

  // Per-cell appearance; colours are colour numbers (red in the low byte).
  void SetCellForeColour(int r, int c, int32_t colour);
  int32_t CellForeColour(int r, int c) const;
  void SetCellBackColour(int r, int c, int32_t colour);
  void SetCellAlignment(int r, int c, Qt::Alignment a);
  Qt::Alignment CellAlignment(int r, int c) const;
  void SetCellPicture(int r, int c, const QImage& picture);
  QImage CellPicture(int r, int c) const;
  // The current cell's text colour (as the program sets it before writing).
  void SetCellForeColour(int32_t colour) { SetCellForeColour(row_, col_, colour); }

  // Column width in twips (15 per pixel at 96 dpi) and the alignment of
  // the non-fixed cells of a column.
  void SetColWidthTwips(int c, int twips);
  int ColWidthTwips(int c) const;
  // The width (pixels) the widest cell of a column needs.
  int ContentWidth(int c) const { return sizeHintForColumn(c); }
  // The width (pixels) the widest cell of a column needs that lies in no
  // merged row and no span (the cells that have the column to themselves).
  int OwnCellsWidth(int c) const;
  // Widens every column whose own cells need more than its width.
  void WidenColumnsToCells();
  void SetColAlignment(int c, Qt::Alignment a);
  Qt::Alignment ColAlignment(int c) const;

  // A number stored with each row and column.
  void SetColData(int c, int64_t v);
  int64_t ColData(int c) const;
  void SetRowData(int r, int64_t v);
  int64_t RowData(int r) const;

  // Merged cells: a whole row whose equal neighbouring cells are drawn as one.
  void SetMergeRow(int r, bool merge);
  bool MergeRow(int r) const;
  // Spans (first cell, rows, columns).
  void SetSpan(int r, int c, int rows, int cols) { setSpan(r, c, rows, cols); }
  void setSpan(int r, int c, int rows, int cols);
  void clearSpans();

  // The row and the column at a point of the viewport (-1 where there is
  // none), the fixed cells taken where they are drawn.
  int RowAt(int y) const;
  int ColAt(int x) const;
  // A grid that scrolls sideways together with this one (a header grid over
  // its value grid): both take the larger of their two sideways ranges, so
  // that the same value shows the same first column in both, also where one
  // is narrower than the other.
  void SetSidewaysPartner(KGrid* partner);
  // Makes two grids partners of each other whose sideways bars follow one
  // another: a move of either moves both.
  static void LinkSideways(KGrid* a, KGrid* b);
  // Makes two grids side by side, each with columns and a sideways range of
  // its own, follow one another: a move of either puts the other on the same
  // value, or at its end where its range ends before; a grid at its end stays
  // there and never moves the other back from beyond it. A click into either
  // one's sideways groove moves it by its columns wholly shown (back: by those
  // before its first one that fit into its room), or by fewer where the
  // other, moved with it, would pass over columns of its own. While either is
  // hidden, neither follows the other.
  static void FollowSideways(KGrid* a, KGrid* b);
  // Width and height (pixels) of the fixed columns and rows as shown.
  int FixedWidth() const;
  int FixedHeight() const;

  QModelIndex indexAt(const QPoint& pos) const override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  // The keys: among the scrolling cells, hidden rows and columns skipped.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // Typing finds nothing: the grid has no search by the first letters, so
  // a typed letter never makes a caption or another fixed cell current.
  void keyboardSearch(const QString&) override {}
  // The table's own goes past scrollTo(); this one keeps the fixed cells.
  void scrollToItem(const QTableWidgetItem* item, ScrollHint hint = EnsureVisible) {
    if (item) scrollTo(indexFromItem(item), hint);
  }

  // The table's own puts its vertical offset back to its own reckoning.
  void doItemsLayout() override;

  // Redraw off while the grid is rebuilt.
  void SetRedraw(bool on) { setUpdatesEnabled(on); }

  void Clear();  // empties every cell, keeps the size

 protected:
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;
  void resizeEvent(QResizeEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  enum Part { LeftPart, TopPart, CornerPart };
  // Scrolling by sections with the fixed ones kept in place.
  int fixedCount(Qt::Orientation o) const;
  int fixedLength(Qt::Orientation o) const;
  int firstScrolled(Qt::Orientation o, int value) const;
  int valueOf(Qt::Orientation o, int section) const;
  int room(Qt::Orientation o) const;
  int scrollMaximum(Qt::Orientation o, int room) const;
  int pageAhead(Qt::Orientation o, int value, int room) const;
  int pageBack(Qt::Orientation o, int value, int room) const;
  int sidewaysPage(bool back) const;
  // The grid that follows this one sideways (FollowSideways), while both
  // are shown.
  KGrid* follower() const;
  void follow(int value);
  int scrolledOffset(Qt::Orientation o) const;
  void setBars();
  void putOffsets();
  void pageByGroove(Qt::Orientation o, int action);
  // The shown scrolling section `by` shown sections after (before) one,
  // kept among them; the first shown beside the fixed ones where the given
  // one is not a scrolling one.
  int shownStep(Qt::Orientation o, int section, int by) const;
  // The views of the fixed cells.
  QTableView* partAt(const QPoint& pos) const;
  QTableView* partOf(int r, int c) const;
  void makeParts();
  void placeParts();
  void copySections(Qt::Orientation o);
  void copySection(Qt::Orientation o, int section);
  void copyLook();

  QTableWidgetItem* cell(int r, int c);
  const QTableWidgetItem* cell(int r, int c) const;
  void styleFixed();
  void applyMerge(int r);

  int fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 0, col_ = 0;
  std::vector<Qt::Alignment> colAlign_;
  std::vector<int64_t> colData_;
  std::vector<int64_t> rowData_;
  std::vector<bool> mergeRows_;
  std::array<QTableView*, 3> parts_{};
  QPointer<KGrid> partner_;
  QPointer<KGrid> follower_;
  // The spans set (first cell, rows and columns), for views made later.
  std::map<std::pair<int, int>, std::pair<int, int>> spans_;
  bool placing_ = false;
};
