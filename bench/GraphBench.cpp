// The graph page's full view of a configuration-2 project (1 000 000 and
// 100 000 measured sets), beside the C API scan of EvaluationBench.cpp:
//  - BM_GraphReadAndDraw: the curves of the quantities the page shows by
//    default read for a picture 1200 pixels wide (thinned to its pixel
//    columns) and painted into an image of that size, as the page paints;
//  - BM_GraphReadAndDrawEverySegment: the same with every point kept and one
//    line per segment, as the page drew before (100 000 sets only);
//  - BM_GraphEvaluateAndDrawInOnePass: the page's set-up with the evaluation
//    out of date: the evaluation gathers the same curves from its own reading
//    of the sets, then the scales, the curves taken and painted;
// with the resident memory before the pass, while the curves are held, and
// at the peak, and the number of points kept.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "BenchProject.h"

#include <memory>

#include "core/ColumnOrder.h"
#include "core/GraphColours.h"
#include "core/ProgramState.h"
#include "evaluation/GraphDrawing.h"
#include "evaluation/GraphPage.h"
#include "evaluation/GraphScales.h"
#include "evaluation/ui/FormF8.h"
#include "platform/Colours.h"
#include "platform/ui/Canvas.h"
#include "store/ProjectDb.h"
#include "store/StoreInternal.h"

namespace {

using namespace bench;

constexpr int kPictureWidth = 1200;
constexpr int kPictureHeight = 500;

// Painting needs a GUI application; the benchmark's own main makes none.
void EnsureGuiApplication() {
  static std::unique_ptr<QGuiApplication> app;
  if (app || QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "korvelta_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
}

// The page's set-up for the project of `sets` sets: the set count, the
// evaluation and the scales; the quantities a new project shows (0..13 and
// 37) in the configuration's column order. The full view's layout.
GraphLayout PrepareGraph(int sets) {
  EnsureGuiApplication();
  auto& s = St();
  s.ProjectPath = MeasuredProject(sets);
  if (!s.GraphColourSet) s.GraphColourSet = std::make_unique<clsGraphColours>();
  BuildColumnList();
  for (int i = 0; i < QuantityCount; ++i) s.QuantityVisible[i] = (i <= 13 || i == 37) ? 1 : 0;
  s.EvaluationValid = 0;
  PrepareGraphPage();
  const std::optional<ZoomRect> view = FullGraphView(s.SetViewState.SetCount, s.GraphHasNegative);
  if (!view) return {};
  return LayoutGraph((*view)[0], (*view)[1], (*view)[2], (*view)[3], s.SetViewState.SetCount);
}

QImage Paint(const GraphLayout& g, const GraphCurves& curves, bool everySegment) {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  img.fill(ColourFromNumber(0xFFFFFF));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  KCanvas c(p, QRectF(0, 0, img.width(), img.height()));
  c.SetScale(g.x1, g.y1, g.x2 - g.x1, g.y2 - g.y1);
  if (!everySegment) {
    PaintGraphPicture(c, g, curves);
  } else {
    PaintGraphPicture(c, g, GraphCurves{});
    for (const GraphCurve& curve : curves.curves)
      for (size_t i = 1; i < curve.x.size(); ++i)
        c.Line(curve.x[i - 1], curve.y[i - 1], curve.x[i], curve.y[i], curve.colour);
  }
  p.end();
  return img;
}

void ReadAndDraw(benchmark::State& state, bool everySegment) {
  const int sets = static_cast<int>(state.range(0));
  const GraphLayout g = PrepareGraph(sets);
  if (!g.drawable || St().SetViewState.SetCount != sets) {
    state.SkipWithError("the project's full view cannot be drawn");
    return;
  }
  std::vector<int> codes = GraphLegendCodes(St().ColumnOrder);
  const long before = StatusKiB("VmRSS:");
  long held = 0;
  size_t points = 0, curveCount = 0;
  bool drawn = true;
  for (auto _ : state) {
    const GraphCurves curves = ReadGraphCurves(g, codes, everySegment ? 0 : kPictureWidth);
    const QImage img = Paint(g, curves, everySegment);
    benchmark::DoNotOptimize(img.constBits());
    // The page holds the curves while it is shown.
    held = StatusKiB("VmRSS:");
    points = 0;
    for (const GraphCurve& c : curves.curves) points += c.x.size();
    curveCount = curves.curves.size();
    drawn = drawn && !curves.curves.empty() && !curves.lastTime.isEmpty() &&
            (everySegment || curves.reducedWidth == kPictureWidth);
  }
  if (!drawn || St().ErrorCounters.DbErrorCount != 0) state.SkipWithError("the curves were not read");
  MemoryCounters(state, before);
  state.counters["rss_held_MiB"] = held / 1024.0;
  state.counters["extra_held_MiB"] = (held - before) / 1024.0;
  state.counters["curves"] = double(curveCount);
  state.counters["points"] = double(points);
  state.SetItemsProcessed(state.iterations() * sets);
}

void BM_GraphReadAndDraw(benchmark::State& state) { ReadAndDraw(state, false); }
BENCHMARK(BM_GraphReadAndDraw)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GraphEvaluateAndDrawInOnePass(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const GraphLayout g = PrepareGraph(sets);
  if (!g.drawable || St().SetViewState.SetCount != sets) {
    state.SkipWithError("the project's full view cannot be drawn");
    return;
  }
  const std::vector<int> codes = GraphLegendCodes(St().ColumnOrder);
  const long before = StatusKiB("VmRSS:");
  size_t points = 0;
  int64_t reads = 0;
  int32_t counts = 0;
  bool drawn = true;
  for (auto _ : state) {
    St().EvaluationValid = 0;
    const int64_t readsBefore = StoreOwn().SetReads;
    const int32_t countsBefore = StoreOwn().SetCounts;
    std::optional<GatheredGraphCurves> gathered;
    PrepareGraphPage(&gathered, kPictureWidth);
    const std::optional<GraphCurves> curves =
        gathered ? gathered->take(g, ShownGraphCurves(codes), kPictureWidth) : std::nullopt;
    reads = StoreOwn().SetReads - readsBefore;
    counts = StoreOwn().SetCounts - countsBefore;
    drawn = drawn && curves && !curves->curves.empty() && St().EvaluationValid == 1;
    if (!curves) break;
    const QImage img = Paint(g, *curves, false);
    benchmark::DoNotOptimize(img.constBits());
    points = 0;
    for (const GraphCurve& c : curves->curves) points += c.x.size();
  }
  if (!drawn || St().ErrorCounters.DbErrorCount != 0) state.SkipWithError("the curves were not gathered");
  MemoryCounters(state, before);
  state.counters["points"] = double(points);
  state.counters["sets_read"] = double(reads);
  state.counters["counts"] = double(counts);
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_GraphEvaluateAndDrawInOnePass)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GraphReadAndDrawEverySegment(benchmark::State& state) { ReadAndDraw(state, true); }
BENCHMARK(BM_GraphReadAndDrawEverySegment)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
