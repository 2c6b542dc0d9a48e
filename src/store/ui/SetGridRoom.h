#pragma once
// A set grid that takes the height its page gives it: it shows as many sets
// as that height holds (GridRows), never fewer than its VisibleRows entry.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include <QObject>

class QAbstractScrollArea;
class QScrollBar;
class QTableWidget;

class SetGridRoom : public QObject {
  Q_OBJECT
 public:
  // grid shows the sets of VisibleRows entry k below captionRows caption
  // rows; bar (may be null) is its paging scroll bar, kept as high as the
  // grid's rows, and the wheel over the grid pages with it
  // (PageSetsByWheel). refit runs when a resize changed GridRows(k): the
  // page brings its scroll range and its rows in line.
  SetGridRoom(QTableWidget* grid, QScrollBar* bar, int k, int captionRows, std::function<void()> refit);

  // The grid's least height: the caption rows and VisibleRows(k) sets, with
  // the horizontal scroll bar and the frame.
  int LeastHeight() const;
  // Counts the rows the grid holds now (as on a resize) and runs refit when
  // GridRows(k) changed.
  void Fit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTableWidget* grid_;
  QScrollBar* bar_;
  int k_;
  int captionRows_;
  std::function<void()> refit_;
  bool inColumn_ = false;  // the bar in a column of its own
};

// After a refit: the scroll bars of a page of rows sets from the bar index k
// on (one grid's bar, or the bars of grids side by side that page together)
// get their new range, and the first shown set stays where it is unless it
// would run past the bars' last step. The caller fills its grids afterwards.
void RepageSetGrids(std::initializer_list<QScrollBar*> bars, int k, int32_t rows);

// The vertical wheel over grid's cells, its caption rows as well, pages the
// sets as the same notch over bar does: the event goes on to bar, whose move
// runs the page's change handler (a partial notch is kept by the bar, so it
// adds up with those over the bar itself). A sideways wheel still scrolls the
// grid's columns. A grid pages with one bar: a second call changes the bar.
// SetGridRoom does this for its grid; a grid paged by a bar without a room of
// its own (the header grid above the value grid of pages 4 and 5) is given
// its bar here.
void PageSetsByWheel(QAbstractScrollArea* grid, QScrollBar* bar);
