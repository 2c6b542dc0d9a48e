#include "printing/ReportDrivers.h"
#include "store/ProjectDb.h"

#include <QDir>
#include <QFileInfo>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/LongOperation.h"
#include "core/ProgramState.h"
#include "printing/PrintSelection.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/VbRuntime.h"
#include "printing/ComparisonSections.h"
#include "printing/MachineDataSection.h"
#include "printing/PrintPrimitives.h"
#include "printing/ReportDiagrams.h"
#include "printing/ReportSections.h"
#include "printing/UtilisationSection.h"
#include "printing/ValueTables.h"

namespace {

// The current position as the report hands it from one section to the next.
double Here(const ReportPrinter& p) { return static_cast<float>(p.CurrentY); }

QString FailureText(const PrintDevice& device) {
  const QString text = device.ErrorText();
  return text.isEmpty() ? LT(u"PrintMessages", u"Failed") : text;
}

bool On(int part) { return St().PrintIt[size_t(part)] > 0; }

// A two-machine part is in force when it is chosen and a comparison machine
// is simulated.
bool InForce(int part) { return On(part) && St().bASMSim; }

// A new page with its header; CurrentY is 40 behind it.
bool Page(ReportPrinter& p) {
  if (!PrinterStartPage(p)) return false;
  PrintPageHeader(p);
  return true;
}

// One value table over StartAtSet..StopAtSet.
bool Table(ReportPrinter& p, const QString& title, const std::vector<int16_t>& columns) {
  const auto& s = St();
  return PrintValueTable(p, title, columns, double(s.StartAtSet), double(s.StopAtSet));
}

// The project overview and the measurement set-up on a page (switch 0).
bool OverviewPart(ReportPrinter& p) {
  if (!On(0)) return true;
  if (!Page(p)) return false;
  PrintGeneralData(p, Here(p));
  PrintMeasurementSetup(p, Here(p));
  return true;
}

// The extreme values on a page (switch 1).
bool ExtremesPart(ReportPrinter& p) {
  if (!On(1)) return true;
  if (!Page(p)) return false;
  PrintExtremeValues(p, Here(p));
  return true;
}

// The energy balance on a page (switch 2).
bool EnergyPart(ReportPrinter& p) {
  if (!On(2)) return true;
  if (!Page(p)) return false;
  PrintEnergyBalance(p, Here(p));
  return true;
}

// The first page of a machine configuration: both machines beside each
// other, or the overview followed by the data of machine I.
bool MachineOverviewPart(ReportPrinter& p) {
  if (InForce(14)) return PrintSimulationSection(p, 14);
  if (!On(0) && !On(13)) return true;
  if (!Page(p)) return false;
  if (On(0)) {
    PrintGeneralData(p, Here(p));
    PrintMeasurementSetup(p, Here(p));
  }
  if (On(13)) PrintMotorData(p, Here(p));
  return true;
}

// The utilisation: of both machines, or of machine I alone.
bool UtilisationPart(ReportPrinter& p) {
  if (InForce(15)) return PrintSimulationSection(p, 15);
  if (!On(4)) return true;
  if (!Page(p)) return false;
  PrintCharacteristicValues(p, Here(p));
  return true;
}

// The machine values of the measured sets (named as machine I when the table
// of machine II follows), then the simulated machine II.
bool MachineTableParts(ReportPrinter& p) {
  const bool machineII = InForce(6);
  if (On(5)) {
    const bool ok = machineII ? PrintSimulationSection(p, 5) : PrintMachineValueTable(p, 0);
    if (!ok) return false;
  }
  return !machineII || PrintSimulationSection(p, 6);
}

// The energy counters and the phases of the recorders (parts 7 to 10; the
// phases only with phaseTables).
bool RecorderTableParts(ReportPrinter& p, bool phaseTables) {
  if (On(7) && !Table(p, EnergyTableTitle(), ValueTableListD())) return false;
  if (!phaseTables) return true;
  for (int phase = 1; phase <= 3; ++phase)
    if (On(7 + phase) && !Table(p, PhaseTableTitle(phase), ValueTablePhaseList(phase))) return false;
  return true;
}

// The single diagrams, then the overall one (switches 11 and 12), in the
// configurations whose report has them.
bool DiagramParts(ReportPrinter& p) {
  if (!ReportPrintsDiagrams(St().iNetConfIndex)) return true;
  if (On(11) && !PrintDiagrams(p, 0)) return false;
  return !On(12) || PrintDiagrams(p, 1);
}

// Configurations 0, 1, 3 and 4.
bool NetReport(ReportPrinter& p, int conf) {
  if (!OverviewPart(p) || !ExtremesPart(p) || !EnergyPart(p)) return false;
  const bool recorder = conf == 3 || conf == 4;
  if (On(3)) {
    const bool ok = recorder ? Table(p, TotalsTableTitle(), ValueTableListC())
                             : Table(p, MeasuredTableTitle(), ValueTableListA());
    if (!ok) return false;
  }
  if (recorder && !RecorderTableParts(p, conf == 4)) return false;
  return DiagramParts(p);
}

// The voltage-only configuration prints the parts its print list offers:
// the overview, the extreme values and the table of the measured values
// (whose cells of the quantities it does not store print "-").
bool VoltageReport(ReportPrinter& p) {
  if (!OverviewPart(p) || !ExtremesPart(p)) return false;
  return !On(3) || Table(p, MeasuredTableTitle(), ValueTableListA());
}

// Configuration 2 prints its overall value table before the machine tables,
// configuration 5 its totals after them, followed by the recorder's tables.
bool MachineReport(ReportPrinter& p, int conf) {
  if (!MachineOverviewPart(p) || !ExtremesPart(p) || !EnergyPart(p) || !UtilisationPart(p)) return false;
  if (conf == 2) {
    if (On(3) && !Table(p, MeasuredTableTitle(), ValueTableListA())) return false;
    if (!MachineTableParts(p)) return false;
  } else {
    if (!MachineTableParts(p)) return false;
    if (On(3) && !Table(p, TotalsTableTitle(), ValueTableListC())) return false;
    if (!RecorderTableParts(p, true)) return false;
  }
  return DiagramParts(p);
}

}  // namespace

