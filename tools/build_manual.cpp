// Build tool: lays out the manual from its HTML source and writes it as a PDF
// file beside the program (LANGUAGES/Documentation_*.pdf).
//
//   build_manual <source.html> <output.pdf>
//
// The pictures the source names (<img src="name.png">) are read from the
// source's folder. The output is written beside its place and renamed into it
// only when complete. Runs without a display (QT_QPA_PLATFORM=offscreen).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

namespace {

int Fail(const QString& text) {
  std::fprintf(stderr, "build_manual: %s\n", text.toLocal8Bit().constData());
  return 1;
}

// The document's title: the text of its <title> element.
QString TitleOf(const QString& html) {
  const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  const auto m = re.match(html);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) return Fail(QStringLiteral("usage: build_manual <source.html> <output.pdf>"));
  const QString sourcePath = QString::fromLocal8Bit(argv[1]);
  const QString outPath = QString::fromLocal8Bit(argv[2]);
  QFile file(sourcePath);
  if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("cannot read ") + sourcePath);
  const QString html = QString::fromUtf8(file.readAll());
  const QDir sourceDir = QFileInfo(sourcePath).absoluteDir();

  QTextDocument doc;
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(10);
  doc.setDefaultFont(font);
  doc.setDefaultStyleSheet(QStringLiteral(
      "h1 { font-size: 22pt; } h2 { font-size: 15pt; color: #1f3f6f; } h3 { font-size: 12pt; } "
      "table { border-collapse: collapse; } th { background-color: #e4e8ee; } "
      "code { font-family: 'Liberation Mono'; }"));
  doc.setBaseUrl(QUrl::fromLocalFile(sourceDir.absolutePath() + QStringLiteral("/")));

  // Every picture is loaded here, so a missing one stops the build.
  const QRegularExpression img(QStringLiteral("<img[^>]*\\bsrc=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
  for (auto it = img.globalMatch(html); it.hasNext();) {
    const QString name = it.next().captured(1);
    const QImage picture(sourceDir.filePath(name));
    if (picture.isNull()) return Fail(QStringLiteral("cannot read the picture ") + sourceDir.filePath(name));
    doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
  }
  doc.setHtml(html);

  const QString tmpPath = outPath + QStringLiteral(".tmp");
  QFile::remove(tmpPath);
  {
    QPdfWriter writer(tmpPath);
    writer.setTitle(TitleOf(html));
    writer.setCreator(QStringLiteral("KORVELTA"));
    writer.setResolution(300);
    // The text document's printing adds its own margin of 2 cm around the
    // text and the page number below it.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(5, 3, 3, 3), QPageLayout::Millimeter));
    doc.print(&writer);
  }
  if (!QFileInfo(tmpPath).isFile() || QFileInfo(tmpPath).size() == 0)
    return Fail(QStringLiteral("cannot write ") + tmpPath);
  QFile::remove(outPath);
  if (!QFile::rename(tmpPath, outPath)) return Fail(QStringLiteral("cannot write ") + outPath);
  return 0;
}
