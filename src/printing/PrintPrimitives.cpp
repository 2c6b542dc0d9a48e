#include "printing/PrintPrimitives.h"

bool PrinterStartPage(ReportPrinter&) { return false; }
void PrintPageHeader(ReportPrinter&) {}
void PrintSectionTitle(ReportPrinter&, double, const QString&, bool) {}
void PrinterFillBox(ReportPrinter&, double, double, double, double, std::optional<int32_t>) {}
void PrinterLine(ReportPrinter&, double, double, double, double, int32_t) {}
float PrinterSetFont(ReportPrinter&, int16_t, const QString&, std::optional<int16_t>, std::optional<double>) {
  return 0;
}
void PrinterText(ReportPrinter&, const QString&, double, double, std::optional<int16_t>, std::optional<double>,
                 std::optional<int32_t>, std::optional<double>, std::optional<double>) {}
void PrintWrappedText(ReportPrinter&, const QString&, double, double, std::optional<double>,
                      std::optional<double>, std::optional<int16_t>, std::optional<double>,
                      std::optional<int32_t>) {}
