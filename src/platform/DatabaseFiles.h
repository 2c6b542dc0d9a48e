#pragma once
// Whole database files: what the engine keeps beside a file while it writes
// it, bringing an interrupted write to its end before the file is replaced,
// copying a database from one consistent state, and flushing files to disk.
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {

// The files the engine keeps beside the database file at path while it is
// written: its rollback journal ("-journal"), and the write-ahead log and its
// index ("-wal", "-shm") that other tools may leave.
QStringList CompanionFiles(const QString& path);

// Before a file is put in the place of the database at path: a write of it
// cut off by a crash is brought to its end the way the engine does on the
// next open (the journal is rolled back into the file, a write-ahead log is
// taken in), and then no companion file of path remains that the engine
// could replay into the file that takes its place. A companion of a missing
// file, or of a file that is no database, is removed. False (companions left
// as they are) when another program is writing the file.
bool SettleDatabaseFile(const QString& path);

// What tells whether the database file at path may have changed since it was
// last looked at: the change counter in the file's header (the engine moves
// it with every write it commits in the journal mode the program uses), the
// file's size and the time of its last change. Empty when the file is
// missing or no database, and while a companion file stands beside it, whose
// contents the next open may bring into the file.
QByteArray DatabaseChangeStamp(const QString& path);
// Whether a change stamp was taken while the file carried the given change
// counter (Database::ownChangeCounters); false when either is empty.
bool StampCarriesCounter(const QByteArray& stamp, const QByteArray& counter);

// The folder where the engine keeps its temporary files (a connection's
// transient tables among them): the first of SQLITE_TMPDIR, TMPDIR,
// /var/tmp, /usr/tmp and /tmp that is a folder the program may write in,
// else the current folder.
QString TempFolder();

// Removes the companion files of path (for a temporary file that is thrown
// away or has been closed). False when one could not be removed.
bool RemoveCompanionFiles(const QString& path);
// Removes the file at path by its name (a database file, a copy of one):
// freeing its blocks may take long on a busy disk, so the removal is a
// DiskCall. False when nothing was removed (no file there, or it could not
// be removed).
bool RemoveFile(const QString& path);

enum class BackupResult { Done, SourceUnreadable, TargetNotCreated, WriteFailed };

// Copies the database at source into a new file at target from one
// consistent state: the pages are read inside one read transaction, so a
// write of another program (or another connection) is either wholly in the
// copy or not at all; a write cut off by a crash is rolled back first. An
// existing file at target and its companions are replaced. On a failure the
// target file may be left half-written (the caller throws it away); *error
// gets the engine's text.
BackupResult BackupDatabase(const QString& source, const QString& target, QString* error = nullptr);

// Flushes a file's contents, or a folder's entries (a rename, a new name),
// to the disk. False when the system reports that it could not.
bool FlushToDisk(const QString& path);
// Writes what an open file holds so far through to the disk. A long write
// that does this now and then leaves its final flush (a commit, a close)
// little to do, so that it does not hold the window up.
bool FlushWrittenData(QFileDevice& file);
// Ends the writing of a file written through a QSaveFile: the system
// flushes it and it takes its target's place. The flush may wait long for
// the disk, so the commit is a DiskCall. QSaveFile::commit's result.
bool CommitSavedFile(QSaveFile& file);

// Named points of the file work (copies, replacements, key writes) where a
// test may stop the process to see what a crash there leaves behind, or
// record the order of the steps. Without a hook nothing happens.
using StepHook = std::function<void(const char* step)>;
void SetStepHook(StepHook hook);
void PassStep(const char* step);

}  // namespace db
