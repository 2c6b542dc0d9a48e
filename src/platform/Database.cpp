#include "platform/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/DatabaseFiles.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "platform/PlatformTexts.h"
#include "platform/ProgramClock.h"
#include "platform/VbRuntime.h"

namespace db {

namespace {

QString Utf16(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

QString EngineError(sqlite3* h) { return h ? Utf16(sqlite3_errmsg(h)) : QString(); }

bool IsSchemaStatement(const QString& sql) {
  // The first word of the text, without a regular expression: execute runs
  // for every savepoint of a loop over sets.
  qsizetype i = 0;
  while (i < sql.size() && sql[i].isSpace()) ++i;
  const QStringView rest = QStringView(sql).sliced(i);
  for (const QLatin1StringView word : {QLatin1StringView("CREATE"), QLatin1StringView("DROP"),
                                       QLatin1StringView("ALTER")}) {
    if (!rest.startsWith(word, Qt::CaseInsensitive)) continue;
    if (rest.size() == word.size()) return true;
    const QChar next = rest[word.size()];
    return !(next.isLetterOrNumber() || next == u'_');
  }
  return false;
}

// A table or column name at the start of text: "quoted" (doubled quotes
// inside), [bracketed] or bare. Returns the name and advances pos.
bool ReadName(const QString& s, int& pos, QString* name) {
  while (pos < s.size() && s[pos].isSpace()) ++pos;
  if (pos >= s.size()) return false;
  QChar c = s[pos];
  if (c == u'"' || c == u'[' || c == u'`') {
    QChar close = c == u'[' ? QChar(u']') : c;
    QString out;
    ++pos;
    while (pos < s.size()) {
      if (s[pos] == close) {
        if (close != u']' && pos + 1 < s.size() && s[pos + 1] == close) {
          out += close;
          pos += 2;
          continue;
        }
        ++pos;
        *name = out;
        return true;
      }
      out += s[pos++];
    }
    return false;
  }
  int start = pos;
  while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == u'_')) ++pos;
  if (pos == start) return false;
  *name = s.mid(start, pos - start);
  return true;
}

bool Expect(const QString& s, int& pos, const QString& token) {
  while (pos < s.size() && s[pos].isSpace()) ++pos;
  if (s.mid(pos, token.size()).compare(token, Qt::CaseInsensitive) != 0) return false;
  pos += token.size();
  return true;
}

// "a = ?" terms joined by separator (at least one), their names appended to
// cols.
bool ReadParamTerms(const QString& sql, int& pos, const QString& separator, QStringList* cols) {
  for (;;) {
    QString c;
    if (!ReadName(sql, pos, &c) || !Expect(sql, pos, QStringLiteral("=")) || !Expect(sql, pos, QStringLiteral("?")))
      return false;
    cols->append(c);
    if (!Expect(sql, pos, separator)) return true;
  }
}

// Finds the target columns of the parameters of the simple forms
//   INSERT INTO t (a, b, ...) VALUES (?, ?, ...)
//   UPDATE t SET a = ?, b = ? [WHERE c = ? [AND d = ?] ...]
// so their values can be converted by the columns' kinds.
bool ParamTargets(const QString& sql, QString* table, QStringList* cols) {
  int pos = 0;
  if (Expect(sql, pos, QStringLiteral("INSERT"))) {
    if (!Expect(sql, pos, QStringLiteral("INTO")) || !ReadName(sql, pos, table)) return false;
    if (!Expect(sql, pos, QStringLiteral("("))) return false;
    for (;;) {
      QString c;
      if (!ReadName(sql, pos, &c)) return false;
      cols->append(c);
      if (Expect(sql, pos, QStringLiteral(")"))) break;
      if (!Expect(sql, pos, QStringLiteral(","))) return false;
    }
    if (!Expect(sql, pos, QStringLiteral("VALUES")) || !Expect(sql, pos, QStringLiteral("(")))
      return false;
    for (int i = 0; i < cols->size(); ++i) {
      if (!Expect(sql, pos, QStringLiteral("?"))) return false;
      if (!Expect(sql, pos, i + 1 < cols->size() ? QStringLiteral(",") : QStringLiteral(")")))
        return false;
    }
    return true;
  }
  pos = 0;
  if (Expect(sql, pos, QStringLiteral("UPDATE"))) {
    if (!ReadName(sql, pos, table) || !Expect(sql, pos, QStringLiteral("SET"))) return false;
    if (!ReadParamTerms(sql, pos, QStringLiteral(","), cols)) return false;
    return !Expect(sql, pos, QStringLiteral("WHERE")) || ReadParamTerms(sql, pos, QStringLiteral("AND"), cols);
  }
  return false;
}

bool ToWhole(const QVariant& in, double* out, QString* error) {
  bool ok = false;
  double d = 0;
  if (in.typeId() == QMetaType::QString) {
    d = in.toString().trimmed().toDouble(&ok);
  } else if (in.typeId() == QMetaType::Bool) {
    d = in.toBool() ? -1 : 0;
    ok = true;
  } else {
    d = in.toDouble(&ok);
  }
  if (!ok || !std::isfinite(d)) {
    if (error) *error = PlatformText(PlatformTextId::DbNotANumber).arg(in.toString());
    return false;
  }
  *out = vb::RoundHalfEven(d);
  return true;
}

// NaN and the infinities: the engine would store NaN as NULL and an infinity
// as a value no reader takes back, so neither is stored.
bool IsNonFinite(const QVariant& v) {
  return (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) &&
         !std::isfinite(v.toDouble());
}

// A date as the store keeps it, "YYYY-MM-DD HH:MM:SS" in local time; the
// forms other tools write ("T" between date and time, the date alone) are
// taken as well. Invalid when the text is none of them.
QDateTime DateFromText(const QString& text) {
  const QString t = text.trimmed();
  for (const QString& form : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"),
                              QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")}) {
    const QDateTime dt = QDateTime::fromString(t, form);
    if (dt.isValid()) return dt;
  }
  return QDateTime();
}

QString NonFiniteText() { return PlatformText(PlatformTextId::DbNotFinite); }

}  // namespace

QString DeclaredType(ColType type) {
  switch (type) {
    case ColType::Text: return QStringLiteral("TEXT");
    case ColType::Double: return QStringLiteral("REAL");
    case ColType::Long: return QStringLiteral("INTEGER");
    case ColType::Byte: return QStringLiteral("TINYINT");
    case ColType::DateTime: return QStringLiteral("DATETIME");
    case ColType::Unknown: break;
  }
  return QString();
}

ColType TypeFromDeclared(const QString& declared) {
  QString d = declared.trimmed().toUpper();
  int paren = d.indexOf(u'(');
  if (paren >= 0) d = d.left(paren).trimmed();
  if (d == u"TEXT" || d == u"STRING" || d == u"VARCHAR" || d == u"CHAR") return ColType::Text;
  if (d == u"REAL" || d == u"DOUBLE" || d == u"FLOAT") return ColType::Double;
  if (d == u"INTEGER" || d == u"LONG" || d == u"INT") return ColType::Long;
  if (d == u"TINYINT" || d == u"BYTE") return ColType::Byte;
  if (d == u"DATETIME" || d == u"DATE") return ColType::DateTime;
  return ColType::Unknown;
}

QString QuoteName(const QString& name) {
  QString q = name;
  q.replace(u'"', QStringLiteral("\"\""));
  return u'"' + q + u'"';
}

QString ColumnSql(const QString& name, ColType type) {
  const QString q = QuoteName(name);
  QString s = q + u' ' + DeclaredType(type);
  if (type == ColType::Text)
    s += QStringLiteral(" COLLATE NOCASE CHECK (length(%1) <= %2)").arg(q).arg(MaxTextLength);
  else if (type == ColType::Byte)
    s += QStringLiteral(" CHECK (%1 BETWEEN 0 AND 255)").arg(q);
  return s;
}

