#include "store/SetAccess.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "platform/PlatformTexts.h"
#include "store/ProjectDb.h"
#include "store/StoreShared.h"
#include "store/StoreInternal.h"

using namespace store;

namespace {

const QString kSelectJoined = QStringLiteral(
    "SELECT * FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON SampledValues.\"Set\" = "
    "ComputedValues.\"Set\"");

// ---- record fields by column name ------------------------------------------

enum class FieldKind { Double, Whole, Byte, Text };

struct Field {
  QString column;
  FieldKind kind = FieldKind::Double;
  double SetRecord::*member = nullptr;
};

const QHash<QString, Field>& FieldsByColumn() {
  static const QHash<QString, Field> map = [] {
    QHash<QString, Field> m;
    for (const SetNumberColumn& f : SetNumberColumns()) {
      const QString& c = f.column;
      m.insert(c, Field{c, c == u"t" ? FieldKind::Whole : FieldKind::Double, f.field});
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

const QString& ReadOneSql() {
  static const QString sql = kSelectJoined + QStringLiteral(" WHERE SampledValues.\"Set\" = ?");
  return sql;
}
const QString& ReadTempSql() {
  static const QString sql = QStringLiteral("SELECT * FROM \"Temp\" WHERE \"SampledValues_Set\" = ?");
  return sql;
}
// The cursors of a read scope: every set from a number on, in set order.
const QString& CursorSql() {
  static const QString sql =
      kSelectJoined + QStringLiteral(" WHERE SampledValues.\"Set\" >= ? ORDER BY SampledValues.\"Set\"");
  return sql;
}

// A time stamp in the form the store writes, "YYYY-MM-DD HH:MM:SS".
bool ParseStamp(QByteArrayView t, QDate* date, QTime* time) {
  if (t.size() != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
    return false;
  int v[6];
  const int pos[6] = {0, 5, 8, 11, 14, 17};
  const int len[6] = {4, 2, 2, 2, 2, 2};
  for (int k = 0; k < 6; ++k) {
    v[k] = 0;
    for (int j = 0; j < len[k]; ++j) {
      const char c = t[pos[k] + j];
      if (c < '0' || c > '9') return false;
      v[k] = v[k] * 10 + (c - '0');
    }
  }
  *date = QDate(v[0], v[1], v[2]);
  *time = QTime(v[3], v[4], v[5]);
  return date->isValid() && time->isValid();
}

// CurrentSetTimeText of the rows of one statement, as DateTimeToText writes
// it: the locale's forms are taken once and the text of a date is kept while
// the sets stay on that date. The stamp is local time already, so no time
// zone is looked up per set.
struct TimeTexts {
  DateTimeTextForm form = CurrentDateTimeTextForm();
  bool plainTime = form.timeFormat == u"HH:mm:ss";
  QByteArray lastDate;
  QString lastDateText;

  // Writes the text of the stamp in column of q's row into out.
  void write(const db::Statement& q, int column, QString& out) {
    if (q.isNull(column)) {
      out.clear();
      return;
    }
    const QByteArrayView stamp = q.utf8(column);
    QDate date;
    QTime time;
    if (ParseStamp(stamp, &date, &time)) {
      if (stamp.first(10) != QByteArrayView(lastDate)) {
        lastDate = stamp.first(10).toByteArray();
        lastDateText = DateText(form, date) + u' ';
      }
      if (!plainTime) {
        out = lastDateText + TimeText(form, time);
      } else if (out.size() == lastDateText.size() + 8 && out.startsWith(lastDateText)) {
        QChar* clock = out.data() + lastDateText.size();  // the same date: only the time of day
        for (int k = 0; k < 8; ++k) clock[k] = QLatin1Char(stamp[11 + k]);
      } else {
        out = lastDateText + QString::fromLatin1(stamp.sliced(11));
      }
      return;
    }
    // The other forms a date may have: a number, or a text another tool wrote.
    const double days = db::FromStorage(db::ColType::DateTime, q.value(column)).toDouble();
    out = days == 0 ? QString() : DateTimeToText(days);
  }
};

// Column positions of the fields a configuration reads, worked out once for a
// statement and kept while the same prepared statement is used.
struct ReadPlan {
  const db::Database* database = nullptr;
  quint64 generation = 0;
  const db::Statement* statement = nullptr;
  int conf = -1;
  int columnCount = -1;
  std::vector<Field> fields;
  std::vector<int> index;  // -1: the column is missing
  // Per field: where its number lies in a SetRecord, and the end of the run
  // of numeric fields with a column that starts there (the field itself when
  // it starts none), which the row reads in one call.
  std::vector<std::ptrdiff_t> offset;
  std::vector<size_t> runEnd;
  int timeIndex = -1;
  int setIndex = -1;
  bool readsMethod = false;
  TimeTexts times;
};

bool IsNumberField(const Field& f) { return f.kind == FieldKind::Double || f.kind == FieldKind::Whole; }

// The runs of numeric fields with a column, which a row reads in one call.
void MarkRuns(ReadPlan& p) {
  const size_t n = p.fields.size();
  p.runEnd.resize(n);
  for (size_t i = n; i-- > 0;) {
    const bool runs = IsNumberField(p.fields[i]) && p.index[i] >= 0;
    p.runEnd[i] = !runs ? i : i + 1 < n && p.runEnd[i + 1] > i + 1 ? p.runEnd[i + 1] : i + 1;
  }
}

ReadPlan MakePlan(const db::Statement* st, int conf) {
  ReadPlan p;
  p.database = St().ProjectDb.get();
  p.generation = p.database ? p.database->generation() : 0;
  p.statement = st;
  p.conf = conf;
  p.columnCount = st->columnCount();
  for (const QString& c : ReadColumns(conf)) {
    p.fields.push_back(FieldsByColumn().value(c));
    p.index.push_back(st->columnIndex(c));
    if (c == u"Method") p.readsMethod = true;
  }
  p.timeIndex = st->columnIndex(QStringLiteral("Time"));
  p.setIndex = st->columnIndex(QStringLiteral("SampledValues.Set"));
  const SetRecord probe;
  p.offset.assign(p.fields.size(), 0);
  for (size_t i = 0; i < p.fields.size(); ++i)
    if (IsNumberField(p.fields[i]))
      p.offset[i] =
          reinterpret_cast<const char*>(&(probe.*(p.fields[i].member))) - reinterpret_cast<const char*>(&probe);
  MarkRuns(p);
  return p;
}

// The plan of a pass that looks at the given number fields only, out of the
// plan of all fields of the same statement.
ReadPlan NarrowPlan(const ReadPlan& full, const std::vector<double SetRecord::*>& wanted) {
  ReadPlan p = full;  // the statement's positions; the fields are chosen anew
  p.fields.clear();
  p.index.clear();
  p.offset.clear();
  p.readsMethod = false;
  for (size_t i = 0; i < full.fields.size(); ++i) {
    const Field& f = full.fields[i];
    if (!IsNumberField(f) || std::find(wanted.begin(), wanted.end(), f.member) == wanted.end()) continue;
    p.fields.push_back(f);
    p.index.push_back(full.index[i]);
    p.offset.push_back(full.offset[i]);
  }
  MarkRuns(p);
  return p;
}

ReadPlan& Plan() {
  // A cache of positions only; it describes a statement of the open database
  // and is checked against it before every use.
  static ReadPlan plan;
  return plan;
}

ReadPlan& PlanFor(const db::Statement* st, int conf) {
  ReadPlan& p = Plan();
  const db::Database* d = St().ProjectDb.get();
  if (p.database != d || p.generation != d->generation() || p.statement != st || p.conf != conf ||
      p.columnCount != st->columnCount())
    p = MakePlan(st, conf);
  return p;
}

QString NoValueText(const QString& column) {
  return LT(u"StoreMessages", u"ColumnEmpty").arg(column);
}

QString MissingColumnText(const QString& column) {
  return LT(u"StoreMessages", u"ColumnMissing").arg(column);
}

QString NoRowText() { return LT(u"StoreMessages", u"NoCurrentRow"); }

// Field f of the current row of q, in column c, into buf: false after a
// reported failure. Numbers stored as numbers are read as they are; NULL,
// texts and whatever else go the way of the column's kind, with its message.
bool LoadField(const db::Statement& q, const Field& f, int c, SetRecord& buf) {
  if (c < 0) return ReadFailure(MissingColumnText(f.column));
  if (f.kind == FieldKind::Double || f.kind == FieldKind::Whole) {
    if (q.number(c, &(buf.*(f.member)))) return true;
  } else if (f.kind == FieldKind::Byte) {
    qint64 e = 0;
    if (q.integer(c, &e) && e >= 0 && e <= 255) {
      buf.Edit = static_cast<uint8_t>(e);
      return true;
    }
  } else if (const QByteArrayView text = q.utf8(c); text.data()) {
    if (!SameAsciiText(buf.Method, text)) buf.Method = QString::fromUtf8(text);
    return true;
  }
  const QVariant v = q.value(c);
  if (v.isNull()) {
    if (f.kind == FieldKind::Text) buf.Method.clear();  // it held the letter of an earlier set
    return ReadFailure(NoValueText(f.column));
  }
  switch (f.kind) {
    case FieldKind::Text: buf.Method = v.toString(); break;
    case FieldKind::Byte: {
      const int e = v.toInt();
      if (e < 0 || e > 255) return ReadFailure(LT(u"StoreMessages", u"ColumnOverflow").arg(QStringLiteral("Edit")));
      buf.Edit = static_cast<uint8_t>(e);
      break;
    }
    default: {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok) return ReadFailure(LT(u"StoreMessages", u"ColumnType").arg(f.column));
      buf.*(f.member) = d;
    }
  }
  return true;
}

// Copies the current row of q into buf and its time stamp into timeText,
// field by field in the plan's order, so that a failure names the first
// column that fails and the fields before it hold their new values. Only the
// fields the configuration stores are written: the caller clears the others.
bool LoadRow(const db::Statement& q, ReadPlan& plan, SetRecord& buf, QString& timeText) {
  const size_t n = plan.fields.size();
  for (size_t i = 0; i < n;) {
    const size_t end = plan.runEnd[i];
    if (end > i) {
      i += q.numbers(&plan.index[i], &plan.offset[i], end - i, &buf);
      if (i == end) continue;
    }
    if (!LoadField(q, plan.fields[i], plan.index[i], buf)) return false;
    ++i;
  }
  if (plan.timeIndex < 0) return ReadFailure(MissingColumnText(QStringLiteral("Time")));
  plan.times.write(q, plan.timeIndex, timeText);
  return true;
}

// The one-set queries of the open database, kept between calls: a loop of
// ReadSet calls does not look its statement up by text for every set. Valid
// while the database's generation stays.
struct ReadStatements {
  quint64 generation = 0;
  db::Statement* one = nullptr;
  db::Statement* temp = nullptr;
};

db::Statement* ReadStatement(db::Database& d, bool fromTemp) {
  static ReadStatements cache;
  if (cache.generation != d.generation()) cache = ReadStatements{d.generation()};
  db::Statement*& q = fromTemp ? cache.temp : cache.one;
  if (q) {
    q->reset();
    return q;
  }
  q = d.prepare(fromTemp ? ReadTempSql() : ReadOneSql());
  return q;
}

// What UpdateSet writes in a configuration, worked out once for the open
// database: per value table the prepared statement and, for each of its
// parameters, the field bound for the kind of its column.
struct WriteTable {
  db::Statement* statement = nullptr;
  bool update = false;  // false: the table has no column to write, only the row is checked
  std::vector<BoundSetField> params;
};

struct WritePlan {
  quint64 generation = 0;
  int conf = -1;
  std::vector<std::pair<QString, BoundSetField>> numbers;  // the numeric columns, in UpdateColumns order
  WriteTable tables[2];
};

// The plan for conf on d; null after a failure (d.errorText() says why).
const WritePlan* WritePlanFor(db::Database& d, int conf) {
  static WritePlan plan;
  if (plan.generation == d.generation() && plan.conf == conf) return &plan;
  plan = WritePlan{};
  const QStringList columns = UpdateColumns(conf);
  for (const QString& c : columns) {
    const BoundSetField f(c, db::ColType::Unknown);
    if (f.isNumber()) plan.numbers.emplace_back(c, f);
  }
  const std::pair<const QString*, ColumnList> tables[] = {{&kSampled, SampledColumns(conf)},
                                                          {&kComputed, ComputedColumns(conf)}};
  for (int k = 0; k < 2; ++k) {
    const auto& [table, tableColumns] = tables[k];
    WriteTable& w = plan.tables[k];
    QStringList sets;
    for (const QString& c : columns)
      if (ColumnIn(tableColumns, c)) {
        sets << db::QuoteName(c) + QStringLiteral(" = ?");
        w.params.emplace_back(c, d.columnType(*table, c));
      }
    w.update = !sets.isEmpty();
    const QString sql =
        w.update ? QStringLiteral("UPDATE %1 SET %2 WHERE \"Set\" = ?")
                       .arg(db::QuoteName(*table), sets.join(QStringLiteral(", ")))
                 : QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Set\" = ?").arg(db::QuoteName(*table));
    w.statement = d.prepare(sql);
    if (!w.statement) {
      plan = WritePlan{};
      return nullptr;
    }
  }
  plan.generation = d.generation();
  plan.conf = conf;
  return &plan;
}

// How far a cursor steps forward to a wanted set before it searches instead.
constexpr int32_t kStepAhead = 8;

}  // namespace

// Two cursors over the value tables in set order, each with the set of the
// row it stands on (0: none) and when it was used last.
struct SetReadScope::Cursors {
  struct Cursor {
    std::unique_ptr<db::Statement> statement;
    ReadPlan plan;
    int32_t rowSet = 0;
    uint64_t used = 0;
  };
  Cursor cursor[2];
  uint64_t clock = 0;

  // The cursor standing on set n: the one a few rows before n steps forward,
  // else the one used longest ago searches for n. Null when there is no such
  // set, or on a failure (reported).
  Cursor* find(int32_t n) {
    Cursor* pick = nullptr;
    for (Cursor& c : cursor)
      if (c.statement && c.rowSet > 0 && c.rowSet < n && n - c.rowSet <= kStepAhead &&
          (!pick || c.rowSet > pick->rowSet))
        pick = &c;
    if (!pick) {
      pick = cursor[0].used <= cursor[1].used ? &cursor[0] : &cursor[1];
      db::Database& d = *St().ProjectDb;
      if (!pick->statement) {
        pick->statement = d.prepareUncached(CursorSql());
        if (!pick->statement) {
          ReadFailure(d.errorText());
          return nullptr;
        }
      }
      pick->statement->reset();
      pick->statement->bind(1, QVariant(qlonglong(n)));
    }
    pick->used = ++clock;
    db::Statement& q = *pick->statement;
    if (pick->plan.statement != &q || pick->plan.conf != St().iNetConfIndex)
      pick->plan = MakePlan(&q, St().iNetConfIndex);
    do {
      qint64 set = 0;
      if (!q.next()) {
        pick->rowSet = 0;
        if (!q.ok()) ReadFailure(q.errorText());
        return nullptr;
      }
      if (!q.integer(pick->plan.setIndex, &set)) {
        pick->rowSet = 0;
        ReadFailure(MissingColumnText(QStringLiteral("Set")));
        return nullptr;
      }
      pick->rowSet = static_cast<int32_t>(set);
    } while (pick->rowSet < n);
    return pick->rowSet == n ? pick : nullptr;
  }
};

// ---- record fields ---------------------------------------------------------

bool ConfigurationStoresQuantity(int conf, int quantity) {
  if (quantity < 0 || quantity >= QuantityCount || conf < 0 || conf > 6) return false;
  static const std::vector<std::vector<bool>> stores = [] {
    std::vector<std::vector<bool>> v;
    for (int c = 0; c <= 6; ++c) {
      const QStringList read = ReadColumns(c);
      std::vector<bool>& row = v.emplace_back(size_t(QuantityCount));
      for (int q = 0; q < QuantityCount; ++q) row[size_t(q)] = read.contains(QuantityColumn(q));
    }
    return v;
  }();
  return stores[size_t(conf)][size_t(quantity)];
}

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
    if (error) *error = LT(u"StoreMessages", u"ColumnType").arg(column);
    return false;
  }
  if (it->kind == FieldKind::Byte) {
    if (d < 0 || d > 255) {
      if (error) *error = LT(u"StoreMessages", u"ColumnOverflow").arg(column);
      return false;
    }
    rec.Edit = static_cast<uint8_t>(vb::RoundHalfEven(d));
    return true;
  }
  rec.*(it->member) = d;
  return true;
}

