#pragma once
// The project keys: everything about a project that is not a set, stored as
// named rows of the tables Overview (general data, measurement information)
// and Settings (configuration, instrument and display settings). Loading a
// project file reads them all; saving writes them all.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/VbRuntime.h"

// Value types of a key (the codes of the key list).
enum class KeyType : int16_t { Integer = 2, Long = 3, Double = 5, Date = 7, Text = 8, Flag = 11 };

// The variables of SettingIO: only the one of the key's type is used.
struct KeyValues {
  QString text;
  vb::Date date = 0;
  int32_t lng = 0;
  int16_t integer = 0;
  double dbl = 0;
  bool flag = false;
};

// Reads (mode 0) or writes (mode 1) one key of table ("Overview" or
// "Settings"). A read without a row leaves the variables as they are. Needs
// ProjectDb open. False on a failure (the description in DbErrorText); a
// number, flag or 16-bit key without a value, or out of its range, is one.
bool SettingIO(const QString& table, int mode, const QString& key, KeyType type, KeyValues& values);

// The four measurement keys (begin, end, term, device ID).
bool MeasurementInfoIO(int mode);
// Every key, in the fixed order. A read leaves an interval key ("Measurement
// Interval") whose stored value is 0, negative, NaN, an infinity or empty at
// the value it held (its default after NewProjectData).
bool ProjectSettingsIO(int mode);

// Writes the named keys of the fixed list (names as stored, "Measurement
// Interval", "iCalcMethod", ...) from their variables, in the list's order;
// a name not in the list is passed over. Needs ProjectDb open. A command that
// changes the sets runs it inside its own unit of work, so that the keys that
// describe the sets reach the file with them, never apart. False on a
// failure (the description in DbErrorText).
bool WriteProjectKeys(const QStringList& names);

// Loads the keys and machines of a project file. A file that cannot be read,
// lacks Overview, Settings or SampledValues, or names a configuration that is
// not offered is refused: "Ungültiges Dateiformat:" CR path and
// OperationFailed := true. A file that cannot be reached (another program
// holds it locked, no permission, a failing disk) is no bad format: "Kann
// Datei nicht öffnen!" CR path CR the reason, OperationFailed := true.
// An accepted file whose interval keys could not be used (see
// ProjectSettingsIO) keeps their defaults, and one warning names the keys
// and the file.
void LoadProject(const QString& path);

// Stores every key with a new saved date and clears ProjectModified, all keys
// in one unit of work. On a failure (the file cannot be opened, another
// program holds it, a key cannot be written) no key is written:
// ReportSaveFailure(ProjectPath, the store's reason); ProjectModified keeps its value.
void SaveProjectSettings();
