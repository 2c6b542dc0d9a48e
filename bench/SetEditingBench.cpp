// The value editor's commands over whole large projects, each on a fresh copy
// of the measured project (copied outside the timing), against the floor of a
// pass that reads and writes every set (BM_CApiReadWriteFloor):
//  - BM_ResampleSets: "Intervall [s]" from 1 s to 2 s, i.e. a recording
//    thinned to every second grid point: every old set is read once and half
//    as many new sets are computed and written;
//  - BM_DuplicateBlock, BM_DeleteBlock: a block of 10 sets from set 11 on, so
//    that almost every set is renumbered and every set is re-timed.
#include <QString>
#include <benchmark/benchmark.h>

#include "BenchProject.h"

#include "core/ProgramState.h"
#include "store/ProjectDb.h"
#include "store/SetEditing.h"

namespace {

using namespace bench;

constexpr int32_t kBlockFirst = 11;
constexpr int32_t kBlockLength = 10;

// A fresh copy of the measured project of `sets` sets as the open project,
// made while the timing is paused.
void FreshProject(benchmark::State& state, int sets) {
  state.PauseTiming();
  St().ProjectPath = FreshCopy(MeasuredProject(sets), QStringLiteral("EDIT.MDB"));
  St().ErrorCounters.DbErrorCount = 0;
  state.ResumeTiming();
}

// Runs one command per iteration and checks that it did its work: it
// succeeded without a store failure and left `expected` sets.
template <typename Command>
void RunCommand(benchmark::State& state, Command command, int32_t expected) {
  const int sets = static_cast<int>(state.range(0));
  const long before = StatusKiB("VmRSS:");
  bool done = true;
  for (auto _ : state) {
    FreshProject(state, sets);
    done = command() && done;
  }
  const int32_t count = St().SetViewState.SetCount;
  if (!done || St().ErrorCounters.DbErrorCount != 0 || count != expected)
    state.SkipWithError("the command did not complete");
  MemoryCounters(state, before);
  state.counters["sets_after"] = count;
  state.SetItemsProcessed(state.iterations() * sets);
}

void BM_ResampleSets(benchmark::State& state) {
  PrepareState();
  const int sets = static_cast<int>(state.range(0));
  // Old t = 0 .. sets - 1; new grid 0, 2, 4, ...: Int((sets - 1) / 2) + 1 sets.
  RunCommand(
      state,
      [] {
        St().Interval = 2;
        const bool ok = ResampleSets();
        St().Interval = 1;
        return ok;
      },
      (sets - 1) / 2 + 1);
}
BENCHMARK(BM_ResampleSets)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DuplicateBlock(benchmark::State& state) {
  PrepareState();
  RunCommand(
      state,
      [] {
        St().SetViewState.CurrentSet = kBlockFirst;
        St().MarkedBlockLength = kBlockLength;
        return DuplicateMarkedSets(kBlockFirst);
      },
      static_cast<int32_t>(state.range(0)) + kBlockLength);
}
BENCHMARK(BM_DuplicateBlock)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeleteBlock(benchmark::State& state) {
  PrepareState();
  RunCommand(
      state,
      [] {
        St().SetViewState.CurrentSet = kBlockFirst;
        St().MarkedBlockLength = kBlockLength;
        return DeleteSetBlock(kBlockFirst);
      },
      static_cast<int32_t>(state.range(0)) - kBlockLength);
}
BENCHMARK(BM_DeleteBlock)->Arg(100000)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
