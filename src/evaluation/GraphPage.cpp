/*
 * Supplies the graph page with its legend, its view bounds and the enabled state of its controls,
 * largely from the shared program state. PrepareGraphPage comes before GraphLegendColumns, whose
 * scale texts show the scales it computes. Views leave here as two set bounds followed by two
 * value bounds; LayoutGraph later rounds, orders and clamps them.
 */
#include "evaluation/GraphPage.h"

#include <cmath>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "evaluation/Evaluation.h"
#include "evaluation/GraphDrawing.h"
#include "evaluation/GraphScales.h"
#include "store/ProjectDb.h"

bool IsGraphLegendCode(int code) {
  // Codes that pass are used as an index into QuantityScale, so the negative special columns must
  // stop here.
  if (code < 0 || code >= QuantityCount) return false;
  return code != 14 && code != 15 && !(code >= 38 && code <= 43);
}

std::vector<int> GraphLegendCodes(const std::vector<int16_t>& columnOrder) {
  std::vector<int> codes;
  for (int16_t c : columnOrder)
    if (IsGraphLegendCode(c)) codes.push_back(c);
  return codes;
}

std::vector<GraphLegendColumn> GraphLegendColumns() {
  const auto& s = St();
  std::vector<GraphLegendColumn> out;
  for (int code : GraphLegendCodes(s.ColumnOrder)) {
    GraphLegendColumn col;
    col.code = code;
    col.header = s.SymbolSet ? s.SymbolSet->SymbolWithUnit(int16_t(code)) : QString();
    col.scaleText = NumberToLocalText(s.QuantityScale[code]);
    out.push_back(col);
  }
  return out;
}

std::optional<ZoomRect> FullGraphView(int32_t setCount, bool hasNegative) {
  if (setCount < 2) return std::nullopt;
  return ZoomRect{1, double(setCount), hasNegative ? -1.0 : 0.0, 1};
}

std::optional<ZoomRect> ZoomRectangleView(QPointF start, QPointF end, double viewTop, double viewHeight) {
  // The mirror value equals top plus bottom of the view: with top 0.2 and height 0.6 it is 1.0, so
  // a drag starting at y 0.3 starts at the value 0.7.
  const double mirror = 2 * viewTop + viewHeight;
  const ZoomRect view{start.x(), end.x(), mirror - start.y(), mirror - end.y()};
  // A drag to the left or upwards gives reversed pairs, which are passed on as they are.
  if (view[0] == view[1] || view[2] == view[3]) return std::nullopt;
  return view;
}

QString SetUnderMouseText(double x) {
  // The default rounding mode takes halves to the even neighbour.
  return LT(u"CommonWords", 19) + u' ' + QString::number(static_cast<long long>(std::nearbyint(x)));
}

GraphPageEnabling GraphControlsEnabling(bool enabled, const clsZoomUndo& history) {
  GraphPageEnabling e;
  e.navigation = enabled;
  e.undo = enabled && history.HasUndo();
  e.redo = enabled && history.HasRedo();
  e.buttons = enabled;
  e.diagram = enabled;
  return e;
}

bool PrepareGraphPage(std::optional<GatheredGraphCurves>* curves, int32_t pixelWidth) {
  if (!RefreshSetCountWhenChanged()) return false;
  auto& s = St();
  // With results still valid no pass over the sets runs, and *curves stays as the caller gave it.
  if (s.EvaluationValid == 0 && curves) {
    GatheredGraphCurves& gathered =
        curves->emplace(GraphLegendCodes(s.ColumnOrder), s.SetViewState.SetCount, pixelWidth);
    EvaluateAllSets([&gathered](int32_t set, bool read, const SetRecord& rec, const QString& timeText) {
      gathered.add(set, read, rec, timeText);
    });
  } else if (s.EvaluationValid == 0) {
    EvaluateAllSets();
  }
  // Has to follow the evaluation, since the scales come from its extremes; the gathered points are
  // divided by them only when taken.
  ComputeGraphScales();
  return true;
}
