#include "store/AppendSets.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "computation/Energies.h"
#include "computation/MachineModel.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/StoreShared.h"
#include "store/StoreInternal.h"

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

// The two INSERTs of a configuration, prepared once for the open database,
// with each column's field bound for the column's kind. Not made when a
// column is missing from its table: the general path then names it.
struct AppendTable {
  const QString* table = nullptr;
  db::Statement* statement = nullptr;
  std::vector<BoundSetField> fields;  // by column; "Set" and "Time" are no fields
  std::vector<db::ColType> types;
  int keyIndex = -1, timeIndex = -1;
};

struct AppendPlan {
  quint64 generation = 0;
  int conf = -1;
  bool usable = false;
  std::vector<std::pair<QString, BoundSetField>> numbers;  // the numeric columns of both tables
  AppendTable tables[2];
};

const AppendPlan& AppendPlanFor(db::Database& d, int conf) {
  static AppendPlan plan;
  if (plan.generation == d.generation() && plan.conf == conf) return plan;
  plan = AppendPlan{};
  plan.generation = d.generation();
  plan.conf = conf;
  const std::pair<const QString*, ColumnList> tables[] = {{&kSampled, SampledColumns(conf)},
                                                          {&kComputed, ComputedColumns(conf)}};
  for (int k = 0; k < 2; ++k) {
    const auto& [table, columns] = tables[k];
    AppendTable& t = plan.tables[k];
    t.table = table;
    const QList<db::ColumnInfo> stored = d.columns(*table);
    QStringList names, marks;
    for (const auto& [name, kind] : columns) {
      Q_UNUSED(kind);
      const auto it = std::find_if(stored.cbegin(), stored.cend(), [&name](const db::ColumnInfo& c) {
        return c.name.compare(name, Qt::CaseInsensitive) == 0;
      });
      if (it == stored.cend()) return plan;  // not usable
      if (name == u"Set") t.keyIndex = static_cast<int>(t.fields.size());
      if (name == u"Time") t.timeIndex = static_cast<int>(t.fields.size());
      t.fields.emplace_back(name, it->type);
      t.types.push_back(it->type);
      if (t.fields.back().isNumber()) plan.numbers.emplace_back(name, t.fields.back());
      names << db::QuoteName(name);
      marks << QStringLiteral("?");
    }
    t.statement = d.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(db::QuoteName(*table), names.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", "))));
    if (!t.statement) return plan;
  }
  plan.usable = true;
  return plan;
}

// Binds and inserts rec as set setNumber into one table; false with the
// database's error text.
bool InsertInto(const AppendTable& t, const SetRecord& rec, int32_t setNumber, vb::Date time) {
  db::Statement& s = *t.statement;
  s.reset();
  for (size_t i = 0; i < t.fields.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    bool ok;
    if (static_cast<int>(i) == t.keyIndex)
      ok = BindWhole(s, index, setNumber, t.types[i]);
    else if (static_cast<int>(i) == t.timeIndex)
      ok = s.bind(index, StoredDate(time), t.types[i]);
    else
      ok = t.fields[i].bind(s, index, rec);
    if (!ok) return false;
  }
  return s.exec();
}

}  // namespace

bool AppendSetRows(const SetRecord& rec, int32_t setNumber, vb::Date time, bool ownUnit) {
  db::Database& d = *St().ProjectDb;
  const AppendPlan& plan = AppendPlanFor(d, St().iNetConfIndex);
  if (!plan.usable) {
    // A table that lacks a column of the configuration: the general path
    // reports it by name.
    QStringList columns;
    for (const auto& list : {SampledColumns(St().iNetConfIndex), ComputedColumns(St().iNetConfIndex)})
      for (const auto& c : list) columns << c.first;
    const QString bad = FirstNonFiniteField(rec, columns);
    if (!bad.isEmpty()) return WriteFailure(NonFiniteFieldText(bad));
    db::NamedValues sampled, computed;
    BuildRows(rec, setNumber, time, &sampled, &computed);
    if (!InsertSetRows(sampled, computed)) return WriteFailure(StoreOwn().DbErrorText);
    St().EvaluationValid = 0;  // the results no longer cover every set
    return true;
  }
  // NaN or an infinity would leave a column no reader can take back.
  for (const auto& [column, field] : plan.numbers)
    if (!std::isfinite(field.number(rec))) return WriteFailure(NonFiniteFieldText(column));
  // Both rows of the set go in together. Inside a command's own unit (the
  // value editor, the resampling) that unit covers them, as every such
  // command rolls back when a row fails: a savepoint per set would make the
  // engine copy every page it touches into a statement journal.
  std::optional<db::Transaction> unit;
  if (ownUnit && !d.inTransaction()) {
    unit.emplace(d);
    if (!unit->active()) {
      StoreOwn().DbErrorText = d.errorText();
      return WriteFailure(StoreOwn().DbErrorText);
    }
  }
  for (const AppendTable& t : plan.tables)
    if (!InsertInto(t, rec, setNumber, time)) {
      const QString err = d.errorText();
      if (unit) unit->rollback();
      StoreOwn().DbErrorText = err;
      return WriteFailure(err);
    }
  if (unit && !unit->commit()) {
    StoreOwn().DbErrorText = d.errorText();
    return WriteFailure(StoreOwn().DbErrorText);
  }
  // A set more (a sample of the online run, a set of the value editor): the
  // results of the evaluation no longer cover every set.
  St().EvaluationValid = 0;
  return true;
}

QString FirstUnstorableColumn(const SetRecord& rec) {
  const AppendPlan& plan = AppendPlanFor(*St().ProjectDb, St().iNetConfIndex);
  if (!plan.usable) {
    QStringList columns;
    for (const auto& list : {SampledColumns(St().iNetConfIndex), ComputedColumns(St().iNetConfIndex)})
      for (const auto& c : list) columns << c.first;
    return FirstNonFiniteField(rec, columns);
  }
  for (const auto& [column, field] : plan.numbers)
    if (!std::isfinite(field.number(rec))) return column;
  return QString();
}

namespace {

bool StoreRows(const SetRecord& rec, int32_t setNumber, vb::Date time) {
  return AppendSetRows(rec, setNumber, time, true);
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

SetRecord EditedSetRecord(const SetRecord& b) {
  const int conf = St().iNetConfIndex;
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
  return row;
}

bool AppendEditedSet(int32_t setNumber) {
  if (!AppendTargetReady()) return false;
  return StoreRows(EditedSetRecord(St().SetViewState.SetBuffer), setNumber, 0);
}
