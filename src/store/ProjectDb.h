#pragma once
// The project database file as a whole: creating it with its tables, opening
// and closing it around every operation, the two value tables whose columns
// follow the measurement configuration, emptying and counting them, and the
// question before a project file is deleted.
//
// The database is never kept open between two operations: each operation opens
// St().ProjectPath into St().ProjectDb, works and closes it again.
//
// Failures: routines that report their own failures (the "Checked" forms,
// CountSets, CreateProjectDb) show a warning box; the others return false and
// leave the engine's description of the failure (LastStoreFailureText) for
// their caller.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

#include "platform/Database.h"

// Column name and kind, in the table's order.
using ColumnList = QList<QPair<QString, db::ColType>>;

// The columns of SampledValues and ComputedValues for a measurement
// configuration (0..6), Set first. Other configurations give the lists of 0.
ColumnList SampledColumns(int configuration);
ColumnList ComputedColumns(int configuration);

// Creates the file at path with the value tables for the current
// iNetConfIndex, Overview and Settings, and closes it. An existing file is
// refused. Reports a failure itself ("Kann Datei nicht schreiben!", the path
// - shownPath when given, for a file made under a temporary name - and the
// reason); returns true on success.
bool CreateProjectDb(const QString& path, const QString& shownPath = QString());

// Opens St().ProjectPath into St().ProjectDb (an open database is closed
// first). A missing file fails and creates nothing.
bool OpenProjectDb();
// Closes St().ProjectDb and sets it to none. False when none was open.
// Inside a long operation of the program's (a command, not a sample, a key
// save or a cell edit) the file's upkeep comes first, as a long operation of
// its own with the progress display: the pages the command freed go back to
// the disk, a file made before files returned them is rebuilt once a fifth
// of it is free, a file that a crash left longer than its pages is
// shortened (db::Database::upkeep). An upkeep that could not be done is not
// reported and not tried again before the project is next opened
// (LoadProject); the file stays as the command left it.
bool CloseProjectDb();
// OpenProjectDb with a failure report ("Kann Datei nicht öffnen!" CR error
// "."; DbErrorCount + 1).
bool OpenProjectDbChecked();
// Releases AllSetsRecordset and OneSetRecordset, then CloseProjectDb, with a
// failure report ("Kann Datei nicht schließen!" CR error "."; DbErrorCount + 1).
bool CloseProjectDbChecked();

// The upkeep of the project file (see CloseProjectDb) when it needs one, as
// a long operation of its own; the database must be closed. For the opening
// and the closing of a project.
void TidyProjectFile();
// The project file was opened anew: an upkeep that could not be done
// before is tried again.
void ForgetRefusedUpkeep();

// Needs the database open. Names compare without regard to case.
bool TableExists(const QString& name);
bool DropTableIfExists(const QString& name);
// Creates SampledValues and ComputedValues for the current iNetConfIndex.
bool CreateValueTables();
// Drops SampledValues, ComputedValues and SimulatedValues where they exist.
bool DropValueTables();
// Deletes every row of both value tables and drops SimulatedValues, as one
// unit of work (a part of the running one, if any).
bool DeleteAllValues();
// Creates Overview and Settings (the key tables of a project).
bool CreateKeyTables();

// Number of sets (rows present in both value tables). Opens and closes the
// database itself; must be called with it closed. On failure shows
// "Kann Datei nicht lesen!" CR error ".", DbErrorCount + 1, result 0.
int32_t CountSets();
// SetCount := CountSets(); true when at least one set exists.
bool RefreshSetCount();
// RefreshSetCount, except when the project file is the one counted last and
// has not changed since (db::DatabaseChangeStamp): SetCount is then that
// count again, without reading the sets. The database must be closed.
bool RefreshSetCountWhenChanged();
// After a command of this program that wrote the project file and closed it
// again: the file held count sets when the command committed, leaving the
// change counter ownCounter in it (db::Database::ownChangeCounters).
// RefreshSetCountWhenChanged gives that count until the file changes again,
// provided the file still carries ownCounter; a write of another program
// since the commit (or an empty ownCounter) leaves the count to the next
// page. With the database open the count noted before is only forgotten.
void NoteSetCount(int32_t count, const QByteArray& ownCounter);
// When the project holds sets (RefreshSetCountWhenChanged): MeasureDurationText := the
// duration of the measurement ((SetCount - 1) * Interval); otherwise
// unchanged.
void UpdateMeasureDuration();

// Asks before a project file is deleted (Yes/No, question icon, title
// "Achtung"). OperationFailed := true for No, false for Yes.
void ConfirmDeleteFile(const QString& name);

// Stores the measurement keys and copies the project file under a dated name
// at the end of a scheduled series (built with the project keys). Returns
// false when the copy was not made; the caller then keeps the project's sets.
bool CopyProjectAtScheduleEnd();

// One set into both value tables in one unit of work: both rows are stored or
// neither. Column names as stored; values are converted by the columns'
// kinds. Needs the database open. False with LastStoreFailureText() on failure.
bool InsertSetRows(const db::NamedValues& sampled, const db::NamedValues& computed);

// The warning of a store failure: the FileMessages entry (3 open, 4 write,
// 5 read, 6 close, 7 edit), on the next line the file (the project file,
// ProjectPath, unless path names another) and on the line after the reason
// (the engine's failures described in German, DescribeDbError) closed by one
// period; DbErrorCount + 1. Inside a StoreFailureBatch the warning waits for
// the batch's end. Within one action of the user that another program holds
// the file is told once (FailureToBeShown).
void ReportStoreFailure(int fileMessage, const QString& errorText);
void ReportStoreFailure(int fileMessage, const QString& path, const QString& errorText);

// The engine's description of the store's last failure (empty: none since
// the start).
QString LastStoreFailureText();
// Keeps text as the description of the store's last failure, for a caller
// that ran the store's steps itself.
void KeepStoreFailureText(const QString& text);

// While it lives, the store's failure reports name shown in place of
// ProjectPath: for a project built under a temporary name that is to take
// shown's place.
class ShownProjectPath {
 public:
  explicit ShownProjectPath(const QString& shown);
  ~ShownProjectPath();
  ShownProjectPath(const ShownProjectPath&) = delete;
  ShownProjectPath& operator=(const ShownProjectPath&) = delete;

 private:
  QString before_;
};

// Held around a loop over sets, so that a failure that repeats with every
// set is reported once: while a batch lives, store failures are counted
// (DbErrorCount still rises with each) and show no box; when the outermost
// batch ends, the first failure is shown in one warning, with the number of
// further failures below it. Batches nest; the inner ones only count.
class StoreFailureBatch {
 public:
  StoreFailureBatch();
  ~StoreFailureBatch();
  StoreFailureBatch(const StoreFailureBatch&) = delete;
  StoreFailureBatch& operator=(const StoreFailureBatch&) = delete;
};
