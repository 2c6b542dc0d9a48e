#pragma once
// Start-up steps of the program and the defaults of the shared program state.
// The window side (splash window, main window, the Main sequence) lives in
// app/ui/Start.h.
#include <QString>

#include "core/LanguageFiles.h"

// ProjectOpen, ProjectModified and WizardPage become 0.
void ClearProjectFlags();
// AppPath := the program's folder, without a trailing separator.
void InitAppPath();
// DecimalSep := the locale's decimal separator; OtherSep := the other one.
void ReadDecimalSeparator();
// Start-up defaults; creates TimeSchedule, GraphColourSet, SymbolSet and
// ProgramSettings (which reads the per-user settings), provides the user's
// motor database (ProvideUserMotorDb) and sets MotorDbPath. ProjectTitle :=
// the user's projects folder.
void InitDefaults();
// The first start, when the settings hold no motor database ("Mdb"): copies
// the shipped motor database into the user's data folder, makes the copy
// writable and stores its path as "Mdb". A copy already there is kept, not
// copied again. Without the shipped file, or when the copy fails, nothing is
// stored (the next start tries again) and the setting's default, the shipped
// database, stays. True when "Mdb" was set.
bool ProvideUserMotorDb();
// Every project variable to its value for a new project (before a project
// is created, loaded or converted). Does not rebuild ColumnOrder.
void NewProjectData();
// Forgets everything the program holds of the sets and results of a
// project: the set buffers, the set navigation, the evaluation and
// simulation results, machine II and the machine model. Called by
// NewProjectData and when a project is closed, so that nothing of one
// project shows in the next.
void ClearProjectResults();
// Logo, program title, version text and the offered configurations; the
// title becomes the title of message boxes shown without one.
void InitProgramInfo();
// The contact e-mail address set when the program was built; empty when
// none was set.
QString ContactEmailAddress();
// LogoPicture := the picture of the file; any failure leaves it as it was.
void LoadLogo(const QString& path);
// Makes ProjectTitle (the user's projects folder) the working folder; a
// missing folder is made first (the first start). A folder that cannot be
// made leaves the working folder as it was; returns whether it changed.
bool ChangeToProjectFolder();
