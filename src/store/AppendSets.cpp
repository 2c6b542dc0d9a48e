#include "store/AppendSets.h"

#include <exception>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "evaluation/Energies.h"
#include "machine/MachineModel.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/StoreShared.h"

using namespace store;

namespace {

// A time stamp in its stored text form, so that it is kept as a date also in
// a Time column that another tool declared as text; none for 0.
QVariant StoredDate(vb::Date time) {
  if (time == 0) return QVariant();
  // A stamp that is no date is passed on as it is, and the column refuses it.
  QVariant out;
  return db::ToStorage(db::ColType::DateTime, QVariant(time), &out, nullptr) ? out : QVariant(time);
}

// Builds the rows of one set for both value tables of the current
// configuration from rec: every column but the keys and Time from the field
// of the same name, Time from time (0: none), both keys setNumber.
void BuildRows(const SetRecord& rec, int32_t setNumber, vb::Date time, db::NamedValues* sampled,
               db::NamedValues* computed) {
  const int conf = St().iNetConfIndex;
  const QVariant key = QVariant::fromValue(qlonglong(setNumber));
  for (const auto& [name, type] : SampledColumns(conf)) {
    Q_UNUSED(type);
    if (name == u"Set")
      sampled->append({name, key});
    else if (name == u"Time")
      sampled->append({name, StoredDate(time)});
    else
      sampled->append({name, SetFieldValue(rec, name)});
  }
  for (const auto& [name, type] : ComputedColumns(conf)) {
    Q_UNUSED(type);
    computed->append({name, name == u"Set" ? key : SetFieldValue(rec, name)});
  }
}

bool StoreRows(const SetRecord& rec, int32_t setNumber, vb::Date time) {
  // NaN or an infinity would leave a column no reader can take back.
  QStringList columns;
  for (const auto& list : {SampledColumns(St().iNetConfIndex), ComputedColumns(St().iNetConfIndex)})
    for (const auto& c : list) columns << c.first;
  const QString bad = FirstNonFiniteField(rec, columns);
  if (!bad.isEmpty()) return WriteFailure(NonFiniteFieldText(bad));
  db::NamedValues sampled, computed;
  BuildRows(rec, setNumber, time, &sampled, &computed);
  if (!InsertSetRows(sampled, computed)) return WriteFailure(St().DbErrorText);
  return true;
}

bool AppendTargetReady() {
  if (!St().ProjectDb) return WriteFailure(LT(u"StoreMessages", u"NotOpen"));
  if (!St().AllSetsRecordset.open)
    return WriteFailure(LT(u"StoreMessages", u"NotOpenForAppend"));
  return true;
}

}  // namespace

bool AppendSampleSet() {
  ProgramState& st = St();
  const int conf = st.iNetConfIndex;
  const int32_t setNumber = st.OnlineSampleState.SampleCount;
  if (!AppendTargetReady()) return false;
  const vb::Date now = vb::Now();

  if (conf >= 3 && conf <= 5) ComputeRelativeEnergies();
  SetRecord row = st.OnlineSampleState.SampleBuffer;
  row.Edit = st.OnlineSampleState.SampleStatus == u"NNNN" ? 0 : 255;
  if (conf >= 0 && conf <= 2) {
    AccumulateEnergyFromSampled();
    row.Wp = st.EnergyAccumulators.Wp;
    row.Wp_plus = st.EnergyAccumulators.Wp_plus;
    row.Wp_minus = st.EnergyAccumulators.Wp_minus;
    row.Wq = st.EnergyAccumulators.Wq;
  }
  if (conf == 2 || conf == 5) {
    if (st.iCalcMethod != 0 && st.iCalcMethod != 1)
      return WriteFailure(LT(u"StoreMessages", u"IndexRange"));
    const SetRecord& s = st.OnlineSampleState.SampleBuffer;
    try {
      ComputeAsmOperatingPoint(s.U_sum, s.I_sum, s.f_sum, s.P_sum, s.phi_sum, st.iCalcMethod);
    } catch (const std::exception& e) {
      return WriteFailure(QString::fromLocal8Bit(e.what()));
    }
    row.n = st.AsmOperatingPoint.n;
    row.M = st.AsmOperatingPoint.M;
    row.Pmech = st.AsmOperatingPoint.Pmech;
    row.eta = st.AsmOperatingPoint.eta;
    row.Method = st.MethodCodes[st.iCalcMethod];
  }
  return StoreRows(row, setNumber, now);
}

bool AppendEditedSet(int32_t setNumber) {
  ProgramState& st = St();
  const int conf = st.iNetConfIndex;
  if (!AppendTargetReady()) return false;
  const SetRecord& b = st.SetViewState.SetBuffer;
  SetRecord row;  // every field 0: what the edited set does not carry
  row.t = b.t;
  row.U_sum = b.U_sum;
  row.f_sum = b.f_sum;
  if (conf == 6) {
    row.U_1 = b.U_1;
    row.U_2 = b.U_2;
    row.U_3 = b.U_3;
  } else {
    row.I_sum = b.I_sum;
    row.P_sum = b.P_sum;
    row.phi_sum = b.phi_sum;
    row.Q_sum = b.Q_sum;
    row.S_sum = b.S_sum;
    row.cosphi_sum = b.cosphi_sum;
  }
  if (conf == 2 || conf == 5) {
    row.n = b.n;
    row.M = b.M;
    row.Pmech = b.Pmech;
    row.eta = b.eta;
    row.Method = b.Method;
  }
  row.Edit = 255;
  return StoreRows(row, setNumber, 0);
}
