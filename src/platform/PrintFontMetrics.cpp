/*
 * Measures text by building the Qt font, reading its metrics on a tiny image of fixed resolution
 * and scaling the pixels to mm. No printer or open job is needed, and drawing takes its font from
 * the same builder.
 */
#include "platform/PrintFontMetrics.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

// Text is measured at a printer's resolution, where rounding to device
// pixels is far below what a report can show.
constexpr int MeasureDpi = 1200;

const QImage& MeasureSurface() {
  static const QImage surface = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    // An image stores whole dots per metre: 1200 / 25.4 * 1000 rounds to 47244, which reads back
    // as 1200 dpi.
    image.setDotsPerMeterX(qRound(MeasureDpi / MmPerInch * 1000));
    image.setDotsPerMeterY(qRound(MeasureDpi / MmPerInch * 1000));
    return image;
  }();
  return surface;
}

double DeviceToMm(double pixels) {
  return pixels * MmPerInch / MeasureSurface().logicalDpiX();
}

}  // namespace

QFont MakePrintQFont(const PrintFont& font) {
  QFont f(font.family);
  f.setPointSizeF(font.points);
  f.setBold(font.bold);
  f.setItalic(font.italic);
  f.setStrikeOut(font.strikeOut);
  f.setUnderline(font.underline);
  // Kerning and hinting are off so that widths depend as little as possible on the device's
  // resolution.
  f.setKerning(false);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double PrintTextWidthMm(const PrintFont& font, const QString& text) {
  if (text.isEmpty()) return 0;
  const QFontMetricsF metrics(MakePrintQFont(font), &MeasureSurface());
  return DeviceToMm(metrics.horizontalAdvance(text));
}

double PrintLineHeightMm(const PrintFont& font) {
  const QFontMetricsF metrics(MakePrintQFont(font), &MeasureSurface());
  return DeviceToMm(metrics.lineSpacing());
}

double PrintAscentMm(const PrintFont& font) {
  const QFontMetricsF metrics(MakePrintQFont(font), &MeasureSurface());
  return DeviceToMm(metrics.ascent());
}
