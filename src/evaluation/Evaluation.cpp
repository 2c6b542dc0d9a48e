#include "evaluation/Evaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "computation/MachineFormulas.h"
#include "computation/ValueQuality.h"
#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "evaluation/Utilisation.h"
#include "measurement/NetConfiguration.h"
#include "platform/VbRuntime.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

namespace {

// A quantity of the global extremes and where a set holds it.
struct ExtremeSource {
  int quantity;
  double SetRecord::*field;
};

// The 48 quantities of the global extremes (QuantityIndex 14 Wp+ and 15 Wp-
// have none).
const std::vector<ExtremeSource>& ExtremeSources() {
  static const std::vector<ExtremeSource> sources = [] {
    std::vector<ExtremeSource> v;
    for (int q = 0; q < QuantityCount; ++q)
      if (QuantityHasExtremes(q)) v.push_back({q, QuantityField(q)});
    return v;
  }();
  return sources;
}

void SetExtreme(double value, int q, int32_t set, ExtremeTable& table) {
  table.Min[q] = {value, set};
  table.Max[q] = {value, set};
}

// A value that is no finite number never becomes an extreme after set 1; a
// held one gives way to the first finite value.
inline void TrackExtreme(double value, int q, int32_t set, ExtremeTable& table) {
  ExtremeRecord& mn = table.Min[q];
  ExtremeRecord& mx = table.Max[q];
  if (set == 1) {
    mn = mx = {value, set};
    return;
  }
  if (!std::isfinite(value)) return;
  if (value < mn.Value || !std::isfinite(mn.Value)) mn = {value, set};
  if (value > mx.Value || !std::isfinite(mx.Value)) mx = {value, set};
}

// A value the evaluation cannot take: NaN, an infinity, or one so large that
// its square (the window's rms, the utilisation's sums) overflows.
inline bool Unevaluable(double v) { return !std::isfinite(v * v); }

// The numbers of a set (SetNumberColumns) that configuration conf reads: the
// others are 0 in every set read.
std::vector<double SetRecord::*> ReadNumbers(int conf) {
  std::vector<double SetRecord::*> out;
  const QStringList columns = SetReadColumns(conf);
  for (const SetNumberColumn& number : SetNumberColumns()) {
    double SetRecord::*const m = number.field;
    SetRecord probe;
    probe.*m = 1;
    for (const QString& column : columns) {
      const QVariant v = SetFieldValue(probe, column);
      if (v.typeId() == QMetaType::Double && v.toDouble() == 1) {
        out.push_back(m);
        break;
      }
    }
  }
  return out;
}

// The column of the set b whose value the evaluation cannot take,
// in the order the set is read; empty when there is none. The fields the
// configuration does not read are 0 and never count.
// numbers: ReadNumbers of the configuration.
QString UnevaluableColumn(const SetRecord& b, const std::vector<double SetRecord::*>& numbers) {
  bool any = false;
  for (double SetRecord::*m : numbers) any |= Unevaluable(b.*m);
  if (!any) return {};
  for (const QString& column : SetReadColumns(St().iNetConfIndex)) {
    const QVariant v = SetFieldValue(b, column);
    if (v.typeId() == QMetaType::Double && Unevaluable(v.toDouble())) return column;
  }
  return {};
}

// Energy rows 0..4 of one set (every evaluated set but the first): P > 0
// into Pos, P < 0 into Neg (by the sign of Q for the reactive row 1), always
// into Total.
void AddEnergies(const SetRecord& b) {
  auto& rows = St().EnergyBalance;
  const double P = b.P_sum;
  const double byActive[] = {P, b.I_sum, b.S_sum, b.Pmech};
  const int activeRows[] = {0, 2, 3, 4};
  for (int k = 0; k < 4; ++k) {
    EnergyBalanceRow& r = rows[activeRows[k]];
    if (P > 0) r.Pos += byActive[k];
    if (P < 0) r.Neg += byActive[k];
    r.Total += byActive[k];
  }
  const double Q = b.Q_sum;
  if (Q > 0) rows[1].Pos += Q;
  if (Q < 0) rows[1].Neg += Q;
  rows[1].Total += Q;
}

// The window quantities of a set: its "sum" values 0 U .. 6 cosphi, 7 n,
// 8 M, 9 Pmech, 10 eta, 11 phi (QuantityIndex 0..11), and 12 its losses.
using WindowValues = std::array<double, WindowQuantityCount>;

WindowValues WindowValuesOf(const SetRecord& b, double losses) {
  static const std::array<double SetRecord::*, WindowLosses> fields = [] {
    std::array<double SetRecord::*, WindowLosses> f{};
    for (int k = 0; k < WindowLosses; ++k) f[size_t(k)] = QuantityField(k);
    return f;
  }();
  WindowValues v;
  for (int k = 0; k < WindowLosses; ++k) v[size_t(k)] = b.*fields[size_t(k)];
  v[WindowLosses] = losses;
  return v;
}

// Adds (sign 1) or removes (-1) a set's values to or from the window sums:
// sums of squares and sums of 0..11, the machine values 7..10 and the plain
// sum of the losses only in configurations 2 and 5.
void AddToWindowSums(const WindowValues& v, double sign) {
  auto& sums = St().WindowSums;
  const bool machine = IsMachineConfiguration(St().iNetConfIndex);
  // A value the sums cannot take is counted instead: added to them, it would
  // stay in them after it left the window (an infinity less itself is NaN).
  for (int k = 0; k < WindowLosses; ++k) {
    if (!machine && k >= 7 && k <= 10) continue;
    if (Unevaluable(v[k])) {
      sums.NoNumbers[k] += int32_t(sign);
      continue;
    }
    sums.SumSq[k] += sign * v[k] * v[k];
    sums.Sum[k] += sign * v[k];
  }
  if (!machine) return;
  if (Unevaluable(v[WindowLosses]))
    sums.NoNumbers[WindowLosses] += int32_t(sign);
  else
    sums.Sum[WindowLosses] += sign * v[WindowLosses];
}

// The window's sum of squares and sum of quantity k; NaN for both while a
// value the sums could not take is in the window.
double WindowSumSq(int k) {
  const auto& sums = St().WindowSums;
  return sums.NoNumbers[k] > 0 ? std::nan("") : sums.SumSq[k];
}
double WindowSum(int k) {
  const auto& sums = St().WindowSums;
  return sums.NoNumbers[k] > 0 ? std::nan("") : sums.Sum[k];
}

// The values of the sets in the window, oldest first, so that the set that
// leaves need not be read again; a fixed number of places.
class WindowRing {
 public:
  explicit WindowRing(size_t places) : values_(places) {}
  void push(const WindowValues& v) {
    values_[(start_ + size_) % values_.size()] = v;
    ++size_;
  }
  WindowValues pop() {
    const WindowValues v = values_[start_];
    start_ = (start_ + 1) % values_.size();
    --size_;
    return v;
  }

