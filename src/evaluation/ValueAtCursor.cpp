#include "evaluation/ValueAtCursor.h"

#include <algorithm>
#include <cmath>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "core/Symbols.h"
#include "evaluation/GraphScales.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

// The share of the visible value range within which a curve counts as hit.
constexpr double kHitTolerance = 0.014;

}  // namespace

QString CursorValueText(int code, double v) {
  const QuantityNumberForm f = CursorNumberForm(code);
  return f.si ? FormatSI(v, int32_t(f.factor), false) : NumberToLocalText(RoundByFactor(v, f.factor));
}

QString CursorCaption(int32_t setNumber, const QString& timeText) {
  QString caption = LT(u"CommonWords", 19) + u' ' + QString::number(setNumber);
  if (!timeText.isEmpty()) caption += QStringLiteral(" (") + timeText + u')';
  return caption;
}

CursorValues ValuesAtCursor(double x, double y, double viewTop, double viewHeight) {
  auto& s = St();
  const int32_t a = static_cast<int32_t>(std::floor(x));
  const int32_t b = a + 1;
  // Halves go to the even neighbour (the default rounding mode); the view
  // never leaves the sets, so neither does the nearest set.
  int32_t nearest = static_cast<int32_t>(std::nearbyint(x));
  nearest = std::clamp(nearest, int32_t(1), std::max(s.SetViewState.SetCount, int32_t(1)));
  const double wA = b - x;
  const double wB = x - a;

  // A set that cannot be read leaves the buffer as it stood: the values of
  // the set read before stand in for it.
  SetRecord setA = s.SetViewState.SetBuffer, setB = setA;
  if (OpenProjectDbChecked()) {
    {
      SetReadScope scope;
      ReadSet(a);
      setA = s.SetViewState.SetBuffer;
      ReadSet(b);
      setB = s.SetViewState.SetBuffer;
      ReadSet(nearest);
    }
    CloseProjectDbChecked();
  }
  const SetRecord& setN = s.SetViewState.SetBuffer;

  CursorValues out;
  out.setNumber = nearest;
  out.caption = CursorCaption(nearest, s.CurrentSetTimeText);
  const double mirror = 2 * viewTop + viewHeight;
  const double tolerance = kHitTolerance * viewHeight;
  for (int16_t code : s.ColumnOrder) {
    if (code < 0 || code >= QuantityCount || !HasGraphValue(code)) continue;
    const std::optional<double> vA = GraphValue(setA, code);
    const std::optional<double> vB = GraphValue(setB, code);
    const std::optional<double> vN = GraphValue(setN, code);
    if (!vA || !vB || !vN) continue;
    if (s.QuantityVisible[code] != 1 || s.QuantityScale[code] == 0) continue;
    const double yc = mirror - (wB * *vB + wA * *vA) / s.QuantityScale[code];
    // A curve has no point where a value is no number: nothing to hit.
    if (!std::isfinite(yc) || y < yc - tolerance || y > yc + tolerance) continue;
    CursorValueRow row;
    row.code = code;
    row.colour = s.GraphColourSet ? s.GraphColourSet->colour(code) : 0;
    row.symbol = s.SymbolSet ? s.SymbolSet->Symbol(code) : QString();
    row.value = NumberWithUnit(CursorValueText(code, *vN), s.SymbolSet ? s.SymbolSet->Unit(code) : QString());
    out.rows.push_back(row);
  }
  return out;
}
