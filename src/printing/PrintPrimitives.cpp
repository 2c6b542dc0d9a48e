#include "printing/PrintPrimitives.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/LangText.h"
#include "core/LongOperation.h"
#include "core/ProgramState.h"
#include "platform/VbRuntime.h"

namespace {

constexpr int16_t StyleBold = 8;
constexpr int16_t StyleItalic = 4;
constexpr int16_t StyleStrikeOut = 2;
constexpr int16_t StyleUnderline = 1;

constexpr double DefaultPoints = 8;
// The smallest font size a text is printed in.
constexpr double MinimumPoints = 1;

const QString Ellipsis = QStringLiteral("...");

// The characters after which a wrapped line may break.
bool IsBreakCharacter(QChar c) { return QStringView(u" .,;:!?-+").contains(c); }

// The length of the longest start of `line` no wider than `width` in the
// device's current font. Only starts up to about twice that length are
// measured, so the time depends on the column, not on the line's length.
qsizetype FittingLength(const PrintDevice& dev, QStringView line, double width) {
  qsizetype fits = 0;
  qsizetype tooWide = 0;
  for (qsizetype probe = 64;; probe *= 2) {
    const qsizetype n = std::min(probe, line.size());
    if (dev.TextWidth(line.left(n).toString()) > width) {
      tooWide = n;
      break;
    }
    fits = n;
    if (n == line.size()) return n;
  }
  while (tooWide - fits > 1) {
    const qsizetype mid = fits + (tooWide - fits) / 2;
    if (dev.TextWidth(line.left(mid).toString()) > width)
      tooWide = mid;
    else
      fits = mid;
  }
  return fits;
}

// The small picture in the header's lower left corner: a sine wave for the
// measurements on a net, a machine (a circle with an "M") for the machine
// configurations.
QImage ReportIcon(bool machine) {
  constexpr int Size = 96;
  QImage image(Size, Size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(QColor(0, 0, 128));
  pen.setWidthF(Size / 12.0);
  painter.setPen(pen);
  if (machine) {
    painter.drawEllipse(QRectF(8, 8, Size - 16, Size - 16));
    QPainterPath m;
    m.moveTo(30, 66);
    m.lineTo(30, 30);
    m.lineTo(48, 52);
    m.lineTo(66, 30);
    m.lineTo(66, 66);
    painter.drawPath(m);
  } else {
    painter.drawRect(QRectF(6, 6, Size - 12, Size - 12));
    QPainterPath wave;
    for (int i = 0; i <= 64; ++i) {
      const double x = 14 + i;
      const double y = Size / 2.0 - 24 * std::sin(i / 64.0 * 2 * 3.14159265358979);
      if (i == 0)
        wave.moveTo(x, y);
      else
        wave.lineTo(x, y);
    }
    painter.drawPath(wave);
  }
  return image;
}

QString MeasurementKindText() {
  const auto& s = St();
  if (s.iNetConfIndex != 2 && s.iNetConfIndex != 5) return LT(u"ReportKinds", 0);
  return LT(u"ReportKinds", 1) + QStringLiteral(" (") + LT(u"MachineTexts", 41) + QStringLiteral(": ") +
         LT(u"MethodNames", s.iCalcMethod) + QStringLiteral(")");
}

// The text shortened from its end until it, with "..." after it, fits into
// maxWidth in the device's current font. When not even "..." fits, nothing
// is left. The longest fitting head is found by halving, so a long text
// costs a few measurements, not one per character.
QString ShortenedText(const PrintDevice& dev, const QString& text, double maxWidth) {
  if (dev.TextWidth(text) <= maxWidth) return text;
  const auto fits = [&](qsizetype keep) { return dev.TextWidth(text.left(keep) + Ellipsis) <= maxWidth; };
  // Heads of fewer than `fitting + 1` characters fit, of `tooLong` or more
  // do not (the whole text does not fit even without "...").
  qsizetype fitting = -1;
  qsizetype tooLong = text.size();
  while (tooLong - fitting > 1) {
    const qsizetype middle = fitting + (tooLong - fitting) / 2;
    if (fits(middle)) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  if (fitting < 0) return QString();
  // Kerning may let a longer head fit after all; keep it as cutting from the
  // end one character at a time would.
  while (fitting + 1 < text.size() && fits(fitting + 1)) ++fitting;
  return text.left(fitting) + Ellipsis;
}

}  // namespace

bool PrinterStartPage(ReportPrinter& p) {
  auto& s = St();
  // A job's first page start ejects nothing: it draws on the sheet the job
  // begins with.
  if (s.PageCounter > 0 || p.dev.PageNumber() == 0) {
    // The window takes its turns around the writing out of a finished page.
    QuietWindow::Breathe();
    const bool begun = p.dev.BeginPage();
    QuietWindow::Breathe();
    if (!begun) return false;
    p.CurrentX = 0;
    p.CurrentY = 0;
  }
  PrintFont font = p.dev.Font();
  font.family = QStringLiteral("Arial");
  p.dev.SetFont(font);
  p.ForeColor = 0;
  p.DrawWidth = PrintPenNormal;
  s.PageCounter = static_cast<int16_t>(p.dev.PageNumber());
  return true;
}

void PrintPageHeader(ReportPrinter& p) {
  const auto& s = St();

  PrinterFillBox(p, 20, 15, 170, 23, PrintHeaderFill);

  const QString title = LT(u"PrintTexts", 3).toUpper();
  const double titleWidth = PrinterSetFont(p, 0, title, StyleBold, 20);
  const double titleHeight = PrinterSetFont(p, 1, title, StyleBold, 20);
  PrinterText(p, title, 20 + (135 - titleWidth) / 2, 15 + (11.5 - titleHeight) / 2, StyleBold, 20);

  const bool machine = s.iNetConfIndex == 2 || s.iNetConfIndex == 5;
  p.dev.Image(21.15, 27.65, 9.2, 9.2, ReportIcon(machine));

  PrinterText(p, s.ProjectInfo.ProjectName, 31.5, 27.65, std::nullopt, 10, std::nullopt, 123.5);
  PrinterText(p, MeasurementKindText(), 31.5, p.CurrentY, std::nullopt, 8, std::nullopt, 123.5);

  PrinterLine(p, 155, 15, 0, 23, 0);

  // The product name with its version, made smaller until it fits the cell.
  const QString product = QStringLiteral("KORVELTA ") + s.ProgramInfo.VersionText;
  double size = DefaultPoints;
  while (size > MinimumPoints && PrinterSetFont(p, 0, product, StyleBold, size) + 2 > 35) size -= 1;
  const double productWidth = PrinterSetFont(p, 0, product, StyleBold, size);
  const double productHeight = PrinterSetFont(p, 1, product, StyleBold, size);
  const double gap = (8 - productHeight - 1) / 3;
  PrinterText(p, product, 155 + (35 - productWidth) / 2, 15 + gap, StyleBold, size);

  if (!s.ProgramInfo.LogoPicture.isNull())
    p.dev.Image(161, 15 + 2 * gap + productHeight, 23, 15, s.ProgramInfo.LogoPicture);

  PrinterFillBox(p, 20, 40, 170, 234);

  QString footer = s.MeasurementDevice;
  if (!s.MeasurementDeviceID.isEmpty()) footer += QStringLiteral(", ") + s.MeasurementDeviceID;
  PrinterText(p, footer, 20, 274, std::nullopt, 6);

  p.CurrentX = 0;
  p.CurrentY = 40;
}

void PrintSectionTitle(ReportPrinter& p, double y, const QString& title, bool vertical) {
  const double height = PrinterSetFont(p, 1, title, StyleBold, 10);
  const double offset = (6.5 - height) / 2;
  if (!vertical) {
    PrinterFillBox(p, 20, y, 170, 6.5, PrintBarFill);
    PrinterText(p, title, 21, y + offset, StyleBold, 10, std::nullopt, 168);
    return;
  }
  PrinterFillBox(p, 20, y, 6.5, 234, PrintBarFill);
  PrinterText(p, title, 20 + offset, 273, StyleBold, 10, std::nullopt, 234, 90);
  // The position stays at the bar's lower right corner.
  p.CurrentX = 26.5;
  p.CurrentY = y + 234;
}

void PrinterFillBox(ReportPrinter& p, double x, double y, double w, double h, std::optional<int32_t> colour) {
  p.FillSolid = colour.has_value();
  if (colour) p.FillColor = *colour;
  p.dev.Box(x, y, w, h, 0, p.DrawWidth, colour);
  p.CurrentX = x + w;
  p.CurrentY = y + h;
}

void PrinterLine(ReportPrinter& p, double x, double y, double dx, double dy, int32_t colour) {
  p.dev.Line(x, y, x + dx, y + dy, colour, p.DrawWidth);
  p.CurrentX = x + dx;
  p.CurrentY = y + dy;
}

float PrinterSetFont(ReportPrinter& p, int16_t measure, const QString& text, std::optional<int16_t> style,
                     std::optional<double> size) {
  PrintFont font = p.dev.Font();
  font.points = std::max(MinimumPoints, vb::RoundHalfEven(size.value_or(DefaultPoints)));
  const int16_t bits = style.value_or(0);
  font.bold = (bits & StyleBold) != 0;
  font.italic = (bits & StyleItalic) != 0;
  font.strikeOut = (bits & StyleStrikeOut) != 0;
  font.underline = (bits & StyleUnderline) != 0;
  p.dev.SetFont(font);
  if (measure == 0) return static_cast<float>(p.dev.TextWidth(text));
  if (measure == 1) return static_cast<float>(p.dev.TextHeight(text));
  return 0;
}

void PrinterText(ReportPrinter& p, const QString& text, double x, double y, std::optional<int16_t> style,
                 std::optional<double> size, std::optional<int32_t> colour, std::optional<double> maxWidth,
                 std::optional<double> angle) {
  p.CurrentX = x;
  p.CurrentY = y;
  PrinterSetFont(p, 2, text, style, size);
  const QString printed = maxWidth ? ShortenedText(p.dev, text, *maxWidth) : text;
  if (colour) p.ForeColor = *colour;
  if (angle) {
    p.dev.Text(x, y, printed, p.ForeColor, *angle);
  } else {
    p.dev.Text(x, y, printed, p.ForeColor, 0);
    p.CurrentX = 0;
    p.CurrentY = y + p.dev.TextHeight(printed);
  }
  p.ForeColor = 0;
}

double PrinterFittingSize(ReportPrinter& p, const QString& text, std::optional<int16_t> style,
                          std::optional<double> size, double width) {
  double points = std::max(MinimumPoints, vb::RoundHalfEven(size.value_or(DefaultPoints)));
  while (points > PrintFitMinimumPoints && PrinterSetFont(p, 0, text, style, points) > width) points -= 1;
  return points;
}

void PrinterFittedText(ReportPrinter& p, const QString& text, double x, double y, double width, bool centred,
                       std::optional<int16_t> style, std::optional<double> size, std::optional<int32_t> colour) {
  const double line = PrinterSetFont(p, 1, text, style, size);
  const double ascent = p.dev.TextAscent();
  const double points = PrinterFittingSize(p, text, style, size, width);
  const double w = PrinterSetFont(p, 0, text, style, points);
  const double top = y + ascent - p.dev.TextAscent();
  const double left = centred && w <= width ? x + (width - w) / 2 : x;
  PrinterText(p, text, left, top, style, points, colour, width);
  PrinterSetFont(p, 2, text, style, size);
  p.CurrentX = 0;
  p.CurrentY = y + line;
}

void PrintWrappedText(ReportPrinter& p, const QString& text, double x, double y, std::optional<double> width,
                      std::optional<double> height, std::optional<int16_t> style, std::optional<double> size,
                      std::optional<int32_t> colour) {
  p.CurrentX = x;
  p.CurrentY = y;
  const double top = y;
  const double columnWidth = width.value_or(p.dev.PageWidth() - x);
  const double columnHeight = height.value_or(p.dev.PageHeight() - y);

  const QStringList paragraphs = text.split(QStringLiteral("\r\n"));
  for (qsizetype i = 0; i < paragraphs.size(); ++i) {
    const bool last = i == paragraphs.size() - 1;
    const QString& paragraph = paragraphs[i];
    // The overflow is empty once nothing but blanks is left after this.
    qsizetype lastVisible = paragraph.size() - 1;
    while (lastVisible >= 0 && paragraph[lastVisible].isSpace()) --lastVisible;
    // The working line is the paragraph from `start` on; each printed line
    // moves `start` past it, so no part of the paragraph is copied or
    // measured more than a few times.
    qsizetype start = 0;
    for (;;) {
      const QStringView rest = QStringView(paragraph).mid(start);
      PrinterSetFont(p, 2, QString(), style, size);
      qsizetype take = rest.size();
      const qsizetype fits = FittingLength(p.dev, rest, columnWidth);
      if (fits < rest.size()) {
        // Too wide: the line ends after the last break character that still
        // fits. A word wider than the column breaks where it stops fitting,
        // with at least one character on each line.
        take = std::max<qsizetype>(fits, 1);
        for (qsizetype k = fits; k >= 1; --k) {
          if (IsBreakCharacter(rest[k - 1])) {
            take = k;
            break;
          }
        }
      }
      const QString line = rest.left(take).toString();
      if (!last && (top + columnHeight) - p.CurrentY < 2 * p.dev.TextHeight(line)) {
        PrinterText(p, Ellipsis, x, p.CurrentY, style, size, colour);
        return;
      }
      PrinterText(p, line, x, p.CurrentY, style, size, colour);
      start += take;
      if (start > lastVisible) break;
    }
  }
}
