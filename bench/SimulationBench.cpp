// The comparison machine on a configuration-2 project of 1 000 000 measured
// sets, against the engine's own speed:
//  - SimulateAllSets: every set read, simulated and written into
//    SimulatedValues in one transaction, beside BM_CApiReadWriteFloor;
//  - EvaluateSimulatedValues over the simulated sets, beside BM_CApiScan;
//  - the evaluation pages opened again when nothing changed since the last
//    evaluation (pages 6 and 9 and the print page's preparation), which
//    evaluates nothing.
// Machine II is a 7.5 kW four-pole motor with all the rated data the model
// needs; the project machine is the 5.5 kW motor of the shared state.
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BenchProject.h"

#include <chrono>
#include <cmath>

#include "core/ProgramState.h"
#include "core/NoWindowUi.h"
#include "printing/PrintSelection.h"
#include "simulation/PageEvaluation.h"
#include "simulation/Simulation.h"
#include "store/ProjectDb.h"

namespace {

using namespace bench;

constexpr int kSets = kMillion;

void ChooseMachineII() {
  auto& s = St();
  MachineData& m = s.MachineII;
  m = MachineData{};
  m.Hersteller = QStringLiteral("Vergleich 7,5 kW");
  m.Polpaarzahl = 2;
  m.Pmech = 7500;
  m.U = 400;
  m.I = 14.8;
  m.cosphi = 0.84;
  m.f = 50;
  m.n = 1455;
  m.M = 60.0 * 7500 / (2 * M_PI * 1455);
  m.Mkipp_Mn = 2.7;
  m.Schaltungsart = QStringLiteral("D");
  s.bASMSim = true;
  s.ProjectFlags.ProjectOpen = true;
}

// The rows of SimulatedValues in file, -1 without the table.
int64_t SimulatedRows(const QString& file) {
  sqlite3* d = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &d, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt* q = nullptr;
  int64_t rows = -1;
  if (sqlite3_prepare_v2(d, "SELECT COUNT(*) FROM \"SimulatedValues\"", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    rows = sqlite3_column_int64(q, 0);
  sqlite3_finalize(q);
  sqlite3_close_v2(d);
  return rows;
}

// The measured project with machine II simulated once, kept for the run.
QString SimulatedProject() {
  static QString file;
  if (!file.isEmpty()) return file;
  const QString copy = FreshCopy(MeasuredProject(kSets), QStringLiteral("SIMULATED.MDB"));
  ChooseMachineII();
  St().ProjectPath = copy;
  St().SetViewState.SetCount = CountSets();
  SimulateAllSets();
  if (SimulatedRows(copy) == kSets) file = copy;
  return file;
}

// Counts the progress bars put up: every pass over the sets puts up one.
class CountingUi : public NoWindowUi {
 public:
  void ProgressBegin() override { ++passes; }
  int passes = 0;
};

void BM_SimulateAllSets(benchmark::State& state) {
  const QString measured = MeasuredProject(kSets);
  ChooseMachineII();
  const int64_t errorsBefore = St().ErrorCounters.DbErrorCount;
  int64_t rows = 0;
  bool complete = true;
  for (auto _ : state) {
    state.PauseTiming();
    const QString file = FreshCopy(measured, QStringLiteral("SIMULATE.MDB"));
    St().ProjectPath = file;
    St().SetViewState.SetCount = CountSets();
    state.ResumeTiming();
    SimulateAllSets();
    state.PauseTiming();
    const int64_t written = SimulatedRows(file);
    complete = complete && written == kSets;
    rows += written;
    state.ResumeTiming();
  }
  if (!complete || St().ErrorCounters.DbErrorCount != errorsBefore)
    state.SkipWithError("the simulation did not store every set");
  state.SetItemsProcessed(rows);
}
BENCHMARK(BM_SimulateAllSets)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EvaluateSimulatedValues(benchmark::State& state) {
  const QString file = SimulatedProject();
  if (file.isEmpty()) {
    state.SkipWithError("no simulated project");
    return;
  }
  ChooseMachineII();
  St().ProjectPath = file;
  St().SetViewState.SetCount = kSets;
  const long before = StatusKiB("VmRSS:");
  for (auto _ : state) EvaluateSimulatedValues();
  if (St().SimEvaluationValid != 1 || St().SimEvaluatedSetCount != kSets)
    state.SkipWithError("the evaluation of the simulated sets did not complete");
  MemoryCounters(state, before);
  state.counters["energy_kWh"] = St().SimEnergyBalance[0].Total / 3600000;
  state.SetItemsProcessed(state.iterations() * kSets);
}
BENCHMARK(BM_EvaluateSimulatedValues)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pages 6 and 9 opened again after a first evaluation of both machines, with
// nothing changed in between: neither the sets are counted again nor is
// anything evaluated. Counters: the time of each page, and of one count of
// the sets for comparison.
void BM_ReopenEvaluationPage(benchmark::State& state) {
  const QString file = SimulatedProject();
  if (file.isEmpty()) {
    state.SkipWithError("no simulated project");
    return;
  }
  ChooseMachineII();
  St().ProjectPath = file;
  St().EvaluationValid = 0;
  St().SimEvaluationValid = 0;
  EvaluateForPage(6);  // the first opening evaluates both machines
  const bool firstComplete = St().EvaluationValid == 1 && St().SimEvaluationValid == 1;
  // For comparison: what counting the sets once costs, which an unchanged
  // file spares the pages.
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  const auto c0 = Clock::now();
  const int32_t counted = CountSets();
  state.counters["count_sets_ms"] = ms(Clock::now() - c0);
  CountingUi ui;
  SetUiBridge(&ui);
  double page6 = 0, page9 = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    EvaluateForPage(6);
    const auto t1 = Clock::now();
    EvaluateForPage(9);
    PreparePrintPage();
    page6 += ms(t1 - t0);
    page9 += ms(Clock::now() - t1);
  }
  SetUiBridge(nullptr);
  state.counters["page6_ms"] = page6 / double(state.iterations());
  state.counters["page9_ms"] = page9 / double(state.iterations());
  if (!firstComplete || St().SimEvaluatedSetCount != kSets || counted != kSets ||
      St().SetViewState.SetCount != kSets)
    state.SkipWithError("the first evaluation did not complete");
  else if (ui.passes != 0)
    state.SkipWithError("opening the pages again evaluated the sets again");
  state.counters["passes_over_sets"] = ui.passes;
}
BENCHMARK(BM_ReopenEvaluationPage)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
