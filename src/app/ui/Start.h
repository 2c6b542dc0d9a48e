#pragma once
class QApplication;

// The start-up sequence: the program's icon on its windows, defaults and
// program-wide objects, splash window, main window and the working folder.
// Reads no command line and opens no project. A failure in any step ends
// the sequence quietly; whatever was shown stays shown.
void Main();
// Caption and status bar of the main window, language texts, main window shown.
void ShowMainWindow();
// Closes the windows that start-up opened and detaches the main window from
// the logic (end of the program, tests).
void UnloadStartForms();

// Runs start-up and the event loop; returns the exit code.
int RunProgram(QApplication& app);
