/*
 * Turns one stored set into the texts and colours of a grid row. ValueGridRowCells restarts the
 * shared quality assessment, computes the operating point if wanted, then makes the cells from
 * left to right. Each rated number can raise SetQuality, and RowQualityCell reads it when its turn
 * comes, so the order of the codes matters.
 */
#include "measurement/GridRowCells.h"

#include "computation/MachineModel.h"
#include "computation/ValueQuality.h"
#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "measurement/NetConfiguration.h"

QString SetNumberText(int32_t set, uint8_t edit) {
  return QString::number(set) + (edit == 255 ? QStringLiteral("*") : QString());
}

ValueGridCell RatedValueCell(double v, int code, const QString& context) {
  QuantityNumberForm f;
  // A code without a number format leaves before the rating, so it does not affect the row's
  // class.
  if (!QuantityNumberFormat(code, f)) return {};
  const int32_t colour = AssessValueQuality(v, QString::number(code), context, false);
  return {GridNumberText(v, f.factor, f.divisor, f.si), colour};
}

ValueGridCell RowQualityCell() {
  const auto& s = St();
  const int q = s.SetQuality;
  // Only 0 to 3 may index StateColours; another class still gets its label lookup, with colour 0.
  if (q < 0 || q > 3) return {LT(u"QualityLabels", q), 0};
  return {LT(u"QualityLabels", q), s.StateColours[q].toInt()};
}

std::vector<ValueGridCell> ValueGridRowCells(const SetRecord& set, const std::vector<int>& codes, int16_t method,
                                             const QString& timeText, bool recomputePoint) {
  auto& s = St();
  // Has to come before the first rated cell, or the class of the row built before would carry over
  // into this one.
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  // Any method other than 1 counts as 0, which also keeps the index into MethodCodes within 0 and
  // 1.
  const int16_t m = method == 1 ? 1 : 0;
  const bool withPoint = recomputePoint && IsMachineConfiguration(s.iNetConfIndex) && s.MachineUsable;
  if (withPoint) ComputeAsmOperatingPoint(set.U_sum, set.I_sum, set.f_sum, set.P_sum, set.phi_sum, m);
  std::vector<ValueGridCell> cells;
  cells.reserve(codes.size());
  for (int code : codes) {
    switch (code) {
      case ColSampleTime:
        cells.push_back({SetTimeText(set.t), 0});
        break;
      case ColTimeStamp:
        cells.push_back({timeText, 0});
        break;
      case ColModel:
        cells.push_back(RowQualityCell());
        break;
      case ColMethod:
        cells.push_back({s.MethodCodes[m], 0});
        break;
      default: {
        const bool fromPoint = recomputePoint && QuantityFromOperatingPoint(code);
        double v = 0;
        // When a fresh point is wanted but cannot be computed, its quantities stay empty instead
        // of showing the point left from another row. The empty cell is still added, so the later
        // cells stay under their columns.
        if ((fromPoint && !withPoint) || !SetQuantityValue(fromPoint ? s.AsmOperatingPoint : set, code, v)) {
          cells.emplace_back();
          break;
        }
        cells.push_back(RatedValueCell(v, code, QString()));
        break;
      }
    }
  }
  return cells;
}
