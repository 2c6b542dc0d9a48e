// The passes that read and write every set of a project, against the floor
// of such a pass (BM_CApiReadWriteFloor, in FloorBench.cpp):
//  - RecalcMechanicalAllSets (the operating point of every set again, after
//    the machine changed) on a fresh copy of the project of 1 000 000 sets;
//  - RecalcEnergiesAllSets (the integrated energies of every set again) on
//    the same;
//  - the conversion of a predecessor's file (".QOR", newer numbering, a
//    4 kW machine, sets with angles and edit marks) into a new project.
//  - the store's own loops over sets inside one transaction, on 100 000
//    sets: ReadSet and UpdateSet of every set (what every pass that changes
//    sets does), and AppendEditedSet of as many new sets (what the
//    resampling and the value editor do).
// Each reports the resident memory before and after the pass.
#include <QFile>
#include <QString>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchProject.h"
#include "computation/SetValues.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "store/AppendSets.h"
#include "store/OldProjectImport.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "support/OldProjectWriter.h"

namespace {

using namespace bench;

// The set `set` of the open project `file`, read through the store; false
// when it cannot be read.
bool ReadBack(const QString& file, int32_t set, SetRecord* out) {
  St().ProjectPath = file;
  if (!OpenProjectDbChecked()) return false;
  const bool ok = ReadSet(set, false);
  CloseProjectDbChecked();
  if (ok) *out = St().SetViewState.SetBuffer;
  return ok;
}

void BM_RecalcMechanicalAllSets(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const QString source = MeasuredProject(sets);
  const long before = StatusKiB("VmRSS:");
  auto& st = St();
  if (!MachineValuesComputable()) {
    state.SkipWithError("the machine values cannot be computed: nothing would be recomputed");
    return;
  }
  QString file;
  for (auto _ : state) {
    state.PauseTiming();
    file = FreshCopy(source, QStringLiteral("RECALC_MECH.MDB"));
    st.ProjectPath = file;
    st.ErrorCounters.DbErrorCount = 0;
    state.ResumeTiming();
    RecalcMechanicalAllSets();
  }
  MemoryCounters(state, before);
  SetRecord first, last;
  if (st.ErrorCounters.DbErrorCount != 0 || !ReadBack(file, 1, &first) || !ReadBack(file, sets, &last) ||
      first.Edit != 255 || last.Edit != 255 || first.Method != st.MethodCodes[st.iCalcMethod])
    state.SkipWithError("the sets were not recomputed");
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_RecalcMechanicalAllSets)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RecalcEnergiesAllSets(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const QString source = MeasuredProject(sets);
  const long before = StatusKiB("VmRSS:");
  auto& st = St();
  QString file;
  for (auto _ : state) {
    state.PauseTiming();
    file = FreshCopy(source, QStringLiteral("RECALC_ENERGY.MDB"));
    st.ProjectPath = file;
    st.ErrorCounters.DbErrorCount = 0;
    state.ResumeTiming();
    RecalcEnergiesAllSets();
  }
  MemoryCounters(state, before);
  SetRecord last;
  if (st.ErrorCounters.DbErrorCount != 0 || !ReadBack(file, sets, &last) || last.Wp == 0 ||
      last.Wp != st.EnergyAccumulators.Wp || last.Edit != 255)
    state.SkipWithError("the energies were not recomputed");
  state.counters["energy_kWh"] = last.Wp / 3600000;
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_RecalcEnergiesAllSets)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(2);

// ReadSet and UpdateSet of every set, with one change (Edit), in one
// transaction.
void BM_ReadUpdateSetAll(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  const QString source = MeasuredProject(sets);
  auto& st = St();
  int32_t written = 0;
  QString file;
  for (auto _ : state) {
    state.PauseTiming();
    file = FreshCopy(source, QStringLiteral("READ_UPDATE.MDB"));
    st.ProjectPath = file;
    st.ErrorCounters.DbErrorCount = 0;
    state.ResumeTiming();
    OpenProjectDbChecked();
    {
      db::Transaction pass(*st.ProjectDb);
      for (int32_t s = 1; s <= sets; ++s) {
        if (!ReadSet(s, false)) continue;
        st.SetViewState.SetBuffer.Edit = 7;
        written += UpdateSet(s) ? 1 : 0;
      }
      pass.commit();
    }
    CloseProjectDbChecked();
  }
  SetRecord last;
  if (st.ErrorCounters.DbErrorCount != 0 || written != state.iterations() * sets || !ReadBack(file, sets, &last) ||
      last.Edit != 7)
    state.SkipWithError("the sets were not written");
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_ReadUpdateSetAll)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// AppendEditedSet of `sets` new sets into an empty project, in one
// transaction.
void BM_AppendEditedSetAll(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  PrepareState();
  auto& st = St();
  const QString file = Folder().filePath(QStringLiteral("APPEND_EDITED.MDB"));
  int32_t written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(file);
    st.ProjectPath = file;
    CreateProjectDb(file);
    st.ErrorCounters.DbErrorCount = 0;
    state.ResumeTiming();
    OpenProjectDbChecked();
    OpenValuesRecordset();
    {
      db::Transaction pass(*st.ProjectDb);
      SetRecord& b = st.SetViewState.SetBuffer;
      for (int32_t s = 1; s <= sets; ++s) {
        b.U_sum = 400 + s % 7;
        b.I_sum = 9.5;
        b.f_sum = 50;
        b.P_sum = 5000 + s % 1000;
        b.phi_sum = 30;
        ComputeSetValues(true);
        b.t = s - 1;
        written += AppendEditedSet(s) ? 1 : 0;
      }
      pass.commit();
    }
    CloseProjectDbChecked();
  }
  if (st.ErrorCounters.DbErrorCount != 0 || written != state.iterations() * sets || CountSets() != sets)
    state.SkipWithError("the sets were not appended");
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_AppendEditedSetAll)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

