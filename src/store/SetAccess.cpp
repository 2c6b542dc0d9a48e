#include "store/SetAccess.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <vector>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "store/ProjectDb.h"

namespace {

constexpr int kMsgWrite = 4;
constexpr int kMsgRead = 5;

const QString kSampled = QStringLiteral("SampledValues");
const QString kComputed = QStringLiteral("ComputedValues");
const QString kJoin = QStringLiteral(
    "SELECT * FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON SampledValues.\"Set\" = "
    "ComputedValues.\"Set\"");

// ---- record fields by column name ------------------------------------------

struct DoubleField {
  const char* column;
  double SetRecord::*member;
};

const DoubleField kDoubleFields[] = {
    {"U sum", &SetRecord::U_sum},         {"U 1", &SetRecord::U_1},
    {"U 2", &SetRecord::U_2},             {"U 3", &SetRecord::U_3},
    {"I sum", &SetRecord::I_sum},         {"I 1", &SetRecord::I_1},
    {"I 2", &SetRecord::I_2},             {"I 3", &SetRecord::I_3},
    {"I N", &SetRecord::I_N},             {"f sum", &SetRecord::f_sum},
    {"P sum", &SetRecord::P_sum},         {"P 1", &SetRecord::P_1},
    {"P 2", &SetRecord::P_2},             {"P 3", &SetRecord::P_3},
    {"S sum", &SetRecord::S_sum},         {"S 1", &SetRecord::S_1},
    {"S 2", &SetRecord::S_2},             {"S 3", &SetRecord::S_3},
    {"Q sum", &SetRecord::Q_sum},         {"Q 1", &SetRecord::Q_1},
    {"Q 2", &SetRecord::Q_2},             {"Q 3", &SetRecord::Q_3},
    {"cosphi sum", &SetRecord::cosphi_sum}, {"cosphi 1", &SetRecord::cosphi_1},
    {"cosphi 2", &SetRecord::cosphi_2},   {"cosphi 3", &SetRecord::cosphi_3},
    {"phi sum", &SetRecord::phi_sum},     {"phi 1", &SetRecord::phi_1},
    {"phi 2", &SetRecord::phi_2},         {"phi 3", &SetRecord::phi_3},
    {"t", &SetRecord::t},                 {"n", &SetRecord::n},
    {"M", &SetRecord::M},                 {"Pmech", &SetRecord::Pmech},
    {"eta", &SetRecord::eta},             {"Wp", &SetRecord::Wp},
    {"Wp+", &SetRecord::Wp_plus},         {"Wp-", &SetRecord::Wp_minus},
    {"Wq", &SetRecord::Wq},               {"Wp abs", &SetRecord::Wp_abs},
    {"Wp+ abs", &SetRecord::Wp_plus_abs}, {"Wp- abs", &SetRecord::Wp_minus_abs},
    {"Wq abs", &SetRecord::Wq_abs},       {"Wq+ abs", &SetRecord::Wq_plus_abs},
    {"Wq- abs", &SetRecord::Wq_minus_abs}, {"Wp rel", &SetRecord::Wp_rel},
    {"Wp+ rel", &SetRecord::Wp_plus_rel}, {"Wp- rel", &SetRecord::Wp_minus_rel},
    {"Wq rel", &SetRecord::Wq_rel},       {"Wq+ rel", &SetRecord::Wq_plus_rel},
    {"Wq- rel", &SetRecord::Wq_minus_rel},
};

enum class FieldKind { Double, Whole, Byte, Text };

struct Field {
  QString column;
  FieldKind kind = FieldKind::Double;
  double SetRecord::*member = nullptr;
};

const QHash<QString, Field>& FieldsByColumn() {
  static const QHash<QString, Field> map = [] {
    QHash<QString, Field> m;
    for (const DoubleField& f : kDoubleFields) {
      const QString c = QString::fromLatin1(f.column);
      m.insert(c, Field{c, c == u"t" ? FieldKind::Whole : FieldKind::Double, f.member});
    }
    m.insert(QStringLiteral("Edit"), Field{QStringLiteral("Edit"), FieldKind::Byte, nullptr});
    m.insert(QStringLiteral("Method"), Field{QStringLiteral("Method"), FieldKind::Text, nullptr});
    return m;
  }();
  return map;
}

bool IsMachineConf(int c) { return c == 2 || c == 5; }
bool IsPhaseConf(int c) { return c == 4 || c == 5; }
bool IsCounterConf(int c) { return c >= 3 && c <= 5; }
bool IsIntegratingConf(int c) { return c >= 0 && c <= 2; }

// The columns ReadSet reads in a configuration, in the order it reads them.
QStringList ReadColumns(int c) {
  QStringList out;
  if (c == 4 || c == 5 || c == 6)
    out << "U sum" << "U 1" << "U 2" << "U 3";
  else
    out << "U sum";
  if (c == 3)
    out << "I sum" << "I N";
  else if (IsPhaseConf(c))
    out << "I sum" << "I 1" << "I 2" << "I 3" << "I N";
  else if (c != 6)
    out << "I sum";
  out << "f sum";
  for (const char* q : {"P", "Q", "S", "phi", "cosphi"}) {
    const QString b = QString::fromLatin1(q);
    if (IsPhaseConf(c))
      out << b + " sum" << b + " 1" << b + " 2" << b + " 3";
    else if (c != 6)
      out << b + " sum";
  }
  if (IsCounterConf(c))
    out << "Wp abs" << "Wp+ abs" << "Wp- abs" << "Wq abs" << "Wq+ abs" << "Wq- abs"
        << "Wp rel" << "Wp+ rel" << "Wp- rel" << "Wq rel" << "Wq+ rel" << "Wq- rel";
  if (IsIntegratingConf(c)) out << "Wp" << "Wp+" << "Wp-" << "Wq";
  if (IsMachineConf(c)) out << "n" << "M" << "Pmech" << "eta" << "Method";
  out << "t" << "Edit";
  return out;
}

// The columns UpdateSet writes in a configuration.
QStringList UpdateColumns(int c) {
  QStringList out;
  if (c == 6) return {"U sum", "U 1", "U 2", "U 3", "f sum", "t", "Edit"};
  out << "U sum" << "I sum" << "f sum" << "P sum" << "phi sum" << "t" << "Edit"
      << "Q sum" << "S sum" << "cosphi sum";
  if (c == 0 || c == 1 || c == 2) out << "Wp" << "Wp+" << "Wp-" << "Wq";
  if (IsMachineConf(c)) out << "n" << "M" << "Pmech" << "eta" << "Method";
  return out;
}

bool ColumnIn(const ColumnList& cols, const QString& name) {
  for (const auto& c : cols)
    if (c.first == name) return true;
  return false;
}

// ---- the one-set query -----------------------------------------------------

// Column positions of the fields a configuration reads, worked out once for a
// statement and kept while the same prepared statement is used.
struct ReadPlan {
  const db::Database* database = nullptr;
  const db::Statement* statement = nullptr;
  int conf = -1;
  int columnCount = -1;
  std::vector<Field> fields;
  std::vector<int> index;  // -1: the column is missing
  int timeIndex = -1;
};

ReadPlan& Plan() {
  // A cache of positions only; it describes a statement of the open database
  // and is checked against it before every use.
  static ReadPlan plan;
  return plan;
}

const ReadPlan& PlanFor(const db::Statement* st, int conf) {
  ReadPlan& p = Plan();
  if (p.database == St().ProjectDb.get() && p.statement == st && p.conf == conf &&
      p.columnCount == st->columnCount())
    return p;
  p = ReadPlan{};
  p.database = St().ProjectDb.get();
  p.statement = st;
  p.conf = conf;
  p.columnCount = st->columnCount();
  for (const QString& c : ReadColumns(conf)) {
    p.fields.push_back(FieldsByColumn().value(c));
    p.index.push_back(st->columnIndex(c));
  }
  p.timeIndex = st->columnIndex(QStringLiteral("Time"));
  return p;
}

QString NoValueText(const QString& column) {
  return QStringLiteral("Die Spalte \"%1\" enthält keinen Wert").arg(column);
}

QString MissingColumnText(const QString& column) {
  return QStringLiteral("Die Spalte \"%1\" ist nicht vorhanden").arg(column);
}

QString NoRowText() { return QStringLiteral("Kein aktueller Datensatz"); }

QString NotOpenText() { return QStringLiteral("Die Projektdatenbank ist nicht geöffnet"); }

bool ReadFailure(const QString& text) {
  St().DbErrorText = text;
  ReportStoreFailure(kMsgRead, text);
  return false;
}

bool WriteFailure(const QString& text) {
  St().DbErrorText = text;
  ReportStoreFailure(kMsgWrite, text);
  return false;
}

}  // namespace

