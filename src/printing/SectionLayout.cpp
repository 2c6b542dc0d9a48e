/*
 * Measures and places the small pieces of a table section on a printer page, in the same
 * coordinates as the frame constants. The measuring functions ask PrinterSetFont for a text's
 * extent, and the drawing functions derive their offsets from it. No state is kept here; the
 * vertical position passes between helpers and callers in the printer's CurrentY, which HeaderBand
 * sets outright and BlockHeading moves on.
 */
#include "printing/SectionLayout.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "printing/PrintPrimitives.h"

namespace section {

QString SymbolOf(int quantity) {
  return St().SymbolSet ? St().SymbolSet->Symbol(int16_t(quantity)) : QString();
}

std::optional<int16_t> StyleOf(bool bold) { return bold ? std::optional<int16_t>(kBold) : std::nullopt; }

// The second argument of PrinterSetFont picks the measure that comes back: 0 the width, 1 the
// height (see Height).
double Width(ReportPrinter& p, const QString& text, bool bold) {
  return PrinterSetFont(p, 0, text, StyleOf(bold), 8.0);
}
double Height(ReportPrinter& p, const QString& text, bool bold) {
  return PrinterSetFont(p, 1, text, StyleOf(bold), 8.0);
}
double LineHeight(ReportPrinter& p) { return Height(p, QStringLiteral("X"), false); }

void Text(ReportPrinter& p, const QString& text, double x, double y, bool bold,
          std::optional<double> maxWidth, std::optional<int32_t> colour) {
  PrinterText(p, text, x, y, StyleOf(bold), 8.0, colour, maxWidth);
}

void Centred(ReportPrinter& p, const QString& text, double x, double width, double y, bool bold,
             std::optional<int32_t> colour) {
  PrinterFittedText(p, text, x + kCellMargin, y, width - 2 * kCellMargin, true, StyleOf(bold), 8.0, colour);
}

bool FitsColumn(ReportPrinter& p, const QString& text, double width, bool bold) {
  // For a 34 mm column the text has 34 - 2 * 0.5 = 33 mm, the same room Centred gives it.
  const double inner = width - 2 * kCellMargin;
  const double points = PrinterFittingSize(p, text, StyleOf(bold), 8.0, inner);
  // The fitting size has a lower limit, so the text is measured again at that size: it may still
  // be too wide.
  return PrinterSetFont(p, 0, text, StyleOf(bold), points) <= inner;
}

void RightOf(ReportPrinter& p, const QString& text, double x, double y) {
  Text(p, text, x - Width(p, text, false) - 1, y);
}

void Rule(ReportPrinter& p, double y) { PrinterLine(p, kLeft, y, kRuleLength, 0, 0); }

void BlockHeading(ReportPrinter& p, const QString& text, double x, double width, double y) {
  BlockHeading(p, text, {x}, width, y);
}

void BlockHeading(ReportPrinter& p, const QString& text, std::initializer_list<double> xs, double width, double y) {
  const double h = Height(p, text, true);
  for (double x : xs) Centred(p, text, x, width, y + h / 2, true);
  // A relative step: it adds to the CurrentY the last heading left, so one line is used however
  // many columns xs names.
  p.CurrentY += h / 2;
}

double HeaderBand(ReportPrinter& p, double a, const QString& quantity,
                  std::initializer_list<QString> headings, const double* columns, double columnWidth) {
  const double h = Height(p, quantity, true);
  const double band = 2 * h;
  Rule(p, a + band);
  // With a text height of 3 the band is 6 high and the texts start 1.5 below a.
  const double hy = a + (band - h) / 2;
  Text(p, quantity, 21, hy, true);
  int i = 0;
  // columns is a bare pointer without a length: it must hold at least one start per heading.
  for (const QString& heading : headings) Centred(p, heading, columns[i++], columnWidth, hy, true);
  p.CurrentY = a + band;
  return band;
}

QString TariffPriceText(int tariff, const QString& unit) {
  const clsProgSettings* ps = St().ProgramSettings.get();
  return NumberToLocalText(ps ? ps->EnergyCosts(int16_t(tariff)) : 0.0) + u' ' +
         (ps ? ps->UsedCurrency() : QString()) + unit;
}

double TariffEntry(ReportPrinter& p, const QString& label, const QString& price, double x, double gap, double y,
                   double band) {
  // Label and price are each centred by their own height, since bold and regular text may differ.
  Text(p, label, x, y + (band - Height(p, label, true)) / 2, true);
  const double px = x + Width(p, label, true) + gap;
  Text(p, price, px, y + (band - Height(p, price, false)) / 2);
  return px + Width(p, price, false);
}

void TimeWindowLine(ReportPrinter& p, double y, double band) {
  const QString label = LT(u"EvaluationTexts", 17) + QStringLiteral(": ");
  Text(p, label, 21, y + (band - Height(p, label, true)) / 2, true);
  Text(p, TimeWindowText(), 21 + Width(p, label, true), y + (band - Height(p, label, false)) / 2);
  Rule(p, y + band);
}

}  // namespace section
