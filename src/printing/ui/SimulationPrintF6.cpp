// The print button of page 6's simulation tab, and the tab as the page
// reaches it.
#include "printing/ui/SimulationPrintF6.h"

#include <QPushButton>

#include "printing/ui/FormH16.h"

SimulationPrintF6::SimulationPrintF6(FormF6& page, QWidget* parent) : SimulationTabF6(page, parent) {
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
}

void SimulationPrintF6::cmdPrint_Click() { FormH16::Open(&Page()); }

void InstallSimulationTab() {
  SetSimulationTabFactory([](FormF6& page, QWidget* parent) -> SimulationTabPart* {
    return new SimulationPrintF6(page, parent);
  });
}