bool PrintEvaluation(ReportPrinter& p) {
  auto& s = St();
  s.PageCounter = 0;
  switch (s.iNetConfIndex) {
    case 0:
    case 1:
    case 3:
    case 4:
      return NetReport(p, s.iNetConfIndex);
    case 6:
      return VoltageReport(p);
    case 2:
    case 5:
      return MachineReport(p, s.iNetConfIndex);
    default:
      return true;
  }
}

bool PrintSimulation(ReportPrinter& p) {
  auto& s = St();
  if (!s.bASMSim) return true;
  s.PageCounter = 0;
  for (int16_t part : {14, 15, 5, 6})
    if (On(part) && !PrintSimulationSection(p, part)) return false;
  return true;
}

bool PrintSimulationSection(ReportPrinter& p, int16_t part) {
  switch (part) {
    case 5:
      return PrintMachineValueTable(p, 1);
    case 6:
      return PrintMachineValueTable(p, 2);
    case 14:
      if (!Page(p)) return false;
      if (On(0)) {
        PrintGeneralData(p, Here(p));
        PrintMeasurementSetup(p, Here(p));
      }
      if (On(14)) PrintMachinesData(p, Here(p));
      return true;
    case 15:
      if (!Page(p)) return false;
      PrintSimEnergyBalance(p, Here(p));
      PrintSimCharacteristicValues(p, Here(p));
      return true;
    default:
      return true;
  }
}

QString PrintReportJob(PrintDevice& device, ReportKind kind) {
  // The whole job is one long operation: the window repaints at once (a
  // dialog closed just before leaves no image behind) and between the pages.
  QuietWindow quiet;
  QuietWindow::BreatheNow();
  St().ProjectInfo.PrintDate = vb::Now();
  // A read error left from earlier work would keep every curve off the
  // diagrams; the job counts only its own.
  St().ErrorCounters.DbErrorCount = 0;
  // A read failure that repeats with every set and every part is reported
  // once for the job.
  StoreFailureBatch failures;
  ReportPrinter p(device);
  const bool printed = kind == ReportKind::Simulation ? PrintSimulation(p) : PrintEvaluation(p);
  if (!printed) {
    device.AbortDocument();
    return FailureText(device);
  }
  if (!device.EndDocument()) return FailureText(device);
  return {};
}

QString PrintReport(ReportKind kind, const QString& pdfPath) {
  if (!PrinterAvailable()) return {};
  std::unique_ptr<PrintDevice> device = OpenPrinterDevice(pdfPath);
  if (!device) return {};
  return PrintReportJob(*device, kind);
}

bool PrintReportCommand(ReportKind kind) {
  QString pdfPath;
  if (CurrentPrinterIsPdf()) {
    FileDialogRequest r;
    r.kind = FileDialogRequest::Kind::Save;
    r.title = LT(u"FileDialogTitles", 2);
    r.fileName = QStringLiteral("*.pdf");
    r.filter = LT(u"FileFilters", 5);
    const FileDialogResult answer = Dialogs().fileDialog(r);
    if (!answer.accepted || answer.fileName.isEmpty()) return false;
    pdfPath = answer.fileName;
    if (QFileInfo(pdfPath).suffix().isEmpty()) pdfPath += QStringLiteral(".pdf");
    if (QFileInfo::exists(pdfPath) && !AskOverwrite(QDir::toNativeSeparators(pdfPath))) return false;
  }
  const QString error = PrintReport(kind, pdfPath);
  if (!error.isEmpty()) {
    ShowWarning(error);
    return false;
  }
  return true;
}
