#pragma once
// The page model of the printed reports and the primitives every section
// draws with: page start, page header with frame and footer, section bars,
// boxes, lines, fonts, single text lines and wrapped text columns.
//
// Style value of a text: bits 8 bold, 4 italic, 2 strikethrough, 1
// underline; a missing style means all off. A size is rounded to whole
// points (half to even), 8 when missing.
#include <QString>
#include <cstdint>
#include <optional>

#include "printing/ReportPrinter.h"

// Fixed colours of the page.
constexpr int32_t PrintHeaderFill = 14145495;  // &HD7D7D7
constexpr int32_t PrintBarFill = 12369084;     // &HBCBCBC

// Pen widths (the original printer's 3 and 4 device pixels).
constexpr double PrintPenNormal = 0.25;
constexpr double PrintPenThick = 0.34;

// Begins a page: ejects the previous sheet unless it is the first page of the
// job (PageCounter 0); font Arial, text colour black, normal pen; PageCounter
// := the page's number. False when the device refuses the page.
bool PrinterStartPage(ReportPrinter& p);

// Header box with title, icon, project text, product cell and logo; content
// frame; footer. Leaves CurrentY 40 and CurrentX 0.
void PrintPageHeader(ReportPrinter& p);

// A section bar with its title at y: horizontal (x 20..190, 6.5 high) or
// vertical (x 20..26.5, 234 high, the title turned by 90 degrees).
void PrintSectionTitle(ReportPrinter& p, double y, const QString& title, bool vertical);

// A rectangle with black outline, filled when colour is given. Leaves the
// current position at its lower right corner.
void PrinterFillBox(ReportPrinter& p, double x, double y, double w, double h,
                    std::optional<int32_t> colour = std::nullopt);

// A line from (x, y) to (x + dx, y + dy) in colour with the current pen.
void PrinterLine(ReportPrinter& p, double x, double y, double dx, double dy, int32_t colour);

// Sets the font size and attributes; returns the text's width (measure 0),
// its height (measure 1) or 0.
float PrinterSetFont(ReportPrinter& p, int16_t measure, const QString& text,
                     std::optional<int16_t> style = std::nullopt, std::optional<double> size = std::nullopt);

// One text line with its top-left corner at (x, y), shortened with "..." to
// maxWidth, turned counter-clockwise by angle degrees. Without an angle it
// leaves CurrentX 0 and CurrentY one line lower; with one, the position at
// (x, y). The text colour is black afterwards.
void PrinterText(ReportPrinter& p, const QString& text, double x, double y,
                 std::optional<int16_t> style = std::nullopt, std::optional<double> size = std::nullopt,
                 std::optional<int32_t> colour = std::nullopt, std::optional<double> maxWidth = std::nullopt,
                 std::optional<double> angle = std::nullopt);

// The smallest size a text is brought down to so that it fits its column.
constexpr double PrintFitMinimumPoints = 6;

// The largest whole point size from size (8 when missing) down to
// PrintFitMinimumPoints at which the text is no wider than width; the
// smallest when even that is too wide.
double PrinterFittingSize(ReportPrinter& p, const QString& text, std::optional<int16_t> style,
                          std::optional<double> size, double width);

// One text line in the column x .. x + width whose line of the given size
// has its top at y: at that size when it fits, otherwise at the fitting size
// (PrinterFittingSize) on the same baseline, and shortened with "..." only
// when not even the smallest size fits. Centred in the column when centred
// (a shortened text starts at x), else from x. Leaves the font at the given
// size, CurrentX 0 and CurrentY one line of that size below y; the text
// colour is black afterwards.
void PrinterFittedText(ReportPrinter& p, const QString& text, double x, double y, double width, bool centred,
                       std::optional<int16_t> style = std::nullopt, std::optional<double> size = std::nullopt,
                       std::optional<int32_t> colour = std::nullopt);

// A left-aligned text column from (x, y), broken into lines no wider than
// width (default: to the right edge) at " .,;:!?-+", paragraphs at CR LF,
// ending with "..." when the room of height runs out before the last
// paragraph.
void PrintWrappedText(ReportPrinter& p, const QString& text, double x, double y,
                      std::optional<double> width = std::nullopt, std::optional<double> height = std::nullopt,
                      std::optional<int16_t> style = std::nullopt, std::optional<double> size = std::nullopt,
                      std::optional<int32_t> colour = std::nullopt);
