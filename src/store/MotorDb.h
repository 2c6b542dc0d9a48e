#pragma once
// Machine rows of the motor database and of the project database (table
// Motor, one machine per row). The table holds Pmech and Po in kW and Tth in
// minutes, M and eta rounded to two decimals (halves to even); the record
// holds W and s. A missing value stays missing through every conversion.
//
// The motor database St().MotorDbPath is never held open between operations:
// OpenMotorDb and CloseMotorDb enclose each read, write, delete or search.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/state/MachineData.h"

namespace db {
class Database;
}

// ---- the motor database file ------------------------------------------------

// OperationFailed := false; when the file MotorDbPath does not exist, shows
// the path as a warning ("Konnte Pfad/Datei nicht finden: ") and offers the
// database switch (UiBridge::OfferMotorDbSwitch). A switch that did not end
// with a compatible database in use (cancelled, closed, or no window side)
// leaves OperationFailed true. Returns !OperationFailed.
bool CheckMotorDbPath();
// When CheckMotorDbPath passes, opens MotorDbPath (shared, read and write)
// into St().MotorDb. A file whose table Motor lacks a column the program
// reads is refused with "Kann Datei nicht lesen!", its path and the reason.
// True when it is open afterwards.
bool OpenMotorDb();
// Closes and releases St().MotorDb.
void CloseMotorDb();
// A second connection to the motor database for browsing its rows, read-only
// unless writable; null when the file cannot be opened.
std::unique_ptr<db::Database> OpenMotorDbForBrowsing(bool writable);
// True when the file is a motor database: it has none of the project tables
// Overview, SampledValues, Settings, and its table Motor, read in the browse
// order over every column the program reads, has at least one row whose key
// names it alone (MotorKeyRule).
bool IsMotorDbFile(const QString& path);
// May the motor database in use be written? Before the first write to a
// MotorDbPath in a program run its file is checked once with IsMotorDbFile;
// a file that fails is refused with the compatibility warning ("Die
// ausgewählte Datenbank ist nicht kompatibel."), at every attempt.
bool MotorDbWriteAllowed();

// The columns the program reads from table Motor (set_ID and the 21 columns
// of a machine).
const QStringList& MotorColumns();
// Why table Motor of db cannot serve as the program's machine table: the
// table or one of MotorColumns missing (text for the user); empty when it can.
QString MotorTableFault(db::Database& db);
// A value of column set_ID as the key of a machine: only a whole number that
// fits 32 bits; nullopt for a larger one, a real number, a text or no value.
std::optional<int32_t> UsableMotorKey(const QVariant& value);

// The keys of a table Motor that name one machine each: a key as
// UsableMotorKey takes it that stands on no other row (equal as the engine
// compares keys, so 7 and 7.0 are one key). A row with any other key is left
// out of every list of machines and is never found by its key.
class MotorKeyRule {
 public:
  // Reads which keys of db's table Motor stand on more than one row. False
  // on a database failure (the reason in db.errorText()); the rule then
  // takes no key at all.
  bool Read(db::Database& db);
  std::optional<int32_t> Key(const QVariant& value) const;

 private:
  bool read_ = false;
  QList<qint64> repeated_;
};

// ---- rows ----------------------------------------------------------------------

// Reads row id of table Motor into rec with the unit conversions. Without such
// a row rec is left unchanged (*found false). A row without Hersteller,
// Polpaarzahl or Mreib gives "", 0 and false for them; a pole pair count
// stored as a real number is rounded to the nearest whole number (a half
// to the even neighbour: 2.5 gives 2, 3.5 gives 4). False on a database failure, a missing
// column, or a text longer than the program keeps (the reason is in
// db.errorText()); rec is then unchanged.
bool ReadMotorRecord(db::Database& db, MachineData& rec, int32_t id, bool* found = nullptr);
// The read of a machine from the motor database, as the machine page and the
// simulation's choice take it: as ReadMotorRecord, but a row whose number
// column holds a value of another kind (a text, a blob, a pole pair count
// that is no whole number, a Yes/No other than 0, 1 or -1) or a number that
// is not finite in the record's units is refused as well; the reason names
// the column and the machine (its remark and key). Nothing of such a row
// reaches rec.
bool ReadMotorDbRecord(db::Database& db, MachineData& rec, int32_t id, bool* found = nullptr);
// Writes rec as a new row (isNew) or over its row rec.set_ID. A new row takes
// the key id when given; otherwise the lowest free key, which is also put
// into rec.set_ID. The key is chosen and the row written in one unit of work
// (a savepoint inside a running one): a unit that cannot begin (another
// program holds the file) writes nothing. False on a database failure, with
// the reason in db.errorText(). A write to St().MotorDb runs
// the check of MotorDbWriteAllowed without a box: a refused file gives false
// with the compatibility text as db's error (callers that want the warning
// itself ask MotorDbWriteAllowed first).
bool WriteMotorRecord(db::Database& db, MachineData& rec, bool isNew,
                      std::optional<int32_t> id = std::nullopt);
// The lowest set_ID from 1 upwards that has no row (0 on a database failure).
int32_t LowestFreeMotorKey(db::Database& db);
// Deletes the row of MachineI.set_ID from the motor database. True when the
// statement ran; false also when MotorDbWriteAllowed refused the file.
bool DeleteMotorRecord();
// True when db holds a row equal to rec (a missing value matches only a
// missing column; M and eta compare rounded to two decimals). excludeSelf: the
// row rec.set_ID does not count; else with id: only row id counts; else every
// row whose key names it alone (MotorKeyRule) counts and rec.set_ID becomes
// the lowest such matching key, or missing. A
// database failure shows a plain warning ("Kann Datei nicht lesen!", the file
// and the engine's description) and gives false; the project title stays.
bool FindMotorRecord(db::Database* db, MachineData& rec, bool excludeSelf,
                     std::optional<int32_t> id = std::nullopt);
// The keys of table Motor in the browse order of the machine page
// (Polpaarzahl, U, Pmech, M, n, I, eta, Hersteller); rows whose key does not
// name them alone (MotorKeyRule) are left out.
QList<int32_t> MotorKeysInBrowseOrder(db::Database& db);

// ---- project machines ---------------------------------------------------------

// Makes sure a machine taken from a project is in the motor database (slot 1
// MachineI, 2 MachineII): when no row matches, asks whether to add it; Yes
// adds it under the lowest free key, No (or a failure) clears MachineUsable
// (slot 1) or bASMSim (slot 2). A search that fails in the database is shown
// like one of FindMotorRecord, a failed write with the write message. Does
// nothing unless ProjectMachinePresent.
void EnsureMotorInDb(MachineData& rec, int slot);

// Stores rec as row slot of the project's table Motor (creating the table with
// the columns of the motor database's table when the project has none); true
// when it wrote the row, false when the row already equals rec or on failure.
// The table, the old row's removal and the new row are one unit of work. A
// failure is reported ("Kann Datei nicht schreiben!"); the file stays as it
// was (the row that was there, no table made), and the project database is
// closed.
bool SaveMotorToProject(const MachineData& rec, int slot);

// Whether every number of rec stays a finite number in the units and
// rounding table Motor keeps it in (powers in kW, M and eta to two decimals,
// Tth in minutes): a row that cannot be written otherwise.
bool MachineNumbersStorable(const MachineData& rec);

// Loads the project's machines (rows 1 and 2 of its table Motor) while the
// project database is open. False on a database failure, which the caller
// reports.
bool LoadProjectMotor();
