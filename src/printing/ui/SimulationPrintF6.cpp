// The print button of page 6's simulation tab, and the tab as the page
// reaches it.
#include "printing/ui/SimulationPrintF6.h"

#include <QPushButton>

#include "evaluation/ui/FormF6.h"
#include "printing/ui/FormH16.h"

void FormF6::cmdPrint_Click() { FormH16::Open(this); }

namespace {

class SimulationTabWithPrint : public SimulationTabPart {
 public:
  QWidget* BuildSimulationTab(FormF6& page) override {
    QWidget* frame = page.BuildSimulationTab();
    QObject::connect(page.cmdPrint, &QPushButton::clicked, &page, [&page] { page.cmdPrint_Click(); });
    return frame;
  }
  void ShowSimulationColumn(FormF6& page, int index) override { page.ShowSimulationColumn(index); }
  void SyncSimGrids(FormF6& page, int index) override { page.SyncSimGrids(index); }
  void EnableSimulationView(FormF6& page) override { page.EnableSimulationView(); }
  void Reevaluate(FormF6& page) override { page.Reevaluate(); }
};

}  // namespace

void InstallSimulationTab() {
  static SimulationTabWithPrint part;
  SetSimulationTabPart(&part);
}
