#pragma once
// The database engine of the project store and the motor database: a small
// layer on SQLite. It is the only place that talks to the engine directly.
//
// Values are QVariant: a null QVariant is a database NULL; integers come back
// as qlonglong, reals as double, text as QString. Columns carry one of the
// store's column kinds (ColType); values written into a column of a known kind
// are converted the way the store expects:
//   Text      at most 255 characters (a longer text is an error)
//   Double    a double
//   Long      a 32-bit integer; a fraction is rounded half to even
//   Byte      an integer 0..255 (fraction rounded half to even)
//   DateTime  a vb::Date (days since 30 Dec 1899), kept as the text
//             "YYYY-MM-DD HH:MM:SS" in local time; 0 is kept as NULL and
//             read back as 0
// The kind of a column is kept in its declared type (see ColumnSql), so it is
// known again after the file is reopened. Values always travel as bound
// parameters; statement texts never carry values.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

enum class ColType { Unknown, Text, Double, Long, Byte, DateTime };

// The engine's common failures, for the program's own description of them
// (the texts of this layer are the engine's): the file cannot be opened or
// made, it is read-only, another program holds it, the disk is full, it is
// no database, the disk fails to read or write, a table or column the
// statement names is missing, a row with the same key is stored already.
// Other for every other failure, None for no text at all.
enum class ErrorKind {
  None, Other, CannotOpen, ReadOnly, Busy, DiskFull, NotADatabase,
  IoError, NoTable, NoColumn, Duplicate,
  // Not a failure of the file: a statement from a turn of the window was
  // refused while the program's own commit waited for the disk (see
  // StoreHeldByDiskCall). It is neither told nor counted as an error.
  HeldByProgram
};
// The kind of failure an error text of this layer describes (errorText() of a
// database or statement, the error of open and create).
ErrorKind ErrorKindOf(const QString& errorText);
// The name an error text of the kinds NoTable, NoColumn and Duplicate is
// about: the table, the column, the key column ("SampledValues.Set"); empty
// for the other kinds.
QString ErrorSubjectOf(const QString& errorText);

constexpr int MaxTextLength = 255;

// The declared type written for a column kind ("TEXT", "REAL", "INTEGER",
// "TINYINT", "DATETIME") and the kind read back from a declared type.
QString DeclaredType(ColType type);
ColType TypeFromDeclared(const QString& declared);

// A column definition for CREATE TABLE: the quoted name, its declared type
// and the range checks of its kind (text length, byte range). Text columns
// compare without regard to case, as the store's keys expect.
QString ColumnSql(const QString& name, ColType type);

// Quotes a table or column name for a statement text ("U sum" -> "\"U sum\"").
QString QuoteName(const QString& name);

// Converts a value for storing into a column of the given kind. On failure
// returns false and sets *error to a readable text. Unknown passes values
// through unchanged.
bool ToStorage(ColType type, const QVariant& in, QVariant* out, QString* error);
// Converts a stored value back into the program's form for the column kind
// (DateTime text -> vb::Date as double, NULL DateTime -> 0.0).
QVariant FromStorage(ColType type, const QVariant& stored);

using NamedValues = QList<QPair<QString, QVariant>>;

// A long write (a pass over many sets) does not leave the whole file to its
// commit: the engine keeps at most this many bytes of pages in its cache and
// writes the others into the file as the pass goes, and each time this much
// has gone into the file it is flushed to the disk, so that the commit has
// only the last part to write and flush. 4 MiB unless set otherwise (tests
// make it small to see many flushes); it holds for databases opened after.
void SetWriteSpreadBytes(qint64 bytes);
qint64 WriteSpreadBytes();

// The most the engine's temporary store of a connection (its transient
// tables, kept in a file of the system's temporary folder, TempFolder) may
// hold; beyond it a write there fails as on a full disk. No limit unless set
// (tests set one to see a full temporary folder); 0 removes it. It holds for
// databases opened after.
void SetTempStoreLimit(qint64 bytes);

class Database;
class Transaction;

// A prepared statement. Obtained from Database::prepare (cached per open
// database, reset before it is handed out again) or Database::prepareUncached.
// Parameters are numbered from 1.
class Statement {
 public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Binds a value as it is (no conversion).
  bool bind(int index, const QVariant& value);
  // Binds a value converted for a column of the given kind.
  bool bind(int index, const QVariant& value, ColType type);
  // Binds a value without a QVariant, for loops over many rows: a number as
  // it is, a null, a text (UTF-8 copied). bindStored converts a number for a
  // column of the given kind exactly as bind(index, QVariant(value), type)
  // does (a whole number rounded half to even and range-checked, a byte
  // 0..255, NaN and infinities refused) and falls back to that for the kinds
  // that hold texts.
  bool bindDouble(int index, double value);
  bool bindInteger(int index, qint64 value);
  bool bindNull(int index);
  bool bindText(int index, QStringView value);
  bool bindStored(int index, double value, ColType type);
  // Binds values 1..n in order; a parameter whose target column kind is known
  // (see setParamTypes or the automatic detection in prepare) is converted.
  bool bindAll(const QVariantList& values);
  int paramCount() const;
  // Kinds of the parameters 1..n; prepare fills them for the simple forms
  // INSERT INTO t (a, b) VALUES (?, ?) and UPDATE t SET a = ?, b = ? WHERE c = ?.
  void setParamTypes(const QList<ColType>& types);
  ColType paramType(int index) const;

