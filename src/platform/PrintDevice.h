#pragma once
// A print job in millimetres: an upright A4 sheet measured from the top-left
// corner of the printable area, x to the right, y downwards. The reports draw
// through this and nothing else; one implementation prints on a system
// printer or into a PDF file, another only records what it is asked to draw
// (tests).
//
// The job starts with the first BeginPage; every later BeginPage ejects the
// sheet before. Colours are colour numbers with red in the low byte.
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

struct PrintFont {
  QString family = QStringLiteral("Arial");
  double points = 8;
  bool bold = false;
  bool italic = false;
  bool strikeOut = false;
  bool underline = false;
};

enum class PrintLineStyle { Solid, Dot };

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;

  // Begins the first page, or ejects the sheet and begins the next one.
  // False when the printer refuses (ErrorText says why).
  virtual bool BeginPage() = 0;
  // Number of the page being drawn, 1 for the first; 0 before it.
  virtual int PageNumber() const = 0;
  // Ends the job: a job without pages writes nothing. False with ErrorText
  // when the job failed; a failed job leaves no half-written file behind.
  virtual bool EndDocument() = 0;
  // Ends the job without printing it (after a failure).
  virtual void AbortDocument() = 0;
  virtual QString ErrorText() const = 0;

  // Size of the printable area in mm.
  virtual double PageWidth() const = 0;
  virtual double PageHeight() const = 0;

  virtual void SetFont(const PrintFont& font) = 0;
  virtual PrintFont Font() const = 0;
  // Width of the text and height of one line in the current font, in mm.
  virtual double TextWidth(const QString& text) const = 0;
  virtual double TextHeight(const QString& text) const = 0;
  // Distance from the top of a line to its baseline in the current font, in
  // mm.
  virtual double TextAscent() const = 0;

  // One line of text whose top-left corner (in the turned frame) lies at
  // (x, y), turned counter-clockwise by angle degrees about that point.
  virtual void Text(double x, double y, const QString& text, int32_t colour, double angle = 0) = 0;
  // A line of the given width in mm.
  virtual void Line(double x1, double y1, double x2, double y2, int32_t colour, double width,
                    PrintLineStyle style = PrintLineStyle::Solid) = 0;
  // A rectangle with an outline of the given width; filled first when fill
  // is given.
  virtual void Box(double x, double y, double w, double h, int32_t outline, double width,
                   std::optional<int32_t> fill) = 0;
  virtual void FilledCircle(double cx, double cy, double radius, int32_t colour) = 0;
  // A picture scaled into the rectangle.
  virtual void Image(double x, double y, double w, double h, const QImage& image) = 0;
};

// A job on the current printer (Printers.h): a system printer, or for the PDF
// pseudo-printer a PDF file at pdfPath. Nothing is sent before the first
// page is begun.
std::unique_ptr<PrintDevice> OpenPrinterDevice(const QString& pdfPath = QString());

// A job that writes a PDF file at path.
std::unique_ptr<PrintDevice> OpenPdfDevice(const QString& path);