QStringList SetReadColumns(int conf) { return ReadColumns(conf); }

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

BoundSetField::BoundSetField(const QString& column, db::ColType type) : type_(type) {
  const auto it = FieldsByColumn().constFind(column);
  if (it == FieldsByColumn().cend()) return;
  switch (it->kind) {
    case FieldKind::Byte: kind_ = Kind::Edit; break;
    case FieldKind::Text: kind_ = Kind::Method; break;
    default:
      kind_ = Kind::Number;
      member_ = it->member;
  }
}

bool BoundSetField::bind(db::Statement& s, int index, const SetRecord& rec) const {
  switch (kind_) {
    case Kind::Number: return s.bindStored(index, rec.*member_, type_);
    case Kind::Edit: return BindWhole(s, index, rec.Edit, type_);
    case Kind::Method: return s.bind(index, QVariant(rec.Method), type_);
    case Kind::None: break;
  }
  return s.bind(index, QVariant(), type_);
}

bool BindWhole(db::Statement& s, int index, qint64 value, db::ColType type) {
  switch (type) {
    case db::ColType::Unknown: return s.bindInteger(index, value);
    case db::ColType::Double:
    case db::ColType::Long:
    case db::ColType::Byte: return s.bindStored(index, static_cast<double>(value), type);
    default: return s.bind(index, QVariant(qlonglong(value)), type);
  }
}