// ---- record fields ---------------------------------------------------------

bool IsSetField(const QString& column) { return FieldsByColumn().contains(column); }

QVariant SetFieldValue(const SetRecord& rec, const QString& column) {
  const auto it = FieldsByColumn().constFind(column);
  if (it == FieldsByColumn().cend()) return QVariant();
  switch (it->kind) {
    case FieldKind::Byte: return QVariant(int(rec.Edit));
    case FieldKind::Text: return QVariant(rec.Method);
    default: return QVariant(rec.*(it->member));
  }
}

bool SetFieldFromValue(SetRecord& rec, const QString& column, const QVariant& value, QString* error) {
  const auto it = FieldsByColumn().constFind(column);
  if (it == FieldsByColumn().cend()) {
    if (error) *error = MissingColumnText(column);
    return false;
  }
  if (value.isNull()) {
    if (error) *error = NoValueText(column);
    return false;
  }
  if (it->kind == FieldKind::Text) {
    rec.Method = value.toString();
    return true;
  }
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (!ok) {
    if (error) *error = QStringLiteral("Typen unverträglich (Spalte \"%1\")").arg(column);
    return false;
  }
  if (it->kind == FieldKind::Byte) {
    if (d < 0 || d > 255) {
      if (error) *error = QStringLiteral("Überlauf (Spalte \"%1\")").arg(column);
      return false;
    }
    rec.Edit = static_cast<uint8_t>(vb::RoundHalfEven(d));
    return true;
  }
  rec.*(it->member) = d;
  return true;
}