  // Runs the statement to its end (a statement without rows). False on error.
  bool exec();
  // Steps to the next row: true while a row is ready; false at the end or on
  // an error (then ok() is false and errorText() says why).
  bool next();
  bool ok() const { return ok_; }
  // Rewinds the statement and clears its bindings.
  void reset();
  // Ends a pending read (keeps bindings); the next step starts from the top.
  void finish();

  // Result columns of the current statement.
  int columnCount() const;
  QString columnName(int i) const;
  QString columnTable(int i) const;  // table of a plain column reference, else empty
  ColType columnType(int i) const;   // from the column's declared type
  // Position of a column by name, compared without regard to case. "T.C"
  // addresses column C of table T in a join; a plain name finds the first.
  // -1 when there is none.
  int columnIndex(const QString& name) const;
  // Values of the current row, converted from storage by the column kind.
  QVariant value(int i) const;
  QVariant value(const QString& name) const;  // null QVariant when unknown
  bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
  // All values of the current row in column order.
  QVariantList row() const;

  // Typed reads of the current row, without a QVariant or a look at the
  // declared type, for loops over many rows. number: true with *out when the
  // value is stored as an integer or a real number, false for NULL, text and
  // blobs (read those through value()). integer: the same for a value stored
  // as an integer. utf8: the bytes of a value stored as text, valid until the
  // statement steps or is reset; empty otherwise.
  bool isNull(int i) const;
  bool number(int i, double* out) const;
  bool integer(int i, qint64* out) const;
  QByteArrayView utf8(int i) const;
  // number() for n columns in one call, for the rows of a loop: column
  // columns[k] into the double at byte offset offsets[k] of base. Stops at
  // the first value that is no number and returns its k; n when all were read.
  size_t numbers(const int* columns, const std::ptrdiff_t* offsets, size_t n, void* base) const;

  // Rows changed by the last exec of an INSERT, UPDATE or DELETE.
  int changes() const { return changes_; }
  QString errorText() const { return error_; }
  QString sql() const;

 private:
  friend class Database;
  Statement(Database* owner, sqlite3_stmt* stmt);
  bool fail(int rc);
  bool failWith(const QString& text);
  void rewindForBind();

  Database* db_;
  sqlite3_stmt* stmt_;
  QList<ColType> paramTypes_;
  bool ok_ = true;
  bool started_ = false;
  bool done_ = false;
  int changes_ = 0;
  QString error_;
};

// Column of a table as the engine describes it.
struct ColumnInfo {
  QString name;
  QString declaredType;
  ColType type = ColType::Unknown;
};

// One open database file. Closing (or destroying) it finalizes every statement.
class Database {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  // Creates a new database file; fails (and returns null) when the file exists
  // already or cannot be made. *error gets the reason.
  static std::unique_ptr<Database> create(const QString& path, QString* error = nullptr);
  // Opens an existing file; a missing file fails and nothing is created.
  static std::unique_ptr<Database> open(const QString& path, Mode mode = Mode::ReadWrite,
                                        QString* error = nullptr);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void close();
  bool isOpen() const { return db_ != nullptr; }
  QString path() const { return path_; }
  bool readOnly() const { return mode_ == Mode::ReadOnly; }

  // Runs a statement without rows (CREATE, DROP, DELETE, UPDATE, INSERT ...),
  // with bound parameters converted as Statement::bindAll does.
  bool execute(const QString& sql, const QVariantList& params = {});
  // Prepared statement kept for the life of this open database and reused for
  // the same text; it is reset when handed out. Null on error (see errorText).
  // The pointer stays valid until close(); do not keep two uses of one text
  // running at the same time.
  Statement* prepare(const QString& sql);
  // A statement for one use, owned by the caller.
  std::unique_ptr<Statement> prepareUncached(const QString& sql);

  // Inserts one row: column names (as stored, with blanks) and values,
  // converted by the columns' kinds. Unknown columns are an error.
  bool insertRow(const QString& table, const NamedValues& values);
  // Updates the rows where keyColumn = keyValue. Touching no row is a failure.
  bool updateRow(const QString& table, const NamedValues& values, const QString& keyColumn,
                 const QVariant& keyValue);
  // Creates newTable with the result columns of a SELECT (kinds taken from
  // their declared types) and fills it. A column keeps the name the SELECT
  // gives it, except a name that columns of more than one table carry (the
  // key of both sides of "SELECT * ... INNER JOIN ... ON a.Set = b.Set"):
  // each of those is named table, "_", column (SampledValues_Set).
  bool selectInto(const QString& newTable, const QString& selectSql,
                  const QVariantList& params = {});