// ---- read scope ------------------------------------------------------------

SetReadScope::SetReadScope() : database_(St().ProjectDb.get()) {
  if (!database_) return;
  // A read transaction: it takes its shared lock with the first read and
  // never waits for another reader, nor for a writer that has not yet begun
  // to commit.
  if (!database_->inTransaction()) own_ = database_->execute(QStringLiteral("BEGIN DEFERRED"));
  if (!StoreOwn().ReadScope) {
    StoreOwn().ReadScope = this;
    cursors_ = std::make_unique<Cursors>();
  }
}

SetReadScope::~SetReadScope() {
  cursors_.reset();  // the cursors end before the transaction
  if (StoreOwn().ReadScope == this) StoreOwn().ReadScope = nullptr;
  // Nothing to end when the database was closed inside the scope.
  if (own_ && St().ProjectDb.get() == database_ && database_->inTransaction()) database_->commit();
}

void DropSetCursors() {
  SetReadScope* scope = StoreOwn().ReadScope;
  if (scope && scope->cursors_) scope->cursors_ = std::make_unique<SetReadScope::Cursors>();
}

// ---- the operations --------------------------------------------------------

bool OpenValuesRecordset() {
  ProgramState& st = St();
  st.SqlText = kSelectJoined;
  if (!st.ProjectDb) return WriteFailure(NotOpenText());
  for (const QString& table : {kSampled, kComputed})
    if (!TableExists(table))
      return WriteFailure(PlatformText(PlatformTextId::DbNoTable).arg(table));
  st.AllSetsRecordset.open = true;
  st.AllSetsRecordset.source = kSelectJoined;
  st.AllSetsRecordset.statement = nullptr;  // rows are added through the two tables
  return true;
}

