#pragma once
// The simulated sets of machine II: table SimulatedValues of the project
// database, one row per measured set under its number. All operations need
// the project database open (OpenProjectDbChecked).
#include <QString>
#include <cstdint>

// Executes the table's CREATE statement. False on failure, with the engine's
// description in *error; nothing is shown.
bool CreateSimulatedTable(QString* error = nullptr);

// AllSetsRecordset := the whole of SimulatedValues, for appending. False on
// failure, with the description in *error; nothing is shown.
bool OpenSimulatedRecordset(QString* error = nullptr);

// Appends SimulatedSet as the row of setNumber. A failure shows "Kann Datei
// nicht schreiben!" with the reason, adds 1 to DbErrorCount and returns false.
bool AppendSimulatedSet(int32_t setNumber);

enum class SimulatedRead {
  Read,    // SimulatedSet holds the set, t from the measured set
  NoRow,   // no simulated row for that set: SimulatedSet unchanged, nothing shown
  Failed,  // "Kann Datei nicht lesen!" shown, DbErrorCount + 1
};
// Fills SimulatedSet from the row of setNumber joined with its measured set;
// the record is cleared first, so nothing of the set read before stays.
SimulatedRead ReadSimulatedSet(int32_t setNumber);
