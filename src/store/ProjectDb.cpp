#include "store/ProjectDb.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/MessageText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "platform/DatabaseFiles.h"
#include "platform/ExchangeScope.h"
#include "platform/MessageBoxService.h"
#include "store/SetAccess.h"
#include "store/StoreShared.h"
#include "store/StoreInternal.h"

using db::ColType;

using namespace store;

namespace {

constexpr int kAttentionTitle = 16;
constexpr int kQueryDelete = 13;


// Columns by name: Set and t are whole numbers, Time a date, Edit a byte,
// Method a text, everything else a double.
ColumnList Typed(const QStringList& names) {
  ColumnList out;
  for (const QString& n : names) {
    ColType t = ColType::Double;
    if (n == u"Set" || n == u"t")
      t = ColType::Long;
    else if (n == u"Time")
      t = ColType::DateTime;
    else if (n == u"Edit")
      t = ColType::Byte;
    else if (n == u"Method")
      t = ColType::Text;
    out.append({n, t});
  }
  return out;
}

QStringList SampledNames(int c) {
  switch (c) {
    case 3:
      return {"Set", "Time", "U sum", "I sum", "I N", "f sum", "P sum", "phi sum", "Q sum",
              "S sum", "cosphi sum", "Wp abs", "Wp+ abs", "Wp- abs", "Wq abs", "Wq+ abs",
              "Wq- abs", "t", "Edit"};
    case 4:
    case 5:
      return {"Set",       "Time",      "U sum",     "U 1",      "U 2",      "U 3",
              "I sum",     "I 1",       "I 2",       "I 3",      "I N",      "f sum",
              "P sum",     "P 1",       "P 2",       "P 3",      "phi sum",  "phi 1",
              "phi 2",     "phi 3",     "Q sum",     "Q 1",      "Q 2",      "Q 3",
              "S sum",     "S 1",       "S 2",       "S 3",      "cosphi sum", "cosphi 1",
              "cosphi 2",  "cosphi 3",  "Wp abs",    "Wp+ abs",  "Wp- abs",  "Wq abs",
              "Wq+ abs",   "Wq- abs",   "t",         "Edit"};
    case 6:
      return {"Set", "Time", "U sum", "U 1", "U 2", "U 3", "f sum", "t", "Edit"};
    default:  // 0, 1, 2
      return {"Set", "Time", "U sum", "I sum", "f sum", "P sum", "phi sum", "t", "Edit"};
  }
}

QStringList ComputedNames(int c) {
  const QStringList machine = {"n", "M", "Pmech", "eta", "Method"};
  const QStringList base = {"Set", "Q sum", "S sum", "cosphi sum", "Wp", "Wp+", "Wp-", "Wq"};
  const QStringList rel = {"Set", "Wp rel", "Wp+ rel", "Wp- rel", "Wq rel", "Wq+ rel", "Wq- rel"};
  switch (c) {
    case 2: return base + machine;
    case 3:
    case 4: return rel;
    case 5: return rel + machine;
    case 6: return {"Set"};
    default: return base;
  }
}

// "CREATE TABLE t (Set ... PRIMARY KEY, col type, ...)" for a column list;
// the first column is the key, its constraint named after it.
QString CreateTableSql(const QString& table, const ColumnList& cols) {
  QStringList defs;
  for (int i = 0; i < cols.size(); ++i) {
    QString d = db::ColumnSql(cols[i].first, cols[i].second);
    if (i == 0) d += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(db::QuoteName(cols[i].first));
    defs.append(d);
  }
  return QStringLiteral("CREATE TABLE %1 (%2)")
      .arg(db::QuoteName(table), defs.join(QStringLiteral(", ")));
}

bool Fail(const QString& text) {
  StoreOwn().DbErrorText = text;
  return false;
}

bool FailFromDb() { return Fail(St().ProjectDb ? St().ProjectDb->errorText() : QString()); }


// Runs one statement on the open project database.
bool Exec(const QString& sql) {
  St().SqlText = sql;
  if (!St().ProjectDb) return Fail(NotOpenText());
  if (!St().ProjectDb->execute(sql)) return FailFromDb();
  return true;
}

// A turn of the window while a commit's call to the disk runs beside it
// leaves the open project as it is: its connection may be the committing
// one (db::StoreHeldByDiskCall).
bool HeldByDiskCall() {
  QString held;
  return db::StoreHeldByDiskCall(&held) && !Fail(held);
}

void ReleaseRecordsets() {
  if (HeldByDiskCall()) return;
  St().AllSetsRecordset.release();
  St().OneSetRecordset.release();
  DropSetCursors();  // their statements end before the database
}

// The upkeep of the open project file, when it needs one and it was not
// refused since the project was opened. The progress display goes with the
// caller's scope, which removes it once the file is closed (the page drawn
// anew then may read the file).
void RunUpkeep(std::optional<ProgressScope>& progress) {
  db::Database& d = *St().ProjectDb;
  auto& own = StoreOwn();
  if (own.UpkeepRefusedPath == d.path() || !d.upkeepDue()) return;
  progress.emplace();
  const ProgressScope& shown = *progress;
  // The upkeep commits too; with no other program's write before or during
  // it, the count a command took before it still holds after it.
  const QByteArray before = d.ownChangeCounters().now;
  if (!d.upkeep([&shown](double done) { shown.set(done); })) own.UpkeepRefusedPath = d.path();
  const QByteArray after = before.isEmpty() ? QByteArray() : d.ownChangeCounters().now;
  own.UpkeepCounterBefore = after.isEmpty() ? QByteArray() : before;
  own.UpkeepCounterAfter = after;
}

}  // namespace

