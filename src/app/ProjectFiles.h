#pragma once
// The file work of the project commands, without dialogs: creating a new
// project file, saving the open project under another name, converting an
// older project file. The commands ask the user and show the outcome.
#include <QString>

// A new project database at path for the current project data. An existing
// file there is replaced only when the new one could be made (it is built
// under a temporary name beside it). The store reports a failure itself.
bool CreateProjectFile(const QString& path);

// The new-project command's file work: the project file at path,
// ProjectPath := path, the keys saved, the column list built. False (and
// reported) when the file could not be made; ProjectPath is then unchanged.
bool CreateNewProject(const QString& path);

// Save as: copies the open project's file (ProjectPath) to target. When the
// project has changes not yet stored (ProjectModified, for example because its
// own file could not be written), the keys are written into the copy before it
// takes the target's place. On success ProjectPath := target and the changes
// count as saved. False with *reason (German) otherwise: the target, the open
// project and its flags are then as they were.
bool SaveProjectAs(const QString& target, QString* reason);

// The older-file import: reads source into the program's variables and the
// open ProjectPath; sets OperationFailed (after its own message) on a failure.
using OldProjectImporter = void (*)(const QString& source);

enum class ConversionResult {
  Converted,  // target made, imported, keys and machine stored
  CannotRun,  // no import available: no file was touched
  Failed,     // the new file could not be made, filled or put in place
};
// Converts source into the project file target (= ProjectPath). The import is
// checked before anything is touched. The new project is made, imported into
// and given its keys and machine under a temporary name beside target and
// takes target's place only when all of it succeeded (no database failure
// counted on the way): otherwise nothing stays behind and an existing target
// keeps its contents.
ConversionResult ConvertOldProject(const QString& source, const QString& target, OldProjectImporter importer);
