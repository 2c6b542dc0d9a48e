#pragma once
// A set grid that takes the height its page gives it: it shows as many sets
// as that height holds (GridRows), never fewer than its VisibleRows entry.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include <QObject>

class QScrollBar;
class QTableWidget;

class SetGridRoom : public QObject {
  Q_OBJECT
 public:
  // grid shows the sets of VisibleRows entry k below captionRows caption
  // rows; bar (may be null) is its paging scroll bar, kept as high as the
  // grid's rows. refit runs when a resize changed GridRows(k): the page
  // brings its scroll range and its rows in line.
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