QString bench::OldFile(int sets) {
  const QString file = Folder().filePath(QStringLiteral("OLD%1.QOR").arg(sets));
  if (QFile::exists(file)) return file;
  using oldqor::FieldId;
  oldqor::OldProjectWriter w;
  w.version()
      .text(FieldId("F1", 0), QStringLiteral("Altprojekt"))
      .fourKilowattMotor()
      .int16(FieldId("F3", 21), 2)
      .text(FieldId("F3", 22), QStringLiteral("D"))
      .text(FieldId("F3", 30), QStringLiteral("YOKOGAWA WT130 3\u00d83W"))
      .dbl(FieldId("F3", 33), 1);
  std::vector<oldqor::OldSet> records;
  std::vector<int> marks;
  records.reserve(static_cast<size_t>(sets));
  marks.reserve(static_cast<size_t>(sets));
  for (int n = 0; n < sets; ++n) {
    const double load = 0.5 + 0.5 * std::sin(n / 7.0);
    oldqor::OldSet set;
    set.U = 400;
    set.I = float(4 + 5 * load);
    set.f = 50;
    set.P = float(1.7320508 * 400 * set.I * (0.6 + 0.25 * load));
    set.phi = float(std::acos(0.6 + 0.25 * load) * 180 / M_PI);
    set.t = float(n);
    records.push_back(set);
    marks.push_back(n % 10 == 9 ? 255 : 0);
  }
  w.body(records, true).marks(marks);
  return w.save(file) ? file : QString();
}

namespace {

void BM_ConvertOldFile(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  PrepareState();
  const QString source = OldFile(sets);
  ResetMemoryPeak();
  const long before = StatusKiB("VmRSS:");
  auto& st = St();
  // The conversion replaces the program's settings and machine: they are put
  // back afterwards for the other benchmarks.
  const int16_t conf = st.iNetConfIndex, method = st.iCalcMethod;
  const MachineData machine = st.MachineI;
  const AsmResultsRec results = st.AsmResults;
  const bool usable = st.MachineUsable;
  const QString keepPath = st.ProjectPath;
  const QString target = Folder().filePath(QStringLiteral("CONVERTED.MDB"));
  bool failed = source.isEmpty();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(target);
    st.ProjectPath = target;
    failed = failed || !CreateProjectDb(target);
    st.ErrorCounters.DbErrorCount = 0;
    state.ResumeTiming();
    ImportOldProject(source);
    failed = failed || st.OperationFailed || st.ErrorCounters.DbErrorCount != 0;
  }
  MemoryCounters(state, before);
  SetRecord tenth;
  st.ProjectPath = target;
  if (failed || CountSets() != sets || !ReadBack(target, 10, &tenth) || tenth.Edit != 255 || tenth.n == 0 ||
      tenth.Wp == 0)
    state.SkipWithError("the old file was not converted");
  st.iNetConfIndex = conf;
  st.iCalcMethod = method;
  st.MachineI = machine;
  st.AsmResults = results;
  st.MachineUsable = usable;
  st.ProjectPath = keepPath;
  state.SetItemsProcessed(state.iterations() * sets);
}
BENCHMARK(BM_ConvertOldFile)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
