/*
 * Runs a report job from the print command down to the single sections. The command settles the
 * PDF path, a device is opened for it, and the sections draw on it through one ReportPrinter. That
 * printer's CurrentY carries the position from section to section. Errors travel back up as text,
 * where an empty string means no error.
 */
#include "printing/ProvisionalReport.h"

#include <QDir>
#include <QFileInfo>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/VbRuntime.h"
#include "printing/PrintPrimitives.h"
#include "printing/ReportSections.h"

namespace {

// The current position as the report hands it from one section to the next.
double Here(const ReportPrinter& p) { return static_cast<float>(p.CurrentY); }

// An empty result would read as success to the callers, so a device without a text of its own gets
// the general failure message.
QString FailureText(const PrintDevice& device) {
  const QString text = device.ErrorText();
  return text.isEmpty() ? LT(u"PrintMessages", u"Failed") : text;
}

}  // namespace

bool PrintReportSections(ReportPrinter& p) {
  auto& s = St();
  // Must come before the first page: PrinterStartPage takes 0 to mean that there is no earlier
  // sheet to eject.
  s.PageCounter = 0;
  if (s.iNetConfIndex < 0 || s.iNetConfIndex > 5) return true;
  auto page = [&p]() {
    if (!PrinterStartPage(p)) return false;
    PrintPageHeader(p);
    return true;
  };
  if (s.PrintIt[0] > 0) {
    if (!page()) return false;
    PrintGeneralData(p, Here(p));
    // Here is read again because the section before has moved CurrentY; the setup starts where the
    // general data ended.
    PrintMeasurementSetup(p, Here(p));
  }
  if (s.PrintIt[1] > 0) {
    if (!page()) return false;
    PrintExtremeValues(p, Here(p));
  }
  if (s.PrintIt[2] > 0) {
    if (!page()) return false;
    PrintEnergyBalance(p, Here(p));
  }
  return true;
}

QString PrintReportJob(PrintDevice& device) {
  St().ProjectInfo.PrintDate = vb::Now();
  ReportPrinter p(device);
  if (!PrintReportSections(p)) {
    // Only a job stopped in its sections is aborted here; a failing EndDocument just reports its
    // text.
    device.AbortDocument();
    return FailureText(device);
  }
  if (!device.EndDocument()) return FailureText(device);
  return {};
}

QString PrintProvisionalReport(const QString& pdfPath) {
  if (!PrinterAvailable()) return {};
  std::unique_ptr<PrintDevice> device = OpenPrinterDevice(pdfPath);
  if (!device) return {};
  return PrintReportJob(*device);
}

bool PrintEvaluationCommand() {
  // Stays empty for a printer that is not the PDF one.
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
    // Only a name without any suffix is extended: "report" becomes "report.pdf", while
    // "report.txt" is kept. This comes before the overwrite question so that the question concerns
    // the name really written.
    if (QFileInfo(pdfPath).suffix().isEmpty()) pdfPath += QStringLiteral(".pdf");
    if (QFileInfo::exists(pdfPath) && !AskOverwrite(QDir::toNativeSeparators(pdfPath))) return false;
  }
  const QString error = PrintProvisionalReport(pdfPath);
  if (!error.isEmpty()) {
    ShowWarning(error);
    return false;
  }
  return true;
}