bool ToStorage(ColType type, const QVariant& in, QVariant* out, QString* error) {
  if (in.isNull() || !in.isValid()) {
    *out = QVariant();
    return true;
  }
  if (IsNonFinite(in) && type != ColType::Text && type != ColType::DateTime) {
    if (error) *error = NonFiniteText();
    return false;
  }
  switch (type) {
    case ColType::Unknown:
      *out = in;
      return true;
    case ColType::Text: {
      QString t;
      if (in.typeId() == QMetaType::Double || in.typeId() == QMetaType::Float)
        t = vb::NumText(in.toDouble());
      else
        t = in.toString();
      if (t.size() > MaxTextLength) {
        if (error)
          *error = PlatformText(PlatformTextId::DbTextTooLong)
                       .arg(t.size())
                       .arg(MaxTextLength);
        return false;
      }
      *out = t;
      return true;
    }
    case ColType::Double: {
      bool ok = false;
      double d = in.typeId() == QMetaType::QString ? in.toString().trimmed().toDouble(&ok)
                                                  : in.toDouble(&ok);
      if (in.typeId() == QMetaType::Bool) {
        d = in.toBool() ? -1 : 0;
        ok = true;
      }
      if (!ok) {
        if (error) *error = PlatformText(PlatformTextId::DbNotANumber).arg(in.toString());
        return false;
      }
      if (!std::isfinite(d)) {  // also a text such as "nan" or "inf"
        if (error) *error = NonFiniteText();
        return false;
      }
      *out = d;
      return true;
    }
    case ColType::Long: {
      double d = 0;
      if (!ToWhole(in, &d, error)) return false;
      if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
        if (error)
          *error = PlatformText(PlatformTextId::DbNotWholeNumber)
                       .arg(vb::NumText(d));
        return false;
      }
      *out = static_cast<qlonglong>(d);
      return true;
    }
    case ColType::Byte: {
      double d = 0;
      if (!ToWhole(in, &d, error)) return false;
      if (d < 0 || d > 255) {
        if (error)
          *error = PlatformText(PlatformTextId::DbNotByte)
                       .arg(vb::NumText(d));
        return false;
      }
      *out = static_cast<qlonglong>(d);
      return true;
    }
    case ColType::DateTime: {
      if (in.typeId() == QMetaType::QDateTime) {
        QDateTime dt = in.toDateTime();
        *out = dt.isValid() ? QVariant(dt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                            : QVariant();
        return true;
      }
      if (in.typeId() == QMetaType::QString) {  // a date already in the stored form
        const QDateTime dt = DateFromText(in.toString());
        if (dt.isValid()) {
          *out = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
          return true;
        }
      }
      bool ok = false;
      double d = in.toDouble(&ok);
      if (!ok || !std::isfinite(d)) {
        if (error) *error = PlatformText(PlatformTextId::DbNotADate).arg(in.toString());
        return false;
      }
      if (d == 0) {
        *out = QVariant();
        return true;
      }
      QDateTime dt = vb::ToDateTime(d);
      if (!dt.isValid()) {
        if (error) *error = PlatformText(PlatformTextId::DbNotADate).arg(in.toString());
        return false;
      }
      *out = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      return true;
    }
  }
  *out = in;
  return true;
}

QVariant FromStorage(ColType type, const QVariant& stored) {
  if (type != ColType::DateTime) return stored;
  if (stored.isNull() || !stored.isValid()) return 0.0;
  if (stored.typeId() == QMetaType::QString) {
    const QDateTime dt = DateFromText(stored.toString());
    return dt.isValid() ? vb::FromDateTime(dt) : 0.0;
  }
  return stored.toDouble();
}

ErrorKind ErrorKindOf(const QString& errorText) {
  const QString text = errorText.trimmed();
  if (text.isEmpty()) return ErrorKind::None;
  // The engine describes these failures by the fixed texts of their codes.
  static const struct {
    int code;
    ErrorKind kind;
  } kKinds[] = {{SQLITE_CANTOPEN, ErrorKind::CannotOpen}, {SQLITE_READONLY, ErrorKind::ReadOnly},
                {SQLITE_BUSY, ErrorKind::Busy},           {SQLITE_LOCKED, ErrorKind::Busy},
                {SQLITE_FULL, ErrorKind::DiskFull},       {SQLITE_NOTADB, ErrorKind::NotADatabase},
                {SQLITE_PERM, ErrorKind::ReadOnly}};
  for (const auto& k : kKinds)
    if (text.compare(Utf16(sqlite3_errstr(k.code)), Qt::CaseInsensitive) == 0) return k.kind;
  if (text.compare(Utf16(sqlite3_errstr(SQLITE_IOERR)), Qt::CaseInsensitive) == 0) return ErrorKind::IoError;
  // The engine names the table, column or key in these texts of its own.
  if (text.startsWith(u"no such table: ")) return ErrorKind::NoTable;
  if (text.startsWith(u"no such column: ")) return ErrorKind::NoColumn;
  if (text.startsWith(u"UNIQUE constraint failed: ")) return ErrorKind::Duplicate;
  return ErrorKind::Other;
}

