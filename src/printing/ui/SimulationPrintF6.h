#pragma once
// Page 6's tab "E" put together: the simulation's tab
// (simulation/ui/SimulationTabF6.h) with the handler of its print button,
// which opens the simulation print dialog.
#include "simulation/ui/SimulationTabF6.h"

class SimulationPrintF6 : public SimulationTabF6 {
  Q_OBJECT
 public:
  SimulationPrintF6(FormF6& page, QWidget* parent);

  void cmdPrint_Click();
};

// Installs the tab's factory with the page (SetSimulationTabFactory); the
// main window does at start-up.
void InstallSimulationTab();
