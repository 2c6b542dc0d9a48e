/*
 * Prints the utilisation table from top to bottom: title bar, header band, three blocks of rows,
 * closing rules and time-window line. CurrentY carries the position from the band through headings
 * and rows, so each step must run after the one above it.
 */
#include "printing/UtilisationSection.h"

#include "core/LangText.h"
#include "evaluation/ResultTables.h"
#include "printing/PrintPrimitives.h"
#include "printing/SectionLayout.h"

namespace {

using namespace section;

// Quantity column 21..54; value, ratio, sets and suitability 34 mm each.
constexpr double kColumns[] = {54, 88, 122, 156};
// Four columns of 34 mm make the 136 mm heading width and end at 54 + 136 = 190, where the frame's
// rule also ends (20 + 170).
constexpr double kColumnWidth = 34;
constexpr double kHeadingX = 54;
constexpr double kHeadingWidth = 136;

}  // namespace

void PrintCharacteristicRow(ReportPrinter& p, int row, double windowSets) {
  const double y = p.CurrentY;
  const UtilisationRowTexts t = UtilisationRow(row, windowSets);
  Text(p, t.primed ? t.symbol + u'\'' : t.symbol, 21, y);
  if (!t.qualifier.isEmpty()) RightOf(p, t.qualifier, kColumns[0], y);
  Centred(p, t.value, kColumns[0], kColumnWidth, y);
  Centred(p, t.ratio, kColumns[1], kColumnWidth, y);
  Centred(p, t.sets, kColumns[2], kColumnWidth, y);
  const ResultCell& s = t.suitability;
  // Centred by hand at the full 8 pt: a text 10 mm wide starts at 156 + (34 - 10) / 2 = 168.
  Text(p, s.text, kColumns[3] + (kColumnWidth - Width(p, s.text, false)) / 2, y, false, kColumnWidth,
       s.colour);
  p.CurrentY = y + LineHeight(p);
}

void PrintCharacteristicValues(ReportPrinter& p, double y) {
  const double y0 = y + kBarHeight;
  PrintSectionTitle(p, y, LT(u"UtilisationHeadings", 0), false);
  const double band = HeaderBand(p, y0, LT(u"UtilisationHeadings", 1),
                                 {LT(u"UtilisationHeadings", 2), LT(u"UtilisationHeadings", 3),
                                  LT(u"UtilisationHeadings", 4), LT(u"UtilisationHeadings", 5)},
                                 kColumns, kColumnWidth);
  for (int block = 0; block < 3; ++block) {
    BlockHeading(p, LT(u"TorqueHeadings", block), kHeadingX, kHeadingWidth, p.CurrentY);
    for (int row : UtilisationBlockRows(block)) PrintCharacteristicRow(p, row, UtilisationWindowSets(block));
  }
  const double yb = p.CurrentY + LineHeight(p);  // one empty line under the last block
  Rule(p, yb);
  // Drawn after the rows, because its length is known only once they have moved CurrentY down.
  PrinterLine(p, kColumns[0], y0, 0, yb - y0, 0);
  TimeWindowLine(p, yb, band);
}