ColumnList SampledColumns(int configuration) { return Typed(SampledNames(configuration)); }
ColumnList ComputedColumns(int configuration) { return Typed(ComputedNames(configuration)); }

QString LastStoreFailureText() { return StoreOwn().DbErrorText; }

void KeepStoreFailureText(const QString& text) { StoreOwn().DbErrorText = text; }

ShownProjectPath::ShownProjectPath(const QString& shown) : before_(StoreOwn().ShownProjectPath) {
  StoreOwn().ShownProjectPath = shown;
}

ShownProjectPath::~ShownProjectPath() { StoreOwn().ShownProjectPath = before_; }

void ReportStoreFailure(int fileMessage, const QString& errorText) {
  const QString& shown = StoreOwn().ShownProjectPath;
  ReportStoreFailure(fileMessage, shown.isEmpty() ? St().ProjectPath : shown, errorText);
}

void ReportStoreFailure(int fileMessage, const QString& path, const QString& errorText) {
  ProgramState& st = St();
  // A refusal while the program's own commit held the file is no error of
  // the file: neither counted (it would end a measurement) nor told.
  if (db::ErrorKindOf(errorText) == db::ErrorKind::HeldByProgram) return;
  st.ErrorCounters.DbErrorCount++;
  // An action of the user tells once that another program holds the file.
  if (!FailureToBeShown(errorText)) return;
  const QString text = FileFailureText(fileMessage, path, errorText);
  auto& own = StoreOwn();
  if (own.FailureBatchDepth > 0) {
    if (own.BatchedFailureCount++ == 0) own.FirstBatchedFailure = text;
    return;
  }
  ShowWarning(text);
}

StoreFailureBatch::StoreFailureBatch() {
  auto& own = StoreOwn();
  if (own.FailureBatchDepth++ == 0) {
    own.BatchedFailureCount = 0;
    own.FirstBatchedFailure.clear();
  }
}

