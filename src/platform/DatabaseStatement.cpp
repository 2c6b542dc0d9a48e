// A prepared statement: binding values (converted by the kinds of their
// columns), stepping, and reading rows. What must hold: every step goes
// through exec or next, which refuse to run once a wait for the file has
// refused the running write (Database::busyTurn) and let the spread writing
// flush after each run; a statement at its end lets go of the file at once.
#include "platform/Database.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/PlatformTexts.h"
#include "platform/VbRuntime.h"

namespace db {

// paramTypes_ gets its length here, one entry for each parameter; setParamTypes and paramType rely
// on that length and do not change it.
Statement::Statement(Database* owner, sqlite3_stmt* stmt) : db_(owner), stmt_(stmt) {
  paramTypes_.resize(sqlite3_bind_parameter_count(stmt_));
}

// The statement owns the engine's handle, so nothing else may finalize it.
Statement::~Statement() { sqlite3_finalize(stmt_); }

// Returns false so that a caller can pass it straight on. The engine's text is that of the
// connection's last call, so this must run before another call replaces it. With ok_ cleared, exec
// and next refuse until reset.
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

// A shorter list leaves the remaining parameters Unknown, and extra entries are dropped: three
// parameters given {Long, Text} become Long, Text, Unknown.
void Statement::setParamTypes(const QList<ColType>& types) {
  for (int i = 0; i < paramTypes_.size(); ++i)
    paramTypes_[i] = i < types.size() ? types[i] : ColType::Unknown;
}

ColType Statement::paramType(int index) const {
  return index >= 1 && index <= paramTypes_.size() ? paramTypes_[index - 1] : ColType::Unknown;
}

bool Statement::bind(int index, const QVariant& value) {
  // The engine refuses a binding on a statement that was stepped and not reset. The reset keeps
  // the other bindings, so only the changed parameters need binding again.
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
        // True is -1 here as in ToStorage, so a Bool is stored alike with or without a column
        // kind.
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
        // SQLITE_TRANSIENT makes the engine copy the bytes, which are gone once b leaves this
        // block.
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

// Clearing done_ lets next run again after the end was reached. ok_ is left alone: an earlier
// failure is forgotten only by reset.
void Statement::rewindForBind() {
  if (started_) {
    sqlite3_reset(stmt_);
    started_ = false;
  }
  done_ = false;
}

// For refusals the program decides itself, where the engine has no error text to ask for.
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

// An empty view is stored as an empty text, not as NULL; NULL goes through bindNull.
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
      // Rounded first, then tested against the range: 2.5 becomes 2, and for a Byte 255.4 becomes
      // 255 and passes while 255.5 becomes 256 and is refused. The tests must precede the cast
      // below, which is undefined for a double outside the integer's range.
      const double d = vb::RoundHalfEven(value);
      if (type == ColType::Long &&
          (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()))
        return failWith(PlatformText(PlatformTextId::DbNotWholeNumber).arg(vb::NumText(d)));
      if (type == ColType::Byte && (d < 0 || d > 255))
        return failWith(PlatformText(PlatformTextId::DbNotByte).arg(vb::NumText(d)));
      return bindInteger(index, static_cast<qint64>(d));
    }
    default:
      // Text and dates need ToStorage: it writes the number out as text, or turns it into a date,
      // where 0 becomes NULL.
      return bind(index, QVariant(value), type);
  }
}