QString ErrorSubjectOf(const QString& errorText) {
  switch (ErrorKindOf(errorText)) {
    case ErrorKind::NoTable:
    case ErrorKind::NoColumn:
    case ErrorKind::Duplicate: {
      QString name = errorText.trimmed().section(QStringLiteral(": "), 1);
      // "main.Motor" names the table Motor of the main database.
      if (name.startsWith(u"main.") && ErrorKindOf(errorText) == ErrorKind::NoTable) name = name.mid(5);
      return name;
    }
    default: return QString();
  }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Database* owner, sqlite3_stmt* stmt) : db_(owner), stmt_(stmt) {
  paramTypes_.resize(sqlite3_bind_parameter_count(stmt_));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::fail(int rc) {
  Q_UNUSED(rc);
  ok_ = false;
  // A write stopped because the file was held says so, not that it was
  // interrupted or aborted.
  error_ = db_->writeRefused_ ? Database::lockedText() : EngineError(db_->db_);
  db_->error_ = error_;
  return false;
}

int Statement::paramCount() const { return sqlite3_bind_parameter_count(stmt_); }

void Statement::setParamTypes(const QList<ColType>& types) {
  for (int i = 0; i < paramTypes_.size(); ++i)
    paramTypes_[i] = i < types.size() ? types[i] : ColType::Unknown;
}

ColType Statement::paramType(int index) const {
  return index >= 1 && index <= paramTypes_.size() ? paramTypes_[index - 1] : ColType::Unknown;
}

bool Statement::bind(int index, const QVariant& value) {
  if (started_) {
    sqlite3_reset(stmt_);
    started_ = false;
  }
  done_ = false;
  int rc = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(stmt_, index);
  } else {
    switch (value.typeId()) {
      case QMetaType::Bool:
        rc = sqlite3_bind_int64(stmt_, index, value.toBool() ? -1 : 0);
        break;
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::UChar:
      case QMetaType::SChar:
      case QMetaType::Char:
      case QMetaType::Long:
        rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
        break;
      case QMetaType::Double:
      case QMetaType::Float:
        rc = sqlite3_bind_double(stmt_, index, value.toDouble());
        break;
      case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        rc = sqlite3_bind_blob(stmt_, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
      }
      default: {
        const QByteArray u = value.toString().toUtf8();
        rc = sqlite3_bind_text(stmt_, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
      }
    }
  }
  if (rc != SQLITE_OK) return fail(rc);
  return true;
}

void Statement::rewindForBind() {
  if (started_) {
    sqlite3_reset(stmt_);
    started_ = false;
  }
  done_ = false;
}

bool Statement::failWith(const QString& text) {
  ok_ = false;
  error_ = text;
  db_->error_ = text;
  return false;
}

bool Statement::bindDouble(int index, double value) {
  rewindForBind();
  const int rc = sqlite3_bind_double(stmt_, index, value);
  return rc == SQLITE_OK || fail(rc);
}

bool Statement::bindInteger(int index, qint64 value) {
  rewindForBind();
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  return rc == SQLITE_OK || fail(rc);
}

bool Statement::bindNull(int index) {
  rewindForBind();
  const int rc = sqlite3_bind_null(stmt_, index);
  return rc == SQLITE_OK || fail(rc);
}

bool Statement::bindText(int index, QStringView value) {
  rewindForBind();
  const QByteArray u = value.toUtf8();
  const int rc = sqlite3_bind_text(stmt_, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
  return rc == SQLITE_OK || fail(rc);
}

bool Statement::bindStored(int index, double value, ColType type) {
  // The same conversions as ToStorage for a double, without its QVariants.
  switch (type) {
    case ColType::Unknown:
    case ColType::Double:
      if (!std::isfinite(value)) return failWith(NonFiniteText());
      return bindDouble(index, value);
    case ColType::Long:
    case ColType::Byte: {
      if (!std::isfinite(value)) return failWith(NonFiniteText());
      const double d = vb::RoundHalfEven(value);
      if (type == ColType::Long &&
          (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()))
        return failWith(PlatformText(PlatformTextId::DbNotWholeNumber).arg(vb::NumText(d)));
      if (type == ColType::Byte && (d < 0 || d > 255))
        return failWith(PlatformText(PlatformTextId::DbNotByte).arg(vb::NumText(d)));
      return bindInteger(index, static_cast<qint64>(d));
    }
    default:
      return bind(index, QVariant(value), type);
  }
}

bool Statement::bind(int index, const QVariant& value, ColType type) {
  QVariant v;
  QString err;
  if (!ToStorage(type, value, &v, &err)) {
    ok_ = false;
    error_ = err;
    db_->error_ = err;
    return false;
  }
  return bind(index, v);
}

bool Statement::bindAll(const QVariantList& values) {
  if (values.size() != paramCount()) {
    ok_ = false;
    error_ = PlatformText(PlatformTextId::DbParameterCount)
                 .arg(paramCount())
                 .arg(values.size());
    db_->error_ = error_;
    return false;
  }
  for (int i = 0; i < values.size(); ++i)
    if (!bind(i + 1, values[i], paramType(i + 1))) return false;
  return true;
}

bool Statement::exec() {
  if (!ok_) return false;
  done_ = false;
  if (started_) sqlite3_reset(stmt_);
  if (db_->writeRefused_) {
    started_ = false;
    return failWith(Database::lockedText());
  }
  started_ = true;
  int rc;
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE || db_->writeRefused_) {
    fail(rc);
    sqlite3_reset(stmt_);
    started_ = false;
    return false;
  }
  changes_ = sqlite3_changes(db_->db_);
  sqlite3_reset(stmt_);
  started_ = false;
  db_->spreadWrites();
  return true;
}

bool Statement::next() {
  if (!ok_ || done_) return false;
  if (db_->writeRefused_) {
    finish();
    done_ = true;
    return failWith(Database::lockedText());
  }
  started_ = true;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW && !db_->writeRefused_) return true;
  if (rc != SQLITE_DONE || db_->writeRefused_) fail(rc);
  // At the end the statement lets go of the file at once; it stays at its end
  // until it is reset or bound again.
  sqlite3_reset(stmt_);
  started_ = false;
  done_ = true;
  return false;
}

void Statement::finish() {
  if (started_) sqlite3_reset(stmt_);
  started_ = false;
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  started_ = false;
  done_ = false;
  ok_ = true;
  changes_ = 0;
  error_.clear();
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const { return Utf16(sqlite3_column_name(stmt_, i)); }

QString Statement::columnTable(int i) const { return Utf16(sqlite3_column_table_name(stmt_, i)); }

ColType Statement::columnType(int i) const {
  return TypeFromDeclared(Utf16(sqlite3_column_decltype(stmt_, i)));
}

int Statement::columnIndex(const QString& name) const {
  const int n = columnCount();
  QString table, col = name;
  for (int i = 0; i < n; ++i)
    if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  int dot = name.indexOf(u'.');
  if (dot > 0) {
    table = name.left(dot);
    col = name.mid(dot + 1);
    for (int i = 0; i < n; ++i)
      if (columnName(i).compare(col, Qt::CaseInsensitive) == 0 &&
          columnTable(i).compare(table, Qt::CaseInsensitive) == 0)
        return i;
  }
  return -1;
}

QVariant Statement::value(int i) const {
  if (i < 0 || i >= columnCount()) return QVariant();
  QVariant raw;
  switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: raw = qlonglong(sqlite3_column_int64(stmt_, i)); break;
    case SQLITE_FLOAT: raw = sqlite3_column_double(stmt_, i); break;
    case SQLITE_TEXT:
      raw = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                              sqlite3_column_bytes(stmt_, i));
      break;
    case SQLITE_BLOB:
      raw = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                       sqlite3_column_bytes(stmt_, i));
      break;
    default: break;
  }
  return FromStorage(columnType(i), raw);
}

QVariant Statement::value(const QString& name) const { return value(columnIndex(name)); }

QVariantList Statement::row() const {
  QVariantList r;
  for (int i = 0; i < columnCount(); ++i) r.append(value(i));
  return r;
}

bool Statement::isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }

bool Statement::number(int i, double* out) const {
  // One call into the statement for the type and the value together: the
  // connection has no mutex (kConnectionFlags), so its value may be read
  // directly.
  sqlite3_value* v = sqlite3_column_value(stmt_, i);
  switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT: *out = sqlite3_value_double(v); return true;
    case SQLITE_INTEGER: *out = double(sqlite3_value_int64(v)); return true;
    default: return false;
  }
}

bool Statement::integer(int i, qint64* out) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, i);
  if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
  *out = sqlite3_value_int64(v);
  return true;
}

size_t Statement::numbers(const int* columns, const std::ptrdiff_t* offsets, size_t n, void* base) const {
  char* const at = static_cast<char*>(base);
  for (size_t k = 0; k < n; ++k) {
    sqlite3_value* v = sqlite3_column_value(stmt_, columns[k]);
    double* out = reinterpret_cast<double*>(at + offsets[k]);
    switch (sqlite3_value_type(v)) {
      case SQLITE_FLOAT: *out = sqlite3_value_double(v); break;
      case SQLITE_INTEGER: *out = double(sqlite3_value_int64(v)); break;
      default: return k;
    }
  }
  return n;
}

QByteArrayView Statement::utf8(int i) const {
  if (sqlite3_column_type(stmt_, i) != SQLITE_TEXT) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  return QByteArrayView(text, sqlite3_column_bytes(stmt_, i));
}

QString Statement::sql() const { return Utf16(sqlite3_sql(stmt_)); }

// ---------------------------------------------------------------- Database

namespace {
// Frees the blocks of an open file that is no longer needed from its end, a
// few megabytes a step, each of which hands the window its turn.
void ShortenInSteps(int fd, off_t size) {
  constexpr off_t kStep = off_t(4) << 20;
  while (size > 0) {
    size = size > kStep ? size - kStep : 0;
    if (DiskCall([&] { return ::ftruncate(fd, size); }) != 0) break;
    LongOperationTurn();
  }
}

// The names beside the file that the program keeps for itself (the journal's
// second name, the compact copy of a rebuild) may hold something else: a
// link, a second name of another file, a folder, another user's file. What
// stands there is the program's to remove only when it is a file or a link
// of the user; it is removed by its name alone, never opened through a
// link. A file is shortened only when it opens without following a link as
// a file of the user with no more names than the program gave it; anything
// else is left as it is.
bool IsOwnName(const struct stat& info) {
  return info.st_uid == ::geteuid() && (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode));
}

