/*
 * Turns drawing calls given in millimetres into QPainter calls in device pixels, for either a
 * system printer or an A4 PDF file. The constructor only prepares the target; the first BeginPage
 * opens it together with the painter, drawing calls follow, and EndDocument or AbortDocument
 * finishes the job. Both targets share one painter and one pointer to the paged device, so they
 * differ only in setup, opening, ejecting, ending and error texts. A failure sets a flag that is
 * not cleared again: from then on new pages, drawing and a successful end are refused.
 */
#include "platform/PrintDevice.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "platform/Colours.h"
#include "platform/DatabaseFiles.h"
#include "platform/PlatformTexts.h"
#include "platform/PrintFontMetrics.h"
#include "platform/Printers.h"

namespace {

// Resolution of the PDF files: the same as the text is measured at.
constexpr int PdfDpi = 1200;
// Margins of the PDF page, like those of a usual printer's printable area.
constexpr double PdfMarginMm = 4.23;

// The job on a QPrinter (a system printer) or a QPdfWriter (a PDF file). The
// device is opened with the first page, so a job without pages sends or
// writes nothing. A PDF is written into a temporary file next to its target
// and takes the target's place only when the job ends well.
class QtPrintDevice : public PrintDevice {
 public:
  // A PDF file at path.
  explicit QtPrintDevice(const QString& path) : pdfPath_(path) {
    file_ = std::make_unique<QSaveFile>(path);
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setResolution(PdfDpi);
    writer_->setCreator(QStringLiteral("KORVELTA"));
    // Leaves 210 - 2 * 4.23 = 201.54 mm by 288.54 mm to draw on, the page size the recording
    // device reports too.
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(PdfMarginMm, PdfMarginMm, PdfMarginMm, PdfMarginMm),
                                       QPageLayout::Millimeter));
    paged_ = writer_.get();
  }

  // The system printer of this name.
  QtPrintDevice(const QString& printerName, bool) : printerName_(printerName) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPrinterName(printerName);
    printer_->setPageSize(QPageSize(QPageSize::A4));
    printer_->setPageOrientation(QPageLayout::Portrait);
    printer_->setColorMode(QPrinter::Color);
    printer_->setDocName(QStringLiteral("KORVELTA"));
    paged_ = printer_.get();
  }

  // A job dropped halfway is aborted, so a partial PDF does not replace its target. After
  // EndDocument the painter is inactive and nothing is left to do here.
  ~QtPrintDevice() override {
    if (painter_.isActive()) AbortDocument();
  }

  bool BeginPage() override {
    if (failed_) return false;
    if (page_ == 0) {
      if (!Open()) return false;
    } else {
      const bool next = writer_ ? writer_->newPage() : printer_->newPage();
      if (!next) return Fail(DeviceError());
    }
    // Counted only after success, so 0 means that the device has not been opened yet.
    ++page_;
    return true;
  }

  int PageNumber() const override { return page_; }

  bool EndDocument() override {
    if (failed_) return false;
    if (page_ == 0) return true;
    // The painter ends before the commit, because the writer completes the PDF only then.
    const bool ended = painter_.end();
    if (writer_) {
      if (!ended || !db::CommitSavedFile(*file_)) {
        // Read before cancelWriting, which puts an error of its own in place.
        const QString reason = FileReason();
        file_->cancelWriting();
        return Fail(FileError(reason));
      }
      return true;
    }
    if (!ended || printer_->printerState() == QPrinter::Error) return Fail(DeviceError());
    return true;
  }

  void AbortDocument() override {
    // Comes before the painter ends, since ending it would hand the job over for printing.
    if (printer_ && painter_.isActive()) printer_->abort();
    if (painter_.isActive()) painter_.end();
    if (file_) file_->cancelWriting();
    // The error text stays as it is, so ErrorText still tells of a failure that led here.
    failed_ = true;
  }

  QString ErrorText() const override { return error_; }

  double PageWidth() const override { return PrintableMm().width(); }
  double PageHeight() const override { return PrintableMm().height(); }

  void SetFont(const PrintFont& font) override { font_ = font; }
  PrintFont Font() const override { return font_; }
  // Measured without the painter, so a report can lay out its text before the first page is begun.
  double TextWidth(const QString& text) const override { return PrintTextWidthMm(font_, text); }
  double TextHeight(const QString&) const override { return PrintLineHeightMm(font_); }
  double TextAscent() const override { return PrintAscentMm(font_); }

  void Text(double x, double y, const QString& text, int32_t colour, double angle) override {
    if (!Drawing() || text.isEmpty()) return;
    // Bound to the paged device so that points become its pixels: 8 points at 1200 dpi are about
    // 133 pixels.
    const QFont font(MakePrintQFont(font_), paged_);
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(ColourFromNumber(colour));
    painter_.translate(Px(x), Px(y));
    // QPainter turns clockwise for positive angles, the interface counter-clockwise.
    if (angle != 0) painter_.rotate(-angle);
    const QFontMetricsF metrics(font, paged_);
    // drawText expects the baseline, so the text moves down by the ascent within the turned frame.
    // At 90 degrees the text runs upwards and its baseline lies to the right of x by the ascent.
    painter_.drawText(QPointF(0, metrics.ascent()), text);
    painter_.restore();
  }

  void Line(double x1, double y1, double x2, double y2, int32_t colour, double width,
            PrintLineStyle style) override {
    if (!Drawing()) return;
    painter_.save();
    painter_.setPen(Pen(colour, width, style == PrintLineStyle::Dot ? Qt::DotLine : Qt::SolidLine));
    painter_.drawLine(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2)));
    painter_.restore();
  }

  void Box(double x, double y, double w, double h, int32_t outline, double width,
           std::optional<int32_t> fill) override {
    if (!Drawing()) return;
    const QRectF rect(QPointF(Px(x), Px(y)), QPointF(Px(x + w), Px(y + h)));
    painter_.save();
    // Filled first, as the fill would otherwise cover the inner half of the outline. Normalizing
    // lets a negative width or height span the same area from the opposite corner.
    if (fill) painter_.fillRect(rect.normalized(), ColourFromNumber(*fill));
    painter_.setBrush(Qt::NoBrush);
    painter_.setPen(Pen(outline, width, Qt::SolidLine));
    painter_.drawRect(rect.normalized());
    painter_.restore();
  }

  void FilledCircle(double cx, double cy, double radius, int32_t colour) override {
    if (!Drawing()) return;
    painter_.save();
    // An outline would widen the circle by half the pen's width.
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ColourFromNumber(colour));
    painter_.drawEllipse(QPointF(Px(cx), Px(cy)), Px(radius), Px(radius));
    painter_.restore();
  }

  void Image(double x, double y, double w, double h, const QImage& image) override {
    if (!Drawing() || image.isNull()) return;
    painter_.drawImage(QRectF(Px(x), Px(y), Px(w), Px(h)), image);
  }

 private:
  // Opens the target and starts the painter on it, called by BeginPage for the first page only. If
  // the painter cannot start on an opened file, the file is cancelled so that nothing reaches the
  // target.
  bool Open() {
    if (writer_) {
      if (!file_->open(QIODevice::WriteOnly)) return Fail(FileError(FileReason()));
      if (!painter_.begin(writer_.get())) {
        const QString reason = FileReason();
        file_->cancelWriting();
        return Fail(FileError(reason));
      }
    } else {
      if (!printer_->isValid() || !painter_.begin(printer_.get())) return Fail(DeviceError());
    }
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
  }

  bool Fail(const QString& text) {
    error_ = text;
    failed_ = true;
    return false;
  }

  QString FileError(const QString& reason) const {
    // The two-argument arg fills both places in one pass, so a path that contains %1 or %2 is not
    // altered.
    return PlatformText(PlatformTextId::PrintFileCannotWrite).arg(QDir::toNativeSeparators(pdfPath_), reason);
  }

  // Why the PDF file could not be written, in the program's words.
  QString FileReason() const { return FileWriteReason(file_->error(), pdfPath_); }

  QString DeviceError() const {
    if (writer_) return FileError(FileReason());
    return PlatformText(PlatformTextId::PrinterCannotPrint).arg(printerName_);
  }

  // False before the first page, after the end and after a failure; drawing calls then do nothing.
  bool Drawing() const { return painter_.isActive() && !failed_; }

  QRectF PrintableMm() const { return paged_->pageLayout().paintRect(QPageLayout::Millimeter); }

  // A length in mm as device pixels.
  double Px(double mm) const { return mm * paged_->logicalDpiX() / MmPerInch; }

  // Flat caps end a line exactly at its points and mitred joins keep box corners square. At 1200
  // dpi a width of 0.2 mm gives about 9.4 pixels; a width of 0 gives Qt's one-pixel pen.
  QPen Pen(int32_t colour, double widthMm, Qt::PenStyle style) const {
    QPen pen(ColourFromNumber(colour));
    pen.setWidthF(Px(widthMm));
    pen.setStyle(style);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
  }

  QString pdfPath_;
  QString printerName_;
  // The file before the writer that writes into it.
  std::unique_ptr<QSaveFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPrinter> printer_;
  // Not owned: points to writer_ or printer_, whichever the constructor made.
  QPagedPaintDevice* paged_ = nullptr;
  // Declared after the devices so that it is destroyed before the one it paints on.
  QPainter painter_;
  PrintFont font_;
  QString error_;
  int page_ = 0;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<PrintDevice> OpenPrinterDevice(const QString& pdfPath) {
  // A maker that returns null falls through to the current printer.
  if (std::unique_ptr<PrintDevice> stand = PrintDeviceForTests(pdfPath)) return stand;
  if (CurrentPrinterIsPdf()) return OpenPdfDevice(pdfPath);
  // The second argument only selects the printer constructor; a string alone would pick the PDF
  // one.
  return std::make_unique<QtPrintDevice>(CurrentPrinterName(), true);
}

std::unique_ptr<PrintDevice> OpenPdfDevice(const QString& path) { return std::make_unique<QtPrintDevice>(path); }
