#pragma once
// The switch to another motor database file: the logic of the switch dialog.
// A chosen file is taken only when it is a motor database (IsMotorDbFile);
// it then becomes MotorDbPath and the setting "Mdb", and the project machine
// is loaded again against it.
#include <QString>

enum class MotorDbChoice {
  NoFile,      // nothing chosen: "Keine Datei ausgewählt!" was shown
  Unchanged,   // the database in use was chosen: nothing changes
  Refused,     // not a motor database: the compatibility message was shown
  Switched,    // the chosen database is in use and in the settings
};

// OK of the switch dialog with the chosen file's path (empty: none chosen).
// The path counts as the one in use only when it equals MotorDbPath exactly.
// A refused file changes nothing. OperationFailed := false after a switch.
MotorDbChoice ChooseMotorDb(const QString& chosenPath);

// "Abbrechen" or the close box of the dialog: OperationFailed := true.
void CancelMotorDbSwitch();

// After a switch: with a project open, its machines are loaded again against
// the new database (the project database opened and closed around it); when
// the machine page is the page shown, it is built again. A caller that holds
// the project database open (the switch was offered because the file was
// missing) goes on with its own work against the new database: nothing is
// reloaded then.
void ReloadAfterMotorDbSwitch();

// The folder the dialog starts in: that of MotorDbPath when the file exists,
// else the program folder.
QString MotorDbStartFolder();
// True when the file MotorDbPath exists (the dialog shows "-" otherwise).
bool MotorDbInUseExists();
