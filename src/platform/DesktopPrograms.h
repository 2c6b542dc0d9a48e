#pragma once
// Whether the desktop has a program that opens files of a type, found the
// way the desktop's own opener finds one, but without starting anything:
// only the desktop's association lists and program entries are read.
#include <QProcessEnvironment>
#include <QString>

// True when a program for files of mimeType ("application/pdf") is set up
// in the folders env names (XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME,
// XDG_DATA_DIRS, their defaults below HOME, XDG_CURRENT_DESKTOP, PATH):
// - a default or added association in a mimeapps.list (also the
//   "<desktop>-mimeapps.list" of each desktop named) that names a program
//   entry that is there;
// - a program entry (a .desktop file in an "applications" folder of the
//   data folders) whose MimeType lists the type, or that the folder's
//   mimeinfo.cache lists for it.
// A removed association hides the program from the lists and entries of
// lower rank. An entry counts only when it is an application's, not hidden,
// and its TryExec program (where it names one) is found.
bool DesktopHasProgramFor(const QString& mimeType, const QProcessEnvironment& env);