 private:
  std::vector<WindowValues> values_;
  size_t start_ = 0;
  size_t size_ = 0;
};

void ClearResults() {
  auto& st = St();
  st.WindowSetCount = 0;
  st.SetViewState.CorrectedSetCount = 0;
  st.SkippedSetCount = 0;
  st.EvaluatedSetCount = 0;
  st.SetLosses = 0;
  st.GlobalExtremes.Clear(QuantityCount);
  st.WindowRmsExtremes.Clear(WindowQuantityCount);
  st.WindowAvgExtremes.Clear(WindowQuantityCount);
  st.WindowSums = WindowSumsRec{};
  st.EnergyBalance.fill(EnergyBalanceRow{});
  st.CharacteristicValues.fill(CharacteristicValue{});
  st.QualityCounts.fill(0);
}

}  // namespace

void UpdateExtremes(double value, int quantity, int32_t set, ExtremeTable& table) {
  TrackExtreme(value, quantity, set, table);
}

void UpdateWindowSums(const SetRecord& rec, bool add) {
  AddToWindowSums(WindowValuesOf(rec, St().SetLosses), add ? 1.0 : -1.0);
}

void FinishWindowTables(ExtremeTable& rms, ExtremeTable& avg, double windowSetCount) {
  const double w = windowSetCount;
  for (size_t k = 0; k < rms.Min.size(); ++k)
    for (ExtremeRecord* r : {&rms.Min[k], &rms.Max[k]}) r->Value = w > 0 ? std::sqrt(std::fabs(r->Value) / w) : 0;
  for (size_t k = 0; k < avg.Min.size(); ++k)
    for (ExtremeRecord* r : {&avg.Min[k], &avg.Max[k]}) r->Value = w != 0 ? r->Value / w : 0;
}

