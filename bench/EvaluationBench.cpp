// The evaluation over all sets against the engine's own speed, on a
// configuration-2 project of 1 000 000 measured sets (time stamps, machine
// values, 24 columns in the join):
//  - a scan of the join straight through the SQLite C API (sqlite3_step and
//    sqlite3_column_double over every column): the floor for any reader;
//  - ReadSet of every set, one by one, inside one SetReadScope;
//  - EvaluateAllSets with the default time window (900 s at Interval 1 s,
//    so from set 902 on every set is read a second time when it leaves the
//    window), and the same over the first 100 000 sets;
// with the process's resident memory before and after each pass as counters.
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchProject.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "evaluation/Evaluation.h"
#include "platform/SettingsStore.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

using namespace bench;

constexpr int kSets = kMillion;

QString Project() { return MeasuredProject(kSets); }

// The floor: one statement over the join, every column of every row read as a
// double by the engine itself.
void BM_CApiScan(benchmark::State& state) {
  const QString file = Project();
  int64_t rows = 0;
  for (auto _ : state) {
    sqlite3* d = nullptr;
    // Opened as the program opens its connections: without the engine's
    // mutex around every call.
    sqlite3_open_v2(file.toUtf8().constData(), &d, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(d,
                       "SELECT * FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON "
                       "SampledValues.\"Set\" = ComputedValues.\"Set\"",
                       -1, &q, nullptr);
    const int columns = sqlite3_column_count(q);
    double sum = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
      for (int i = 0; i < columns; ++i) sum += sqlite3_column_double(q, i);
      ++rows;
    }
    sqlite3_finalize(q);
    sqlite3_close_v2(d);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_CApiScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadSetAllOneByOne(benchmark::State& state) {
  St().ProjectPath = Project();
  const int32_t count = CountSets();
  const long before = StatusKiB("VmRSS:");
  for (auto _ : state) {
    OpenProjectDbChecked();
    {
      SetReadScope scope;
      for (int32_t s = 1; s <= count; ++s) ReadSet(s, false);
    }
    CloseProjectDbChecked();
    benchmark::DoNotOptimize(St().SetViewState.SetBuffer.U_sum);
  }
  if (St().ErrorCounters.DbErrorCount != 0) state.SkipWithError("database error while reading");
  MemoryCounters(state, before);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadSetAllOneByOne)->Unit(benchmark::kMillisecond)->Iterations(3);

// EvaluateAllSets over the first `sets` sets (the evaluation runs to SetCount).
void BM_EvaluateAllSets(benchmark::State& state) {
  St().ProjectPath = Project();
  const int32_t count = static_cast<int32_t>(state.range(0));
  const long before = StatusKiB("VmRSS:");
  for (auto _ : state) {
    St().SetViewState.SetCount = count;
    EvaluateAllSets();
  }
  if (St().EvaluationValid != 1 || St().EvaluatedSetCount != count)
    state.SkipWithError("the evaluation did not complete");
  MemoryCounters(state, before);
  state.counters["energy_kWh"] = St().EnergyBalance[0].Total / 3600000;
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EvaluateAllSets)->Arg(100000)->Arg(kSets)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
