#pragma once
// The graph page (page 8) without its widgets: which quantities its legend
// lists, the views it draws (the full view and the view of a rectangle
// dragged with the mouse), which of its controls are enabled, and what its
// set-up computes before the page fills its legend and draws.
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "evaluation/ZoomUndo.h"

// A code of the column order that the legend lists: not a special column
// (below 0) and none of 14, 15, 38..43. 44 and 47 are listed although no
// curve is drawn for them.
bool IsGraphLegendCode(int code);
// The legend's codes in column order.
std::vector<int> GraphLegendCodes(const std::vector<int16_t>& columnOrder);

// One legend column: its code, the header (symbol with unit) and the scale
// end (QuantityScale) as text.
struct GraphLegendColumn {
  int code = 0;
  QString header;
  QString scaleText;
};
std::vector<GraphLegendColumn> GraphLegendColumns();

// The full view: sets 1..setCount over the value axis 0..1, or -1..1 when
// the diagrams need the negative half. None for fewer than two sets.
std::optional<ZoomRect> FullGraphView(int32_t setCount, bool hasNegative);

// The view of a rectangle dragged from start to end, both in the picture's
// coordinates (x the set number, y the mirrored vertical coordinate of the
// view whose top and height are given). None when it has no width or height.
std::optional<ZoomRect> ZoomRectangleView(QPointF start, QPointF end, double viewTop, double viewHeight);

// The tool tip of the picture over x: "Satz" and the set number under the
// mouse (halves to the even number).
QString SetUnderMouseText(double x);

// Which controls of the page are enabled: everything or nothing, except that
// undo and redo follow the zoom history when enabled.
struct GraphPageEnabling {
  bool navigation = false;  // cmdBack, cmdForw
  bool undo = false;
  bool redo = false;
  bool buttons = false;  // cmdRedraw, cmdFullScreen, cmdHide, cmdInfo
  bool diagram = false;  // Picture1 and flxInfo
};
GraphPageEnabling GraphControlsEnabling(bool enabled, const clsZoomUndo& history);

class GatheredGraphCurves;

// The set-up before the page fills its legend: the set count, the
// evaluation when its results are out of date, the scales. False when the
// project holds no sets (nothing else is done then). With curves, an
// evaluation that runs also gathers the curves of the full view at a picture
// width of pixelWidth into *curves from its reading of the sets.
bool PrepareGraphPage(std::optional<GatheredGraphCurves>* curves = nullptr, int32_t pixelWidth = 0);
