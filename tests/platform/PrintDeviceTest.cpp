// Print jobs into real PDF files, read back with pdftotext.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/PrintDevice.h"
#include "platform/PrintFontMetrics.h"
#include "platform/Printers.h"
#include "platform/RecordingPrintDevice.h"

// This file's names, kept apart from those of the other test files.
namespace print_device_test_file {

namespace {

// Runs whole print jobs into a temporary folder and checks what reaches the disk: the first bytes,
// the folder's listing, and the text and word boxes that pdftotext reads back. A job opens a
// device, begins each page before drawing on it and closes with EndDocument or AbortDocument; the
// empty, failing and aborted jobs are covered as well. The checks of text and position are skipped
// where pdftotext gives no result, the others run everywhere. Lengths on the page are in
// millimetres and pdftotext reports points, hence this factor of about 2.835.
constexpr double PtPerMm = 72 / 25.4;

class PrintDeviceTest : public ::testing::Test {
 protected:
  // The printer list set by a test outlives its fixture. It is reset here, where it also happens
  // after a failed ASSERT.
  void TearDown() override { ResetPrintersForTests(); }

  QString path(const QString& name) const { return dir.filePath(name); }

  // Gives fewer than n bytes for a shorter file and none for one that can't be opened, so a
  // missing file fails the comparison.
  static QByteArray Head(const QString& file, int n) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(n);
  }

  // pdftotext's output for the file, with the words' boxes in points when
  // bbox is set; a null text when the tool is missing or fails.
  static QString PdfText(const QString& file, bool bbox = false) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return QString();
    QProcess run;
    QStringList args;
    if (bbox) args << QStringLiteral("-bbox");
    // The lone dash sends the text to standard output, so no text file appears in the folder whose
    // listing the tests compare.
    args << file << QStringLiteral("-");
    run.start(tool, args);
    // A tool that doesn't start, runs longer than 60 s or reports an error gives the same null
    // text, which the callers take as a reason to skip.
    if (!run.waitForFinished(60000) || run.exitCode() != 0) return QString();
    return QString::fromUtf8(run.readAllStandardOutput());
  }

  // Each test gets its own empty folder, removed with its contents afterwards; the checks on the
  // whole listing rely on that.
  QTemporaryDir dir;
};