// Removes what stands under the name when it is the program's to remove;
// true when the name is free afterwards.
bool FreeName(const QByteArray& name) {
  struct stat info {};
  if (::lstat(name.constData(), &info) != 0) return errno == ENOENT;
  if (!IsOwnName(info)) return false;
  // errno belongs to the thread the removal ran on.
  const int failed = DiskCall([&] { return ::unlink(name.constData()) == 0 ? 0 : errno; });
  return failed == 0 || failed == ENOENT;
}

// The file under the name, open for shortening, or -1 when it is not one the
// program may shorten: a file of the user with at most `names` names.
int OpenOwnFile(const QByteArray& name, nlink_t names, off_t* size) {
  struct stat info {};
  // A pipe or a device is not opened at all.
  if (::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_nlink > names) {
    ::close(fd);
    return -1;
  }
  *size = info.st_size;
  return fd;
}

// Shortens the file under the name in steps when it is one the program may
// shorten, then frees the name; true when the name is free afterwards.
bool EmptyAndFreeName(const QByteArray& name) {
  off_t size = 0;
  const int fd = OpenOwnFile(name, 1, &size);
  if (fd >= 0) {
    ShortenInSteps(fd, size);
    ::close(fd);
  }
  return FreeName(name);
}

// The same node of the same file system.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The journal of a long write is about as large as the part of the file the
// write changed. The engine removes it at the end of the commit, and freeing
// that many blocks at once would hold the commit up. A second name for it,
// made just before the commit, keeps its blocks while the engine removes
// its own name; after the commit they are freed in steps, each of which
// hands the window its turn. The second name is no file the engine knows:
// one left by a crash is junk, removed when the database is next opened.
// Where the name cannot be had, the engine frees the blocks itself.
QByteArray SpentJournalName(const QString& path) { return QFile::encodeName(path + QStringLiteral("-spent")); }

void KeepSpentJournal(const QString& path) {
  const QByteArray spent = SpentJournalName(path);
  if (FreeName(spent)) ::link(QFile::encodeName(path + QStringLiteral("-journal")).constData(), spent.constData());
}

// After the commit: the blocks are freed in steps, then the name goes. While
// the journal still stands under its own name (the commit failed and the
// engine rolls back from it) it has two names, and only the second goes.
void FreeSpentJournal(const QString& path) { EmptyAndFreeName(SpentJournalName(path)); }

// The rebuild of an old file (upkeep) first writes a compact
// copy beside it. The copy is only read back: one left by a crash is junk,
// removed when the database is next opened. True when both the copy's name
// and its journal's are free afterwards.
QByteArray CompactCopyName(const QString& path) { return QFile::encodeName(path + QStringLiteral("-compact")); }

bool RemoveCompactCopy(const QString& path) {
  const bool copyFree = EmptyAndFreeName(CompactCopyName(path));
  return FreeName(QFile::encodeName(path + QStringLiteral("-compact-journal"))) && copyFree;
}

// Frees and removes the file the program made under the name, as long as the
// name still stands for it; whoever the file system names as its owner.
void DropMadeFile(const QByteArray& name, const struct stat& made) {
  struct stat now {};
  if (::lstat(name.constData(), &now) != 0 || !SameFile(now, made)) return;
  const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    if (::fstat(fd, &now) == 0 && SameFile(now, made) && now.st_nlink == 1)
      ShortenInSteps(fd, now.st_size);
    ::close(fd);
  }
  ::unlink(name.constData());
}

// Extended result codes; and no mutex around every call: a connection belongs
// to the one thread that opened it (the program's user-interface thread), so
// the engine need not guard it against others.
constexpr int kConnectionFlags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
}  // namespace

std::unique_ptr<Database> Database::create(const QString& path, QString* error) {
  if (QFileInfo::exists(path)) {
    if (error) *error = PlatformText(PlatformTextId::DbFileExists).arg(path);
    return nullptr;
  }
  std::unique_ptr<Database> d(new Database);
  d->path_ = path;
  int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kConnectionFlags, ProgramVfsName());
  // A new file returns the pages its commands free (before its first table,
  // the only time the engine takes the mode without rebuilding the file).
  if (rc == SQLITE_OK) rc = sqlite3_exec(d->db_, "PRAGMA auto_vacuum=INCREMENTAL", nullptr, nullptr, nullptr);
  QString err;
  if (rc != SQLITE_OK || !d->applyPragmas(&err)) {
    if (error) *error = err.isEmpty() ? EngineError(d->db_) : err;
    sqlite3_close_v2(d->db_);
    d->db_ = nullptr;
    QFile::remove(path);
    return nullptr;
  }
  return d;
}

namespace {
// What a crash left beside the file is junk, but only while no other
// program (another instance of this one) uses the file: the copy of a
// rebuild that is running there must stay. They go under the engine's
// exclusive lock, taken by a connection of its own that does not wait for
// it: a rebuild running elsewhere holds the file from the making of its copy
// to the end of the copy's way back (see rebuildReturningFreePages).
void RemoveLeftovers(const QString& path) {
  sqlite3* probe = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &probe, SQLITE_OPEN_READWRITE | kConnectionFlags, ProgramVfsName()) ==
          SQLITE_OK &&
      sqlite3_exec(probe, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
    FreeName(SpentJournalName(path));
    RemoveCompactCopy(path);
    sqlite3_exec(probe, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(probe);
}
}  // namespace

std::unique_ptr<Database> Database::open(const QString& path, Mode mode, QString* error) {
  QFileInfo fi(path);
  if (!fi.exists() || !fi.isFile()) {
    if (error) *error = PlatformText(PlatformTextId::DbFileMissing).arg(path);
    return nullptr;
  }
  std::unique_ptr<Database> d(new Database);
  d->path_ = path;
  d->mode_ = mode;
  const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | kConnectionFlags;
  int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_, flags, ProgramVfsName());
  QString err;
  if (rc != SQLITE_OK || !d->applyPragmas(&err)) {
    if (error) *error = err.isEmpty() ? EngineError(d->db_) : err;
    sqlite3_close_v2(d->db_);
    d->db_ = nullptr;
    return nullptr;
  }
  if (mode == Mode::ReadWrite) RemoveLeftovers(path);
  return d;
}

namespace {
qint64& SpreadBytes() {
  static qint64 bytes = qint64(4) << 20;
  return bytes;
}
}  // namespace

void SetWriteSpreadBytes(qint64 bytes) { SpreadBytes() = std::max<qint64>(bytes, 1); }
qint64 WriteSpreadBytes() { return SpreadBytes(); }

namespace {
qint64& TempStoreLimit() {
  static qint64 bytes = 0;
  return bytes;
}

// The change counter in the header of a connection's file, read through the
// engine's own handle of the file (a handle of another would give up the
// engine's locks when it is closed).
QByteArray ReadChangeCounter(sqlite3* db) {
  sqlite3_file* file = nullptr;
  char counter[4];
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->xRead(file, counter, 4, 24) != SQLITE_OK)
    return {};
  return QByteArray(counter, 4);
}
}  // namespace

void SetTempStoreLimit(qint64 bytes) { TempStoreLimit() = std::max<qint64>(bytes, 0); }

namespace {
// A commit that returned many free pages ends with the engine shrinking the
// file, after its journal is gone, in one call; freeing a hundred megabytes
// of blocks at once holds the window. The file of a connection that writes
// is shrunk from its end in steps instead, each of which hands the window
// its turn. The file's first page names its size, so a longer file reads as
// the shorter one: a crash between two steps leaves what a crash just before
// the engine's own call would leave. A rollback restoring the file's old
// size goes the same way, its journal still beside it.
struct SteppedTruncation {
  const sqlite3_io_methods* engine = nullptr;  // the system's own, of the first file
  sqlite3_io_methods methods{};                // the same with TruncateInSteps
};
SteppedTruncation& Stepped() {
  static SteppedTruncation s;
  return s;
}

int TruncateInSteps(sqlite3_file* file, sqlite3_int64 size) {
  const sqlite3_io_methods* engine = Stepped().engine;
  sqlite3_int64 now = 0;
  if (engine->xFileSize(file, &now) == SQLITE_OK) {
    const sqlite3_int64 step = std::max<qint64>(SpreadBytes(), 4096);
    while (now - size > step) {
      now -= step;
      PassStep("shrink");
      const int rc = engine->xTruncate(file, now);
      if (rc != SQLITE_OK) return rc;
      EngineWorking();
    }
  }
  return engine->xTruncate(file, size);
}

void TruncateFileInSteps(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return;
  SteppedTruncation& s = Stepped();
  if (!s.engine) {
    s.engine = file->pMethods;
    s.methods = *file->pMethods;
    s.methods.xTruncate = &TruncateInSteps;
  }
  if (file->pMethods == s.engine) file->pMethods = &s.methods;
}
}  // namespace

