#include "printing/ComparisonSections.h"

void PrintCompareHeader(ReportPrinter& p, double y, double, double) { p.CurrentY = static_cast<float>(y + 6.5); }
void PrintMachinesData(ReportPrinter& p, double y) { p.CurrentY = static_cast<float>(y + 118); }
void PrintSimEnergyBalance(ReportPrinter& p, double y) { p.CurrentY = static_cast<float>(y); }
void PrintSimCharacteristicValues(ReportPrinter& p, double y) { p.CurrentY = static_cast<float>(y); }
