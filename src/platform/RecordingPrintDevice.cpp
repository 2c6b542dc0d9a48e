#include "platform/RecordingPrintDevice.h"

#include "platform/PrintFontMetrics.h"

bool RecordingPrintDevice::BeginPage() {
  ++page_;
  PrintCall call;
  call.kind = PrintCall::Kind::BeginPage;
  call.page = page_;
  calls_.push_back(call);
  return true;
}

bool RecordingPrintDevice::EndDocument() {
  PrintCall call;
  call.kind = PrintCall::Kind::EndDocument;
  call.page = page_;
  calls_.push_back(call);
  ended_ = true;
  return true;
}

double RecordingPrintDevice::TextWidth(const QString& text) const { return PrintTextWidthMm(font_, text); }

double RecordingPrintDevice::TextHeight(const QString&) const { return PrintLineHeightMm(font_); }

void RecordingPrintDevice::Text(double x, double y, const QString& text, int32_t colour, double angle) {
  PrintCall call;
  call.kind = PrintCall::Kind::Text;
  call.page = page_;
  call.x = x;
  call.y = y;
  call.text = text;
  call.font = font_;
  call.colour = colour;
  call.angle = angle;
  calls_.push_back(call);
}

void RecordingPrintDevice::Line(double x1, double y1, double x2, double y2, int32_t colour, double width,
                                PrintLineStyle style) {
  PrintCall call;
  call.kind = PrintCall::Kind::Line;
  call.page = page_;
  call.x = x1;
  call.y = y1;
  call.x2 = x2;
  call.y2 = y2;
  call.colour = colour;
  call.width = width;
  call.style = style;
  calls_.push_back(call);
}

void RecordingPrintDevice::Box(double x, double y, double w, double h, int32_t outline, double width,
                               std::optional<int32_t> fill) {
  PrintCall call;
  call.kind = PrintCall::Kind::Box;
  call.page = page_;
  call.x = x;
  call.y = y;
  call.x2 = w;
  call.y2 = h;
  call.colour = outline;
  call.width = width;
  call.fill = fill;
  calls_.push_back(call);
}

void RecordingPrintDevice::FilledCircle(double cx, double cy, double radius, int32_t colour) {
  PrintCall call;
  call.kind = PrintCall::Kind::Circle;
  call.page = page_;
  call.x = cx;
  call.y = cy;
  call.x2 = radius;
  call.colour = colour;
  calls_.push_back(call);
}

void RecordingPrintDevice::Image(double x, double y, double w, double h, const QImage&) {
  PrintCall call;
  call.kind = PrintCall::Kind::Image;
  call.page = page_;
  call.x = x;
  call.y = y;
  call.x2 = w;
  call.y2 = h;
  calls_.push_back(call);
}
