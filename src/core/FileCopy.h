#pragma once
// Copying a file the safe way: the copy is written beside its target under a
// temporary name ("<target>.part") and takes the target's place in one step
// only when it is complete, so a copy cut off half-way (a crash, a kill, a
// full disk) never stands under the target's name. A temporary copy left by
// such a cut is removed the next time a copy is made in its folder. A copy
// is on the disk (file and folder entry) when it reports success.
#include <QString>
#include <functional>

// The temporary name of a copy to target while it is being made.
QString PartFileName(const QString& target);

// Removes the temporary copies of project files ("*.MDB.part", any letter
// case) that earlier copies left in folder, with the files the database
// engine kept beside them ("*.MDB.part-journal" ...). Other files are not
// touched.
void RemoveLeftOverCopies(const QString& folder);

// True when a and b name the same file (also under another spelling).
bool SameFile(const QString& a, const QString& b);

// Work on the finished temporary copy before it takes the target's place;
// false (with a reason) stops the copy.
using FinishCopy = std::function<bool(const QString& part, QString* reason)>;

// Copies source to target byte for byte through the temporary copy; finish,
// when given, runs on the complete temporary copy. Left-over temporary copies
// in the target's folder are removed first. False with *reason (German) when
// the copy was not made: the target is then as it was and no temporary copy
// remains. The source itself under another spelling is refused.
bool CopyFileSafely(const QString& source, const QString& target, QString* reason = nullptr,
                    const FinishCopy& finish = {});

// The same for a database file: the copy is taken from one consistent state
// of source (a write of another program is wholly in it or not at all; one
// cut off by a crash is rolled back), not from its raw bytes.
bool CopyDatabaseSafely(const QString& source, const QString& target, QString* reason = nullptr,
                        const FinishCopy& finish = {});

// Puts the finished file temp in target's place in one step (an existing
// target is replaced) and flushes it to the disk. A journal left beside the
// target by a crash is rolled back into the old file first, and none of the
// old or the temporary file stays to be replayed into the new one. False
// when it could not (for one, while another program writes the target);
// temp is then left as it is.
bool ReplaceFile(const QString& temp, const QString& target);
