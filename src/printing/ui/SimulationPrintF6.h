#pragma once
// Page 6's tab "E" put together: the simulation's part of the page
// (simulation/ui/SimulationTabF6.cpp) with its print button, which opens the
// simulation print dialog.

// Installs the part with the page (SetSimulationTabPart); the main window
// does at start-up.
void InstallSimulationTab();