QString FirstNonFiniteField(const SetRecord& rec, const QStringList& columns) {
  for (const QString& c : columns) {
    const QVariant v = SetFieldValue(rec, c);
    if (v.typeId() == QMetaType::Double && !std::isfinite(v.toDouble())) return c;
  }
  return QString();
}

QString NonFiniteFieldText(const QString& column) {
  return LT(u"SetValueMessages", 0).arg(column);
}

// ---- read scope ------------------------------------------------------------

SetReadScope::SetReadScope() : database_(St().ProjectDb.get()) {
  if (database_ && !database_->inTransaction()) own_ = database_->begin();
}

SetReadScope::~SetReadScope() {
  // Nothing to end when the database was closed inside the scope.
  if (own_ && St().ProjectDb.get() == database_ && database_->inTransaction()) database_->commit();
}

// ---- the operations --------------------------------------------------------

bool OpenValuesRecordset() {
  ProgramState& st = St();
  st.SqlText = kJoin;
  if (!st.ProjectDb) return WriteFailure(NotOpenText());
  for (const QString& table : {kSampled, kComputed})
    if (!TableExists(table))
      return WriteFailure(QStringLiteral("Die Tabelle \"%1\" ist nicht vorhanden").arg(table));
  st.AllSetsRecordset.open = true;
  st.AllSetsRecordset.source = kJoin;
  st.AllSetsRecordset.statement = nullptr;  // rows are added through the two tables
  return true;
}

