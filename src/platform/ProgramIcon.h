#pragma once
// The program's icon on its windows: their title bars, the task bar and the
// window list show it also where the desktop does not match the windows to
// the menu entry. It is the icon of the desktop's icon theme that bears the
// program's name, where the package installed one; else the program's own,
// built into it from the same pictures, so that a build started from its
// folder shows it too.
#include <QIcon>
#include <QString>

// The icon named `name` in the icon theme, else the program's own.
QIcon ProgramIcon(const QString& name);

// Gives every window of the program that icon (the main window, its dialogs
// and message boxes: the icon in a message box itself stays the box's own).
void UseProgramIcon(const QString& name);