  // Names of all tables, the engine's own (sqlite_master ...) included.
  QStringList tableNames();
  bool tableExists(const QString& table);  // compared without regard to case
  QList<ColumnInfo> columns(const QString& table);
  ColType columnType(const QString& table, const QString& column);

  // While a flush, shortening or removal of a commit runs beside the window
  // (DiskCall), the window has its turns; whatever the events of such a
  // turn try on the store (a statement, a prepare, a transaction, the
  // opening of a file) is refused with the text of ErrorKind::HeldByProgram
  // and never reaches the engine.
  //
  // Transactions. begin() fails inside a running transaction. commit() ends
  // a long write in short steps (see SetWriteSpreadBytes); the pages the
  // transaction freed stay in the file until upkeep() returns them.
  //
  // While another connection or program holds the file (a read of its own
  // under way), the engine waits for it in short steps, each of which hands
  // the window its turn as the engine's calls during a statement do
  // (EngineWorking); after 5 s of the program's clock without getting the
  // file it gives up with its text for a locked file (ErrorKind::Busy); in
  // one action of the user it waits so only once (ActionWaitScope). A write
  // that could not let its pages out into the file then fails as a whole:
  // the statement stops, every further statement and the commit fail with
  // the same text until the write is rolled back, so that the pages do not
  // pile up in memory for the rest of the write.
  bool begin();
  bool commit();
  bool rollback();
  bool inTransaction() const;

  // The upkeep of a file opened for writing, outside a transaction: a file
  // made by create gives the disk back its free pages once they are many
  // (at least 256, or a thirty-second of the file); a file made before files
  // returned their free pages is rebuilt into one that does once a fifth of
  // it is free; and a file that runs past its last page (a crash while it
  // was being shortened) is shortened. It may take long: the pages go back
  // in pieces of a bounded time, each followed by the window's turn
  // (LongOperationTurn), so it belongs in a long operation; progress gets
  // the share done (0..1) now and then. Each part is a transaction of its
  // own that a crash rolls back whole, and the content is the same before
  // and after. upkeepDue tells whether there is anything to do; upkeep is
  // false when something could not be done (another program or instance
  // using the file: the upkeep does not wait for it; the disk full), and the
  // file is then as the last commit left it.
  bool upkeepDue();
  bool upkeep(const std::function<void(double)>& progress = {});
  // The change counter in the file's header (four bytes the engine moves
  // with every commit in the program's journal mode), as this object's last
  // write transaction (begin) found it and as the file carries it now. Both
  // are empty when another connection or program has committed to the file
  // since that transaction began (the file then no longer holds what this
  // object left in it), before the first write transaction, inside a
  // transaction, and when the file cannot be read.
  struct ChangeCounters {
    QByteArray atBegin;
    QByteArray now;
  };
  ChangeCounters ownChangeCounters();

  // Rowid of the last inserted row and rows changed by the last statement.
  qint64 lastInsertId() const;
  // Text of the last failed operation on this database, and its kind.
  QString errorText() const { return error_; }
  ErrorKind errorKind() const { return ErrorKindOf(error_); }
  void setError(const QString& text) { error_ = text; }

  // A number that changes whenever the statements and table descriptions of
  // this object may have changed: on every open, close and schema change,
  // and differs between two objects. Callers that keep a cached statement
  // (prepare) or column positions compare it before each use.
  quint64 generation() const { return generation_; }

  // Ends every pending read of the cached statements (done by execute before
  // CREATE/DROP/ALTER, which a pending read would block).
  void finishStatements();
  // For the cached statements: forget cached table descriptions after a
  // schema change (done automatically by execute for CREATE/DROP/ALTER).
  void schemaChanged();

