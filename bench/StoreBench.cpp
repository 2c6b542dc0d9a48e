// Costs of the project store on a configuration-2 project:
//  - appending one set per open, append and close cycle (as the online
//    measurement stores every sample) to a project of 10 and of 100 000 sets,
//    also while the program has its window;
//  - reading all 100 000 sets one by one with ReadSet inside one open
//    database, beside a plain scan of the same two tables.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "computation/Energies.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/DiskWaits.h"
#include "platform/ui/ExchangeInputFilter.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  ResetProgramState();
  SetDefaultTexts();
  St().MethodCodes[0] = QStringLiteral("V");
  St().MethodCodes[1] = QStringLiteral("P");
  St().iNetConfIndex = 2;
  St().iCalcMethod = 1;
  St().Interval = 1;
}

void FillSample(SetRecord& r, int n) {
  r.U_sum = 400 + n % 7;
  r.I_sum = 8.5;
  r.f_sum = 50;
  r.P_sum = 4828.96;
  r.phi_sum = 34.9;
  r.Q_sum = 3370.6;
  r.S_sum = 5889.0;
  r.cosphi_sum = 0.82;
  r.t = n - 1;
}

// A configuration-2 project with count sets; made once per size.
QString Project(int count) {
  Prepare();
  const QString file = Folder().filePath(QStringLiteral("SETS%1.MDB").arg(count));
  if (QFile::exists(file)) return file;
  St().ProjectPath = file;
  CreateProjectDb(file);
  OpenProjectDbChecked();
  OpenValuesRecordset();
  St().ProjectDb->begin();  // one unit of work makes the set-up quick
  for (int n = 1; n <= count; ++n) {
    FillSample(St().SetViewState.SetBuffer, n);
    St().SetViewState.SetBuffer.Method = QStringLiteral("P");
    AppendEditedSet(n);
  }
  St().ProjectDb->commit();
  CloseProjectDbChecked();
  return file;
}

void AppendCycle(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  St().ProjectPath = Project(count);
  int32_t next = CountSets();
  ResetEnergyAccumulators();
  for (auto _ : state) {
    St().OnlineSampleState.SampleCount = ++next;
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    FillSample(St().OnlineSampleState.SampleBuffer, next);
    OpenProjectDbChecked();
    OpenValuesRecordset();
    AppendSampleSet();
    CloseProjectDbChecked();
  }
  if (St().ErrorCounters.DbErrorCount != 0) state.SkipWithError("database error while appending");
  state.SetItemsProcessed(state.iterations());
}

void BM_AppendCycle(benchmark::State& state) { AppendCycle(state); }
BENCHMARK(BM_AppendCycle)->Arg(10)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same cycle while the program has its window: a window registered as
// the main window registers itself at start-up (never shown here).
void BM_AppendCycleWithWindow(benchmark::State& state) {
  QWidget window;
  AttachExchangeWindow(&window);
  AppendCycle(state);
}
BENCHMARK(BM_AppendCycleWithWindow)->Arg(10)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);

// The hand-over alone: a call that does nothing, made where the program
// makes its flushes (DiskCall), without a window (at once) and with one
// (beside the window, the window waiting for it).
void BM_DiskCallHandOver(benchmark::State& state) {
  QWidget window;
  if (state.range(0) != 0) AttachExchangeWindow(&window);
  int calls = 0;
  for (auto _ : state) benchmark::DoNotOptimize(DiskCall([&calls] { return ++calls; }, DiskCallKind::Flush));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DiskCallHandOver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ReadSetAll(benchmark::State& state) {
  St().ProjectPath = Project(100000);
  const int32_t count = CountSets();
  for (auto _ : state) {
    OpenProjectDbChecked();
    for (int32_t s = 1; s <= count; ++s) ReadSet(s, false);
    CloseProjectDbChecked();
    benchmark::DoNotOptimize(St().SetViewState.SetBuffer.U_sum);
  }
  if (St().ErrorCounters.DbErrorCount != 0) state.SkipWithError("database error while reading");
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadSetAll)->Unit(benchmark::kMillisecond);

void BM_ReadSetAllInReadScope(benchmark::State& state) {
  St().ProjectPath = Project(100000);
  const int32_t count = CountSets();
  for (auto _ : state) {
    OpenProjectDbChecked();
    {
      SetReadScope scope;
      for (int32_t s = 1; s <= count; ++s) ReadSet(s, false);
    }
    CloseProjectDbChecked();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadSetAllInReadScope)->Unit(benchmark::kMillisecond);

// The same rows in one pass of a single statement, every column converted.
void BM_PlainScan(benchmark::State& state) {
  St().ProjectPath = Project(100000);
  int64_t rows = 0;
  for (auto _ : state) {
    auto d = db::Database::open(St().ProjectPath);
    auto q = d->prepareUncached(QStringLiteral(
        "SELECT * FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON "
        "SampledValues.\"Set\" = ComputedValues.\"Set\""));
    double sum = 0;
    while (q->next()) {
      for (int i = 0; i < q->columnCount(); ++i) sum += q->value(i).toDouble();
      ++rows;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The user's commands run in the program's window (UserCommandBench.cpp),
  // shown on no screen.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
