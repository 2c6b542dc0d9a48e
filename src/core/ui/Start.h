#pragma once
class QApplication;

// Runs start-up and the event loop; returns the exit code.
int RunProgram(QApplication& app);
