#include "core/GraphColours.h"
#include "core/ProgSettings.h"
#include "core/Symbols.h"

clsProgSettings::clsProgSettings() = default;
clsGraphColours::clsGraphColours() = default;
clsSymbols::clsSymbols() = default;