void FinishEnergyBalance(EnergyBalanceRow* rows, bool efficiencyRows) {
  auto& st = St();
  for (int j = 0; j <= 4; ++j) {
    rows[j].Pos *= st.Interval;
    rows[j].Neg *= st.Interval;
    rows[j].Total *= st.Interval;
  }
  auto efficiency = [](const EnergyBalanceRow& mech, const EnergyBalanceRow& elec) {
    return EnergyBalanceRow{asmf::CalcEfficiency(mech.Pos, elec.Pos, 0), asmf::CalcEfficiency(mech.Neg, elec.Neg, 0),
                            asmf::CalcEfficiency(mech.Total, elec.Total, 0)};
  };
  if (efficiencyRows) rows[5] = efficiency(rows[4], rows[0]);
  const clsProgSettings* ps = st.ProgramSettings.get();
  const double tariff[3] = {ps ? ps->EnergyCosts(0) : 0, ps ? ps->EnergyCosts(1) : 0, ps ? ps->EnergyCosts(2) : 0};
  const double cycles = ps ? ps->Cycles() : 0;
  rows[6].Pos = std::fabs(rows[0].Pos / 3600000 * tariff[0]);
  rows[6].Neg = std::fabs(rows[0].Neg / 3600000 * tariff[1]);
  rows[6].Total = rows[6].Pos - rows[6].Neg;
  rows[7].Pos = std::fabs(rows[1].Pos / 3600000 * tariff[2]);
  for (int j = 0; j <= 7; ++j) {
    if (j == 5 && efficiencyRows) {
      rows[13] = efficiency(rows[12], rows[8]);
    } else {
      rows[j + 8] = {cycles * rows[j].Pos, cycles * rows[j].Neg, cycles * rows[j].Total};
    }
  }
}

double WindowLengthInSets() {
  const auto& st = St();
  if (!(st.Interval > 0 && std::isfinite(st.Interval) && std::isfinite(st.TimeWindow))) return 0;
  return std::max(1.0, vb::Int(st.TimeWindow / st.Interval) + 1);
}

void FinishEvaluation() {
  auto& st = St();
  FinishWindowTables(st.WindowRmsExtremes, st.WindowAvgExtremes, st.WindowSetCount);
  FinishEnergyBalance(st.EnergyBalance.data(), st.MachineUsable);
  if (IsMachineConfiguration(St().iNetConfIndex)) ComputeCharacteristicValues();
}

