#pragma once
// The two reports and their print commands. The evaluation report is
// printed from the print page, the simulation report from the simulation
// print dialog. Which parts a report holds is chosen by the switches PrintIt
// (part k printed when PrintIt(k) > 0); their order, and which exist at all,
// follow from the measurement configuration and from whether a comparison
// machine is simulated (bASMSim). The value tables cover
// StartAtSet..StopAtSet as the state holds them.
#include <QString>
#include <cstdint>

#include "platform/PrintDevice.h"
#include "printing/ReportPrinter.h"

// The evaluation report: PageCounter := 0, then the parts of the
// configuration in their order. The voltage-only configuration (6) prints
// what its print list offers: the overview, the extreme values and the
// value table of the measured values. False when the device refused a page
// (the report stops there).
bool PrintEvaluation(ReportPrinter& p);

// The simulation report (only while a comparison machine is simulated):
// PageCounter := 0, then parts 14, 15, 5 and 6 by their switches.
bool PrintSimulation(ReportPrinter& p);

// One of the parts 5, 6, 14 or 15 in its two-machine form; other numbers
// print nothing.
bool PrintSimulationSection(ReportPrinter& p, int16_t part);

enum class ReportKind { Evaluation, Simulation };

// One whole job on the device: PrintDate := now, DbErrorCount := 0, the
// report, the end of the document. A failed job is aborted (it leaves no
// file behind). Returns "" or the error text.
QString PrintReportJob(PrintDevice& device, ReportKind kind = ReportKind::Evaluation);

// A job on the current printer; the PDF pseudo-printer writes pdfPath.
// Without a printer nothing is printed and "" returned.
QString PrintReport(ReportKind kind, const QString& pdfPath = QString());

// The print button of the print page or the simulation print dialog: on the
// PDF pseudo-printer it first asks for the PDF file (a cancelled dialog
// prints nothing); then the job runs and a failure is shown as a warning.
// True when a job was printed.
bool PrintReportCommand(ReportKind kind);
inline bool PrintEvaluationCommand() { return PrintReportCommand(ReportKind::Evaluation); }
inline bool PrintSimulationCommand() { return PrintReportCommand(ReportKind::Simulation); }
