// A long pass and the window's turns: the recompute of the machine values over
// 1 000 000 sets while a window side is registered, so that the progress
// scope hands the window a turn every 20 ms. Measured beside the read-and-
// write floor; the counters give the number of turns and the longest time
// between two of them (ms).
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <algorithm>

#include "BenchProject.h"
#include "core/ProgramState.h"
#include "platform/ExchangeScope.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"

namespace {

using namespace bench;

// A window side that only notes its turns.
struct TurnCounter : ExchangeWindow {
  QElapsedTimer clock;
  qint64 last = 0, largestGap = 0;
  int turns = 0;
  void ExchangeBegins() override {
    clock.start();
    last = 0;
  }
  void ExchangeWaiting() override {
    ++turns;
    largestGap = std::max(largestGap, clock.elapsed() - last);
    last = clock.elapsed();
  }
  void ExchangeEnds() override { largestGap = std::max(largestGap, clock.elapsed() - last); }
};

void BM_RecomputeWithWindowTurns(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const QString source = MeasuredProject(sets);
  TurnCounter window;
  SetExchangeWindow(&window);
  bool recomputed = true;
  for (auto _ : state) {
    state.PauseTiming();
    St().ProjectPath = FreshCopy(source, QStringLiteral("RECOMPUTE.MDB"));
    state.ResumeTiming();
    RecalcMechanicalAllSets();
    state.PauseTiming();
    // Set 1 is a measured set (Edit 0) until the pass stores it again.
    recomputed = recomputed && OpenProjectDbChecked() && ReadSet(1, false) &&
                 St().SetViewState.SetBuffer.Edit == 255;
    CloseProjectDbChecked();
    state.ResumeTiming();
  }
  SetExchangeWindow(nullptr);
  if (!recomputed) state.SkipWithError("the recompute did not store the sets");
  if (window.turns == 0) state.SkipWithError("the window had no turn");
  state.counters["turns"] = window.turns;
  state.counters["largest_gap_ms"] = double(window.largestGap);
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_RecomputeWithWindowTurns)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
