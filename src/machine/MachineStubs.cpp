// Placeholders until the machine model lands.
#include "machine/MachineModel.h"
#include "machine/MotorDb.h"

void ComputeAsmModel() {}
void ComputeAsmOperatingPoint(double, double, double, double, double, int16_t) {}
int32_t AssessValueQuality(double, const QString&, const QString&, bool) { return 0; }
void LoadProjectMotor() {}
bool SaveMotorToProject(const MachineData&, int) { return false; }
bool CheckMotorDbPath() { return true; }