 private:
  Database() = default;
  friend class Statement;
  friend class Transaction;
  bool applyPragmas(QString* error);
  // The engine's call every few thousand steps of its machine.
  static int statementTurn(void* database);
  // The engine's call while another connection or program holds the file:
  // count is the number of calls so far in this wait. Non-zero: try again.
  static int busyTurn(void* database, int count);
  // The text of a failure because another program holds the file.
  static QString lockedText();
  friend bool StoreHeldByDiskCall(QString* error);
// The text of such a refusal.
QString HeldByProgramText();
  // While a disk call of a commit runs beside the window (DiskCallPending),
  // the window only has its turns, and nothing they run reaches the engine
  // on any connection: the store is held by that commit. True then, with
  // the text for a held file set.
  bool refusedDuringDiskCall();
  // Flushes what the running write has put into the file when a step's
  // worth has gone there since the last flush.
  void spreadWrites();
  // Flushes the written data of the database file to the disk.
  bool flushFile();
  // The names of the steps at the end of a write (PassStep).
  struct WriteEndSteps {
    const char* pages;
    const char* flush;
    const char* commit;
    const char* committed;
  };
  // The end of a write before its commit: a long write lets out and flushes
  // its last pages, so that the commit itself is short.
  bool finishWrite(const WriteEndSteps& steps);
  // finishWrite, COMMIT and the freeing of a long write's journal.
  bool commitWrite(const WriteEndSteps& steps);
  enum class Upkeep { None, Shorten, ReturnPages, Rebuild };
  Upkeep neededUpkeep();
  bool compactFreePages(const std::function<void(double)>& progress);
  bool rebuildReturningFreePages(const std::function<void(double)>& progress);
  bool shortenToLastPage();
  // Flushes what the running write has put into the file once at least
  // bytes have gone there since the last flush.
  void flushWritten(qint64 bytes, const char* step, const char* done);
  qint64 pragmaNumber(const char* sql);
  int writtenPages() const;
  // A transaction statement without parameters (BEGIN, COMMIT, SAVEPOINT,
  // ...), kept prepared: a savepoint per set costs no parsing.
  bool control(const char* sql);
  static quint64 nextGeneration();

  sqlite3* db_ = nullptr;
  QString path_;
  Mode mode_ = Mode::ReadWrite;
  QString error_;
  // The units of work (Transaction) alive on this object: closing it ends
  // them, so that none of them reaches the object once it is gone.
  std::vector<Transaction*> units_;
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
  std::unordered_map<std::string, QList<ColumnInfo>> columnCache_;
  quint64 generation_ = nextGeneration();
  // The file's page size and whether it returns its free pages (the
  // engine's auto_vacuum mode INCREMENTAL).
  qint64 pageSize_ = 4096;
  bool returnsFreePages_ = false;
  // Pages the engine had written into the file at the last flush, and the
  // flushes of the running transaction.
  int writtenAtFlush_ = 0;
  int flushes_ = 0;
  // The wait for the file under way (busyTurn): since when, on the
  // program's clock, and the engine's count at its last call.
  bool waiting_ = false;
  std::chrono::nanoseconds waitBegan_{};
  int waitCount_ = 0;
  // The upkeep runs: a wait for the file gives up at once.
  bool upkeepRunning_ = false;
  // The COMMIT statement runs: a wait that gives up there fails the commit
  // alone, which may be tried again.
  bool committing_ = false;
  // A wait inside the running write gave up: the engine could not let its
  // pages out into the file and would go on keeping all of them in memory.
  // Every statement fails from then on, and so does the commit, until the
  // write is rolled back.
  bool writeRefused_ = false;
  // The change counter and the engine's count of other connections' commits
  // (the connection's data version) when the last write transaction began.
  QByteArray counterAtBegin_;
  qint64 dataVersionAtBegin_ = -1;
};

// Commits on commit(); rolls back when it goes out of scope otherwise. Inside
// a running transaction it works on a savepoint, so a nested unit of work is
// still all or nothing. Closing (or destroying) the database rolls back what
// is not committed and ends the unit: it is no longer active, and commit()
// and rollback() return false without touching the database.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool active() const { return active_; }
  bool commit();
  bool rollback();

 private:
  friend class Database;
  Database* db_;  // none once the database was closed
  bool nested_ = false;
  bool active_ = false;
};

// One action of the user (Enter on a cell, the change of page with the
// store and the recomputing it brings) waits for a file that another
// program holds at most once: a wait may last its 5 s, and once a wait of
// the action has given up, each later step of the action is tried once
// without waiting and fails at once with the text for a locked file. The
// next action waits again. Scopes nest; the outermost one is the action.
// Outside an action every wait has its 5 s.
class ActionWaitScope {
 public:
  ActionWaitScope();
  ~ActionWaitScope();
  ActionWaitScope(const ActionWaitScope&) = delete;
  ActionWaitScope& operator=(const ActionWaitScope&) = delete;
};
// While a flush, shortening or removal of a commit runs beside the window
// (DiskCallPending), nothing a turn of the window runs may reach the store:
// true then, with *error the text of ErrorKind::HeldByProgram. Whoever
// keeps a connection open for the program asks before closing or replacing
// it: the connection may be the one whose commit waits for the call.
bool StoreHeldByDiskCall(QString* error);
// The text of such a refusal.
QString HeldByProgramText();

// Whether the failure of a file that another program holds is to be told:
// inside an action only the first time it is asked (the action's later
// failures of that kind are the same news); outside an action always.
bool FirstHoldOfAction();

}  // namespace db
