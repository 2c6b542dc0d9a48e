/*
 * Stores page starts, drawing calls and the job's end as entries in call order, each with its page
 * number, so tests can check a layout without a printer. Setting a font makes no entry; the
 * current font serves for measuring and is copied into each text entry.
 */
#include "platform/RecordingPrintDevice.h"

#include "platform/PrintFontMetrics.h"

// The returned reference holds only until the next Record, which may move the vector's storage, so
// callers fill in the remaining fields at once.
PrintCall& RecordingPrintDevice::Record(PrintCall::Kind kind, double x, double y, double x2, double y2) {
  PrintCall call;
  call.kind = kind;
  call.page = page_;
  call.x = x;
  call.y = y;
  call.x2 = x2;
  call.y2 = y2;
  calls_.push_back(call);
  return calls_.back();
}

bool RecordingPrintDevice::BeginPage() {
  // Raised first, so that the entry bears the new page's number, 1 for the first.
  ++page_;
  Record(PrintCall::Kind::BeginPage);
  return true;
}

bool RecordingPrintDevice::EndDocument() {
  Record(PrintCall::Kind::EndDocument);
  ended_ = true;
  return true;
}

double RecordingPrintDevice::TextWidth(const QString& text) const { return PrintTextWidthMm(font_, text); }

double RecordingPrintDevice::TextHeight(const QString&) const { return PrintLineHeightMm(font_); }
double RecordingPrintDevice::TextAscent() const { return PrintAscentMm(font_); }

void RecordingPrintDevice::Text(double x, double y, const QString& text, int32_t colour, double angle) {
  // Empty text is recorded too, though the painting device skips it.
  PrintCall& call = Record(PrintCall::Kind::Text, x, y);
  call.text = text;
  call.font = font_;
  call.colour = colour;
  call.angle = angle;
}

void RecordingPrintDevice::Line(double x1, double y1, double x2, double y2, int32_t colour, double width,
                                PrintLineStyle style) {
  PrintCall& call = Record(PrintCall::Kind::Line, x1, y1, x2, y2);
  call.colour = colour;
  call.width = width;
  call.style = style;
}

void RecordingPrintDevice::Box(double x, double y, double w, double h, int32_t outline, double width,
                               std::optional<int32_t> fill) {
  PrintCall& call = Record(PrintCall::Kind::Box, x, y, w, h);
  call.colour = outline;
  call.width = width;
  call.fill = fill;
}

void RecordingPrintDevice::FilledCircle(double cx, double cy, double radius, int32_t colour) {
  Record(PrintCall::Kind::Circle, cx, cy, radius).colour = colour;
}

void RecordingPrintDevice::Image(double x, double y, double w, double h, const QImage&) {
  // Only place and size are kept, not the picture.
  Record(PrintCall::Kind::Image, x, y, w, h);
}
