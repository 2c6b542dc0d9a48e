#include "store/SetEditing.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "computation/SetValues.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/LongOperation.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/MessageBoxService.h"
#include "platform/VbRuntime.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "store/StoreShared.h"
#include "store/StoreInternal.h"

using namespace store;

namespace {

constexpr int kMsgEdit = 7;  // "Kann Datei nicht bearbeiten!"

const QString kTemp = QStringLiteral("Temp");
const QString kTermKey = QStringLiteral("Measurement Term");
const QString kIntervalKey = QStringLiteral("Measurement Interval");

// The configurations whose value editor edits values: there the term of the
// measurement follows the sets. The recorders' term stays as measured.
bool TermFollowsSets() {
  const int conf = St().iNetConfIndex;
  return conf == 0 || conf == 1 || conf == 2 || conf == 6;
}
QStringList TermKeys() { return TermFollowsSets() ? QStringList{kTermKey} : QStringList{}; }
const QString kJoinedTables = QStringLiteral(
    "\"SampledValues\" INNER JOIN \"ComputedValues\" ON SampledValues.\"Set\" = ComputedValues.\"Set\"");

// While a command runs, the store routines it calls (ReadSet, UpdateSet,
// AppendEditedSet, ...) report their own failures. Those reports are held
// here, so that the user sees one message for the command, with the reason
// of the first failure. A store failure is told by the raised DbErrorCount;
// any other box is shown as usual.
class HeldReports : public MessageBoxService {
 public:
  HeldReports() : previous_(CurrentMessageBoxService()), seen_(St().ErrorCounters.DbErrorCount) {
    SetMessageBoxService(this);
  }
  ~HeldReports() override { release(); }
  HeldReports(const HeldReports&) = delete;
  HeldReports& operator=(const HeldReports&) = delete;

  MsgResult show(const MessageBoxRequest& request) override {
    const int16_t errors = St().ErrorCounters.DbErrorCount;
    if (errors == seen_) {
      if (previous_) return previous_->show(request);
      return request.buttons == MsgButtons::YesNo || request.buttons == MsgButtons::YesNoCancel
                 ? MsgResult::Yes
                 : MsgResult::Ok;
    }
    seen_ = errors;
    if (!held_) {
      held_ = true;
      // The box reads "<what failed>" CR "<file>" CR "<reason>."; the reason
      // is kept, and whether it was another program holding the file.
      const qsizetype cr = request.text.lastIndexOf(u'\r');
      reason_ = cr < 0 ? request.text : request.text.mid(cr + 1);
      fileHeld_ = db::ErrorKindOf(LastStoreFailureText()) == db::ErrorKind::Busy;
    }
    return MsgResult::Ok;
  }
  bool any() const { return held_; }
  QString reason() const { return reason_; }
  bool fileHeld() const { return fileHeld_; }
  void release() {
    if (!installed_) return;
    installed_ = false;
    SetMessageBoxService(previous_);
  }

 private:
  MessageBoxService* previous_;
  int16_t seen_;
  bool installed_ = true;
  bool held_ = false;
  bool fileHeld_ = false;
  QString reason_;
};

// One command on the project file: the database opened, one transaction
// around all its steps, and at the end either everything committed or
// everything rolled back with one "Kann Datei nicht bearbeiten!".
class EditUnit {
 public:
  EditUnit() = default;
  ~EditUnit() { end(false); }
  EditUnit(const EditUnit&) = delete;
  EditUnit& operator=(const EditUnit&) = delete;

  // Opens the database (which reports its own failure) and starts the
  // transaction. False when the command cannot start.
  bool begin() {
    if (!OpenProjectDbChecked()) return false;
    opened_ = true;
    errorsBefore_ = St().ErrorCounters.DbErrorCount;
    unit_.emplace(db());
    if (!unit_->active()) {
      fail(db().errorText());
      return end(false);
    }
    held_.emplace();
    return true;
  }
  db::Database& db() { return *St().ProjectDb; }

