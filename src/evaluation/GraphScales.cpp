#include "evaluation/GraphScales.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"

namespace {

// Energies are held in Ws and shown in Wh.
bool IsWattHourCode(int code) { return code == 12 || code == 13 || (code >= 44 && code <= 49); }

bool Contains(std::initializer_list<int> codes, int code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Quantities of one group share the largest scale of the codes that enter
// the group, so that their curves are comparable.
enum Group { Voltages, Currents, Powers, Energies, GroupCount };

int EnteringGroup(int code) {
  if (Contains({0, 16, 17, 18}, code)) return Voltages;
  if (Contains({1, 19, 20, 21}, code)) return Currents;
  if (Contains({3, 22, 23, 24, 9, 4, 28, 29, 30, 5, 25, 26, 27}, code)) return Powers;
  if (code == 12 || code == 13 || (code >= 44 && code <= 49)) return Energies;
  return -1;
}

int ReceivingGroup(int code) {
  if (code == 12 || code == 13 || (code >= 38 && code <= 49)) return Energies;
  return EnteringGroup(code);
}

}  // namespace

bool WholeInSingle(double x) {
  const float f = static_cast<float>(x);
  return std::isfinite(f) && f == std::floor(f);
}

bool HasGraphValue(int code) {
  return (code >= 0 && code <= 13) || (code >= 16 && code <= 37) || code == 45 || code == 46 || code == 48 ||
         code == 49;
}

std::optional<GraphValueSource> GraphValueSourceOf(int code) {
  if (!HasGraphValue(code)) return std::nullopt;
  GraphValueSource source;
  source.field = QuantityField(code);
  if (!source.field) return std::nullopt;
  source.wattHours = IsWattHourCode(code);
  source.reversed = code == 46 || code == 49;
  return source;
}

std::optional<double> GraphValue(const SetRecord& set, int code) {
  const std::optional<GraphValueSource> source = GraphValueSourceOf(code);
  if (!source) return std::nullopt;
  return (*source)(set);
}

double NiceAxisMaximum(uint8_t quantity, int32_t divisor) {
  const ExtremeTable& ext = St().GlobalExtremes;
  double v = 0;
  if (quantity < ext.Min.size() && quantity < ext.Max.size()) {
    v = std::fabs(ext.Min[quantity].Value);
    if (ext.Max[quantity].Value > v) v = ext.Max[quantity].Value;
  }
  if (!std::isfinite(v) || v == 0) {
    v = 1;
  } else {
    v /= divisor > 0 ? divisor : 1;
  }
  double e = std::log10(v);
  // An exponent that is whole within single precision is taken as that
  // whole number; any other is rounded up.
  e = WholeInSingle(e) ? std::round(e) : std::floor(e) + 1;
  const double m = std::pow(10.0, e);
  return m / 2 >= v ? m / 2 : m;
}

void ComputeGraphScales() {
  auto& s = St();
  s.GraphHasNegative = false;
  double groupMax[GroupCount] = {0, 0, 0, 0};
  const ExtremeTable& ext = s.GlobalExtremes;
  auto extreme = [](const std::vector<ExtremeRecord>& table, int code) {
    return code < static_cast<int>(table.size()) ? table[code].Value : 0.0;
  };
  auto usable = [](int code) { return code >= 0 && code < QuantityCount; };

  for (int code : s.ColumnOrder) {
    if (!usable(code)) continue;
    // 46 and 49 are drawn with reversed sign: their drawn minimum is the
    // negated maximum.
    const double drawnMin = (code == 46 || code == 49) ? -extreme(ext.Max, code) : extreme(ext.Min, code);
    if (drawnMin < 0) s.GraphHasNegative = true;
    s.QuantityScale[code] = NiceAxisMaximum(static_cast<uint8_t>(code), IsWattHourCode(code) ? 3600 : 1);
    const int g = EnteringGroup(code);
    if (g >= 0 && s.QuantityScale[code] > groupMax[g]) groupMax[g] = s.QuantityScale[code];
  }
  for (int code : s.ColumnOrder) {
    if (!usable(code)) continue;
    const int g = ReceivingGroup(code);
    // A group none of whose entering codes is in the column order has no
    // maximum; its receivers keep their own scale instead of 0.
    if (g >= 0 && groupMax[g] > 0) s.QuantityScale[code] = groupMax[g];
  }
}
