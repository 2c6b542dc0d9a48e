// The connection to one database file: opening and making it, the settings
// every connection gets, the statements it runs and keeps, the tables'
// descriptions, rows written by name, and the transactions. The long write's
// flushes, the end of a commit, the stepped shrinking, the names beside the
// file and the upkeep have files of their own (Database*.cpp). What must
// hold: a connection that writes runs in journal mode DELETE with
// synchronous FULL, so the engine writes a page into the file only once its
// old content is on the disk in the journal; every early flush of the other
// files relies on that. Opening never makes a file, and a connection belongs
// to the thread that opened it.
#include "platform/Database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/DatabaseFiles.h"
#include "platform/DatabaseInternals.h"
#include "platform/DiskWaits.h"
#include "platform/PlatformTexts.h"

namespace db {

std::unique_ptr<Database> Database::create(const QString& path, QString* error) {
  if (StoreHeldByDiskCall(error)) return nullptr;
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
    RemoveFile(path);
    return nullptr;
  }
  return d;
}

std::unique_ptr<Database> Database::open(const QString& path, Mode mode, QString* error) {
  if (StoreHeldByDiskCall(error)) return nullptr;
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
qint64& TempStoreLimit() {
  static qint64 bytes = 0;
  return bytes;
}
}  // namespace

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

void SetTempStoreLimit(qint64 bytes) { TempStoreLimit() = std::max<qint64>(bytes, 0); }

qint64 Database::pragmaNumber(const char* sql) {
  sqlite3_stmt* st = nullptr;
  qint64 out = -1;
  if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    out = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return out;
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
  if (refusedDuringDiskCall()) return nullptr;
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
  if (db_ && refusedDuringDiskCall()) return nullptr;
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
  if (refusedDuringDiskCall()) return false;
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
  if (refusedDuringDiskCall()) return false;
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
  if (refusedDuringDiskCall()) return false;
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
  if (!db_ || inTransaction() || counterAtBegin_.isEmpty() || refusedDuringDiskCall()) return {};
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

bool Database::rollback() {
  if (refusedDuringDiskCall()) return false;
  writeRefused_ = false;
  if (!inTransaction()) return true;
  return control("ROLLBACK");
}

bool Database::control(const char* sql) {
  Statement* st = prepare(QString::fromLatin1(sql));
  return st && st->exec();
}

bool Database::refusedDuringDiskCall() { return StoreHeldByDiskCall(&error_); }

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