  // A step of the command itself failed; the first reason is kept.
  bool fail(const QString& reason) {
    if (!failed_) {
      failed_ = true;
      reason_ = reason;
      fileHeld_ = db::ErrorKindOf(reason) == db::ErrorKind::Busy;
    }
    return false;
  }
  // True once a step failed, its own or one that a store routine reported.
  bool failed() const { return failed_ || (held_ && held_->any()); }
  // The transient copy is dropped also when the command fails.
  void dropTempAtEnd() { dropTemp_ = true; }
  // The change counter the commit left in the file; empty when another
  // program committed to it since the command began.
  const QByteArray& committedCounter() const { return committedCounter_; }

  // The project keys that describe the sets, written with them in this unit
  // of work (WriteProjectKeys). "Measurement Term" among them is first set
  // to the duration of count sets at Interval, as UpdateMeasureDuration
  // gives it; when the command is not committed it gets its text back.
  bool writeKeys(const QStringList& keys, int32_t count) {
    auto& term = St().ProjectFileInfo.MeasureDurationText;
    if (keys.contains(kTermKey) && count >= 1) {
      if (!termBefore_) termBefore_ = term;
      term = FormatSeconds(std::max(0.0, (count - 1) * St().Interval), false);
    }
    return WriteProjectKeys(keys) || fail(StoreOwn().DbErrorText);
  }

  // Commits when nothing failed and ok is true, else rolls back. Closes the
  // database; a failure is reported once. True when the work was committed.
  bool end(bool ok) {
    if (!opened_) return false;
    opened_ = false;
    ok = ok && !failed();
    if (ok && unit_ && unit_->active() && !unit_->commit()) fail(db().errorText());
    ok = ok && !failed_;
    if (ok) committedCounter_ = db().ownChangeCounters().now;
    if (ok) db::PassStep("edit-committed");
    if (!ok) {
      if (termBefore_) St().ProjectFileInfo.MeasureDurationText = *termBefore_;
      if (!failed_ && held_ && held_->any()) {
        fail(held_->reason());
        fileHeld_ = held_->fileHeld();
      }
      if (unit_ && unit_->active()) unit_->rollback();
      // The rollback took away a copy made here; one left over from an
      // earlier run goes now, without a further message when it cannot.
      if (dropTemp_ && St().ProjectDb && !St().ProjectDb->inTransaction()) DropTableIfExists(kTemp);
    }
    unit_.reset();
    if (held_) held_->release();
    held_.reset();
    CloseProjectDbChecked();
    if (!ok) {
      // The held reports raised the error count; the command counts once.
      St().ErrorCounters.DbErrorCount = errorsBefore_;
      // Another program holding the file kept the command from writing it:
      // told as the short commands tell it.
      ReportStoreFailure(fileHeld_ ? kMsgWrite : kMsgEdit, reason_);
    }
    return ok;
  }

 private:
  bool opened_ = false;
  bool failed_ = false;
  bool fileHeld_ = false;  // the first failure: another program holds the file
  bool dropTemp_ = false;
  int16_t errorsBefore_ = 0;
  QString reason_;
  std::optional<QString> termBefore_;
  QByteArray committedCounter_;
  std::optional<db::Transaction> unit_;
  std::optional<HeldReports> held_;
};

// Runs a prepared statement of the open database with bound values.
bool Run(EditUnit& u, const QString& sql, const QVariantList& params, int* changes = nullptr) {
  St().SqlText = sql;
  db::Statement* s = u.db().prepare(sql);
  if (!s) return u.fail(u.db().errorText());
  if (!s->bindAll(params) || !s->exec()) {
    const QString err = s->errorText();
    s->reset();
    return u.fail(err);
  }
  if (changes) *changes = s->changes();
  s->reset();
  return true;
}

// The numbers that one query gives in its first column, in its order.
bool Numbers(EditUnit& u, const QString& sql, const QVariantList& params, std::vector<int32_t>* out) {
  St().SqlText = sql;
  out->clear();
  db::Statement* s = u.db().prepare(sql);
  if (!s) return u.fail(u.db().errorText());
  if (!s->bindAll(params)) return u.fail(s->errorText());
  qint64 v = 0;
  while (s->next()) out->push_back(s->integer(0, &v) ? static_cast<int32_t>(v) : 0);
  const bool ok = s->ok();
  const QString err = s->errorText();
  s->reset();
  return ok || u.fail(err);
}

// Number of sets (rows in both value tables) numbered lo..hi.
bool CountJoined(EditUnit& u, int32_t lo, int32_t hi, int32_t* count) {
  const QString sql = QStringLiteral(
                          "SELECT COUNT(SampledValues.\"Set\") AS Result FROM %1 "
                          "WHERE SampledValues.\"Set\" BETWEEN ? AND ?")
                          .arg(kJoinedTables);
  std::vector<int32_t> n;
  if (!Numbers(u, sql, {qlonglong(lo), qlonglong(hi)}, &n)) return false;
  *count = n.empty() ? 0 : n.front();
  return true;
}

bool CountAll(EditUnit& u, int32_t* count) {
  return CountJoined(u, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), count);
}