// Called by the engine every few thousand steps of its machine: one long
// statement of a long operation (copying, renumbering or deleting a million
// rows, dropping a table) still gives the window its turns, and so does a
// watched one that runs long (LongStatementWatch); what it has written so far
// goes to the disk in steps. A write that another program kept from the file
// (busyTurn) stops here. Otherwise it does nothing but the tests.
int Database::statementTurn(void* database) {
  Database& d = *static_cast<Database*>(database);
  // The statement is working again: a wait for the file that follows is a
  // new one.
  d.waiting_ = false;
  // A write whose pages could not go into the file stops here.
  if (d.writeRefused_) return 1;
  d.spreadWrites();
  EngineWorking();
  return 0;
}

namespace {
// How long the program waits for a file that another program holds, on the
// program's clock, and the longest step of the wait.
constexpr std::chrono::seconds kLockWait{5};
constexpr int kLockWaitStepMs = 5;
}  // namespace

// The engine's own wait (sqlite3_busy_timeout) sleeps in steps of up to
// 100 ms and hands nobody a turn meanwhile; where it waits to let the pages
// of a long write out into the file and gives up, it keeps them in memory
// and goes on without a word. This wait sleeps a few milliseconds at a time
// and hands the window its turns between; when it gives up inside a write,
// the write fails (see writeRefused_).
int Database::busyTurn(void* database, int count) {
  Database& d = *static_cast<Database*>(database);
  const std::chrono::nanoseconds now = ProgramClockNow();
  // The engine counts the calls of one statement; a count that does not go
  // on from the last call (or a statement that worked meanwhile) begins a
  // new wait.
  if (!d.waiting_ || count == 0 || count != d.waitCount_ + 1) {
    d.waiting_ = true;
    d.waitBegan_ = now;
    PassStep("busy-wait");
  }
  d.waitCount_ = count;
  if (now - d.waitBegan_ >= kLockWait) {
    d.waiting_ = false;
    if (!d.committing_ && sqlite3_txn_state(d.db_, nullptr) == SQLITE_TXN_WRITE) d.writeRefused_ = true;
    PassStep("busy-refused");
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min(count + 1, kLockWaitStepMs)));
  EngineWorking();
  return 1;
}

QString Database::lockedText() { return Utf16(sqlite3_errstr(SQLITE_BUSY)); }

int Database::writtenPages() const {
  int written = 0, highest = 0;
  sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_WRITE, &written, &highest, 0);
  return written;
}

void Database::spreadWrites() { flushWritten(SpreadBytes(), "spread-flush", "spread-flushed"); }

void Database::flushWritten(qint64 bytes, const char* step, const char* done) {
  if (!db_ || mode_ == Mode::ReadOnly || sqlite3_get_autocommit(db_)) return;
  const int written = writtenPages();
  if (written == writtenAtFlush_ || qint64(written - writtenAtFlush_) * pageSize_ < bytes) return;
  writtenAtFlush_ = written;
  ++flushes_;
  PassStep(step);
  flushFile();
  PassStep(done);
}

bool Database::flushFile() {
  // The engine writes a page into the file only once the journal that holds
  // the page's old content is on the disk (journal mode DELETE, synchronous
  // FULL), so a crash at any moment still finds every page it needs to roll
  // back; flushing the file earlier than the commit changes nothing of that,
  // the system could have written the same data out on its own. The commit
  // then has only what came after the last flush to wait for.
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods)
    return false;
  return file->pMethods->xSync(file, SQLITE_SYNC_NORMAL | SQLITE_SYNC_DATAONLY) == SQLITE_OK;
}

qint64 Database::pragmaNumber(const char* sql) {
  sqlite3_stmt* st = nullptr;
  qint64 out = -1;
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    out = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return out;
}

namespace {
// The free pages go back in pieces, each of which ends once it has run this
// long less what the last flush took, but never shorter than the least; the
// window has its turn after each. A piece that ends a megabyte of moved
// pages is followed by their flush; with it, it stays well under 50 ms,
// however slow the file and the disk.
constexpr std::chrono::milliseconds kPieceTime{15};
constexpr std::chrono::milliseconds kLeastPieceTime{2};
constexpr qint64 kCompactFlushBytes = qint64(1) << 20;
}  // namespace

bool Database::compactFreePages(const std::function<void(double)>& progress) {
  const qint64 total = pragmaNumber("PRAGMA freelist_count");
  if (total <= 0) return true;
  // A pending read would keep the engine from moving the pages it reads.
  finishStatements();
  if (!begin()) return false;
  // The engine moves one page per row of the statement: a piece is a run of
  // rows, ended by the time it took; the statement, reset, keeps what it did
  // and goes on where it stopped when stepped again.
  sqlite3_stmt* piece = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA incremental_vacuum", -1, &piece, nullptr);
  // The first piece is the shortest: how long a flush takes is not known
  // before it.
  std::chrono::nanoseconds flushTook = kPieceTime - kLeastPieceTime;
  qint64 returned = 0, returnedAtFlush = 0;
  while (rc == SQLITE_OK) {
    PassStep("compact");
    const std::chrono::nanoseconds start = ProgramClockNow();
    const std::chrono::nanoseconds length =
        std::max<std::chrono::nanoseconds>(kPieceTime - flushTook, kLeastPieceTime);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(piece)) == SQLITE_ROW) {
      ++returned;
      if (ProgramClockNow() - start >= length) break;
    }
    sqlite3_reset(piece);
    if (step != SQLITE_ROW && step != SQLITE_DONE) {
      rc = step;
      break;
    }
    // Every megabyte of moved pages goes into the file and to the disk
    // after its piece, not all at the commit; a flush after every piece
    // would cost two syncs of the disk each.
    if (step == SQLITE_DONE || (returned - returnedAtFlush) * pageSize_ >= kCompactFlushBytes) {
      returnedAtFlush = returned;
      const std::chrono::nanoseconds flushStart = ProgramClockNow();
      if (sqlite3_db_cacheflush(db_) != SQLITE_OK) {
        rc = SQLITE_ERROR;
        break;
      }
      flushWritten(1, "compact-flush", "compact-flushed");
      flushTook = ProgramClockNow() - flushStart;
    }
    if (progress) progress(std::min(0.99, double(returned) / double(total)));
    LongOperationTurnNow();
    if (step == SQLITE_DONE) break;
  }
  if (rc != SQLITE_OK) error_ = EngineError(db_);
  sqlite3_finalize(piece);
  static constexpr WriteEndSteps kCompactionEnd{"compact-pages", "compact-end-flush", "compact-commit",
                                                "compact-committed"};
  if (rc == SQLITE_OK && commitWrite(kCompactionEnd)) return true;
  // The engine may have rolled the transaction back itself (a full disk).
  const QString err = error_;
  if (inTransaction()) rollback();
  FreeSpentJournal(path_);
  error_ = err;
  return false;
}

