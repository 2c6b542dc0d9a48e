#include "measurement/OnlineGridF4.h"

#include <optional>

#include "computation/MachineModel.h"
#include "computation/ValueQuality.h"
#include "core/ColumnOrder.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgramState.h"

namespace {

bool MachineConfiguration(int conf) { return conf == 2 || conf == 5; }

// A missing value stays empty.
QString Rounded(std::optional<double> v, double factor) {
  return v ? PadWithSpaces(RoundByFactorText(v, factor)) : QString();
}

// How a quantity's number is written in the value grid.
struct NumberFormat {
  double factor;
  double divisor;
  bool si;
};

bool FormatOf(int code, NumberFormat& f) {
  switch (code) {
    case 0: case 1: case 3: case 4: case 5: case 9: case 37:
      f = {1000, 1, true};
      return true;
    case 2: case 6: case 8: case 10: case 11:
      f = {100, 1, false};
      return true;
    case 7:
      f = {1, 1, false};
      return true;
    case 12: case 13: case 14: case 15:
    case 39: case 40: case 42: case 43: case 45: case 46: case 48: case 49:
      f = {1000, 3600, true};
      return true;
    default:
      break;
  }
  if (code >= 16 && code <= 30) {
    f = {1000, 1, true};
    return true;
  }
  if (code >= 31 && code <= 36) {
    f = {100, 1, false};
    return true;
  }
  return false;  // the energy totals 38, 41, 44, 47 and anything else
}

int32_t StateColour(int quality) {
  if (quality < 0 || quality > 3) return 0;
  return St().StateColours[quality].toInt();
}

}  // namespace

QStringList OnlinePageTabKeys(int conf) {
  QStringList keys = {QStringLiteral("A"), QStringLiteral("B")};
  if (MachineConfiguration(conf)) keys << QStringLiteral("C");
  if (conf == 4 || conf == 5) keys << QStringLiteral("D");
  return keys;
}

bool OnlineChartDrawsQuantity(int code) { return (code >= 0 && code <= 11) || (code >= 16 && code <= 37); }

OnlineSettingsTexts OnlineSettingsLabelTexts() {
  const auto& s = St();
  OnlineSettingsTexts t;
  t.beep = s.AcousticBeat == 1 ? QStringLiteral("X") : QString();
  t.interval = PadWithSpaces(NumberToLocalText(s.Interval));
  for (int i = 0; i < 2; ++i) {
    t.trigger[size_t(i)] = PadWithSpaces(NumberToLocalText(s.StartTrigger[i]));
    t.trans[size_t(i)] = NumberToLocalText(s.TransPrim[i]) + QStringLiteral(" / ") + NumberToLocalText(s.TransSec[i]);
  }
  t.device = PadWithSpaces(s.MeasurementDevice);
  return t;
}

MachineSheetTexts MachineSheetTextsF4() {
  const auto& s = St();
  MachineSheetTexts t;
  if (!s.MachineUsable) return t;
  t.shown = true;
  const MachineData& m = s.MachineI;
  t.comment = PadWithSpaces(m.Hersteller);
  t.data[0] = PadWithSpaces(QString::number(m.Polpaarzahl));
  if (s.AsmKnownFlags[0]) {
    t.data[1] = Rounded(m.Pmech ? std::optional<double>(*m.Pmech / 1000) : std::nullopt, 1000);
    const std::optional<double> rated[6] = {m.U, m.M, m.n, m.I, m.eta, m.cosphi};
    for (int i = 0; i < 6; ++i) t.data[size_t(2 + i)] = Rounded(rated[i], 100);
  }
  if (s.AsmKnownFlags[3])
    t.data[8] = PadWithSpaces(LT(u"ConnectionNames", m.Schaltungsart.value_or(QString()) == u"Y" ? 0 : 1));
  if (s.AsmKnownFlags[4]) t.data[9] = Rounded(m.Rs, 100);
  return t;
}

