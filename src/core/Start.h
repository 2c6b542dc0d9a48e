#pragma once
// Start-up steps of the program and the defaults of the shared program state.
// The window side (splash window, main window, the Main sequence) lives in
// core/ui/Start.h.
#include <QString>

// ProjectOpen, ProjectModified and WizardPage become 0.
void ClearProjectFlags();
// AppPath := the program's folder, without a trailing separator.
void InitAppPath();
// DecimalSep := the locale's decimal separator; OtherSep := the other one.
void ReadDecimalSeparator();
// Start-up defaults; creates TimeSchedule, GraphColourSet, SymbolSet and
// ProgramSettings (which reads the per-user settings) and sets MotorDbPath.
void InitDefaults();
// Every project variable to its value for a new project (before a project
// is created, loaded or converted). Does not rebuild ColumnOrder.
void NewProjectData();
// Logo, program title, version text and the offered configurations.
void InitProgramInfo();
// LogoPicture := the picture of the file; any failure leaves it as it was.
void LoadLogo(const QString& path);
// Language texts: the built-in German texts.
void InitLanguage();
// Makes ProjectTitle (<program folder>/PROJECTS) the working folder. A
// missing folder leaves the working folder as it was; returns whether it
// changed.
bool ChangeToProjectFolder();
