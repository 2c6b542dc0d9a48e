#pragma once
// What the machine data page does to the project and the motor database.

// The method follows the data the project machine holds (space vector needs
// the connection, power balance the rated data); the machine is stored as
// row 1 of the project and, when that row changed, the page model is told
// (MachinePageStored), whose rules compute the operating point of every set
// again. Does nothing to the file without an open project.
void LeaveMachinePage();

// "Löschen" of the machine shown (MachineI) from the motor database, whose
// browser shows rowCount rows: refused while fewer than two rows are left or
// while the machine has no row of its own (no set_ID); otherwise asks and, on
// Yes, deletes the row.
enum class DeleteOutcome { Refused, Declined, Deleted, Failed };
DeleteOutcome DeleteShownMachine(int rowCount);