void EvaluateAllSets(const EachEvaluatedSet& eachSet) {
  auto& st = St();
  st.EvaluationValid = 0;
  // Whatever made the measured results stale (a set written, machine I,
  // the settings) is behind the simulated ones as well.
  st.SimEvaluationValid = 0;
  ClearResults();
  ComputeTimeWindow();
  const int32_t count = st.SetViewState.SetCount;
  // The window length in sets. Without a usable Interval (0 from a project
  // file) there is no window; the pass then gives no valid result.
  const double length = WindowLengthInSets();
  const bool windowUsable = length > 0;
  const bool machine = IsMachineConfiguration(St().iNetConfIndex);

  // Up to WindowBufferLimit sets the window keeps the values of its sets;
  // a longer window reads the set that leaves it again.
  const bool buffered = windowUsable && length <= st.WindowBufferLimit;
  WindowRing ring(buffered ? static_cast<size_t>(std::min<double>(length, std::max(count, 0))) + 1 : 0);

  // After the first set only the quantities the configuration reads can move
  // their extremes: every other field is 0 in each set read, and an equal
  // value keeps the set held.
  std::vector<ExtremeSource> tracked;
  for (const ExtremeSource& e : ExtremeSources())
    if (ConfigurationStoresQuantity(st.iNetConfIndex, e.quantity)) tracked.push_back(e);
  const std::vector<double SetRecord::*> numbers = ReadNumbers(st.iNetConfIndex);

  // The window stays quiet while the sets are read (core/LongOperation.h).
  ProgressScope progress;
  if (!OpenProjectDbChecked()) return;
  bool complete = true;
  // The first set and column whose value the evaluation cannot take.
  int32_t unevaluableSet = 0;
  QString unevaluableColumn;
  {
    SetPassReader reading;
    // The window holds the last `length` sets that were read: from `oldest`
    // to the current one, without the unreadable ones in between.
    int32_t oldest = 0;
    std::deque<int32_t> unreadInWindow;
    for (int32_t i = 1; i <= count; ++i) {
      // Every 16th set: the display changes with the percent only, and the
      // engine's own turns come between.
      if ((i & 15) == 1) progress.set(double(i) / count);
      const bool read = reading.read(i);
      const SetRecord& b = reading.record();
      if (eachSet) eachSet(i, read, b, reading.timeText());
      if (!read) {
        ++st.SkippedSetCount;
        if (oldest > 0 && !buffered) unreadInWindow.push_back(i);
        continue;
      }
      const int32_t n = ++st.EvaluatedSetCount;
      if (b.Edit == 255) ++st.SetViewState.CorrectedSetCount;
      if (unevaluableSet == 0) {
        const QString column = UnevaluableColumn(b, numbers);
        if (!column.isEmpty()) {
          unevaluableSet = i;
          unevaluableColumn = column;
        }
      }
      if (n == 1) {
        for (const ExtremeSource& e : ExtremeSources()) SetExtreme(b.*e.field, e.quantity, i, st.GlobalExtremes);
      } else {
        for (const ExtremeSource& e : tracked) TrackExtreme(b.*e.field, e.quantity, i, st.GlobalExtremes);
      }
      if (n > 1) AddEnergies(b);
      if (machine) {
        auto& rows = st.CharacteristicValues;
        rows[6].Value += b.I_sum * b.I_sum;
        rows[7].Value += b.M * b.M;
        rows[8].Value += b.Pmech * b.Pmech;
        st.SetLosses = asmf::DifferenceMagnitude(b.P_sum, b.Pmech);
        rows[10].Value += st.SetLosses;
        st.QualityCounts[AssessSetQuality(b, QString())] += 1;
      }
      if (!windowUsable) continue;
      const WindowValues entering = WindowValuesOf(b, st.SetLosses);
      AddToWindowSums(entering, 1);
      if (buffered) ring.push(entering);
      st.WindowSetCount += 1;
      if (oldest == 0) oldest = i;
      if (st.WindowSetCount > length) {
        // The oldest set leaves the window.
        st.WindowSetCount -= 1;
        if (buffered) {
          AddToWindowSums(ring.pop(), -1);
        } else if (!reading.read(oldest)) {
          complete = false;  // its values stay in the sums
        } else {
          const SetRecord& leaving = reading.record();
          st.SetLosses = asmf::DifferenceMagnitude(leaving.P_sum, leaving.Pmech);
          UpdateWindowSums(leaving, false);
        }
        ++oldest;
        while (!unreadInWindow.empty() && unreadInWindow.front() <= oldest) {
          if (unreadInWindow.front() == oldest) ++oldest;
          unreadInWindow.pop_front();
        }
        const WindowSumsRec& sums = st.WindowSums;
        for (int k = 0; k < WindowQuantityCount; ++k) {
          // Both are NaN while a value the sums could not take is in the window.
          const bool noNumber = sums.NoNumbers[k] > 0;
          TrackExtreme(noNumber ? std::nan("") : sums.SumSq[k], k, i, st.WindowRmsExtremes);
          TrackExtreme(noNumber ? std::nan("") : sums.Sum[k], k, i, st.WindowAvgExtremes);
        }
      } else {
        // The window is still filling: its results are those of all sets so far.
        for (int k = 0; k < WindowQuantityCount; ++k) {
          SetExtreme(WindowSumSq(k), k, i, st.WindowRmsExtremes);
          SetExtreme(WindowSum(k), k, i, st.WindowAvgExtremes);
        }
      }
    }
  }
  CloseProjectDbChecked();
  FinishEvaluation();
  progress.finish();
  if (complete && windowUsable) st.EvaluationValid = 1;
  // Named once for the pass; the grids, reports and the export show every
  // value and result that is no number as "-".
  if (unevaluableSet > 0)
    ShowWarning(LT(u"SetValueMessages", u"Evaluation").arg(QString::number(unevaluableSet), unevaluableColumn));
}

bool PageShowsEvaluation(int page) { return page == 6 || page == 8 || page == 9; }
