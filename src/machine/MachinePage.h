#pragma once
// What leaving the machine data page does to the project.

// The method follows the data the project machine holds (space vector needs
// the connection, power balance the rated data); the machine is stored as
// row 1 of the project and, when that row changed, the operating point of
// every set is computed again. Does nothing to the file without an open
// project.
void LeaveMachinePage();