// The block first .. first + length - 1 is complete when every set of it is
// present in both tables.
bool BlockComplete(EditUnit& u, int32_t first, int32_t length, bool* complete) {
  *complete = false;
  if (length < 1) return true;
  int32_t n = 0;
  if (!CountJoined(u, first, first + length - 1, &n)) return false;
  *complete = n == length;
  return true;
}

// The progress of a command that runs as a few long statements: it moves on
// after each of them. No display: nothing happens.
class Steps {
 public:
  Steps(const std::optional<ProgressScope>& scope, int total) : scope_(scope), total_(total) {}
  void next() {
    if (scope_ && done_ < total_) scope_->set(double(++done_) / total_);
  }

 private:
  const std::optional<ProgressScope>& scope_;
  int total_;
  int done_ = 0;
};

// The first number the query gives; *found false when it gives none (or
// NULL, as MIN and MAX over no rows do).
bool Extreme(EditUnit& u, const QString& sql, const QVariantList& params, qint64* out, bool* found) {
  St().SqlText = sql;
  *found = false;
  db::Statement* s = u.db().prepare(sql);
  if (!s) return u.fail(u.db().errorText());
  if (!s->bindAll(params)) return u.fail(s->errorText());
  if (s->next()) *found = s->integer(0, out);
  const bool ok = s->ok();
  const QString err = s->errorText();
  s->reset();
  return ok || u.fail(err);
}

// A set number or a time the key or t column takes: a whole number in the
// range of a stored Long. False with the store's own reason otherwise.
bool FitsWholeColumn(EditUnit& u, const QVariant& value) {
  QVariant stored;
  QString error;
  return db::ToStorage(db::ColType::Long, value, &stored, &error) || u.fail(error);
}

// The columns of a table for a statement that copies its rows: the quoted
// names, and as the values to copy the same names, but keyValue for the key
// and timeValue for the time stamp.
void CopyColumns(EditUnit& u, const QString& table, const QString& keyValue, const QString& timeValue,
                 QStringList* columns, QStringList* values) {
  for (const db::ColumnInfo& c : u.db().columns(table)) {
    *columns << db::QuoteName(c.name);
    if (c.name.compare(u"Set", Qt::CaseInsensitive) == 0)
      *values << keyValue;
    else if (c.name.compare(u"Time", Qt::CaseInsensitive) == 0)
      *values << timeValue;
    else
      *values << db::QuoteName(c.name);
  }
}