// The value is converted before the engine is touched, so a refused value leaves the parameter's
// former binding and the current row in place; the cleared ok_ keeps exec from running with that
// old value.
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
  // Checked before the first binding, as a missing value would leave its parameter with what an
  // earlier run bound.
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
  if (QString held; StoreHeldByDiskCall(&held)) return failWith(held);
  done_ = false;
  // A statement partly read by next starts over from its first row, with its bindings kept.
  if (started_) sqlite3_reset(stmt_);
  if (db_->writeRefused_) {
    started_ = false;
    return failWith(Database::lockedText());
  }
  started_ = true;
  int rc;
  // Rows are stepped over unread: the statement has done all its work only at SQLITE_DONE.
  while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  // The flag is tested again because the wait for the file may have refused the write during the
  // step itself.
  if (rc != SQLITE_DONE || db_->writeRefused_) {
    fail(rc);
    sqlite3_reset(stmt_);
    started_ = false;
    return false;
  }
  // The engine's count is of the connection's last INSERT, UPDATE or DELETE; any other statement
  // leaves it as it was, so changes_ has a meaning only after one of these three.
  changes_ = sqlite3_changes(db_->db_);
  sqlite3_reset(stmt_);
  started_ = false;
  db_->spreadWrites();
  return true;
}

bool Statement::next() {
  // Without the test of done_, a further call at the end would step the reset statement and
  // deliver its first row again.
  if (!ok_ || done_) return false;
  if (QString held; StoreHeldByDiskCall(&held)) return failWith(held);
  if (db_->writeRefused_) {
    finish();
    done_ = true;
    return failWith(Database::lockedText());
  }
  started_ = true;
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW && !db_->writeRefused_) return true;
  // A plain end leaves ok_ true; that alone tells it from a failure, as both return false.
  if (rc != SQLITE_DONE || db_->writeRefused_) fail(rc);
  // At the end the statement lets go of the file at once; it stays at its end
  // until it is reset or bound again.
  sqlite3_reset(stmt_);
  started_ = false;
  done_ = true;
  return false;
}

// Bindings and done_ stay: a read left midway begins again at its first row with the following
// next, while one at its end stays there.
void Statement::finish() {
  if (started_) sqlite3_reset(stmt_);
  started_ = false;
}

// Bindings become NULL, but the kinds in paramTypes_ stay, so bindAll can follow directly. The
// connection's own error_ is not cleared.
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

// An expression has no declared type and gives Unknown, so its value is returned as the engine
// holds it.
ColType Statement::columnType(int i) const {
  return TypeFromDeclared(Utf16(sqlite3_column_decltype(stmt_, i)));
}

int Statement::columnIndex(const QString& name) const {
  const int n = columnCount();
  QString table, col = name;
  // The whole name goes first, so a column whose own name contains a dot is found before the name
  // is split. Among equal names the first column wins.
  for (int i = 0; i < n; ++i)
    if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
  int dot = name.indexOf(u'.');
  if (dot > 0) {
    // "Motor.Power" is split into Motor and Power. The engine reports the table's real name, so an
    // alias given in the FROM clause does not match here.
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
  // This also takes the -1 of columnIndex, so an unknown name reads as an invalid value.
  if (i < 0 || i >= columnCount()) return QVariant();
  QVariant raw;
  // The reader is chosen by what this row holds, not by the column's declared type, which
  // FromStorage applies afterwards: a NULL becomes 0.0 in a date column and stays an invalid value
  // elsewhere.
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

// False for NULL, text and blobs, with out untouched. Nothing passes through FromStorage, so a
// date kept as text is not a number here.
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
  // No conversion: a 3.0 stored as a floating value is refused, though number would take it.
  if (sqlite3_value_type(v) != SQLITE_INTEGER) return false;
  *out = sqlite3_value_int64(v);
  return true;
}

// Offsets count bytes from base, and each must lead to a double. Stops at the first value that is
// no number and returns its position: with a NULL in the second of three columns the first field
// is written, the other two keep their content, and the result is 1.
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

// The view points into the engine's memory and ends with the next step, reset or finish; a caller
// that keeps the text must copy it.
QByteArrayView Statement::utf8(int i) const {
  if (sqlite3_column_type(stmt_, i) != SQLITE_TEXT) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
  return QByteArrayView(text, sqlite3_column_bytes(stmt_, i));
}

QString Statement::sql() const { return Utf16(sqlite3_sql(stmt_)); }

}  // namespace db
