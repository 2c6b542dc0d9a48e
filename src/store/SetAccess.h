#pragma once
// One set at a time between the project database and the set buffer: the
// reader, the writer and the append target of the value tables. All of them
// need the project database open (OpenProjectDbChecked) and leave it open.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Database.h"
#include "store/ProjectDb.h"
#include "core/state/SetRecord.h"

// AllSetsRecordset := the join of both value tables, to which new sets are
// appended (AppendSampleSet, AppendEditedSet). On failure: "Kann Datei nicht
// schreiben!", DbErrorCount + 1, AllSetsRecordset unchanged; returns false.
bool OpenValuesRecordset();

// Loads set setNumber into SetBuffer: the columns of the current
// configuration, LastReadSet and CurrentSetTimeText. With fromTemp it reads
// the transient table Temp of the resampling. Returns true when the set was
// loaded. A set number without a row changes nothing, shows nothing and
// returns false, so loops skip it instead of using the previous set twice. A
// failure shows "Kann Datei nicht lesen!", raises DbErrorCount and returns
// false; the fields read before the failing column hold their new values.
// The buffer is cleared before a set is loaded: a field the configuration
// does not store is 0, never a value of a set read before.
bool ReadSet(int32_t setNumber, bool fromTemp = false);

// Stores SetBuffer into the existing rows of set setNumber (the columns the
// current configuration writes) and clears EvaluationValid. On failure (no
// such set, a value a column refuses, ...) nothing of the set is stored:
// "Kann Datei nicht schreiben!", DbErrorCount + 1; returns false.
bool UpdateSet(int32_t setNumber);

// Holds one read transaction of the open project database over a loop of
// ReadSet calls, so that the engine takes and checks its file lock once for
// the loop instead of once per set (about five times faster). Inside the
// scope ReadSet also reads through two cursors that step through the sets in
// order: a loop that reads ascending sets (or two such runs interleaved, as
// the evaluation's sliding window does) costs about one step of a scan per
// set instead of a search for each. It ends when the object goes out of
// scope. Meant for loops that only read; UpdateSet and closing the database
// drop the cursors, and the next read searches again. The transaction is
// left alone when one is already running; no database open: nothing happens.
// A scope is a loop over sets: the store failures inside it are reported
// once as it ends (StoreFailureBatch).
class SetReadScope {
 public:
  SetReadScope();
  ~SetReadScope();
  SetReadScope(const SetReadScope&) = delete;
  SetReadScope& operator=(const SetReadScope&) = delete;

  struct Cursors;

 private:
  friend struct SetRows;
  friend void DropSetCursors();
  StoreFailureBatch failures_;  // ends last: the report follows the scope's work
  db::Database* database_ = nullptr;
  bool own_ = false;
  SetReadScope* outer_ = nullptr;
  std::unique_ptr<Cursors> cursors_;
};

// Ends the statements of the read scope's cursors (before the database
// closes or a set is written).
void DropSetCursors();

// A pass over the sets (the evaluation, the export, the graph, printing, the
// simulation) reads each set into a record of its own, so that the set a page
// shows in SetBuffer, LastReadSet and CurrentSetTimeText stays as it was. It
// holds a SetReadScope for its life and reads through the scope's cursors, as
// ReadSet does inside one. read() gives what ReadSet gives for the same set,
// with the same messages, except that a set that is not loaded (no row, or a
// failure) leaves record(), timeText() and lastRead() as they stood. The
// record's fields that the configuration does not store are 0 (Method
// empty). The configuration must not change during the pass.
class SetPassReader {
 public:
  SetPassReader();
  // A pass that looks at some number fields only (the graph): a row gives
  // those fields and the time stamp, the record's other fields stay 0, and
  // the columns the pass does not look at are not read (nor is a failure of
  // theirs reported).
  explicit SetPassReader(std::vector<double SetRecord::*> fields);
  ~SetPassReader();
  SetPassReader(const SetPassReader&) = delete;
  SetPassReader& operator=(const SetPassReader&) = delete;

  bool read(int32_t setNumber);
  const SetRecord& record() const { return records_[current_]; }
  // The set's time stamp as CurrentSetTimeText would hold it.
  const QString& timeText() const { return times_[current_]; }
  // The number of the set in record(); 0 before the first set is loaded.
  int32_t lastRead() const { return lastRead_; }

 private:
  SetReadScope scope_;
  // A set is loaded into the other of two records, which becomes the current
  // one only once the whole row is in: a failing read leaves the current one.
  SetRecord records_[2];
  QString times_[2];
  int current_ = 0;
  int32_t lastRead_ = 0;
  struct Narrow;
  std::unique_ptr<Narrow> narrow_;  // only with the fields of a pass
};

// The value-table column that holds a record field and back. Column names as
// stored ("U sum", "Wp+ rel", "Method", "t", "Edit"). Unknown names give a
// null QVariant / false.
QVariant SetFieldValue(const SetRecord& rec, const QString& column);
bool SetFieldFromValue(SetRecord& rec, const QString& column, const QVariant& value, QString* error);
bool IsSetField(const QString& column);
// The columns ReadSet reads in configuration conf, in the order it reads
// them (the numbers, "Method", "t", "Edit").
QStringList SetReadColumns(int conf);

// A record field resolved once by its column name and bound to a statement
// parameter for a column of the given kind, converted as the store converts
// every value it writes (Database::bind with the column's kind), without a
// QVariant for the numbers: for loops that write many sets.
class BoundSetField {
 public:
  BoundSetField() = default;
  BoundSetField(const QString& column, db::ColType type);
  // False for a column that is no field of the record ("Set", "Time", ...).
  bool isSetField() const { return kind_ != Kind::None; }
  // The numeric fields (all but Edit and Method) and their value.
  bool isNumber() const { return kind_ == Kind::Number; }
  double number(const SetRecord& rec) const { return rec.*member_; }
  // False when the column refuses the value; s's error text says why.
  bool bind(db::Statement& s, int index, const SetRecord& rec) const;

 private:
  enum class Kind : uint8_t { None, Number, Edit, Method };
  Kind kind_ = Kind::None;
  double SetRecord::*member_ = nullptr;
  db::ColType type_ = db::ColType::Unknown;
};

// A whole number (a set number, an Edit byte) bound for a column of kind type
// as Database::bind(index, QVariant(value), type) binds it.
bool BindWhole(db::Statement& s, int index, qint64 value, db::ColType type);

// True when the sets of configuration conf store quantity (QuantityIndex
// 0..49): the value is read from the set's own columns. A quantity it does
// not store (the currents of the voltage-only configuration, the integrated
// energies of the counter configurations) is shown as "-", never as a number.
bool ConfigurationStoresQuantity(int conf, int quantity);

// The first of columns whose field in rec holds NaN or an infinity, which the
// store refuses; empty when every one holds a finite number. The message text
// that names such a column.
QString FirstNonFiniteField(const SetRecord& rec, const QStringList& columns);
QString NonFiniteFieldText(const QString& column);