bool HasColumn(EditUnit& u, const QString& table, const QString& column) {
  for (const db::ColumnInfo& c : u.db().columns(table))
    if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Moves the rows numbered from `from` on by delta, in each table (a row in
// one table only moves too). A move up leaves the rows from .. from + delta
// - 1 as they were, a copy of the first rows that moved up.
//
// A plain UPDATE of the numbers would meet the key's check row by row, in an
// order the engine picks. Where the rows to move are numbered without a gap,
// each is copied delta further instead, over the row standing there, in one
// statement a table (the engine reads every row it copies before it writes
// the first); after a move down the last delta rows, which were copied down,
// are deleted. Rows with gaps between them first go past the highest number
// of the table and from there to their places (two statements), and a move
// up copies back its first rows.
bool ShiftSets(EditUnit& u, int32_t from, int32_t delta, Steps& steps) {
  for (const QString& table : {kSampled, kComputed}) {
    const QString name = db::QuoteName(table);
    qint64 lowest = 0, highest = 0, rows = 0;
    bool any = false;
    if (!Extreme(u, QStringLiteral("SELECT MIN(\"Set\") FROM %1 WHERE \"Set\" >= ?").arg(name),
                 {qlonglong(from)}, &lowest, &any))
      return false;
    if (any && (!Extreme(u, QStringLiteral("SELECT MAX(\"Set\") FROM %1").arg(name), {}, &highest, &any) ||
                !Extreme(u, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Set\" >= ?").arg(name),
                         {qlonglong(from)}, &rows, &any)))
      return false;
    if (!any || rows == 0) {
      steps.next();
      continue;
    }
    // A number the key cannot take fails as the store refuses it, with the
    // row that would reach it first.
    const qint64 first = delta > 0 ? highest : lowest, last = delta > 0 ? lowest : highest;
    if (!FitsWholeColumn(u, QVariant(qlonglong(first + delta))) ||
        !FitsWholeColumn(u, QVariant(qlonglong(last + delta))))
      return false;
    QStringList columns, values;
    CopyColumns(u, table, QStringLiteral("\"Set\" + ?"), QStringLiteral("\"Time\""), &columns, &values);
    if (columns.isEmpty()) return u.fail(u.db().errorText());
    const QString copy =
        QStringLiteral("INSERT OR REPLACE INTO %1 (%2) SELECT %3 FROM %1 WHERE \"Set\" %4 ORDER BY \"Set\"")
            .arg(name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    if (rows == highest - lowest + 1) {
      if (!Run(u, copy.arg(QStringLiteral(">= ?")), {qlonglong(delta), qlonglong(from)})) return false;
      if (delta < 0 &&
          !Run(u, QStringLiteral("DELETE FROM %1 WHERE \"Set\" > ?").arg(name), {qlonglong(highest + delta)}))
        return false;
    } else {
      const qint64 past = highest - from + 1 + std::max(delta, 0);
      if (!Run(u, QStringLiteral("UPDATE %1 SET \"Set\" = \"Set\" + ? WHERE \"Set\" >= ?").arg(name),
               {qlonglong(past), qlonglong(from)}) ||
          !Run(u, QStringLiteral("UPDATE %1 SET \"Set\" = \"Set\" - ? WHERE \"Set\" > ?").arg(name),
               {qlonglong(past - delta), qlonglong(highest)}))
        return false;
      if (delta > 0 &&
          !Run(u, copy.arg(QStringLiteral("BETWEEN ? AND ?")),
               {qlonglong(-delta), qlonglong(from) + delta, qlonglong(from) + 2 * qlonglong(delta) - 1}))
        return false;
    }
    steps.next();
  }
  return true;
}

// t := (n - 1) * Interval for every set n, nothing else of a set changes; a
// row in one table only keeps its t. One statement. t is a whole-number
// column, so the product is rounded as the store rounds a whole number
// (vb::RoundHalfEven: half to even, and a product a hair off a half counts as
// the half), written out in the statement.
bool RetimeSets(EditUnit& u) {
  const double interval = St().Interval;
  // A time the column cannot take fails as the store refuses it, at the first
  // set that reaches it. The times run with the numbers, so the lowest and
  // the highest row tell whether any does.
  qint64 lowest = 0, highest = 0;
  bool any = false;
  if (!Extreme(u, QStringLiteral("SELECT MIN(\"Set\") FROM \"SampledValues\""), {}, &lowest, &any))
    return false;
  if (!any) return true;
  if (!Extreme(u, QStringLiteral("SELECT MAX(\"Set\") FROM \"SampledValues\""), {}, &highest, &any))
    return false;
  QVariant stored;
  QString error;
  auto fits = [&](qint64 n) {
    return db::ToStorage(db::ColType::Long, QVariant((n - 1) * interval), &stored, &error);
  };
  if (!fits(lowest) || !fits(highest)) {
    std::vector<int32_t> sets;
    if (!Numbers(u,
                 QStringLiteral("SELECT SampledValues.\"Set\" FROM %1 ORDER BY SampledValues.\"Set\"")
                     .arg(kJoinedTables),
                 {}, &sets))
      return false;
    for (int32_t n : sets)
      if (!fits(n)) return u.fail(error);
  }
  // y = (n - 1) * Interval; whole = y without its fraction; low = the whole
  // number at or below y; even = low or low + 1, whichever is even.
  const QString y = QStringLiteral("((\"Set\" - 1) * ?1)");
  const QString whole = QStringLiteral("CAST(%1 AS INTEGER)").arg(y);
  const QString low = QStringLiteral("(%1 - (%2 < %1))").arg(whole, y);
  const QString even = QStringLiteral("(%1 + (%1 % 2 <> 0))").arg(low);
  const QString band = QStringLiteral("(?2 * max(1.0, abs(%1)))").arg(y);
  const QString sql = QStringLiteral(
                          "UPDATE \"SampledValues\" SET \"t\" = CASE "
                          "WHEN %5 < 0.25 AND abs(abs(%1 - %2) - 0.5) < %5 THEN %4 "
                          "WHEN %1 - %3 > 0.5 THEN %3 + 1 WHEN %1 - %3 < 0.5 THEN %3 ELSE %4 END "
                          "WHERE \"Set\" IN (SELECT \"Set\" FROM \"ComputedValues\")")
                          .arg(y, whole, low, even, band);
  // The band of vb::RoundHalfEven around a half, relative to the number.
  constexpr double kHalfBand = 1e-12;
  return Run(u, sql, {interval, kHalfBand});
}

// The reason given when the temporary store had no room for the copy: the
// system's temporary folder, and the room the copy takes there (about the
// size of the value tables, which make up nearly all of the file).
QString TempFolderFullText(db::Database& d) {
  qint64 used = 0;
  std::unique_ptr<db::Statement> q = d.prepareUncached(
      QStringLiteral("SELECT (page_count - freelist_count) * page_size "
                     "FROM pragma_page_count, pragma_freelist_count, pragma_page_size"));
  if (!q || !q->next() || !q->integer(0, &used)) used = 0;
  constexpr qint64 kMB = 1000 * 1000;
  const qint64 megabytes = std::max<qint64>((used + kMB - 1) / kMB, 1);
  return LT(u"EditorMessages", u"TempFolderFull")
      .arg(QDir::toNativeSeparators(db::TempFolder()), QString::number(megabytes));
}

// The old series for the resampling: the join as the transient table Temp,
// its columns named as ReadSet(n, true) reads them (the key of both sides
// after its table, SampledValues_Set and ComputedValues_Set) and
// SampledValues_Set as Temp's own key, so that an old set is found at once,
// not by a search through the whole copy. Filled in set order. The copy lies
// in the connection's own temporary store, not in the project file: the
// file's journal, its syncing and its compaction never see it, and it goes
// with the connection when the command closes the file (or with the
// rollback), also when the program is killed.
bool CopyIntoTemp(EditUnit& u) {
  // The copy alone writes into the connection's temporary store: a full disk
  // here is that of the system's temporary folder, not the project's.
  auto fail = [&u] {
    const QString error = u.db().errorText();
    return u.fail(db::ErrorKindOf(error) == db::ErrorKind::DiskFull ? TempFolderFullText(u.db()) : error);
  };
  const QString select = QStringLiteral("SELECT * FROM %1 ORDER BY SampledValues.\"Set\"").arg(kJoinedTables);
  QStringList definitions;
  {
    std::unique_ptr<db::Statement> q = u.db().prepareUncached(select);
    if (!q) return fail();
    const int n = q->columnCount();
    for (int i = 0; i < n; ++i) {
      const QString name = q->columnName(i), table = q->columnTable(i);
      bool shared = false;  // a name that a column of the other table carries
      for (int j = 0; j < n && !shared && !table.isEmpty(); ++j)
        shared = j != i && !q->columnTable(j).isEmpty() &&
                 q->columnName(j).compare(name, Qt::CaseInsensitive) == 0 &&
                 q->columnTable(j).compare(table, Qt::CaseInsensitive) != 0;
      QString definition = db::ColumnSql(shared ? table + u'_' + name : name, q->columnType(i));
      if (shared && name.compare(u"Set", Qt::CaseInsensitive) == 0 &&
          table.compare(kSampled, Qt::CaseInsensitive) == 0)
        definition += QStringLiteral(" PRIMARY KEY");
      definitions << definition;
    }
  }
  St().SqlText = select;
  if (!u.db().execute(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(db::QuoteName(kTemp))) ||
      !u.db().execute(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                          .arg(db::QuoteName(kTemp), definitions.join(QStringLiteral(", ")))) ||
      !u.db().execute(QStringLiteral("INSERT INTO %1 %2").arg(db::QuoteName(kTemp), select)))
    return fail();
  return true;
}

// After a committed change of the sets: the count, and the evaluation is
// out of date.
void SetsChanged(const EditUnit& u, int32_t count) {
  St().SetViewState.SetCount = count;
  // The file is closed: the next page need not count again, unless another
  // program has written it since the commit.
  NoteSetCount(count, u.committedCounter());
  St().EvaluationValid = 0;
  St().SimEvaluationValid = 0;
}

// The frame of a command on the marked block first .. first +
// MarkedBlockLength - 1 that changes the number of sets: a block that is not
// complete leaves the command nothing to do. Otherwise the progress display,
// going by the set count, comes up with stepCount steps, and work does the
// command's own statements in the open transaction; afterwards the project
// holds the sets counted before plus growth times the block's length.
bool RunOnMarkedBlock(int32_t first, int stepCount, int growth,
                      const std::function<bool(EditUnit& u, int32_t n, Steps& steps)>& work) {
  const int32_t n = St().MarkedBlockLength;
  // The window keeps its turns from the first statement on (the counts take
  // long on a large project); the progress display, removed after the file
  // is closed, comes once the count is known.
  QuietWindow quiet;
  std::optional<ProgressScope> progress;
  EditUnit u;
  if (!u.begin()) return false;
  bool complete = false;
  if (!BlockComplete(u, first, n, &complete)) return u.end(false);
  if (!complete) return u.end(true);  // nothing to do
  int32_t count = 0;
  if (!CountAll(u, &count)) return u.end(false);
  St().SetViewState.SetCount = count;  // the progress display goes by it
  progress.emplace();
  Steps steps(progress, stepCount);
  if (!work(u, n, steps)) return u.end(false);
  if (!u.writeKeys(TermKeys(), count + growth * n)) return u.end(false);
  if (!u.end(true)) return false;
  SetsChanged(u, count + growth * n);
  return true;
}

}  // namespace

bool AppendDefaultSet() {
  SetRecord& b = St().SetViewState.SetBuffer;
  b.U_sum = b.U_1 = b.U_2 = b.U_3 = 380;
  b.I_sum = 1;
  b.f_sum = 50;
  b.P_sum = 100;
  b.phi_sum = 74.74;
  b.t = 0;
  ComputeSetValues(true);

  // Every command on the sets keeps the window alive from its first
  // statement on: its count reads all rows of both tables.
  QuietWindow quiet;
  EditUnit u;
  if (!u.begin()) return false;
  int32_t count = 0;
  const bool ok = OpenValuesRecordset() && AppendEditedSet(1) && CountAll(u, &count) &&
                  u.writeKeys(TermKeys(), count);
  if (!u.end(ok)) return false;
  SetsChanged(u, count);
  return true;
}

bool InterpolateMarkedSets() {
  ProgramState& st = St();
  const int32_t s = st.SetViewState.CurrentSet;
  const int32_t n = st.MarkedBlockLength;
  if (s < 2 || n < 1) return true;

  QuietWindow quiet;  // from the count on
  EditUnit u;
  if (!u.begin()) return false;
  int32_t count = 0;
  if (!CountAll(u, &count)) return u.end(false);
  if (s + n - 1 >= count) return u.end(true);  // no set after the block

  // Both ends must be there; a gap in the numbers leaves nothing to do.
  SetRecord& buf = st.SetViewState.SetBuffer;
  if (!ReadSet(s - 1)) return u.end(!u.failed());
  SetRecord a = buf;
  if (!ReadSet(s + n)) return u.end(!u.failed());
  const double steps = n + 1.0;
  const double dU = (buf.U_sum - a.U_sum) / steps;
  const double dI = (buf.I_sum - a.I_sum) / steps;
  const double df = (buf.f_sum - a.f_sum) / steps;
  const double dP = (buf.P_sum - a.P_sum) / steps;
  for (int32_t k = s; k <= s + n - 1; ++k) {
    ReadSet(k);
    if (u.failed()) return u.end(false);
    buf.U_sum = a.U_sum + dU;
    buf.I_sum = a.I_sum + dI;
    buf.f_sum = a.f_sum + df;
    buf.P_sum = a.P_sum + dP;
    ComputeSetValues(true);
    if (!UpdateSet(k)) return u.end(false);
    a = buf;
  }
  if (!u.writeKeys(TermKeys(), count)) return u.end(false);
  if (!u.end(true)) return false;
  SetsChanged(u, count);
  return true;
}

bool DuplicateMarkedSets(int32_t first) {
  return RunOnMarkedBlock(first, 4, 1, [first](EditUnit& u, int32_t n, Steps& steps) {
    // The block and the later sets move up by its length; the block's rows
    // stay behind as its copy, which takes no time stamp.
    if (!ShiftSets(u, first, n, steps)) return false;
    for (const QString& table : {kSampled, kComputed}) {
      if (!HasColumn(u, table, QStringLiteral("Time"))) continue;
      if (!Run(u,
               QStringLiteral("UPDATE %1 SET \"Time\" = NULL WHERE \"Set\" BETWEEN ? AND ?")
                   .arg(db::QuoteName(table)),
               {qlonglong(first), qlonglong(first) + n - 1}))
        return false;
    }
    steps.next();
    return RetimeSets(u);
  });
}

bool DeleteSetBlock(int32_t first) {
  return RunOnMarkedBlock(first, 5, -1, [first](EditUnit& u, int32_t n, Steps& steps) {
    for (const QString& table : {kSampled, kComputed}) {
      if (!Run(u, QStringLiteral("DELETE FROM %1 WHERE \"Set\" BETWEEN ? AND ?").arg(db::QuoteName(table)),
               {qlonglong(first), qlonglong(first) + n - 1}))
        return false;
      steps.next();
    }
    if (!ShiftSets(u, first + n, -n, steps)) return false;
    const int conf = St().iNetConfIndex;
    return !(conf >= 0 && conf <= 2) || RetimeSets(u);
  });
}

bool RecalcSetTimes() {
  QuietWindow quiet;  // from the count on
  EditUnit u;
  if (!u.begin()) return false;
  int32_t count = 0;
  if (!CountAll(u, &count)) return u.end(false);
  if (count < 1) return u.end(true);
  if (!RetimeSets(u)) return u.end(false);
  if (!u.end(true)) return false;
  SetsChanged(u, count);
  return true;
}

bool ResampleSets() {
  ProgramState& st = St();
  const double interval = st.Interval;
  if (!(interval > 0)) return true;

  // The window stays alive from the first statement on (copying the series
  // and emptying the tables take long too); the progress display, removed
  // after the file is closed, goes by the count.
  QuietWindow quiet;
  std::optional<ProgressScope> progress;
  EditUnit u;
  if (!u.begin()) return false;
  u.dropTempAtEnd();
  int32_t count = 0;
  if (!CountAll(u, &count)) return u.end(false);
  if (count < 1) return u.end(true);
  st.SetViewState.SetCount = count;  // the progress display goes by it

  // The old series as a copy, keyed by its set numbers (a copy that an
  // earlier program left in the file goes first); then the value tables are
  // emptied and the new series is built from the copy.
  if (!OpenValuesRecordset() || !DropTableIfExists(kTemp)) return u.end(u.fail(StoreOwn().DbErrorText));
  if (!CopyIntoTemp(u)) return u.end(false);
  if (!DeleteAllValues()) return u.end(u.fail(StoreOwn().DbErrorText));

  // The walk below only moves forward through the old sets, in the order of
  // their numbers, one cursor over the copy's key; it looks at the old set
  // it stopped at once more for the next new set: the set read last is held
  // (with what ReadSet sets besides the buffer) instead of being read again.
  std::vector<int32_t> ends;
  if (!Numbers(u,
               QStringLiteral("SELECT min(\"SampledValues_Set\") FROM \"Temp\" UNION ALL "
                              "SELECT max(\"SampledValues_Set\") FROM \"Temp\""),
               {}, &ends) ||
      ends.size() != 2)
    return u.end(false);
  const QString walkSql = QStringLiteral("SELECT \"SampledValues_Set\" FROM \"Temp\" ORDER BY 1");
  std::unique_ptr<db::Statement> walk = u.db().prepareUncached(walkSql);
  if (!walk) return u.end(u.fail(u.db().errorText()));
  // The end of the command rolls back or drops the copy: the walk ends first.
  auto stop = [&] {
    walk.reset();
    return u.end(false);
  };
  int32_t at = 0;  // number of the old set the walk stands on
  bool atLast = false;
  auto step = [&] {
    qint64 v = 0;
    if (!walk->next()) {
      if (!walk->ok()) {
        St().SqlText = walkSql;
        return u.fail(walk->errorText());
      }
      atLast = true;  // the walk stands on the last set it found
      return true;
    }
    at = walk->integer(0, &v) ? static_cast<int32_t>(v) : 0;
    atLast = at == ends[1];
    return true;
  };
  SetRecord& buf = st.SetViewState.SetBuffer;
  struct Held {
    std::optional<int32_t> number;
    SetRecord set;
    int32_t lastRead = 0;
    QString timeText;
  } held;
  auto readOld = [&](int32_t number) {
    if (held.number == number) {
      buf = held.set;
      st.SetViewState.LastReadSet = held.lastRead;
      st.CurrentSetTimeText = held.timeText;
      return true;
    }
    if (!ReadSet(number, true)) return u.fail(StoreOwn().DbErrorText);
    held.number = number;
    held.set = buf;
    held.lastRead = st.SetViewState.LastReadSet;
    held.timeText = st.CurrentSetTimeText;
    return true;
  };
  if (!readOld(ends[1])) return stop();
  const double m = vb::Int(buf.t / interval) + 1;  // number of new sets
  if (!step() || !readOld(at) || !AppendEditedSet(1)) return stop();

  {
    progress.emplace();
    int32_t k = 1;      // new sets built
    bool usedUp = false;
    while (k < m && !usedUp) {
      progress->set(k / m);
      SetRecord a = buf;  // the new set built last
      const double target = buf.t + interval;
      for (;;) {
        if (!readOld(at)) return stop();
        if (buf.t >= target) break;
        a = buf;
        if (atLast) {
          usedUp = true;  // the target lies past the last old set
          break;
        }
        if (!step()) return stop();
      }
      if (usedUp) break;
      // buf holds the first old set at or after the target.
      ++k;
      const double r = (target - a.t) / (buf.t - a.t);
      buf.t = RoundByFactor(target, 100);
      buf.I_sum = (buf.I_sum - a.I_sum) * r + a.I_sum;
      buf.U_sum = (buf.U_sum - a.U_sum) * r + a.U_sum;
      buf.f_sum = (buf.f_sum - a.f_sum) * r + a.f_sum;
      buf.P_sum = (buf.P_sum - a.P_sum) * r + a.P_sum;
      buf.phi_sum = (buf.phi_sum - a.phi_sum) * r + a.phi_sum;
      ComputeSetValues(true);
      if (!AppendEditedSet(k)) return stop();
    }
  }
  // The copy goes with the connection when the file is closed: dropping it
  // here would free its pages in one step of the engine.
  walk.reset();
  if (!CountAll(u, &count)) return u.end(false);
  // The new interval and the term go into the file with the new sets: a file
  // never holds sets on one grid and keys that name another.
  if (!u.writeKeys({kIntervalKey, kTermKey}, count)) return u.end(false);
  if (!u.end(true)) return false;
  SetsChanged(u, count);
  return true;
}
