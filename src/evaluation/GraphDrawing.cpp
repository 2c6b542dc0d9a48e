#include "evaluation/GraphDrawing.h"

GraphLayout LayoutGraph(double, double, double, double, int32_t) { return {}; }
GraphCurves ReadGraphCurves(const GraphLayout&, const std::vector<int>&) { return {}; }