double SetRecord::*QuantityField(int code) {
  static double SetRecord::* const kFields[50] = {
      &SetRecord::U_sum, &SetRecord::I_sum, &SetRecord::f_sum, &SetRecord::P_sum, &SetRecord::S_sum,
      &SetRecord::Q_sum, &SetRecord::cosphi_sum, &SetRecord::n, &SetRecord::M, &SetRecord::Pmech,
      &SetRecord::eta, &SetRecord::phi_sum, &SetRecord::Wp, &SetRecord::Wq, &SetRecord::Wp_plus,
      &SetRecord::Wp_minus, &SetRecord::U_1, &SetRecord::U_2, &SetRecord::U_3, &SetRecord::I_1,
      &SetRecord::I_2, &SetRecord::I_3, &SetRecord::P_1, &SetRecord::P_2, &SetRecord::P_3,
      &SetRecord::Q_1, &SetRecord::Q_2, &SetRecord::Q_3, &SetRecord::S_1, &SetRecord::S_2,
      &SetRecord::S_3, &SetRecord::phi_1, &SetRecord::phi_2, &SetRecord::phi_3, &SetRecord::cosphi_1,
      &SetRecord::cosphi_2, &SetRecord::cosphi_3, &SetRecord::I_N, &SetRecord::Wp_abs,
      &SetRecord::Wp_plus_abs, &SetRecord::Wp_minus_abs, &SetRecord::Wq_abs, &SetRecord::Wq_plus_abs,
      &SetRecord::Wq_minus_abs, &SetRecord::Wp_rel, &SetRecord::Wp_plus_rel, &SetRecord::Wp_minus_rel,
      &SetRecord::Wq_rel, &SetRecord::Wq_plus_rel, &SetRecord::Wq_minus_rel};
  return code >= 0 && code < 50 ? kFields[code] : nullptr;
}

bool SetQuantityValue(const SetRecord& r, int code, double& value) {
  double SetRecord::*const field = QuantityField(code);
  if (!field) return false;
  value = r.*field;
  return true;
}

bool QuantityNumberFormat(int code, double& factor, double& divisor, bool& si) {
  NumberFormat f{};
  if (!FormatOf(code, f)) return false;
  factor = f.factor;
  divisor = f.divisor;
  si = f.si;
  return true;
}

QString SetNumberText(int32_t set, uint8_t edit) {
  return QString::number(set) + (edit == 255 ? QStringLiteral("*") : QString());
}

std::vector<ValueGridCell> ValueGridRowCells(const SetRecord& set, const std::vector<int>& codes, int16_t method,
                                             const QString& timeText, bool recomputePoint) {
  auto& s = St();
  AssessValueQuality(0, QString(), QStringLiteral("Set"), false);
  const int16_t m = method == 1 ? 1 : 0;
  const bool withPoint = recomputePoint && MachineConfiguration(s.iNetConfIndex) && s.MachineUsable;
  if (withPoint) ComputeAsmOperatingPoint(set.U_sum, set.I_sum, set.f_sum, set.P_sum, set.phi_sum, m);
  std::vector<ValueGridCell> cells;
  cells.reserve(codes.size());
  for (int code : codes) {
    ValueGridCell cell;
    switch (code) {
      case ColSampleTime:
        cell.text = SetTimeText(set.t);
        break;
      case ColTimeStamp:
        cell.text = timeText;
        break;
      case ColModel:
        cell.text = LT(u"QualityLabels", s.SetQuality);
        cell.colour = StateColour(s.SetQuality);
        break;
      case ColMethod:
        cell.text = s.MethodCodes[m];
        break;
      default: {
        NumberFormat f{};
        double v = 0;
        if (!FormatOf(code, f)) break;
        const bool fromPoint = recomputePoint && code >= 7 && code <= 10;
        if (fromPoint && !withPoint) break;
        SetQuantityValue(fromPoint ? s.AsmOperatingPoint : set, code, v);
        cell.colour = AssessValueQuality(v, QString::number(code), QString(), false);
        cell.text = GridNumberText(v, f.factor, f.divisor, f.si);
        break;
      }
    }
    cells.push_back(cell);
  }
  return cells;
}
