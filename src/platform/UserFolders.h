#pragma once
// The user's own folders, as the desktop names them: the documents folder
// and the program's data folder. Both can be overridden for tests.
#include <QString>

// The user's documents folder (on Linux usually ~/Documents), without a
// trailing separator. The home folder when the desktop names none.
QString UserDocumentsFolder();
// The program's folder among the user's data (on Linux
// ~/.local/share/KORVELTA/KORVELTA), without a trailing separator. It need
// not exist yet.
QString UserDataFolder();

// Test seam: fixed folders in place of the desktop's; empty texts restore.
void SetUserFoldersForTests(const QString& documents, const QString& data);
