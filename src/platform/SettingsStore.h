#pragma once
// Per-user settings store under the program's name: texts addressed by
// section and key. Write one value, read all pairs of a section, delete a
// whole section. Backed by an INI file in the user's configuration folder.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "platform/PlatformTexts.h"

using SettingPairs = QList<QPair<QString, QString>>;

// Every change writes the file once and replaces it whole (a copy beside it,
// flushed, renamed over it): a crash leaves the old file or the new one. A
// settings file that is a symbolic link stays one: the file it points to is
// replaced, its copy made beside that file. Only a plain file of the user who
// runs the program is replaced, or, where there is none yet, a new one made
// (through a link only in a folder of that user); a device, a pipe, a folder
// or another user's file is left as it is. A change that cannot be written
// leaves the file as it was, tells the failure listener and returns false.
bool SaveSetting(const QString& section, const QString& key, const QString& value);
// Writes the pairs given into a section, in one write of the file; the
// section's other keys stay.
bool SaveSettings(const QString& section, const SettingPairs& pairs);
// Replaces a whole section by the pairs given, in one write of the file.
bool ReplaceSettingsSection(const QString& section, const SettingPairs& pairs);
// All key/value pairs of a section, keys sorted; empty for a missing section.
// The settings file is read only when it is a plain file (through links);
// anything else (a device, a pipe, a folder, a loop of links) is not opened
// and reads as an empty store, and the failure listener is told.
SettingPairs GetAllSettings(const QString& section);
// One value, or defaultValue when the key is missing.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
bool DeleteSetting(const QString& section);

// What the store could not do with its file.
enum class SettingsFailure {
  NotRead,     // the settings file is no plain file: it was not read
  NotWritten,  // a change could not be written
};
// Told of every read of a settings file that is no plain file and of every
// change that could not be written: what failed, the file concerned and why
// (one of the File... texts; FileNotUsersOwn for a file not read). The
// program installs it to tell the user; without one a failure is only
// returned (a change) or read as an empty store (a read).
using SettingsFailureListener =
    std::function<void(SettingsFailure what, const QString& file, PlatformTextId reason)>;
// Installs the listener; an empty function removes it.
void SetSettingsFailureListener(SettingsFailureListener listener);

// Points the store at an INI file of the caller's choosing (tests); an empty
// path restores the user's own store.
void SetSettingsFileForTests(const QString& iniPath);

// How often the settings file has been read line by line since the program
// started (tests: a section of many values is read in one pass).
int SettingsFileLineReads();
// How often the settings file has been written (replaced) since the program
// started (tests: a change of many values is one write).
int SettingsFileWrites();
