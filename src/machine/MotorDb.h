#pragma once
// Machine rows of the motor database and of the project database.
#include "machine/MachineData.h"

// Loads the project's machines (rows 1 and 2 of its table Motor) while the
// project database is open.
void LoadProjectMotor();

// Stores rec as row slot of the project's table Motor; true when it wrote the row.
bool SaveMotorToProject(const MachineData& rec, int slot);

// False when the motor database file is missing and the user gave up choosing another.
bool CheckMotorDbPath();
