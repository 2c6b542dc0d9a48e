#pragma once
// Per-user settings store under the program's name: texts addressed by
// section and key. Write one value, read all pairs of a section, delete a
// whole section. Backed by an INI file in the user's configuration folder.
#include <QList>
#include <QPair>
#include <QString>

using SettingPairs = QList<QPair<QString, QString>>;

// Every change writes the file once and replaces it whole (a copy beside it,
// flushed, renamed over it): a crash leaves the old file or the new one.
void SaveSetting(const QString& section, const QString& key, const QString& value);
// Writes the pairs given into a section, in one write of the file; the
// section's other keys stay.
void SaveSettings(const QString& section, const SettingPairs& pairs);
// Replaces a whole section by the pairs given, in one write of the file.
void ReplaceSettingsSection(const QString& section, const SettingPairs& pairs);
// All key/value pairs of a section, keys sorted; empty for a missing section.
SettingPairs GetAllSettings(const QString& section);
// One value, or defaultValue when the key is missing.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
void DeleteSetting(const QString& section);

// Points the store at an INI file of the caller's choosing (tests); an empty
// path restores the user's own store.
void SetSettingsFileForTests(const QString& iniPath);

// How often the settings file has been read line by line since the program
// started (tests: a section of many values is read in one pass).
int SettingsFileLineReads();
// How often the settings file has been written (replaced) since the program
// started (tests: a change of many values is one write).
int SettingsFileWrites();