bool Database::finishWrite(const WriteEndSteps& steps) {
  if (flushes_ == 0) return true;
  // A long write: the pages still in the engine's cache go into the file
  // and are flushed before the commit, which then writes the file's first
  // page, flushes little and removes the journal.
  PassStep(steps.pages);
  LongOperationTurn();
  if (const int rc = sqlite3_db_cacheflush(db_); rc != SQLITE_OK) {
    error_ = writeRefused_ ? lockedText() : Utf16(sqlite3_errstr(rc));
    return false;
  }
  PassStep(steps.flush);
  LongOperationTurn();
  flushFile();
  KeepSpentJournal(path_);
  PassStep(steps.commit);
  LongOperationTurn();
  return true;
}

bool Database::applyPragmas(QString* error) {
  sqlite3_busy_handler(db_, &Database::busyTurn, this);
  sqlite3_progress_handler(db_, 10000, &Database::statementTurn, this);
  // A double-quoted name is a column or table, never a text: a misspelt or
  // missing column is an error instead of a constant that matches nothing.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Reading the schema once tells whether the file is a database at all.
  const char* setup =
      mode_ == Mode::ReadOnly
          ? "SELECT count(*) FROM sqlite_master;"
          : "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode=DELETE; "
            "PRAGMA synchronous=FULL;";
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, setup, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    *error = msg ? QString::fromUtf8(msg) : EngineError(db_);
    sqlite3_free(msg);
    return false;
  }
  if (mode_ == Mode::ReadOnly) sqlite3_exec(db_, "PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  pageSize_ = std::max<qint64>(pragmaNumber("PRAGMA page_size"), 512);
  // The engine keeps at most one step of a long write in its cache before it
  // lets pages out into the file: the commit has at most that much to write.
  sqlite3_exec(db_, QByteArray("PRAGMA cache_size=-" + QByteArray::number(std::max<qint64>(SpreadBytes() >> 10, 1)))
                        .constData(),
               nullptr, nullptr, nullptr);
  returnsFreePages_ = pragmaNumber("PRAGMA auto_vacuum") == 2;
  if (mode_ != Mode::ReadOnly) TruncateFileInSteps(db_);
  if (TempStoreLimit() > 0) {
    // In pages of the temporary store (the engine's default size of 4 KiB).
    const QByteArray pages = QByteArray::number(std::max<qint64>(TempStoreLimit() / 4096, 1));
    sqlite3_exec(db_, ("PRAGMA temp.max_page_count=" + pages).constData(), nullptr, nullptr, nullptr);
  }
  return true;
}

Database::~Database() { close(); }

quint64 Database::nextGeneration() {
  static quint64 counter = 0;
  return ++counter;
}

void Database::close() {
  // The engine rolls back what the units left open; they end here.
  for (Transaction* unit : units_) {
    unit->db_ = nullptr;
    unit->active_ = false;
  }
  units_.clear();
  cache_.clear();
  columnCache_.clear();
  generation_ = nextGeneration();
  writeRefused_ = false;
  waiting_ = false;
  if (db_) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void Database::finishStatements() {
  for (auto& entry : cache_) entry.second->finish();
}

bool Database::execute(const QString& sql, const QVariantList& params) {
  // A table cannot be changed in form while a read of it is still pending.
  if (IsSchemaStatement(sql)) finishStatements();
  auto st = prepareUncached(sql);
  if (!st) return false;
  if (!params.isEmpty() || st->paramCount() > 0)
    if (!st->bindAll(params)) return false;
  bool ok = st->exec();
  if (IsSchemaStatement(sql)) schemaChanged();
  return ok;
}

std::unique_ptr<Statement> Database::prepareUncached(const QString& sql) {
  if (!db_) {
    error_ = PlatformText(PlatformTextId::DbNotOpen);
    return nullptr;
  }
  const QByteArray u = sql.toUtf8();
  sqlite3_stmt* s = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &s, &tail);
  if (rc != SQLITE_OK || !s) {
    error_ = rc != SQLITE_OK ? EngineError(db_) : PlatformText(PlatformTextId::DbEmptyStatement);
    sqlite3_finalize(s);
    return nullptr;
  }
  if (tail && *tail) {
    QString rest = QString::fromUtf8(tail).trimmed();
    if (!rest.isEmpty() && rest != u";") {
      sqlite3_finalize(s);
      error_ = PlatformText(PlatformTextId::DbOneStatementOnly);
      return nullptr;
    }
  }
  std::unique_ptr<Statement> st(new Statement(this, s));
  QString table;
  QStringList cols;
  if (st->paramCount() > 0 && ParamTargets(sql, &table, &cols) && cols.size() == st->paramCount()) {
    QList<ColType> types;
    for (const QString& c : cols) types.append(columnType(table, c));
    st->setParamTypes(types);
  }
  return st;
}

Statement* Database::prepare(const QString& sql) {
  const std::string key = sql.toStdString();
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second->reset();
    return it->second.get();
  }
  auto st = prepareUncached(sql);
  if (!st) return nullptr;
  Statement* p = st.get();
  cache_.emplace(key, std::move(st));
  return p;
}

QList<ColumnInfo> Database::columns(const QString& table) {
  const std::string key = table.toLower().toStdString();
  auto it = columnCache_.find(key);
  if (it != columnCache_.end()) return it->second;
  QList<ColumnInfo> out;
  if (!db_) return out;
  auto st = prepareUncached(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
  if (!st) return out;
  st->bind(1, table);
  while (st->next()) {
    ColumnInfo c;
    c.name = st->value(0).toString();
    c.declaredType = st->value(1).toString();
    c.type = TypeFromDeclared(c.declaredType);
    out.append(c);
  }
  if (!out.isEmpty()) columnCache_[key] = out;
  return out;
}

ColType Database::columnType(const QString& table, const QString& column) {
  for (const ColumnInfo& c : columns(table))
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.type;
  return ColType::Unknown;
}

void Database::schemaChanged() {
  columnCache_.clear();
  generation_ = nextGeneration();
  // Cached statements are re-prepared by the engine itself after a schema
  // change; their parameter kinds are refreshed here.
  for (auto& [sqlText, st] : cache_) {
    QString table;
    QStringList cols;
    if (st->paramCount() > 0 && ParamTargets(QString::fromStdString(sqlText), &table, &cols) &&
        cols.size() == st->paramCount()) {
      QList<ColType> types;
      for (const QString& c : cols) types.append(columnType(table, c));
      st->setParamTypes(types);
    }
  }
}

bool Database::insertRow(const QString& table, const NamedValues& values) {
  if (values.isEmpty()) {
    error_ = PlatformText(PlatformTextId::DbNoValues).arg(table);
    return false;
  }
  const QList<ColumnInfo> cols = columns(table);
  if (cols.isEmpty()) {
    error_ = PlatformText(PlatformTextId::DbNoTable).arg(table);
    return false;
  }
  QStringList names, marks;
  QList<ColType> types;
  for (const auto& [name, v] : values) {
    ColType t = ColType::Unknown;
    bool found = false;
    for (const ColumnInfo& c : cols)
      if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
        t = c.type;
        found = true;
      }
    if (!found) {
      error_ = PlatformText(PlatformTextId::DbNoColumn).arg(name, table);
      return false;
    }
    names.append(QuoteName(name));
    marks.append(QStringLiteral("?"));
    types.append(t);
  }
  Statement* st = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(QuoteName(table), names.join(QStringLiteral(", ")),
                                   marks.join(QStringLiteral(", "))));
  if (!st) return false;
  for (int i = 0; i < values.size(); ++i)
    if (!st->bind(i + 1, values[i].second, types[i])) return false;
  return st->exec();
}

