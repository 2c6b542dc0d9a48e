// Placeholders until the motor database lands.
#include "machine/MotorDb.h"

void LoadProjectMotor() {}
bool SaveMotorToProject(const MachineData&, int) { return false; }
bool CheckMotorDbPath() { return true; }
