#include "store/Recompute.h"

#include "computation/Energies.h"
#include "computation/SetValues.h"
#include "core/LongOperation.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "platform/DatabaseFiles.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "store/StoreInternal.h"

namespace {
// The passes show their progress every so many sets: often enough for the
// display to follow, without a text for every set.
constexpr int32_t kProgressStep = 64;

// The change counter a pass left in the file (the database still open),
// when the file had not changed between the stamp taken before the pass's
// count and the pass: the count then still holds after the pass, which
// changes values, not sets. Empty otherwise.
QByteArray CounterAfterPass(const QByteArray& countedStamp) {
  if (!St().ProjectDb) return {};
  const db::Database::ChangeCounters own = St().ProjectDb->ownChangeCounters();
  return db::StampCarriesCounter(countedStamp, own.atBegin) ? own.now : QByteArray();
}
}  // namespace

void StoreCurrentSetValues() { StoreCurrentSetValues({}); }

void StoreCurrentSetValues(const QStringList& keys) {
  ProgramState& st = St();
  ComputeSetValues(true);
  if (!OpenProjectDbChecked()) return;
  {
    db::Transaction unit(*st.ProjectDb);
    // UpdateSet reports its own failure; the unit's, the keys' and the
    // commit's are reported here. An unfinished unit is rolled back as it
    // ends; one that did not begin (another program holds the file) writes
    // nothing.
    if (!unit.active()) {
      ReportStoreFailure(4, st.ProjectDb->errorText());
    } else if (UpdateSet(st.SetViewState.CurrentSet)) {
      if (!keys.isEmpty() && !WriteProjectKeys(keys)) ReportStoreFailure(4, StoreOwn().DbErrorText);
      else if (unit.active() && !unit.commit()) ReportStoreFailure(4, st.ProjectDb->errorText());
    }
  }
  CloseProjectDbChecked();
  RefreshCurrentPage();
}

void RecalcMechanicalAllSets() { RecalcMechanicalAllSets({}); }

void RecalcMechanicalAllSets(const QStringList& keys) {
  ProgramState& st = St();
  // The window keeps its turns from the count on; the progress display,
  // going by the count, comes once it is known.
  QuietWindow quiet;
  const QByteArray countedStamp = db::DatabaseChangeStamp(st.ProjectPath);
  st.SetViewState.SetCount = CountSets();
  const int32_t count = st.SetViewState.SetCount;
  if (count < 1) return;
  if (!MachineValuesComputable()) {
    // Nothing to recompute: a measured set keeps its Edit 0. The results of
    // an evaluation still depend on the machine's rated data.
    st.EvaluationValid = 0;
    st.SimEvaluationValid = 0;
    return;
  }
  ProgressScope progress;
  if (!OpenProjectDbChecked()) return;
  {
    StoreFailureBatch failures;  // a failure that repeats with every set is reported once
    db::Transaction pass(*st.ProjectDb);
    // A pass that cannot begin (another program holds the file) writes no set.
    if (!pass.active()) ReportStoreFailure(4, st.ProjectDb->errorText());
    for (int32_t s = 1; pass.active() && s <= count; ++s) {
      if (s % kProgressStep == 0 || s == count) progress.set(static_cast<double>(s) / count);
      if (!ReadSet(s, false)) continue;
      ComputeSetValues(false);
      UpdateSet(s);
    }
    if (pass.active() && !keys.isEmpty() && !WriteProjectKeys(keys)) {
      ReportStoreFailure(4, StoreOwn().DbErrorText);
      pass.rollback();
    }
    if (pass.active() && !pass.commit())
      ReportStoreFailure(4, st.ProjectDb->errorText());
  }
  const QByteArray counter = CounterAfterPass(countedStamp);
  CloseProjectDbChecked();
  // The pass changed values, not sets: the next page need not count again.
  NoteSetCount(count, counter);
}

void RecalcEnergiesAllSets() {
  ProgramState& st = St();
  QuietWindow quiet;  // from the count on, as above
  const QByteArray countedStamp = db::DatabaseChangeStamp(st.ProjectPath);
  st.SetViewState.SetCount = CountSets();
  const int32_t count = st.SetViewState.SetCount;
  if (count < 1) return;
  ResetEnergyAccumulators();
  ProgressScope progress;
  if (!OpenProjectDbChecked()) return;
  {
    // One unit of work for the whole pass: far fewer writes to the disk, and
    // a pass that is cut off leaves the sets as they were before it.
    StoreFailureBatch failures;  // a failure that repeats with every set is reported once
    db::Transaction pass(*st.ProjectDb);
    if (!pass.active()) ReportStoreFailure(4, st.ProjectDb->errorText());  // as above
    SetRecord& buf = st.SetViewState.SetBuffer;
    for (int32_t s = 1; pass.active() && s <= count; ++s) {
      if (s % kProgressStep == 0 || s == count) progress.set(static_cast<double>(s) / count);
      if (!ReadSet(s, false)) continue;
      AccumulateEnergy(buf.P_sum, buf.Q_sum, buf.t);
      buf.Wp = st.EnergyAccumulators.Wp;
      buf.Wp_plus = st.EnergyAccumulators.Wp_plus;
      buf.Wp_minus = st.EnergyAccumulators.Wp_minus;
      buf.Wq = st.EnergyAccumulators.Wq;
      UpdateSet(s);
    }
    if (pass.active() && !pass.commit())
      ReportStoreFailure(4, st.ProjectDb->errorText());
  }
  const QByteArray counter = CounterAfterPass(countedStamp);
  CloseProjectDbChecked();
  // The pass changed values, not sets: the next page need not count again.
  NoteSetCount(count, counter);
}
