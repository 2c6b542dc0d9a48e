#pragma once
// A print device that keeps every drawing call instead of printing it, with
// text measured in the same fonts as on paper. Tests read the calls back.
#include <QString>
#include <vector>

#include "platform/PrintDevice.h"

struct PrintCall {
  enum class Kind { BeginPage, Text, Line, Box, Circle, Image, EndDocument };
  Kind kind = Kind::Text;
  int page = 0;
  double x = 0, y = 0;    // Text: top-left; Line: start; Box/Image: corner; Circle: centre
  double x2 = 0, y2 = 0;  // Line: end; Box/Image: width and height; Circle: radius in x2
  QString text;
  PrintFont font;         // Text: the font it was printed in
  int32_t colour = 0;     // Text, Line, Circle: colour; Box: outline
  std::optional<int32_t> fill;
  double width = 0;       // Line, Box: pen width in mm
  double angle = 0;       // Text
  PrintLineStyle style = PrintLineStyle::Solid;
};

class RecordingPrintDevice : public PrintDevice {
 public:
  bool BeginPage() override;
  int PageNumber() const override { return page_; }
  bool EndDocument() override;
  void AbortDocument() override { aborted_ = true; }
  QString ErrorText() const override { return {}; }
  double PageWidth() const override { return 210.0 - 2 * 4.23; }
  double PageHeight() const override { return 297.0 - 2 * 4.23; }
  void SetFont(const PrintFont& font) override { font_ = font; }
  PrintFont Font() const override { return font_; }
  double TextWidth(const QString& text) const override;
  double TextHeight(const QString& text) const override;
  double TextAscent() const override;
  void Text(double x, double y, const QString& text, int32_t colour, double angle = 0) override;
  void Line(double x1, double y1, double x2, double y2, int32_t colour, double width,
            PrintLineStyle style = PrintLineStyle::Solid) override;
  void Box(double x, double y, double w, double h, int32_t outline, double width,
           std::optional<int32_t> fill) override;
  void FilledCircle(double cx, double cy, double radius, int32_t colour) override;
  void Image(double x, double y, double w, double h, const QImage& image) override;

  const std::vector<PrintCall>& Calls() const { return calls_; }
  bool Ended() const { return ended_; }
  bool Aborted() const { return aborted_; }

 private:
  // Appends a call of this kind on the current page with its coordinates.
  PrintCall& Record(PrintCall::Kind kind, double x = 0, double y = 0, double x2 = 0, double y2 = 0);

  std::vector<PrintCall> calls_;
  PrintFont font_;
  int page_ = 0;
  bool ended_ = false;
  bool aborted_ = false;
};
