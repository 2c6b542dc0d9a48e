#pragma once
// The simulated sets of machine II: table SimulatedValues of the project
// database, one row per measured set under its number. All operations need
// the project database open (OpenProjectDbChecked).
#include <QString>
#include <cstdint>
#include <memory>

#include "store/SetAccess.h"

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
// Inside a SimulatedReadScope it reads through the scope's cursor.
SimulatedRead ReadSimulatedSet(int32_t setNumber);
// The same into a record of a pass's own (the evaluation, printing), which
// leaves SimulatedSet as it is; NoRow leaves into as it stood.
SimulatedRead ReadSimulatedSet(int32_t setNumber, SetRecord& into);

// A loop over the simulated sets: one read transaction with its failures
// reported once as it ends (a SetReadScope), and a cursor over the join of
// the simulated and the measured rows in set order, whose column positions
// are looked up once. A loop that reads ascending sets costs about one step
// of a scan per set; a set far behind or ahead is searched for. Meant for
// loops that only read; it ends before the database closes.
class SimulatedReadScope {
 public:
  SimulatedReadScope();
  ~SimulatedReadScope();
  SimulatedReadScope(const SimulatedReadScope&) = delete;
  SimulatedReadScope& operator=(const SimulatedReadScope&) = delete;

  struct Cursor;

 private:
  friend SimulatedRead ReadSimulatedSet(int32_t, SetRecord&);
  SetReadScope reads_;  // ends last: the cursor's statement ends before the transaction
  db::Database* database_ = nullptr;
  SimulatedReadScope* outer_ = nullptr;
  std::unique_ptr<Cursor> cursor_;
};
