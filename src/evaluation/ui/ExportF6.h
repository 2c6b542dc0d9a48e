#pragma once
// The export command of page 6: the save dialog, the checks of the chosen
// file, the export and the remembered folder.
class QWidget;

// Saves a modified project first, proposes the project's name in the export
// folder, refuses the open project's file and the motor database, asks before
// an existing file is replaced, writes the file and remembers its folder
// (setting "Export") after a successful export. OperationFailed tells the
// caller whether a file was written.
void ExportCommandF6(QWidget* parent);