namespace {

// to := from, where it does not hold that text already: a loop of reads
// leaves the shared texts as they are instead of counting their references
// up and down for every set.
void TakeText(QString& to, const QString& from) {
  if (to.constData() != from.constData() || to.size() != from.size()) to = from;
}

}  // namespace

// The row of one set, found through the read scope's cursors when a scope
// is open (not for Temp), else by the one-set query; load copies it out.
// forPage: the read of a grid or a page, which shows its query in SqlText and
// OneSetRecordset; a pass leaves both alone.
struct SetRows {
  template <class Load>
  static bool read(int32_t setNumber, bool fromTemp, bool forPage, Load&& load) {
    ProgramState& st = St();
    ++StoreOwn().SetReads;
    if (forPage) TakeText(st.SqlText, fromTemp ? ReadTempSql() : ReadOneSql());
    if (!st.ProjectDb) {
      if (forPage) st.OneSetRecordset.release();
      return ReadFailure(NotOpenText());
    }
    SetReadScope* scope = StoreOwn().ReadScope;
    if (!fromTemp && scope && scope->cursors_ && scope->database_ == st.ProjectDb.get()) {
      SetReadScope::Cursors::Cursor* c = scope->cursors_->find(setNumber);
      if (forPage) {
        if (!c) {
          st.OneSetRecordset.release();
        } else {
          st.OneSetRecordset.open = true;
          TakeText(st.OneSetRecordset.source, CursorSql());
          st.OneSetRecordset.statement = c->statement.get();
        }
      }
      if (!c) return false;  // no such set (nothing changes), or reported
      return load(*c->statement, c->plan);
    }
    if (forPage) st.OneSetRecordset.release();
    db::Statement* q = ReadStatement(*st.ProjectDb, fromTemp);
    if (!q) return ReadFailure(st.ProjectDb->errorText());
    if (forPage) {
      st.OneSetRecordset.open = true;
      st.OneSetRecordset.source = st.SqlText;
      st.OneSetRecordset.statement = q;
    }
    q->bindInteger(1, setNumber);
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
    return load(*q, PlanFor(q, st.iNetConfIndex));
  }
};

