#pragma once
// Paging of the set grids: a grid shows a window of consecutive sets from a
// first visible set, with a vertical scroll bar beside it. Scroll bars take
// 16-bit values, so one step may stand for several sets (the scroll scale).
//
// Slot k of SetViewState: 0 is the window shared by the value grids of pages
// 4, 5 and 6 (and the simulation's comparison and print windows), 1 the
// simulation grid of page 6.
//
// Mapping: scroll value v stands for the first visible set
// (v - 1) * ScrollScale(k) + 1; a first visible set F gives the value
// ceiling(F / ScrollScale(k)). A click into the bar's groove moves by the
// sets the grid shows, as whole steps (at least one), so that no set is
// passed over unseen.
#include <cstdint>

// A set grid's scroll bar as the paging sees it; the pages put their widget
// behind it. Setting a value that differs from the current one runs the
// page's change handler.
class SetScrollBar {
 public:
  virtual ~SetScrollBar() = default;
  virtual void SetRange(int16_t min, int16_t max) = 0;
  virtual int16_t Max() const = 0;
  virtual void SetValue(int16_t value) = 0;
  // The move of a click into the groove; it leaves the value alone.
  virtual void SetPageStep(int16_t step) = 0;
};

// A scroll bar without a widget.
class PlainScrollBar : public SetScrollBar {
 public:
  void SetRange(int16_t min, int16_t max) override {
    this->min = min;
    this->max = max;
  }
  int16_t Max() const override { return max; }
  void SetValue(int16_t v) override { value = v; }
  void SetPageStep(int16_t step) override { pageStep = step; }

  int16_t min = 1, max = 1, value = 1, pageStep = 1;
};

// ScrollScale(k) and the range (Min 1, Max) for SetCount sets in a window of
// rows rows, and the page step for a grid that shows shown sets at once:
// shown / ScrollScale(k), at least 1. The grids whose last step shows one
// row short of the grid pass rows one less than shown.
void InitSetScrollBar(SetScrollBar& bar, int k, int32_t rows, int32_t shown);
// The value that shows FirstVisibleSet(k); nothing while it is 0. A first
// set after the first set of the bar's step before the last gives the last
// step (the last page, when a step stands for many sets).
void SetScrollValueForFirstSet(SetScrollBar& bar, int k);
// FirstVisibleSet(k) so that CurrentSet lies in the window (the bar's value
// is left to the fill that follows).
void CenterOnCurrentSet(const SetScrollBar& bar, int k, int32_t rows);
// The first visible set that scroll value v stands for in slot k.
int32_t FirstSetForScrollValue(int32_t value, int k);
// The same for a grid of rows rows, but never past the last page (one row
// less than the grid, as the scroll range is made): with many sets to a
// step, the bar's last step would otherwise start after the last set. A bar
// whose range is made for all of its grid's rows passes those rows + 1.
int32_t PageFirstSetForScrollValue(int32_t value, int k, int32_t rows);

// Grid k of VisibleRows (0 online grid, 1 value editor, 2 value table of
// page 6, 3 simulation grids, 4 machine comparison, 5 print selection) shows
// this many sets at once: VisibleRows(k) at the least, more while its height
// holds more.
int32_t GridRows(int k);
// Grid k's height holds room rows of sets: GridRows(k) becomes that, but
// never less than VisibleRows(k). True when GridRows(k) changed.
bool FitGridRows(int k, int32_t room);
// After GridRows(k) changed: FirstVisibleSet(k) no further than the bar's
// last step shows for a grid of rows rows (the bar has its new range).
void KeepFirstSetInRange(const SetScrollBar& bar, int k, int32_t rows);

// The online grid of page 4, as OnlineGridFollowNewSet needs it.
class OnlineGridView {
 public:
  virtual ~OnlineGridView() = default;
  virtual SetScrollBar& ScrollBar() = 0;
  // Shows up to GridRows(0) sets from FirstVisibleSet(0) on.
  virtual void FillGrid() = 0;
};

// After a stored sample: SetCount := SampleCount; the grid is refilled while
// it is not full, follows the newest sets while it showed the last ones, and
// stays where the user scrolled to otherwise.
void OnlineGridFollowNewSet(OnlineGridView& grid);
// Whether a window of rows sets from FirstVisibleSet(k) on reaches the last
// set: a grid that shows the newest sets, or one not yet full.
bool WindowReachesLastSet(int k, int32_t rows);
// After a resize changed GridRows(0): the online grid's bar gets its new
// range; a grid that showed the newest sets before the resize (newestShown,
// taken while it still had its old rows) shows the last sets again, so that
// it goes on following them; any other keeps its first set, no further than
// the last page. Then the grid is filled.
void RefitOnlineGrid(OnlineGridView& grid, bool newestShown);

// The value editor of page 5 as its paging needs it: the grid with its
// scroll bar and the set cursor on the mini chart.
class EditorView {
 public:
  virtual ~EditorView() = default;
  virtual SetScrollBar& ScrollBar() = 0;
  // Shows up to VisibleRows(1) sets from FirstVisibleSet(0) on, then sets
  // the scroll value and highlights the current set's row.
  virtual void FillGrid() = 0;
  // Highlights the row of CurrentSet (or none outside the window).
  virtual void PositionGrid() = 0;
  // The current row of the value grid (0 for the first visible set).
  virtual int32_t GridRow() const = 0;
  // The mini chart's scale width, and the set cursor's x on it.
  virtual double ChartWidth() const = 0;
  virtual void SetCursorX(double x) = 0;
};

// Scroll range, window centred on CurrentSet, grid filled, row highlighted,
// set cursor placed.
void RefreshEditorView(EditorView& view);
// After the set cursor moved CurrentSet: row, window, grid.
void EditorScrollToCurrent(EditorView& view);
// After the grid's current cell moved: CurrentSet from the row, row, cursor.
void EditorSelectGridRow(EditorView& view);
// After first/last/go-to set: cursor, window, grid.
void EditorGotoSet(EditorView& view);
// The set cursor onto CurrentSet (EditorCursorX).
void UpdateEditorStatus(EditorView& view);
// x of the set cursor for set current of count sets on a chart width wide:
// width * (current - 1) / (count - 1), one less at the last set; -1 (off the
// chart) for fewer than 2 sets.
double EditorCursorX(double width, int32_t current, int32_t count);
// CurrentSet into SetBuffer (opens and closes the database); false when it
// could not be read.
bool ReadCurrentSet();
