#include "platform/PrintDevice.h"

std::unique_ptr<PrintDevice> OpenPrinterDevice(const QString&) { return nullptr; }
std::unique_ptr<PrintDevice> OpenPdfDevice(const QString&) { return nullptr; }