StoreFailureBatch::~StoreFailureBatch() {
  auto& own = StoreOwn();
  if (--own.FailureBatchDepth > 0) return;
  const int32_t count = own.BatchedFailureCount;
  const QString first = own.FirstBatchedFailure;
  own.BatchedFailureCount = 0;
  own.FirstBatchedFailure.clear();
  if (count < 1) return;
  QString text = first;
  if (count > 1) text += QStringLiteral("\r") + LT(u"StoreMessages", u"FurtherFailures").arg(count - 1);
  ShowWarning(text);
}

bool CreateProjectDb(const QString& path, const QString& shownPath) {
  if (HeldByDiskCall()) return false;
  ReleaseRecordsets();
  St().ProjectDb.reset();
  QString err;
  St().ProjectDb = db::Database::create(path, &err);
  const bool created = St().ProjectDb != nullptr;
  if (!created) Fail(err);
  const bool ok = created && CreateValueTables() && CreateKeyTables();
  if (!ok) {
    // Whatever was left open is closed without a further message; a file made
    // here without its tables is of no use and is removed again.
    St().ProjectDb.reset();
    if (created) db::RemoveFile(path);
    ShowWarning(FileFailureText(kMsgWrite, shownPath.isEmpty() ? path : shownPath, StoreOwn().DbErrorText));
    return false;
  }
  St().ProjectDb->close();
  St().ProjectDb.reset();
  return true;
}

bool OpenProjectDb() {
  if (HeldByDiskCall()) return false;
  if (St().ProjectDb) CloseProjectDb();
  QString err;
  St().ProjectDb = db::Database::open(St().ProjectPath, db::Database::Mode::ReadWrite, &err);
  if (!St().ProjectDb) return Fail(err);
  return true;
}

bool CloseProjectDb() {
  if (!St().ProjectDb) return Fail(NotOpenText());
  if (HeldByDiskCall()) return false;
  ReleaseRecordsets();  // their statements end with the database
  std::optional<ProgressScope> progress;
  if (LongCommandRunning()) RunUpkeep(progress);
  St().ProjectDb->close();
  St().ProjectDb.reset();
  return true;
}

void TidyProjectFile() {
  auto& s = St();
  if (s.ProjectDb || s.ProjectPath.isEmpty() || StoreOwn().UpkeepRefusedPath == s.ProjectPath) return;
  const QString failure = StoreOwn().DbErrorText;
  bool due = false;
  if (OpenProjectDb()) {
    due = s.ProjectDb->upkeepDue();
    CloseProjectDb();
  }
  if (due) {
    // A long operation of its own. Its progress display goes by the count of
    // the sets, which the upkeep does not change; the closing does the work.
    QuietWindow quiet;
    const int32_t errors = s.ErrorCounters.DbErrorCount;
    RefreshSetCountWhenChanged();
    const bool counted = s.ErrorCounters.DbErrorCount == errors;
    if (OpenProjectDb()) CloseProjectDb();
    // Counted before the upkeep's commits, which the count cannot tell from
    // another program's: the next page counts again.
    if (counted) NoteSetCount(s.SetViewState.SetCount, QByteArray());
  }
  StoreOwn().DbErrorText = failure;  // nothing of it is reported
}

void ForgetRefusedUpkeep() { StoreOwn().UpkeepRefusedPath.clear(); }

bool OpenProjectDbChecked() {
  if (OpenProjectDb()) return true;
  ReportStoreFailure(kMsgOpen, StoreOwn().DbErrorText);
  return false;
}

bool CloseProjectDbChecked() {
  ReleaseRecordsets();
  if (CloseProjectDb()) return true;
  ReportStoreFailure(kMsgClose, StoreOwn().DbErrorText);
  return false;
}

bool TableExists(const QString& name) {
  if (!St().ProjectDb) return Fail(NotOpenText());
  const QString wanted = name.toUpper();
  for (const QString& t : St().ProjectDb->tableNames())
    if (t.toUpper() == wanted) return true;
  return false;
}

