#include "platform/RecordingPrintDevice.h"

bool RecordingPrintDevice::BeginPage() { return false; }
bool RecordingPrintDevice::EndDocument() { return false; }
double RecordingPrintDevice::TextWidth(const QString&) const { return 0; }
double RecordingPrintDevice::TextHeight(const QString&) const { return 0; }
void RecordingPrintDevice::Text(double, double, const QString&, int32_t, double) {}
void RecordingPrintDevice::Line(double, double, double, double, int32_t, double, PrintLineStyle) {}
void RecordingPrintDevice::Box(double, double, double, double, int32_t, double, std::optional<int32_t>) {}
void RecordingPrintDevice::FilledCircle(double, double, double, int32_t) {}
void RecordingPrintDevice::Image(double, double, double, double, const QImage&) {}
