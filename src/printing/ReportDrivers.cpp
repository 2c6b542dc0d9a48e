#include "printing/ReportDrivers.h"

#include <QDir>
#include <QFileInfo>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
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

}  // namespace

bool PrintSimulation(ReportPrinter& p) {
  // Placeholder until the two-machine report is built.
  St().PageCounter = 0;
  (void)p;
  return true;
}

bool PrintSimulationSection(ReportPrinter& p, int16_t part) {
  (void)p;
  (void)part;
  return true;
}

bool PrintEvaluation(ReportPrinter& p) {
  auto& s = St();
  s.PageCounter = 0;
  if (s.iNetConfIndex < 0 || s.iNetConfIndex > 5) return true;
  auto page = [&p]() {
    if (!PrinterStartPage(p)) return false;
    PrintPageHeader(p);
    return true;
  };
  // The data of machine I share the overview's page (the two-machine page
  // replaces them while a comparison machine is simulated).
  const bool machineConf = s.iNetConfIndex == 2 || s.iNetConfIndex == 5;
  const bool bothMachines = s.PrintIt[14] > 0 && s.bASMSim;
  const bool machineData = machineConf && s.PrintIt[13] > 0 && !bothMachines;
  if (s.PrintIt[0] > 0 || machineData) {
    if (!page()) return false;
    if (s.PrintIt[0] > 0) {
      PrintGeneralData(p, Here(p));
      PrintMeasurementSetup(p, Here(p));
    }
    if (machineData) PrintMotorData(p, Here(p));
  }
  if (s.PrintIt[1] > 0) {
    if (!page()) return false;
    PrintExtremeValues(p, Here(p));
  }
  if (s.PrintIt[2] > 0) {
    if (!page()) return false;
    PrintEnergyBalance(p, Here(p));
  }
  // The utilisation of machine I (the comparison of both machines takes its
  // place while a comparison machine is simulated).
  if ((s.iNetConfIndex == 2 || s.iNetConfIndex == 5) && !(s.PrintIt[15] > 0 && s.bASMSim) && s.PrintIt[4] > 0) {
    if (!page()) return false;
    PrintCharacteristicValues(p, Here(p));
  }
  // The value tables of the configuration (measured values, machine values,
  // simulated machine II), each on pages of their own.
  if (!PrintEvaluationValueTables(p)) return false;
  // The diagrams come last: the single diagrams, then the overall one.
  if (s.PrintIt[11] > 0 && !PrintDiagrams(p, 0)) return false;
  if (s.PrintIt[12] > 0 && !PrintDiagrams(p, 1)) return false;
  return true;
}

QString PrintReportJob(PrintDevice& device, ReportKind kind) {
  St().ProjectInfo.PrintDate = vb::Now();
  // A read error left from earlier work would keep every curve off the
  // diagrams; the job counts only its own.
  St().ErrorCounters.DbErrorCount = 0;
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