namespace {
// Empties a table. The engine frees a whole table in one step of its
// machine, which gives the window no turn for as long as it takes; inside a
// long operation the rows go in statements of a bounded number of rows, each
// of which hands the window its turns.
bool EmptyTable(const QString& name) {
  const QString table = db::QuoteName(name);
  if (!LongOperationRunning()) return Exec(QStringLiteral("DELETE FROM %1").arg(table));
  St().SqlText = QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 LIMIT 32768)").arg(table);
  if (!St().ProjectDb) return Fail(NotOpenText());
  db::Statement* step = St().ProjectDb->prepare(St().SqlText);
  if (!step) return FailFromDb();
  do {
    if (!step->exec()) return Fail(step->errorText());
  } while (step->changes() > 0);
  return true;
}
}  // namespace

bool DropTableIfExists(const QString& name) {
  if (!St().ProjectDb) return Fail(NotOpenText());
  if (!TableExists(name)) return true;
  // An empty table is dropped at once.
  if (LongOperationRunning() && !EmptyTable(name)) return false;
  return Exec(QStringLiteral("DROP TABLE %1").arg(db::QuoteName(name)));
}

bool CreateValueTables() {
  const int c = St().iNetConfIndex;
  return Exec(CreateTableSql(kSampled, SampledColumns(c))) &&
         Exec(CreateTableSql(kComputed, ComputedColumns(c)));
}

bool CreateKeyTables() {
  const ColumnList overview = {{QStringLiteral("Name"), ColType::Text},
                               {QStringLiteral("Text"), ColType::Text},
                               {QStringLiteral("Time"), ColType::DateTime},
                               {QStringLiteral("Decimal"), ColType::Double}};
  const ColumnList settings = {{QStringLiteral("Name"), ColType::Text},
                               {QStringLiteral("Decimal"), ColType::Double},
                               {QStringLiteral("Number"), ColType::Long},
                               {QStringLiteral("Text"), ColType::Text}};
  return Exec(CreateTableSql(QStringLiteral("Overview"), overview)) &&
         Exec(CreateTableSql(QStringLiteral("Settings"), settings));
}

bool DropValueTables() {
  return DropTableIfExists(kSampled) && DropTableIfExists(kComputed) &&
         DropTableIfExists(kSimulated);
}

bool DeleteAllValues() {
  St().EvaluationValid = 0;
  // Both value tables and the simulated table go together: a deletion cut
  // off half-way leaves every set as it was, and one that cannot begin
  // (another program holds the file) deletes nothing. Inside a running unit
  // it is a part of that one.
  if (!St().ProjectDb) return Fail(NotOpenText());
  db::Transaction unit(*St().ProjectDb);
  if (!unit.active()) return Fail(St().ProjectDb->errorText());
  if (!EmptyTable(kSampled) || !EmptyTable(kComputed) || !DropTableIfExists(kSimulated)) return false;
  return unit.commit() || Fail(St().ProjectDb->errorText());
}

int32_t CountSets() {
  // The count reads every page of both tables: on a large project the window
  // keeps its turns meanwhile, until the file is closed again.
  LongStatementWatch watch;
  int32_t result = 0;
  bool ok = OpenProjectDbChecked();
  if (ok) {
    ++StoreOwn().SetCounts;
    St().SqlText = QStringLiteral(
        "SELECT COUNT(SampledValues.\"Set\") AS Result FROM \"SampledValues\" INNER JOIN "
        "\"ComputedValues\" ON SampledValues.\"Set\" = ComputedValues.\"Set\"");
    db::Statement* st = St().ProjectDb->prepare(St().SqlText);
    ok = st != nullptr;
    if (ok && st->next()) result = vb::CLng(st->value(QStringLiteral("Result")).toDouble());
    if (ok && !st->ok()) ok = false;
    if (!ok) Fail(St().ProjectDb->errorText());
  }
  if (!ok) {
    ReportStoreFailure(kMsgRead, StoreOwn().DbErrorText);
    if (HeldByDiskCall()) return 0;
    ReleaseRecordsets();
    St().ProjectDb.reset();  // closed without a further message
    return 0;
  }
  CloseProjectDbChecked();
  return result;
}

