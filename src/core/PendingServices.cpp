// Stand-ins for services whose modules are not part of the build yet; each
// is replaced by the real routine (a strong definition) as soon as it exists.
#include <QString>

#include "core/ProgramState.h"

__attribute__((weak)) void RecalcSimulationIfPresent() {}