bool ReadSet(int32_t setNumber, bool fromTemp) {
  return SetRows::read(setNumber, fromTemp, true, [setNumber](const db::Statement& q, ReadPlan& plan) {
    ProgramState& st = St();
    st.SetViewState.LastReadSet = setNumber;
    SetRecord& buf = st.SetViewState.SetBuffer;
    {
      // The buffer is cleared first: a field the configuration does not
      // store is 0, never what an earlier read left there. The method text
      // keeps its storage for the next set that has one.
      QString method = std::move(buf.Method);
      buf = SetRecord{};
      if (plan.readsMethod) buf.Method = std::move(method);
    }
    return LoadRow(q, plan, buf, st.CurrentSetTimeText);
  });
}

// The fields of a narrow pass and its plan, made again when the plan of all
// fields it comes from is another one.
struct SetPassReader::Narrow {
  std::vector<double SetRecord::*> fields;
  const ReadPlan* from = nullptr;
  ReadPlan plan;  // keeps the statement, generation and configuration of its source

  ReadPlan& planFor(const ReadPlan& full) {
    if (from != &full || plan.statement != full.statement || plan.generation != full.generation ||
        plan.conf != full.conf) {
      plan = NarrowPlan(full, fields);
      from = &full;
    }
    return plan;
  }
};

