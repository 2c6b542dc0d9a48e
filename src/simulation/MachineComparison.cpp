/*
 * Turns machine data, simulated sets and quality counts into the texts, grid cells and bar
 * positions of the comparison. CompareGridPageSets picks the set numbers of a page; each row is
 * then built by CompareGridRowCells or, without a record, by CompareGridEmptyRow. One column list
 * drives both captions and value cells, which keeps them aligned. For the bars, QualityBarSegments
 * yields fractions of the width and QualityBarLabelLefts turns these into label positions. Page
 * position and set count come from the shared program state.
 */
#include "simulation/MachineComparison.h"

#include <algorithm>
#include <cmath>

#include "computation/ValueQuality.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "platform/VbRuntime.h"

namespace {

// The quantities of the value columns, left to right.
constexpr int kCompareColumns[] = {0, 2, 8, 3, 7, 9, 10};

// A share in percent, one decimal, rounded half to even.
QString PercentText(double share) { return NumberToLocalText(vb::RoundHalfEven(share * 100, 1)); }

// The factor sets the rounding step: 1000 keeps three decimals, 1 gives a whole number.
QString WithUnit(std::optional<double> value, double factor, const char16_t* unit) {
  return RoundByFactorText(value, factor) + u' ' + QString::fromUtf16(unit);
}

}  // namespace

CompareMachineTexts CompareMachineDataTexts(const MachineData& m) {
  const std::optional<double> kw = m.Pmech ? std::optional<double>(*m.Pmech / 1000.0) : std::nullopt;
  return {WithUnit(kw, 1000, u"kW"), WithUnit(m.n, 1, u"rpm"), WithUnit(m.U, 1000, u"V")};
}

QStringList CompareGridHeaders() {
  QStringList h{LT(u"CommonWords", 19), LT(u"MachineCompareLabels", u"Time")};
  for (int code : kCompareColumns) h << GridHeaderText(code);
  h << LT(u"CommonWords", 23);
  return h;
}

std::vector<SimGridCell> CompareGridRowCells(int32_t setNumber, const SetRecord& set) {
  const QString context = QStringLiteral("SIM");
  std::vector<SimGridCell> cells;
  // A simulated set is never marked edited.
  cells.push_back({QString::number(setNumber), 0, false});
  // Keep this call ahead of the value cells and SimQualityCell after them: the label takes no
  // argument, so it rests on the class that rating this row leaves in the shared state.
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  cells.push_back({SetTimeText(set.t), 0, false});
  for (int code : kCompareColumns) cells.push_back(SimValueCell(set, code, context));
  cells.push_back(SimQualityCell());
  return cells;
}

std::vector<SimGridCell> CompareGridEmptyRow(int32_t setNumber) {
  std::vector<SimGridCell> cells(size_t(CompareGridHeaders().size()));
  cells[0].text = QString::number(setNumber);
  return cells;
}

int32_t CompareGridPageRows() {
  const auto& v = St().SetViewState;
  // With VisibleRows 0 and ShownRows 12 the page has 17 rows; with ShownRows 25 it has 25.
  return std::max(v.VisibleRows[4] > 0 ? v.VisibleRows[4] : 17, v.ShownRows[4]);
}

std::vector<int32_t> CompareGridPageSets() {
  const auto& v = St().SetViewState;
  std::vector<int32_t> sets;
  const int32_t first = std::max(v.FirstVisibleSet[0], int32_t(1));
  const int32_t rows = CompareGridPageRows();
  for (int32_t r = 0; first + r <= v.SetCount && r < rows; ++r) sets.push_back(first + r);
  return sets;
}

int CompareGridCurrentRow(int rowCount) {
  const auto& v = St().SetViewState;
  // Widened to 64 bits so the subtraction cannot overflow. With first set 18, set 20 gives row 3;
  // row 0 is the caption, so 0 can stand for "not on the page".
  const int64_t r = int64_t(v.CurrentSet) - v.FirstVisibleSet[0] + 1;
  return r >= 1 && r <= CompareGridPageRows() && r < rowCount ? int(r) : 0;
}

std::vector<QualityBarSegment> QualityBarSegments(const std::array<int32_t, 4>& counts, int32_t setCount) {
  std::vector<QualityBarSegment> out;
  if (setCount < 1) return out;
  const auto& s = St();
  double x = 0;
  for (int k = 1; k <= 3; ++k) {
    // Counts {10, 50, 0, 40} of 100 sets give class 1 from 0 to 0.5 and class 3 from 0.5 to 0.9;
    // the empty class 2 moves nothing.
    const double share = double(counts[size_t(k)]) / setCount;
    if (share <= 0) continue;
    QualityBarSegment seg;
    seg.quality = k;
    seg.start = x;
    seg.end = x + share;
    seg.colour = s.StateColours[k].toInt();
    seg.label = PercentText(share) + u'%';
    x = seg.end;
    out.push_back(seg);
  }
  return out;
}

std::vector<double> QualityBarLabelLefts(const std::vector<QualityBarSegment>& segments, double barWidth,
                                         const std::vector<double>& labelWidths) {
  std::vector<double> lefts;
  for (size_t j = 0; j < segments.size(); ++j) {
    const double w = j < labelWidths.size() ? labelWidths[j] : 0;
    const double xl = barWidth * segments[j].start, xl2 = barWidth * segments[j].end;
    lefts.push_back(xl + (xl2 - xl) / 2 - w / 2);
  }
  if (lefts.size() == 3 && labelWidths.size() >= 3) {
    for (size_t j = 0; j < 2; ++j) {
      // An overlap of 4 twips (gap -4) moves each label by 2, so they just touch. The second pass
      // starts from the middle label as the first one left it.
      const double gap = lefts[j + 1] - lefts[j] - labelWidths[j];
      if (gap < 1) {
        lefts[j] -= std::abs(gap) / 2;
        lefts[j + 1] += std::abs(gap) / 2;
      }
    }
  }
  return lefts;
}

std::optional<QString> QualityStatisticsText(int index) {
  const auto& s = St();
  const int32_t count = s.SetViewState.SetCount;
  if (count < 1) return std::nullopt;
  const std::array<int32_t, 4>& c = index == 0 ? s.QualityCounts : s.SimQualityCounts;
  QString text = LT(u"CommonWords", 23) + QStringLiteral(":\r\r");
  for (int k = 1; k <= 3; ++k) {
    if (k > 1) text += u'\r';
    text += LT(u"QualityLabels", k) + QStringLiteral(": \t") + QString::number(c[size_t(k)]) + QStringLiteral("  (") +
            PercentText(double(c[size_t(k)]) / count) + QStringLiteral(" %)");
  }
  return text;
}