bool Database::updateRow(const QString& table, const NamedValues& values, const QString& keyColumn,
                         const QVariant& keyValue) {
  const QList<ColumnInfo> cols = columns(table);
  if (cols.isEmpty()) {
    error_ = PlatformText(PlatformTextId::DbNoTable).arg(table);
    return false;
  }
  auto typeOf = [&](const QString& name, ColType* t) {
    for (const ColumnInfo& c : cols)
      if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
        *t = c.type;
        return true;
      }
    error_ = PlatformText(PlatformTextId::DbNoColumn).arg(name, table);
    return false;
  };
  if (values.isEmpty()) {
    error_ = PlatformText(PlatformTextId::DbNoValues).arg(table);
    return false;
  }
  QStringList sets;
  QList<ColType> types;
  for (const auto& nv : values) {
    ColType t;
    if (!typeOf(nv.first, &t)) return false;
    sets.append(QuoteName(nv.first) + QStringLiteral(" = ?"));
    types.append(t);
  }
  ColType keyType;
  if (!typeOf(keyColumn, &keyType)) return false;
  Statement* st = prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(QuoteName(table), sets.join(QStringLiteral(", ")),
                                   QuoteName(keyColumn)));
  if (!st) return false;
  for (int i = 0; i < values.size(); ++i)
    if (!st->bind(i + 1, values[i].second, types[i])) return false;
  if (!st->bind(int(values.size()) + 1, keyValue, keyType)) return false;
  if (!st->exec()) return false;
  if (st->changes() == 0) {
    error_ = PlatformText(PlatformTextId::DbNoRow)
                 .arg(keyColumn, keyValue.toString(), table);
    return false;
  }
  return true;
}

namespace {

// The column names of a copy made by selectInto: a name that columns of more
// than one table of the SELECT carry (the key of both sides of a join) becomes
// table name, "_", column name for each of them; every other column keeps the
// name the SELECT gives it.
QStringList SelectIntoNames(const Statement& sel) {
  const int n = sel.columnCount();
  QStringList names, tables;
  for (int i = 0; i < n; ++i) {
    names.append(sel.columnName(i));
    tables.append(sel.columnTable(i));
  }
  QStringList out = names;
  for (int i = 0; i < n; ++i) {
    if (tables[i].isEmpty()) continue;
    for (int j = 0; j < n; ++j) {
      if (j == i || tables[j].isEmpty()) continue;
      if (names[j].compare(names[i], Qt::CaseInsensitive) == 0 &&
          tables[j].compare(tables[i], Qt::CaseInsensitive) != 0) {
        out[i] = tables[i] + u'_' + names[i];
        break;
      }
    }
  }
  return out;
}

}  // namespace

bool Database::selectInto(const QString& newTable, const QString& selectSql,
                          const QVariantList& params) {
  auto sel = prepareUncached(selectSql);
  if (!sel) return false;
  if (sel->columnCount() == 0) {
    error_ = PlatformText(PlatformTextId::DbNoColumns);
    return false;
  }
  const QStringList names = SelectIntoNames(*sel);
  QStringList defs;
  for (int i = 0; i < sel->columnCount(); ++i) defs.append(ColumnSql(names[i], sel->columnType(i)));
  Transaction tr(*this);
  if (!tr.active()) return false;
  if (!execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(newTable),
                                                          defs.join(QStringLiteral(", ")))))
    return false;
  sel.reset();
  if (!execute(QStringLiteral("INSERT INTO %1 %2").arg(QuoteName(newTable), selectSql), params))
    return false;
  return tr.commit();
}