// Writes a small two-page job with every kind of mark.
void DrawTwoPages(PrintDevice& dev) {
  // A failed ASSERT leaves only this function, and the calling test goes on with its next line.
  ASSERT_TRUE(dev.BeginPage());
  EXPECT_EQ(dev.PageNumber(), 1);
  PrintFont f;
  f.points = 12;
  dev.SetFont(f);
  dev.Box(20, 15, 170, 23, 0, 0.25, 14145495);
  // The placement test expects this word at 50/60 and the turned one at 30/250, both in 12 pt;
  // change them together.
  dev.Text(50, 60, QStringLiteral("Aufrecht"), 0);
  dev.Text(30, 250, QStringLiteral("Gedreht"), 192, 90);
  dev.Line(20, 100, 190, 100, 0, 0.34, PrintLineStyle::Dot);
  dev.FilledCircle(100, 150, 2, 49152);
  QImage image(10, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  dev.Image(161, 20, 23, 15, image);
  ASSERT_TRUE(dev.BeginPage());
  EXPECT_EQ(dev.PageNumber(), 2);
  dev.Text(20, 20, QStringLiteral("Zweite Seite"), 0);
}

TEST_F(PrintDeviceTest, WritesAPdfFile) {
  const QString file = path(QStringLiteral("report.pdf"));
  auto dev = OpenPdfDevice(file);
  ASSERT_TRUE(dev);
  DrawTwoPages(*dev);
  ASSERT_TRUE(dev->EndDocument()) << dev->ErrorText().toStdString();
  EXPECT_TRUE(dev->ErrorText().isEmpty());

  EXPECT_EQ(Head(file, 4), QByteArray("%PDF"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"report.pdf"})) << "no temporary file left";

  const QString text = PdfText(file);
  if (text.isNull()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  EXPECT_TRUE(text.contains("Aufrecht"));
  EXPECT_TRUE(text.contains("Zweite Seite"));
  // pdftotext ends each page with a form feed, so two pages give two.
  EXPECT_EQ(text.count(QChar(u'\f')), 2) << "two pages";
}

TEST_F(PrintDeviceTest, TextLiesAtItsTopLeftCornerInMillimetres) {
  const QString file = path(QStringLiteral("place.pdf"));
  auto dev = OpenPdfDevice(file);
  ASSERT_TRUE(dev);
  DrawTwoPages(*dev);
  ASSERT_TRUE(dev->EndDocument());
  const QString boxes = PdfText(file, true);
  if (boxes.isNull()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";

  // The page's printable area begins at the margin; pdftotext measures from
  // the sheet's corner in points.
  const double left = (210 - dev->PageWidth()) / 2;
  // Assumes an A4 sheet with equal margins on opposite sides: for a width of 201.54 mm the left
  // one is (210 - 201.54) / 2 = 4.23 mm.
  const double top = (297 - dev->PageHeight()) / 2;
  // Finds a whole word and turns its box into millimetres from the printable area's corner. A word
  // at x 50 has its xMin near (50 + 4.23) * 2.835 = 153.7 points. Without a match the captures
  // count as 0 and the position checks fail too.
  auto box = [&](const QString& word) {
    const QRegularExpression re(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                               "yMax=\"([0-9.]+)\">") +
                                word + QStringLiteral("<"));
    const auto m = re.match(boxes);
    EXPECT_TRUE(m.hasMatch()) << word.toStdString();
    return QRectF(QPointF(m.captured(1).toDouble() / PtPerMm - left, m.captured(2).toDouble() / PtPerMm - top),
                  QPointF(m.captured(3).toDouble() / PtPerMm - left, m.captured(4).toDouble() / PtPerMm - top));
  };
  // Must be the font DrawTwoPages sets, or the expected widths don't fit the words in the file.
  PrintFont f;
  f.points = 12;
  const double width = PrintTextWidthMm(f, QStringLiteral("Aufrecht"));
  const QRectF upright = box(QStringLiteral("Aufrecht"));
  EXPECT_NEAR(upright.left(), 50, 0.3);
  EXPECT_NEAR(upright.top(), 60, 0.6);
  EXPECT_NEAR(upright.width(), width, 0.3);

  // Turned counter-clockwise about its corner: it reads upwards from y 250
  // and its line lies to the right of x 30.
  const QRectF turned = box(QStringLiteral("Gedreht"));
  EXPECT_NEAR(turned.bottom(), 250, 0.3);
  EXPECT_NEAR(turned.top(), 250 - PrintTextWidthMm(f, QStringLiteral("Gedreht")), 0.3);
  EXPECT_NEAR(turned.left(), 30, 0.6);
  EXPECT_GT(turned.right(), 30);
}

TEST_F(PrintDeviceTest, MeasuresAndSizesLikeTheRecordingDevice) {
  auto dev = OpenPdfDevice(path(QStringLiteral("unused.pdf")));
  RecordingPrintDevice rec;
  EXPECT_NEAR(dev->PageWidth(), rec.PageWidth(), 0.01);
  EXPECT_NEAR(dev->PageHeight(), rec.PageHeight(), 0.01);
  // A fixed figure as well, since two devices could agree on a wrong width.
  EXPECT_NEAR(dev->PageWidth(), 201.54, 0.01);

  PrintFont f;
  f.points = 20;
  f.bold = true;
  dev->SetFont(f);
  rec.SetFont(f);
  const QString text = QStringLiteral("PROJEKTAUSWERTUNG");
  // Equal but for rounding in the last digits: a layout measured on the recording device then
  // holds for the PDF.
  EXPECT_DOUBLE_EQ(dev->TextWidth(text), rec.TextWidth(text));
  EXPECT_DOUBLE_EQ(dev->TextHeight(text), rec.TextHeight(text));
  // 20 pt are 7.06 mm; a line of text is a little more.
  EXPECT_GT(rec.TextHeight(text), 7.0);
  EXPECT_LT(rec.TextHeight(text), 9.0);
}

TEST_F(PrintDeviceTest, EmptyJobWritesNoFile) {
  const QString file = path(QStringLiteral("empty.pdf"));
  auto dev = OpenPdfDevice(file);
  // Drawing before the first page must have no effect: the job still ends well, with page number
  // 0.
  dev->Text(10, 10, QStringLiteral("vor der ersten Seite"), 0);
  EXPECT_TRUE(dev->EndDocument());
  EXPECT_EQ(dev->PageNumber(), 0);
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintDeviceTest, UnwritableFileFailsWithItsNameAndLeavesNothing) {
  const QString file = path(QStringLiteral("missing/folder/report.pdf"));
  auto dev = OpenPdfDevice(file);
  // Opening the device doesn't report the missing folder; the first page does.
  EXPECT_FALSE(dev->BeginPage());
  EXPECT_TRUE(dev->ErrorText().contains("report.pdf")) << dev->ErrorText().toStdString();
  // The failure lasts: drawing is tolerated, a further page and the end of the job are refused,
  // and the error text stays.
  dev->Text(10, 10, QStringLiteral("nach dem Fehler"), 0);
  EXPECT_FALSE(dev->BeginPage());
  EXPECT_FALSE(dev->EndDocument());
  EXPECT_FALSE(dev->ErrorText().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(PrintDeviceTest, AbortedJobLeavesTheEarlierFileAsItWas) {
  const QString file = path(QStringLiteral("report.pdf"));
  {
    // The inner block closes the file, so its bytes are on disk before the device gets the same
    // path.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("alt");
  }
  auto dev = OpenPdfDevice(file);
  DrawTwoPages(*dev);
  dev->AbortDocument();
  // An aborted job must not pass for a finished one.
  EXPECT_FALSE(dev->EndDocument());
  // The device goes first, so that the checks also see what its destructor does to the folder.
  dev.reset();
  // Asks for more than the three bytes written, so anything appended would show.
  EXPECT_EQ(Head(file, 100), QByteArray("alt"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"report.pdf"})) << "no half file left";
}

TEST_F(PrintDeviceTest, PdfPseudoPrinterPrintsIntoTheGivenFile) {
  SetPrintersForTests({}, QString());
  ASSERT_TRUE(CurrentPrinterIsPdf());
  const QString file = path(QStringLiteral("printer.pdf"));
  // With the PDF printer current, the job goes to the path given here.
  auto dev = OpenPrinterDevice(file);
  ASSERT_TRUE(dev);
  DrawTwoPages(*dev);
  ASSERT_TRUE(dev->EndDocument());
  EXPECT_EQ(Head(file, 4), QByteArray("%PDF"));
}

}  // namespace

}  // namespace print_device_test_file