SetPassReader::SetPassReader() = default;
SetPassReader::SetPassReader(std::vector<double SetRecord::*> fields) : narrow_(std::make_unique<Narrow>()) {
  narrow_->fields = std::move(fields);
}
SetPassReader::~SetPassReader() = default;

bool SetPassReader::read(int32_t setNumber) {
  const int next = 1 - current_;
  const bool loaded = SetRows::read(setNumber, false, false, [&](const db::Statement& q, ReadPlan& plan) {
    // Both records hold only fields the configuration stores (a narrow pass:
    // only its own): the row overwrites every one of them.
    return LoadRow(q, narrow_ ? narrow_->planFor(plan) : plan, records_[next], times_[next]);
  });
  if (loaded) {
    current_ = next;
    lastRead_ = setNumber;
  }
  return loaded;
}

bool UpdateSet(int32_t setNumber) {
  ProgramState& st = St();
  const int conf = st.iNetConfIndex;
  st.SqlText = ReadOneSql();
  st.OneSetRecordset.release();
  DropSetCursors();  // a cursor would not see what is written here
  if (!st.ProjectDb) return WriteFailure(NotOpenText());
  db::Database& d = *st.ProjectDb;
  const SetRecord& buf = st.SetViewState.SetBuffer;

  const WritePlan* plan = WritePlanFor(d, conf);
  if (!plan) return WriteFailure(d.errorText());
  // NaN or an infinity would leave a column no reader can take back.
  for (const auto& [column, field] : plan->numbers)
    if (!std::isfinite(field.number(buf))) return WriteFailure(NonFiniteFieldText(column));
  db::Transaction unit(d);
  if (!unit.active()) return WriteFailure(d.errorText());
  for (const WriteTable& w : plan->tables) {
    db::Statement* s = w.statement;
    s->reset();
    for (size_t i = 0; i < w.params.size(); ++i)
      if (!w.params[i].bind(*s, static_cast<int>(i) + 1, buf)) return WriteFailure(s->errorText());
    if (!s->bindInteger(static_cast<int>(w.params.size()) + 1, setNumber)) return WriteFailure(s->errorText());
    if (!w.update) {
      qint64 rows = 0;
      if (!s->next()) return WriteFailure(s->ok() ? NoRowText() : s->errorText());
      const bool found = s->integer(0, &rows) && rows >= 1;
      s->reset();
      if (!found) return WriteFailure(NoRowText());
    } else {
      if (!s->exec()) return WriteFailure(s->errorText());
      if (s->changes() < 1) return WriteFailure(NoRowText());
    }
  }
  if (!unit.commit()) return WriteFailure(d.errorText());
  st.EvaluationValid = 0;
  return true;
}