QStringList Database::tableNames() {
  QStringList out;
  if (!db_) return out;
  out << QStringLiteral("sqlite_master");
  auto st = prepareUncached(
      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
  if (!st) return out;
  while (st->next()) out.append(st->value(0).toString());
  return out;
}

bool Database::tableExists(const QString& table) {
  for (const QString& t : tableNames())
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool Database::begin() {
  if (!db_) {
    error_ = PlatformText(PlatformTextId::DbNotOpen);
    return false;
  }
  if (inTransaction()) {
    error_ = PlatformText(PlatformTextId::DbTransactionRunning);
    return false;
  }
  // A refused write that the engine ended on its own is rolled back first.
  if (writeRefused_) {
    error_ = lockedText();
    return false;
  }
  if (!control("BEGIN IMMEDIATE")) return false;
  writtenAtFlush_ = writtenPages();
  flushes_ = 0;
  // The transaction holds off every other writer and has written nothing
  // yet: the file carries the counter of the last commit.
  counterAtBegin_ = ReadChangeCounter(db_);
  dataVersionAtBegin_ = pragmaNumber("PRAGMA data_version");
  return true;
}

Database::ChangeCounters Database::ownChangeCounters() {
  if (!db_ || inTransaction() || counterAtBegin_.isEmpty()) return {};
  // A short read: the engine takes its look at the file, which moves this
  // connection's data version when another has committed since.
  ChangeCounters out;
  if (sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK &&
      dataVersionAtBegin_ >= 0 && pragmaNumber("PRAGMA data_version") == dataVersionAtBegin_)
    out = {counterAtBegin_, ReadChangeCounter(db_)};
  if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (out.now.isEmpty()) return {};
  return out;
}

bool Database::commit() {
  if (!db_) {
    error_ = PlatformText(PlatformTextId::DbNotOpen);
    return false;
  }
  if (writeRefused_) {
    error_ = lockedText();
    return false;
  }
  static constexpr WriteEndSteps kCommandEnd{"commit-pages", "commit-flush", "commit", "committed"};
  return commitWrite(kCommandEnd);
}

bool Database::commitWrite(const WriteEndSteps& steps) {
  if (inTransaction() && !finishWrite(steps)) return false;
  const bool longWrite = flushes_ > 0;
  committing_ = true;
  const bool committed = control("COMMIT");
  committing_ = false;
  flushes_ = 0;
  if (longWrite) {
    // Also when the commit failed: the journal keeps its own name then.
    if (committed) PassStep(steps.committed);
    FreeSpentJournal(path_);
  }
  return committed;
}

Database::Upkeep Database::neededUpkeep() {
  if (!db_ || mode_ == Mode::ReadOnly || inTransaction()) return Upkeep::None;
  const qint64 pages = pragmaNumber("PRAGMA page_count");
  const qint64 free = pragmaNumber("PRAGMA freelist_count");
  if (pages <= 0 || free < 0) return Upkeep::None;
  if (returnsFreePages_) {
    // A few free pages wait for the next rows; more go back to the disk.
    if (free > 0 && (free >= 256 || free * 32 >= pages)) return Upkeep::ReturnPages;
  } else if (pages >= 64 && free * 5 >= pages) {
    // A file made before files returned their free pages keeps the pages its
    // commands free; the engine takes the mode only with a rebuild.
    return Upkeep::Rebuild;
  }
  // The file's first page names its size; a crash while the file was
  // being shortened leaves it longer.
  if (QFileInfo(path_).size() > pages * pageSize_) return Upkeep::Shorten;
  return Upkeep::None;
}

bool Database::upkeepDue() { return neededUpkeep() != Upkeep::None; }

bool Database::upkeep(const std::function<void(double)>& progress) {
  switch (neededUpkeep()) {
    case Upkeep::None: return true;
    case Upkeep::Shorten: return shortenToLastPage();
    case Upkeep::ReturnPages:
      if (!compactFreePages(progress)) return false;
      break;
    case Upkeep::Rebuild: {
      // As a transaction of its own that a crash rolls back whole; one that
      // cannot run now (a read still pending, the disk full) leaves the
      // file as it was.
      finishStatements();
      PassStep("rebuild");
      const bool rebuilt = rebuildReturningFreePages(progress);
      const QString err = error_;
      RemoveCompactCopy(path_);
      schemaChanged();
      returnsFreePages_ = pragmaNumber("PRAGMA auto_vacuum") == 2;
      PassStep("rebuilt");
      error_ = err;
      // A rebuild that could not get the file has rolled itself back.
      writeRefused_ = false;
      if (!rebuilt) return false;
      break;
    }
  }
  // What is left: a file still longer than its pages.
  return neededUpkeep() != Upkeep::Shorten || shortenToLastPage();
}

bool Database::shortenToLastPage() {
  // Under the engine's exclusive lock, so that no other program reads the
  // file meanwhile; the engine reads the file's length anew with the next
  // transaction. Shortened in steps, each of which hands the window its turn.
  finishStatements();
  if (!control("BEGIN EXCLUSIVE")) return false;
  const qint64 pages = pragmaNumber("PRAGMA page_count");
  sqlite3_file* file = nullptr;
  bool done = pages > 0 &&
              sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
              file->pMethods;
  if (done) {
    PassStep("shorten");
    done = file->pMethods->xTruncate(file, pages * pageSize_) == SQLITE_OK;
    if (!done) error_ = Utf16(sqlite3_errstr(SQLITE_IOERR));
  }
  if (!control("COMMIT")) {
    rollback();
    return false;
  }
  return done;
}

bool Database::rebuildReturningFreePages(const std::function<void(double)>& progress) {
  // The engine's own rebuild in place (VACUUM) ends in one call that copies
  // the whole rebuilt file back and commits it, a second or more on a large
  // file with no turn for the window. The same is done here in steps: the
  // engine writes a compact copy beside the file (its statements hand the
  // window its turns), and the copy's pages go back into the file through
  // the engine's backup, a few hundred pages a step, in one write
  // transaction with its journal. The file keeps its name and node
  // throughout, so another program that holds it open reads the old or the
  // rebuilt content, never a file that has gone.
  // A name beside the file that is not the program's to free leaves the
  // file as it is. The copy is made new and empty here, before the engine
  // writes into it, so that it is nothing but the program's own.
  if (!RemoveCompactCopy(path_)) return false;
  const QByteArray copy = CompactCopyName(path_);
  struct stat made {};
  {
    const int fd = ::open(copy.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool seen = ::fstat(fd, &made) == 0;
    ::close(fd);
    if (!seen) return false;
  }
  // It goes again on every way out of here.
  struct Dropped {
    const QByteArray& name;
    const struct stat& made;
    ~Dropped() { DropMadeFile(name, made); }
  } dropped{copy, made};
  // The copy takes the mode; it needs no flush to the disk (a crash leaves
  // junk), and the engine would flush all of it at once at its end.
  if (sqlite3_exec(db_, "PRAGMA auto_vacuum=INCREMENTAL; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) !=
      SQLITE_OK)
    return false;
  // From the making of the copy until the first step of its way back takes
  // the file, a reading connection of this program holds it: another
  // instance that opens the file meanwhile cannot take it for itself and so
  // leaves the copy alone (see RemoveLeftovers).
  sqlite3* holder = nullptr;
  if (sqlite3_open_v2(path_.toUtf8().constData(), &holder, SQLITE_OPEN_READONLY | kConnectionFlags, ProgramVfsName()) !=
          SQLITE_OK ||
      sqlite3_exec(holder, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(holder);
    return false;
  }
  const auto release = [&holder] {
    if (holder) sqlite3_close_v2(holder);  // its read ends with it
    holder = nullptr;
  };
  struct Released {
    const std::function<void()> release;
    ~Released() { release(); }
  } released{release};
  sqlite3_stmt* into = nullptr;
  int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?", -1, &into, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(into, 1, copy.constData(), int(copy.size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) rc = sqlite3_step(into) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
  if (rc != SQLITE_OK) error_ = EngineError(db_);
  sqlite3_finalize(into);
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  // What is read back is the copy written just now, nothing that took its
  // name meanwhile; one removed all the same (by a program that does not
  // ask) is not taken back.
  struct stat written {};
  if (rc != SQLITE_OK || ::lstat(copy.constData(), &written) != 0) return false;
  made.st_size = written.st_size;
  const auto copyAsMade = [&] {
    struct stat now {};
    return ::lstat(copy.constData(), &now) == 0 && SameFile(now, made) && now.st_nlink == 1 &&
           now.st_size == made.st_size;
  };
  if (!copyAsMade()) return false;
  PassStep("rebuild-copied");
  if (progress) progress(0.5);
  LongOperationTurn();

  sqlite3* from = nullptr;
  if (sqlite3_open_v2(copy.constData(), &from, SQLITE_OPEN_READONLY | kConnectionFlags, ProgramVfsName()) != SQLITE_OK) {
    sqlite3_close_v2(from);
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(db_, "main", from, "main");
  if (!backup) {
    sqlite3_close_v2(from);
    return false;
  }
  // A quarter of a flush step per call; what has gone into the file is
  // flushed a step's worth at a time, and all of it before the last call,
  // which commits: its journal is kept for freeing in steps afterwards.
  const int stepPages = int(std::max<qint64>(SpreadBytes() / 4 / pageSize_, 1));
  const int flushEvery = 4;
  int steps = 0;
  rc = SQLITE_OK;
  while (rc == SQLITE_OK) {
    // From the first step on this connection holds the file, and no other
    // opening removes the copy; one removed before is not taken back.
    if (steps > 0 && !copyAsMade()) {
      rc = SQLITE_ABORT;
      break;
    }
    const int left = sqlite3_backup_remaining(backup);
    if (steps > 0 && left <= stepPages) {
      // Before the last call, as before a long write's commit: the pages
      // still in the engine's cache go into the file and are flushed.
      PassStep("rebuild-flush");
      sqlite3_db_cacheflush(db_);
      EngineWorking();
      flushFile();
      KeepSpentJournal(path_);
      PassStep("rebuild-commit");
      EngineWorking();
    }
    // The first step takes the file for this connection alone; the holder
    // lets go just before it.
    if (steps == 0) release();
    rc = sqlite3_backup_step(backup, steps == 0 ? 1 : stepPages);
    PassStep("rebuild-step");
    // The copy made, half of the work; its pages going back, the other half.
    const int all = sqlite3_backup_pagecount(backup);
    if (progress && all > 0) progress(0.5 + 0.49 * double(all - sqlite3_backup_remaining(backup)) / all);
    if (++steps % flushEvery == 0 && rc == SQLITE_OK) flushFile();
    EngineWorking();
  }
  // On a failure the engine rolls the file back to what the commit left.
  const bool done = rc == SQLITE_DONE && sqlite3_backup_finish(backup) == SQLITE_OK;
  if (rc != SQLITE_DONE) {
    sqlite3_backup_finish(backup);
    error_ = Utf16(sqlite3_errstr(rc));
  }
  sqlite3_close_v2(from);
  if (done) PassStep("rebuild-committed");
  FreeSpentJournal(path_);
  return done;
}

bool Database::rollback() {
  writeRefused_ = false;
  if (!inTransaction()) return true;
  return control("ROLLBACK");
}

bool Database::control(const char* sql) {
  Statement* st = prepare(QString::fromLatin1(sql));
  return st && st->exec();
}

bool Database::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

qint64 Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(&db) {
  if (!db.isOpen()) {
    db.setError(PlatformText(PlatformTextId::DbNotOpen));
    db_ = nullptr;
    return;
  }
  db.units_.push_back(this);
  nested_ = db.inTransaction();
  active_ = nested_ ? db.control("SAVEPOINT korv_unit") : db.begin();
}

Transaction::~Transaction() {
  if (!db_) return;  // ended by the database's closing
  if (active_) rollback();
  auto& units = db_->units_;
  units.erase(std::remove(units.begin(), units.end(), this), units.end());
}

bool Transaction::commit() {
  if (!active_ || !db_) return false;
  active_ = false;
  Database& d = *db_;
  if (nested_) return d.control("RELEASE korv_unit");
  if (d.commit()) return true;
  const QString err = d.errorText();
  d.rollback();
  d.setError(err);
  return false;
}

bool Transaction::rollback() {
  if (!active_ || !db_) return false;
  active_ = false;
  Database& d = *db_;
  const QString err = d.errorText();
  bool ok = nested_ ? d.control("ROLLBACK TO korv_unit") && d.control("RELEASE korv_unit") : d.rollback();
  d.setError(err);  // keep the text of the failure that caused the rollback
  return ok;
}

}  // namespace db
