#pragma once
// The project commands of the main window's menus and the procedures that
// keep the menus, the caption and the status bar in step with the project.
#include <QString>

#include "app/ui/MenuState.h"
#include <cstdint>

#include "app/ProjectFiles.h"

class QCloseEvent;

// Panel 2 := the project file's name (after the last separator); then the
// caption. Without an open project panel 2 is empty.
void ShowProjectFileName();
// Main caption "KORVELTA [ <ProjectName> ]"; without an open project the
// program's title alone, as at start-up.
void SetMainCaption();
// Asks to save a modified project (Yes/No/Cancel); false when cancelled.
bool CloseProject();
bool CloseProjectVar();
// The menus of an open project (open true) or of none (false).
void SetProjectMenus(bool open);

// The save dialog loop: the chosen path with the extension added when
// missing; empty when cancelled. The proposal confirmed unchanged counts as
// cancel too, unless proposalIsChoice (a proposal that is a new file). An
// existing file is confirmed with AskOverwrite; with deleteExisting it is
// deleted at once, otherwise the caller replaces it.
QString SaveAsDialog(const QString& title, const QString& defaultName, const QString& filter,
                     const QString& extension, bool deleteExisting = true, bool proposalIsChoice = false);

// Copies the open project's file, with changes not yet stored, to a path
// chosen in the save dialog (SaveProjectAs); ProjectPath switches to the
// copy. A failure is shown with the path and its reason. True when a copy
// was made.
bool SaveProjectCopyAs(const QString& title, bool addToRecentFiles = false);

// Menu commands.
void mnuNew_Click();
void Open_File(int16_t mode, int16_t index);
void mnuSave_Click();
void mnuSaveAs_Click();
void mnuClose_Click();
void mnuDelete_Click();
void mnuConvert_Click();
void mnuLaname_Click(int index);
void mnuEnd_Click();
void mnuBook_Click();
void mnuInfo_Click();
void mnuModbus_Click();
void mnuDatabaseOpt_Click();
void UnloadAndOpenPage(int page);

// The older-file import used by the conversion command (installed by the
// import; without it a conversion ends with "Konvertierung abgebrochen."
// before any file is touched).
void SetOldProjectImporter(OldProjectImporter importer);

// The main window's unload (every way the window closes): false when the
// user cancelled the save question and the window stays.
bool MainWindowUnload();
// Form1's close event: accepts or ignores by MainWindowUnload.
void HandleMainWindowClose(QCloseEvent* event);
