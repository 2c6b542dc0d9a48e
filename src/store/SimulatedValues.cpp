#include "store/SimulatedValues.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "platform/Database.h"
#include "platform/PlatformTexts.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/StoreShared.h"
#include "store/StoreInternal.h"

using db::ColType;

using namespace store;

namespace {

// The columns after the key, in the order of the table and of the append.
constexpr const char16_t* kValueColumns[] = {u"U sum", u"f sum",  u"P sum", u"n",   u"M",  u"Pmech",
                                             u"eta",   u"Method", u"Wp",    u"Wp+", u"Wp-"};
constexpr int kValueCount = int(std::size(kValueColumns));

const QStringList& ValueColumns() {
  static const QStringList cols = [] {
    QStringList v;
    for (const char16_t* c : kValueColumns) v << QString::fromUtf16(c);
    return v;
  }();
  return cols;
}

constexpr int kMethodField = 7;

const QString& SelectAllSql() {
  static const QString sql = QStringLiteral("SELECT * FROM %1").arg(db::QuoteName(kSimulated));
  return sql;
}

// The append: the key and the value columns, in the order of ValueColumns.
const QString& InsertSql() {
  static const QString sql = [] {
    QStringList names{db::QuoteName(QStringLiteral("Set"))}, marks{QStringLiteral("?")};
    for (const QString& c : ValueColumns()) {
      names << db::QuoteName(c);
      marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(db::QuoteName(kSimulated), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  }();
  return sql;
}

const QString kSelectSimulatedJoin = QStringLiteral(
    "SELECT * FROM \"SampledValues\" INNER JOIN \"SimulatedValues\" ON SampledValues.\"Set\" = "
    "SimulatedValues.\"Set\"");

// The simulated row of one set joined with its measured row, which gives it
// its time.
const QString& ReadOneSimulatedSql() {
  static const QString sql = kSelectSimulatedJoin + QStringLiteral(" WHERE SampledValues.\"Set\" = ?");
  return sql;
}

// The cursor of a read scope: every simulated set from a number on, in set
// order.
const QString& SimCursorSql() {
  static const QString sql = kSelectSimulatedJoin +
                             QStringLiteral(" WHERE SampledValues.\"Set\" >= ? ORDER BY SampledValues.\"Set\"");
  return sql;
}

bool Failed(QString* error, const QString& text) {
  StoreOwn().DbErrorText = text;
  if (error) *error = text;
  return false;
}

SimulatedRead SimulatedReadFailure(const QString& text) {
  StoreOwn().DbErrorText = text;
  ReportStoreFailure(kMsgRead, text);
  return SimulatedRead::Failed;
}

// The fields a simulated read fills, in the order it fills them: the value
// columns, then the time of the measured set. The names both tables carry
// are taken from the simulated table.
constexpr int kFieldCount = kValueCount + 1;
const QString& FieldName(int i) {
  static const QString t = QStringLiteral("t");
  return i < kValueCount ? ValueColumns()[i] : t;
}
// The record field of field i; the Method column has none.
double SetRecord::*FieldMember(int i) {
  static const std::array<double SetRecord::*, kFieldCount> members = [] {
    std::array<double SetRecord::*, kFieldCount> v{};
    for (int k = 0; k < kFieldCount; ++k) v[size_t(k)] = SetColumnField(FieldName(k));
    return v;
  }();
  return members[size_t(i)];
}
QString FieldSource(int i) {
  if (i == kValueCount) return QStringLiteral("SampledValues.t");
  const QString& c = ValueColumns()[i];
  return c.endsWith(u" sum") ? QStringLiteral("SimulatedValues.") + c : c;
}

// Column positions of the fields in the rows of one statement, worked out
// once and kept while the same prepared statement is used.
struct SimReadPlan {
  const db::Database* database = nullptr;
  const db::Statement* statement = nullptr;
  int columnCount = -1;
  int index[kFieldCount] = {};  // -1: the column is missing
  int setIndex = -1;            // the measured set's number
};

SimReadPlan MakeSimPlan(const db::Statement& q) {
  SimReadPlan p;
  p.database = St().ProjectDb.get();
  p.statement = &q;
  p.columnCount = q.columnCount();
  for (int i = 0; i < kFieldCount; ++i) p.index[i] = q.columnIndex(FieldSource(i));
  p.setIndex = q.columnIndex(QStringLiteral("SampledValues.Set"));
  return p;
}

// True when the plan still describes q: a statement of the open database
// whose columns stand where they stood (a statement of another file may take
// the place of the one the plan was made for).
bool SimPlanFits(const SimReadPlan& p, const db::Statement& q) {
  if (p.database != St().ProjectDb.get() || p.statement != &q || p.columnCount != q.columnCount()) return false;
  for (int i = 0; i < kFieldCount; ++i) {
    if (p.index[i] < 0) continue;
    const QString& name = FieldName(i);
    if (q.columnName(p.index[i]).compare(name, Qt::CaseInsensitive) != 0) return false;
  }
  return true;
}

// The plan of the one-set query (outside a read scope).
SimReadPlan& OneSimSetPlan() {
  static SimReadPlan plan;
  return plan;
}

// Copies the current row of q into rec, cleared first. Numbers
// stored as numbers are read as they are; NULL, texts and whatever else go
// the way of the field, with its message. The fields before a failing one
// hold their new values.
SimulatedRead LoadSimRow(const db::Statement& q, const SimReadPlan& plan, SetRecord& rec) {
  QString method = std::move(rec.Method);  // its storage serves the next set with the same letter
  rec = SetRecord{};
  for (int i = 0; i < kFieldCount; ++i) {
    const int c = plan.index[i];
    if (c < 0) return SimulatedReadFailure(LT(u"StoreMessages", u"ColumnMissing").arg(FieldName(i)));
    if (i == kMethodField) {
      if (const QByteArrayView text = q.utf8(c); text.data()) {
        rec.Method = SameAsciiText(method, text) ? std::move(method) : QString::fromUtf8(text);
        continue;
      }
    } else if (q.number(c, &(rec.*FieldMember(i)))) {
      continue;
    }
    QString err;
    if (!SetFieldFromValue(rec, FieldName(i), q.value(c), &err)) return SimulatedReadFailure(err);
  }
  return SimulatedRead::Read;
}

// How far the cursor steps forward to a wanted set before it searches instead.
constexpr int32_t kSimStepAhead = 8;
constexpr int32_t kSimPastLast = std::numeric_limits<int32_t>::max();

}  // namespace

// The cursor of a read scope. While it is usable no set from `from` to
// rowSet - 1 has a simulated row, and the statement stands on the row of
// rowSet (kSimPastLast: at its end, no row from `from` on).
struct SimulatedReadScope::Cursor {
  std::unique_ptr<db::Statement> statement;
  SimReadPlan plan;
  bool usable = false;
  int32_t from = 0;
  int32_t rowSet = 0;

  // The statement and its plan. The columns are found in the rows of the
  // whole join; the cursor then asks the engine for those columns alone,
  // which spares it the rest of every row. A join that lacks one keeps all
  // its columns, so that the read reports the missing one as before.
  bool prepare(db::Database& d) {
    std::unique_ptr<db::Statement> all = d.prepareUncached(SimCursorSql());
    if (!all) return false;
    const SimReadPlan found = MakeSimPlan(*all);
    bool complete = found.setIndex >= 0;
    for (int i = 0; i < kFieldCount; ++i) complete = complete && found.index[i] >= 0;
    if (complete) {
      auto source = [&all](int c) { return db::QuoteName(all->columnTable(c)) + u'.' + db::QuoteName(all->columnName(c)); };
      QStringList columns{source(found.setIndex)};
      for (int i = 0; i < kFieldCount; ++i) columns << source(found.index[i]);
      const QString sql = SimCursorSql();
      if (auto narrow = d.prepareUncached(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                          sql.mid(sql.indexOf(QStringLiteral(" FROM "))))) {
        statement = std::move(narrow);
        plan = SimReadPlan{};
        plan.database = &d;
        plan.statement = statement.get();
        plan.columnCount = statement->columnCount();
        plan.setIndex = 0;
        for (int i = 0; i < kFieldCount; ++i) plan.index[i] = i + 1;
        return true;
      }
    }
    statement = std::move(all);
    plan = found;
    return true;
  }

  // Brings the cursor to set n: Read when it stands on n's row, NoRow when n
  // has none; Failed after a reported failure.
  SimulatedRead find(int32_t n) {
    if (usable && n >= from && n < rowSet) return SimulatedRead::NoRow;
    if (usable && n == rowSet) return SimulatedRead::Read;
    if (!(usable && rowSet < n && n - rowSet <= kSimStepAhead)) {
      db::Database& d = *St().ProjectDb;
      if (!statement && !prepare(d)) return SimulatedReadFailure(d.errorText());
      statement->reset();
      statement->bind(1, QVariant(qlonglong(n)));
    }
    usable = false;
    db::Statement& q = *statement;
    int32_t set = 0;
    do {
      if (!q.next()) {
        if (!q.ok()) return SimulatedReadFailure(q.errorText());
        set = kSimPastLast;
        break;
      }
      qint64 number = 0;
      if (plan.setIndex < 0 || !q.integer(plan.setIndex, &number))
        return SimulatedReadFailure(LT(u"StoreMessages", u"ColumnMissing").arg(QStringLiteral("Set")));
      set = static_cast<int32_t>(number);
    } while (set < n);
    usable = true;
    from = n;
    rowSet = set;
    return set == n ? SimulatedRead::Read : SimulatedRead::NoRow;
  }
};

SimulatedReadScope::SimulatedReadScope() : database_(St().ProjectDb.get()) {
  if (!database_) return;
  outer_ = StoreOwn().SimReadScope;
  StoreOwn().SimReadScope = this;
  cursor_ = std::make_unique<Cursor>();
}

SimulatedReadScope::~SimulatedReadScope() {
  cursor_.reset();  // the statement ends before the transaction
  if (StoreOwn().SimReadScope == this) StoreOwn().SimReadScope = outer_;
}

bool CreateSimulatedTable(QString* error) {
  ProgramState& st = St();
  QStringList defs;
  defs << db::ColumnSql(QStringLiteral("Set"), ColType::Long) +
              QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(db::QuoteName(QStringLiteral("Set")));
  for (const QString& c : ValueColumns())
    defs << db::ColumnSql(c, c == u"Method" ? ColType::Text : ColType::Double);
  st.SqlText = QStringLiteral("CREATE TABLE %1 (%2)")
                   .arg(db::QuoteName(kSimulated), defs.join(QStringLiteral(", ")));
  if (!st.ProjectDb) return Failed(error, NotOpenText());
  if (!st.ProjectDb->execute(st.SqlText)) return Failed(error, st.ProjectDb->errorText());
  if (error) error->clear();
  return true;
}

bool OpenSimulatedRecordset(QString* error) {
  ProgramState& st = St();
  st.SqlText = SelectAllSql();
  if (!st.ProjectDb) return Failed(error, NotOpenText());
  if (!TableExists(kSimulated))
    return Failed(error, PlatformText(PlatformTextId::DbNoTable).arg(kSimulated));
  // One prepared statement for all rows of the append; it belongs to the
  // database and ends with it.
  db::Statement* insert = st.ProjectDb->prepare(InsertSql());
  if (!insert) return Failed(error, st.ProjectDb->errorText());
  st.AllSetsRecordset.release();
  st.AllSetsRecordset.open = true;
  st.AllSetsRecordset.source = st.SqlText;
  st.AllSetsRecordset.statement = insert;
  if (error) error->clear();
  return true;
}

bool AppendSimulatedSet(int32_t setNumber) {
  ProgramState& st = St();
  if (!st.ProjectDb) return WriteFailure(NotOpenText());
  StoreRecordset& target = st.AllSetsRecordset;
  if (!target.open || !target.statement || target.source != SelectAllSql())
    return WriteFailure(LT(u"StoreMessages", u"NotOpenForAppend"));
  const SetRecord& rec = st.SimulatedSet;
  // NaN or an infinity would leave a column no reader can take back.
  for (int i = 0; i < kValueCount; ++i)
    if (FieldMember(i) && !std::isfinite(rec.*FieldMember(i)))
      return WriteFailure(NonFiniteFieldText(ValueColumns()[i]));
  db::Statement& q = *target.statement;
  bool bound = q.bind(1, QVariant(qlonglong(setNumber)));
  for (int i = 0; i < kValueCount && bound; ++i)
    bound = i == kMethodField ? q.bind(i + 2, QVariant(rec.Method), ColType::Text)
                              : q.bind(i + 2, QVariant(rec.*FieldMember(i)));
  if (!bound || !q.exec()) {
    const QString text = q.errorText();
    q.reset();
    return WriteFailure(text);
  }
  return true;
}

SimulatedRead ReadSimulatedSet(int32_t setNumber) { return ReadSimulatedSet(setNumber, St().SimulatedSet); }

SimulatedRead ReadSimulatedSet(int32_t setNumber, SetRecord& into) {
  ProgramState& st = St();
  st.OneSetRecordset.release();
  if (!st.ProjectDb) {
    st.SqlText = ReadOneSimulatedSql();
    return SimulatedReadFailure(NotOpenText());
  }
  SimulatedReadScope* scope = StoreOwn().SimReadScope;
  if (scope && scope->cursor_ && scope->database_ == st.ProjectDb.get()) {
    st.SqlText = SimCursorSql();
    SimulatedReadScope::Cursor& c = *scope->cursor_;
    const SimulatedRead found = c.find(setNumber);
    if (found != SimulatedRead::Read) return found;
    st.OneSetRecordset.open = true;
    st.OneSetRecordset.source = SimCursorSql();
    st.OneSetRecordset.statement = c.statement.get();
    return LoadSimRow(*c.statement, c.plan, into);
  }
  st.SqlText = ReadOneSimulatedSql();
  db::Statement* q = st.ProjectDb->prepare(st.SqlText);
  if (!q) return SimulatedReadFailure(st.ProjectDb->errorText());
  st.OneSetRecordset.open = true;
  st.OneSetRecordset.source = st.SqlText;
  st.OneSetRecordset.statement = q;
  q->bind(1, QVariant(qlonglong(setNumber)));
  if (!q->next()) {
    if (!q->ok()) {
      const QString text = q->errorText();
      q->reset();
      return SimulatedReadFailure(text);
    }
    q->reset();
    return SimulatedRead::NoRow;
  }
  // The row is copied out at once; the statement is rewound on every way out
  // so that it holds no read lock on the file afterwards.
  struct Rewind {
    db::Statement* s;
    ~Rewind() { s->reset(); }
  } rewind{q};
  SimReadPlan& plan = OneSimSetPlan();
  if (!SimPlanFits(plan, *q)) plan = MakeSimPlan(*q);
  return LoadSimRow(*q, plan, into);
}