bool ReadSet(int32_t setNumber, bool fromTemp) {
  ProgramState& st = St();
  st.SqlText = fromTemp ? QStringLiteral("SELECT * FROM \"Temp\" WHERE \"SampledValues_Set\" = ?")
                        : kJoin + QStringLiteral(" WHERE SampledValues.\"Set\" = ?");
  st.OneSetRecordset.release();
  if (!st.ProjectDb) return ReadFailure(NotOpenText());
  db::Statement* q = st.ProjectDb->prepare(st.SqlText);
  if (!q) return ReadFailure(st.ProjectDb->errorText());
  st.OneSetRecordset.open = true;
  st.OneSetRecordset.source = st.SqlText;
  st.OneSetRecordset.statement = q;
  q->bind(1, QVariant(qlonglong(setNumber)));
  if (!q->next()) {
    if (!q->ok()) return ReadFailure(q->errorText());
    q->reset();
    return false;  // no such set: nothing changes
  }
  // The row is copied out at once; the statement is rewound on every way out
  // so that it holds no read lock on the file afterwards.
  struct Rewind {
    db::Statement* s;
    ~Rewind() { s->reset(); }
  } rewind{q};

  st.SetViewState.LastReadSet = setNumber;
  SetRecord& buf = st.SetViewState.SetBuffer;
  const ReadPlan& plan = PlanFor(q, st.iNetConfIndex);
  for (size_t i = 0; i < plan.fields.size(); ++i) {
    const Field& f = plan.fields[i];
    if (plan.index[i] < 0) return ReadFailure(MissingColumnText(f.column));
    const QVariant v = q->value(plan.index[i]);
    if (v.isNull()) return ReadFailure(NoValueText(f.column));
    switch (f.kind) {
      case FieldKind::Text: buf.Method = v.toString(); break;
      case FieldKind::Byte: {
        const int e = v.toInt();
        if (e < 0 || e > 255) return ReadFailure(QStringLiteral("Überlauf (Spalte \"Edit\")"));
        buf.Edit = static_cast<uint8_t>(e);
        break;
      }
      default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) return ReadFailure(QStringLiteral("Typen unverträglich (Spalte \"%1\")").arg(f.column));
        buf.*(f.member) = d;
      }
    }
  }
  if (plan.timeIndex < 0) return ReadFailure(MissingColumnText(QStringLiteral("Time")));
  // A date whatever the column's declared type: other tools declare it TEXT.
  const double time = db::FromStorage(db::ColType::DateTime, q->value(plan.timeIndex)).toDouble();
  st.CurrentSetTimeText = time == 0 ? QString() : DateTimeToText(time);
  return true;
}

bool UpdateSet(int32_t setNumber) {
  ProgramState& st = St();
  const int conf = st.iNetConfIndex;
  st.SqlText = kJoin + QStringLiteral(" WHERE SampledValues.\"Set\" = ?");
  st.OneSetRecordset.release();
  if (!st.ProjectDb) return WriteFailure(NotOpenText());
  db::Database& d = *st.ProjectDb;
  const SetRecord& buf = st.SetViewState.SetBuffer;

  const QStringList columns = UpdateColumns(conf);
  // NaN or an infinity would leave a column no reader can take back.
  const QString bad = FirstNonFiniteField(buf, columns);
  if (!bad.isEmpty()) return WriteFailure(NonFiniteFieldText(bad));
  db::Transaction unit(d);
  if (!unit.active()) return WriteFailure(d.errorText());
  const std::pair<const QString*, ColumnList> tables[] = {{&kSampled, SampledColumns(conf)},
                                                          {&kComputed, ComputedColumns(conf)}};
  for (const auto& [table, tableColumns] : tables) {
    QStringList sets;
    QVariantList values;
    for (const QString& c : columns)
      if (ColumnIn(tableColumns, c)) {
        sets << db::QuoteName(c) + QStringLiteral(" = ?");
        values << SetFieldValue(buf, c);
      }
    values << QVariant(qlonglong(setNumber));
    QString sql;
    if (sets.isEmpty())  // nothing to write here, but the row must exist
      sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Set\" = ?").arg(db::QuoteName(*table));
    else
      sql = QStringLiteral("UPDATE %1 SET %2 WHERE \"Set\" = ?")
                .arg(db::QuoteName(*table), sets.join(QStringLiteral(", ")));
    db::Statement* s = d.prepare(sql);
    if (!s) return WriteFailure(d.errorText());
    if (!s->bindAll(values)) return WriteFailure(s->errorText());
    if (sets.isEmpty()) {
      if (!s->next()) return WriteFailure(s->ok() ? NoRowText() : s->errorText());
      if (s->value(0).toLongLong() < 1) return WriteFailure(NoRowText());
      s->reset();
    } else {
      if (!s->exec()) return WriteFailure(s->errorText());
      if (s->changes() < 1) return WriteFailure(NoRowText());
    }
  }
  if (!unit.commit()) return WriteFailure(d.errorText());
  st.EvaluationValid = 0;
  return true;
}
