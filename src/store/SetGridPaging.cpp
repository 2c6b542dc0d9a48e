#include "store/SetGridPaging.h"

#include <algorithm>
#include <cmath>

#include "core/CurrentSet.h"
#include "core/ProgramState.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

// x, or the next whole number above it when it has a fraction.
double UpToWhole(double x) { return x == std::floor(x) ? x : std::floor(x + 1); }

}  // namespace

void InitSetScrollBar(SetScrollBar& bar, int k, int32_t rows, int32_t shown) {
  auto& v = St().SetViewState;
  v.ScrollScale[k] = static_cast<int32_t>(std::floor(v.SetCount / 32000.0 + 1));
  double m = 0;
  if (v.SetCount > rows) m = UpToWhole(double(v.SetCount - rows) / v.ScrollScale[k]);
  bar.SetRange(1, static_cast<int16_t>(m + 1));
  // Whole steps within the sets shown: the first set after a click into the
  // groove is at most the one after the last set shown before.
  const int32_t step = std::clamp(shown / v.ScrollScale[k], int32_t(1), int32_t(INT16_MAX));
  bar.SetPageStep(static_cast<int16_t>(step));
}

void SetScrollValueForFirstSet(SetScrollBar& bar, int k) {
  const auto& v = St().SetViewState;
  if (v.FirstVisibleSet[k] <= 0) return;
  const int32_t scale = v.ScrollScale[k] > 0 ? v.ScrollScale[k] : 1;
  auto value = static_cast<int32_t>(UpToWhole(double(v.FirstVisibleSet[k]) / scale));
  // A window that starts after the first set of the step before the last is
  // the last page, which the bar's last step shows; its first set alone
  // would put the bar one step up, onto a window further from the end.
  const int32_t last = bar.Max();
  if (last > 1 && value == last - 1 && v.FirstVisibleSet[k] > FirstSetForScrollValue(last - 1, k)) value = last;
  bar.SetValue(static_cast<int16_t>(value));
}

void CenterOnCurrentSet(const SetScrollBar& bar, int k, int32_t rows) {
  auto& v = St().SetViewState;
  int32_t first = v.CurrentSet - rows / 2 + 1;
  if (first < 1) first = 1;
  const int32_t last = v.ScrollScale[k] * bar.Max();
  if (first > last) first = last;
  v.FirstVisibleSet[k] = first;
}

int32_t FirstSetForScrollValue(int32_t value, int k) {
  const int32_t scale = St().SetViewState.ScrollScale[k];
  return (value - 1) * (scale > 0 ? scale : 1) + 1;
}

int32_t GridRows(int k) {
  const auto& v = St().SetViewState;
  return std::max({v.VisibleRows[k], v.ShownRows[k], int32_t(1)});
}

bool FitGridRows(int k, int32_t room) {
  const int32_t before = GridRows(k);
  St().SetViewState.ShownRows[k] = std::max(room, int32_t(0));
  return GridRows(k) != before;
}

void KeepFirstSetInRange(const SetScrollBar& bar, int k, int32_t rows) {
  auto& v = St().SetViewState;
  const int32_t last = PageFirstSetForScrollValue(bar.Max(), k, rows);
  if (v.FirstVisibleSet[k] > last) v.FirstVisibleSet[k] = last;
  if (v.FirstVisibleSet[k] < 1) v.FirstVisibleSet[k] = 1;
}

int32_t PageFirstSetForScrollValue(int32_t value, int k, int32_t rows) {
  const int32_t lastPage = std::max(St().SetViewState.SetCount - rows + 2, int32_t(1));
  return std::min(FirstSetForScrollValue(value, k), lastPage);
}

void OnlineGridFollowNewSet(OnlineGridView& grid) {
  auto& s = St();
  auto& v = s.SetViewState;
  const int32_t rows = GridRows(0);
  v.SetCount = s.OnlineSampleState.SampleCount;
  InitSetScrollBar(grid.ScrollBar(), 0, rows, rows);
  if (v.SetCount <= rows) {
    v.FirstVisibleSet[0] = 1;
    grid.FillGrid();
  }
  if (v.FirstVisibleSet[0] == v.SetCount - rows) {
    v.FirstVisibleSet[0] = v.SetCount - rows + 1;
    SetScrollValueForFirstSet(grid.ScrollBar(), 0);
  }
}

bool WindowReachesLastSet(int k, int32_t rows) {
  const auto& v = St().SetViewState;
  return v.FirstVisibleSet[k] + rows - 1 >= v.SetCount;
}

void RefitOnlineGrid(OnlineGridView& grid, bool newestShown) {
  auto& v = St().SetViewState;
  const int32_t rows = GridRows(0);
  {
    SuppressScope quiet;
    InitSetScrollBar(grid.ScrollBar(), 0, rows, rows);
  }
  // The bar's range is made for all of the grid's rows: its last step shows
  // the last rows sets.
  if (newestShown) v.FirstVisibleSet[0] = std::max(v.SetCount - rows + 1, int32_t(1));
  else KeepFirstSetInRange(grid.ScrollBar(), 0, rows + 1);
  SetScrollValueForFirstSet(grid.ScrollBar(), 0);
  grid.FillGrid();
}

void RefreshEditorView(EditorView& view) {
  auto& v = St().SetViewState;
  // After a deletion or a resampling the selected set may lie past the end.
  if (v.SetCount > 0 && v.CurrentSet > v.SetCount) SelectCurrentSet(v.SetCount);
  if (v.CurrentSet < 1) SelectCurrentSet(1);
  const int32_t rows = v.VisibleRows[1];
  InitSetScrollBar(view.ScrollBar(), 0, rows, rows);
  CenterOnCurrentSet(view.ScrollBar(), 0, rows);
  view.FillGrid();
  view.PositionGrid();
  UpdateEditorStatus(view);
}

void EditorScrollToCurrent(EditorView& view) {
  view.PositionGrid();
  CenterOnCurrentSet(view.ScrollBar(), 0, St().SetViewState.VisibleRows[1]);
  view.FillGrid();
}

void EditorSelectGridRow(EditorView& view) {
  auto& v = St().SetViewState;
  SelectCurrentSet(v.FirstVisibleSet[0] + view.GridRow());
  view.PositionGrid();
  UpdateEditorStatus(view);
}

void EditorGotoSet(EditorView& view) {
  UpdateEditorStatus(view);
  CenterOnCurrentSet(view.ScrollBar(), 0, St().SetViewState.VisibleRows[1]);
  view.FillGrid();
}

void UpdateEditorStatus(EditorView& view) {
  const auto& v = St().SetViewState;
  view.SetCursorX(EditorCursorX(view.ChartWidth(), v.CurrentSet, v.SetCount));
}

double EditorCursorX(double width, int32_t current, int32_t count) {
  if (count <= 1) return -1;
  // Single precision, as the chart's own x positions.
  float x = static_cast<float>(width * (current - 1) / (count - 1));
  if (current == count) x -= 1;
  return x;
}

bool ReadCurrentSet() {
  if (!OpenProjectDbChecked()) return false;
  const bool ok = ReadSet(St().SetViewState.CurrentSet);
  CloseProjectDbChecked();
  return ok;
}
