#pragma once
// Pieces of the program's own messages: a sentence closed by exactly one
// period, and the German description of a failure of the database engine.
#include <QString>
#include <cstdint>

// The text with a period at its end, unless it already ends a sentence
// (".", "!" or "?", trailing blanks not counted). An empty text stays empty.
QString EndWithPeriod(const QString& text);

// The German description of an error text of the database layer: the common
// failures (cannot open, read-only, locked by another program, disk full, not
// a database, a failing disk, a missing table or column, a key stored twice)
// from the text table; any other text as it stands.
QString DescribeDbError(const QString& errorText);

// A warning for a file: the FileMessages entry, the path on the next line and
// the reason (described by DescribeDbError) on the line after, closed by a
// period. An empty path or reason leaves its line out.
QString FileFailureText(int fileMessage, const QString& path, const QString& reason);

// Whether a failure with this reason (an error text of the database layer)
// is shown: within one action of the user (db::ActionWaitScope) that
// another program holds the file is told once, and the action's later
// failures for it are not shown again; every other failure is shown.
bool FailureToBeShown(const QString& reason);

// The failure of a save to the project file at path (the project keys): a
// file that is not there is reported as not found (ReportOpenError); a file
// that is there but could not be written says so, with the path and the
// reason (the engine's description of the store's failure; not shown when
// FailureToBeShown says so). Afterwards as ReportOpenError: project title
// and the file dialog's name reset, page and file name refreshed,
// OperationFailed false.
void ReportSaveFailure(const QString& path, const QString& reason);

// Shows model message code (1..8, AsmErrorMessages) in an information box;
// other codes (0: no error) show nothing. Leaves AsmErrorCount alone.
void ShowAsmError(int16_t code);
