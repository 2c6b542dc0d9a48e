#pragma once
// Layout helpers the report's table sections share: 8 pt texts (bold or
// regular) measured and placed in columns, rules across the frame, the
// header band under a section bar, block headings and the time-window line
// at the foot of a table.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "printing/ReportPrinter.h"

namespace section {

constexpr int16_t kBold = 8;
constexpr double kLeft = 20;         // left edge of the frame
constexpr double kRuleLength = 170;  // a rule across the frame
constexpr double kBarHeight = 6.5;   // a horizontal section bar

std::optional<int16_t> StyleOf(bool bold);

// The symbol of a quantity ("" without a symbol catalogue).
QString SymbolOf(int quantity);

// Width and height of the text at 8 pt, bold or regular.
double Width(ReportPrinter& p, const QString& text, bool bold);
double Height(ReportPrinter& p, const QString& text, bool bold);
// Height of one line of 8 pt regular text.
double LineHeight(ReportPrinter& p);

// An 8 pt text line at (x, y), shortened to maxWidth, in colour.
void Text(ReportPrinter& p, const QString& text, double x, double y, bool bold = false,
          std::optional<double> maxWidth = std::nullopt, std::optional<int32_t> colour = std::nullopt);

// The room kept free at either side of a text in its column, so that the
// texts of neighbouring columns never touch.
constexpr double kCellMargin = 0.5;

// The text centred in the column that starts at x and is width wide, inside
// its margins: a text too wide for them is printed smaller (down to 6 pt, on
// the line's baseline), and only what does not fit even so is shortened with
// "...", so that it never reaches into the next column.
void Centred(ReportPrinter& p, const QString& text, double x, double width, double y, bool bold = false,
             std::optional<int32_t> colour = std::nullopt);

// Whether the text fits the column of that width inside its margins at 8 pt
// or at a smaller size down to 6 pt.
bool FitsColumn(ReportPrinter& p, const QString& text, double width, bool bold = false);

// The text ending 1 mm left of x.
void RightOf(ReportPrinter& p, const QString& text, double x, double y);

// A black rule across the frame at y.
void Rule(ReportPrinter& p, double y);

// A bold block heading centred over x .. x + width at y + half its height,
// followed by a further half line of space.
void BlockHeading(ReportPrinter& p, const QString& text, double x, double width, double y);

// The same heading centred over each of the columns starting at xs (all
// width wide) on one line, followed by a further half line of space.
void BlockHeading(ReportPrinter& p, const QString& text, std::initializer_list<double> xs, double width, double y);

// The header band of a table section under its bar at a: the quantity
// heading on the left and the column headings centred over their columns,
// two lines high with a rule below. Leaves CurrentY under the band and
// returns its height.
double HeaderBand(ReportPrinter& p, double a, const QString& quantity,
                  std::initializer_list<QString> headings, const double* columns, double columnWidth);

// A tariff price as entered, unrounded: "0,25 EUR/kWh" (the currency of
// the settings, then unit).
QString TariffPriceText(int tariff, const QString& unit);
// One entry of a tariff line in the band from y of the given height: the
// bold label at x, gap mm after it the regular price, each centred
// vertically in the band. Returns the end of the price.
double TariffEntry(ReportPrinter& p, const QString& label, const QString& price, double x, double gap, double y,
                   double band);

// The line under a table from y: "Zeitfenster: " in bold and the window as
// the user chose it, centred in a band of the given height with a rule below.
void TimeWindowLine(ReportPrinter& p, double y, double band);

}  // namespace section
