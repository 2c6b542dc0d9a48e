#pragma once
// The print command of the evaluation report for the sections printed so far
// (project overview and measurement, extreme values, energy balance), in the
// report's order and by the project's print choices.
#include <QString>

#include "platform/PrintDevice.h"
#include "printing/ReportPrinter.h"

// Prints the chosen sections on the printer, each part on a page of its own:
// PageCounter := 0; in configurations 0 to 5 part 0 (overview and
// measurement), part 1 (extreme values) and part 2 (energy balance) when
// their PrintIt switch is above 0; configuration 6 prints nothing. False when
// the device refused a page (it stops there).
bool PrintReportSections(ReportPrinter& p);

// One whole job on the device: PrintDate := now, the sections, the end of the
// document. A failed job is aborted (it leaves no file behind). Returns "" or
// the error text.
QString PrintReportJob(PrintDevice& device);

// A job on the current printer; the PDF pseudo-printer writes pdfPath.
// Without a printer nothing is printed and "" returned.
QString PrintProvisionalReport(const QString& pdfPath = QString());

// The print button of the print page: on the PDF pseudo-printer it first asks
// for the PDF file (a cancelled dialog prints nothing); then the job runs and
// a failure is shown in a message box. True when a job was printed.
bool PrintEvaluationCommand();