bool RefreshSetCount() {
  St().SetViewState.SetCount = CountSets();
  return St().SetViewState.SetCount >= 1;
}

bool RefreshSetCountWhenChanged() {
  auto& st = St();
  auto& own = StoreOwn();
  // Counting reads every page of both value tables; a file that has not
  // changed still holds the sets counted last.
  const QByteArray stamp = db::DatabaseChangeStamp(st.ProjectPath);
  if (!st.ProjectDb && !stamp.isEmpty() && stamp == own.CountedStamp && st.ProjectPath == own.CountedPath) {
    st.SetViewState.SetCount = own.CountedSets;
    return own.CountedSets >= 1;
  }
  const int32_t errors = st.ErrorCounters.DbErrorCount;
  const bool any = RefreshSetCount();
  // The stamp was taken before the count: a change while counting makes the
  // next call count again.
  const bool counted = st.ErrorCounters.DbErrorCount == errors && !stamp.isEmpty();
  own.CountedPath = counted ? st.ProjectPath : QString();
  own.CountedStamp = counted ? stamp : QByteArray();
  own.CountedSets = st.SetViewState.SetCount;
  return any;
}

void NoteSetCount(int32_t count, const QByteArray& commandCounter) {
  auto& st = St();
  auto& own = StoreOwn();
  // The upkeep after the command moved the counter on by commits of its own.
  const QByteArray ownCounter = !commandCounter.isEmpty() && commandCounter == own.UpkeepCounterBefore
                                    ? own.UpkeepCounterAfter
                                    : commandCounter;
  own.UpkeepCounterBefore.clear();
  own.UpkeepCounterAfter.clear();
  QByteArray stamp = st.ProjectDb || ownCounter.isEmpty() ? QByteArray() : db::DatabaseChangeStamp(st.ProjectPath);
  // The stamp is taken after the commit: another program's write in between
  // moved the counter on, and the file no longer holds count sets for sure.
  if (!db::StampCarriesCounter(stamp, ownCounter)) stamp.clear();
  own.CountedPath = stamp.isEmpty() ? QString() : st.ProjectPath;
  own.CountedStamp = stamp;
  own.CountedSets = count;
}

void UpdateMeasureDuration() {
  if (!RefreshSetCountWhenChanged()) return;
  const double duration = (St().SetViewState.SetCount - 1) * St().Interval;
  St().ProjectFileInfo.MeasureDurationText = FormatSeconds(std::max(0.0, duration), false);
}

void ConfirmDeleteFile(const QString& name) {
  const MsgResult r = ShowMessageBox(LT(u"QueryMessages", kQueryDelete) + name, MsgButtons::YesNo,
                                     MsgIcon::Question, LT(u"MessageTitles", kAttentionTitle));
  St().OperationFailed = r != MsgResult::Yes;
}

bool InsertSetRows(const db::NamedValues& sampled, const db::NamedValues& computed) {
  if (!St().ProjectDb) return Fail(NotOpenText());
  db::Database& d = *St().ProjectDb;
  db::Transaction tr(d);
  if (!tr.active()) return FailFromDb();
  if (!d.insertRow(kSampled, sampled) || !d.insertRow(kComputed, computed)) {
    const QString err = d.errorText();
    tr.rollback();
    return Fail(err);
  }
  if (!tr.commit()) return FailFromDb();
  return true;
}

namespace store {

QString NotOpenText() { return LT(u"StoreMessages", u"NotOpen"); }

bool WriteFailure(const QString& text) {
  StoreOwn().DbErrorText = text;
  ReportStoreFailure(kMsgWrite, text);
  return false;
}

bool ReadFailure(const QString& text) {
  StoreOwn().DbErrorText = text;
  ReportStoreFailure(kMsgRead, text);
  return false;
}

}  // namespace store
