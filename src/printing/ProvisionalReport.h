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
// their PrintIt switch is above 0; in configurations 2 and 5 part 13 (data of
// machine I) follows part 0 on its page, or begins that page when part 0 is
// off, unless part 14 is in force (PrintIt(14) with bASMSim); after part 2,
// in configurations 2 and 5, part 4 (utilisation of machine I) unless part 15
// is in force (PrintIt(15) with bASMSim); then the value tables of
// StartAtSet..StopAtSet (PrintEvaluationValueTables: in configurations 0 to 2
// part 3, in 2 and 5 part 5 and, with bASMSim, part 6); configuration 6
// prints nothing. False when
// the device refused a page (it stops there). Last, in every configuration
// 0 to 5, part 11 (a single diagram per quantity chosen for printing) and
// part 12 (the overall diagram), each on pages of their own.
bool PrintReportSections(ReportPrinter& p);

// One whole job on the device: PrintDate := now, DbErrorCount := 0, the
// sections, the end of the document. A failed job is aborted (it leaves no file behind). Returns "" or
// the error text.
QString PrintReportJob(PrintDevice& device);

// A job on the current printer; the PDF pseudo-printer writes pdfPath.
// Without a printer nothing is printed and "" returned.
QString PrintProvisionalReport(const QString& pdfPath = QString());

// The print button of the print page: on the PDF pseudo-printer it first asks
// for the PDF file (a cancelled dialog prints nothing); then the job runs and
// a failure is shown in a message box. True when a job was printed.
bool PrintEvaluationCommand();
