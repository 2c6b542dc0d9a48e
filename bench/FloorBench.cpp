// The floor of the passes that read every set and write every set
// (resampling, recomputing, simulating, converting): the join of a project
// of 1 000 000 sets read once through the SQLite C API and the same number of
// sets written into an empty project in one transaction.
#include <benchmark/benchmark.h>

#include "BenchProject.h"

namespace {

using namespace bench;

void BM_CApiReadWriteFloor(benchmark::State& state) {
  const QString file = MeasuredProject(static_cast<int>(state.range(0)));
  int64_t rows = 0;
  for (auto _ : state) rows += ReadWriteFloorPass(file);
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_CApiReadWriteFloor)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
