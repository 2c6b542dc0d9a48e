/*
 * Computes what the page widgets display and drives the progress display through Ui().
 * ProgressScope keeps the window quiet during a long operation, and the flag ProgressDisplayed in
 * the program state tells nested scopes that a display is already there. The remaining functions
 * derive scale ends, the time window and grid and scale bar layout from the settings and column
 * codes.
 */
#include "core/PageWidgets.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "core/Symbols.h"
#include "core/UiBridge.h"
#include "platform/VbRuntime.h"

namespace {
bool progressActive() {
  const auto& v = St().SetViewState;
  return v.SetCount > v.ProgressThreshold;
}
}  // namespace

// Bar and text round differently: 0.375 gives bar 37 but "38%", and 0.996 gives bar 99 with
// "100%".
int ProgressBarValue(double fraction) { return static_cast<int>(vb::Int(100.0 * fraction)); }

QString ProgressPercentText(double fraction) {
  return QString::number(static_cast<long long>(vb::RoundHalfEven(100.0 * fraction))) + u'%';
}

void StatusProgress(int16_t mode, double fraction) {
  if (!progressActive()) return;
  switch (mode) {
    case 0:
      Ui().ProgressBegin();
      break;
    case 1:
      if (fraction >= 0 && fraction < 1) Ui().ProgressSet(ProgressBarValue(fraction), ProgressPercentText(fraction));
      break;
    case 2:
      Ui().ProgressEnd();
      RefreshCurrentPage();
      break;
    default:
      break;
  }
}

namespace {
// True while a ProgressScope shows the display it began.
bool& progressDisplayed() { return St().SetViewState.ProgressDisplayed; }
}  // namespace

// quiet_ is built first, so the window is quiet even when there are too few sets for a display. A
// scope that finds a display only joins it; owns_ stays false and its finish() leaves the display
// alone.
ProgressScope::ProgressScope() : quiet_(std::in_place) {
  if (progressDisplayed()) {
    shows_ = true;
  } else if (progressActive()) {
    owns_ = shows_ = true;
    progressDisplayed() = true;
    Ui().ProgressBegin();
  }
}

void ProgressScope::set(double fraction) const {
  // Runs before the checks, so that window events get their turn also without a display or with an
  // unchanged value.
  QuietWindow::Breathe();
  if (!shows_ || done_ || !progressDisplayed() || !(fraction >= 0 && fraction < 1)) return;
  const int bar = ProgressBarValue(fraction);
  const auto percent = static_cast<long long>(vb::RoundHalfEven(100.0 * fraction));
  // Both values are compared, since the text can change while the bar stays: 0.371 and 0.376 both
  // give bar 37, but 37% and 38%.
  if (bar == lastBar_ && percent == lastPercent_) return;
  lastBar_ = bar;
  lastPercent_ = percent;
  Ui().ProgressSet(bar, QString::number(percent) + u'%');
}

void ProgressScope::finish() {
  // The destructor calls finish() again after an explicit call; done_ makes the second one
  // harmless.
  if (done_) return;
  done_ = true;
  if (owns_) {
    progressDisplayed() = false;
    Ui().ProgressEnd();
    RefreshCurrentPage();
  }
  // Released last, so that the display is removed and the page redrawn while input is still
  // dropped.
  quiet_.reset();
}

// Codes in one list share a scale end; codes in no list, such as 14 and 15, keep the value they
// had.
void InitQuantityScales() {
  auto& s = St();
  auto set = [&](std::initializer_list<int> codes, double v) {
    for (int c : codes) s.QuantityScale[c] = v;
  };
  set({0, 16, 17, 18}, s.ScaleEndValues[0]);
  set({1, 19, 20, 21}, s.ScaleEndValues[1]);
  set({3, 4, 5, 9, 12, 13, 22, 23, 24, 25, 26, 27, 28, 29, 30}, s.ScaleEndValues[2]);
  set({2}, s.ScaleEndValues[3]);
  set({8}, s.ScaleEndValues[4]);
  set({7}, s.ScaleEndValues[5]);
  set({6, 34, 35, 36, 10}, 1);
  set({11, 31, 32, 33}, 500);
}

QString TimeWindowText() {
  const clsProgSettings* ps = St().ProgramSettings.get();
  if (!ps) return {};
  switch (ps->TWindowSelection()) {
    case 0: return FormatSeconds(ps->TWindowSize(), false);
    case 1: return NumberToLocalText(ps->TWindowFactor()) + QStringLiteral(" * Tth");
    default: return {};
  }
}

void ComputeTimeWindow() {
  auto& s = St();
  clsProgSettings* ps = s.ProgramSettings.get();
  if (!ps) return;
  const double tth = s.AsmResults.ThermalTimeConstant;
  const bool usable = tth != 0 && s.MachineUsable;
  // Done before the assignments, so the same call already takes the fixed size. The setter also
  // writes the changed selection to the settings.
  if (ps->TWindowSelection() == 1 && !usable) ps->setTWindowSelection(0);
  // With selection 1, a time constant of 1200 and a factor of 3 give 3600; a selection other than
  // 0 or 1 leaves TimeWindow as it was.
  if (ps->TWindowSelection() == 0) s.TimeWindow = ps->TWindowSize();
  else if (ps->TWindowSelection() == 1) s.TimeWindow = vb::Int(tth * ps->TWindowFactor());
}

GridColumnLayout GridColumnLayoutFor(int code) {
  if (code == -3) return {1200, GridAlign::Centre};
  if (code == -2) return {1700, GridAlign::Centre};
  if (code >= 38 && code <= 49) return {1200, GridAlign::Left};
  return {900, GridAlign::Left};
}

QString GridHeaderText(int code) {
  switch (code) {
    case -1: return LT(u"CommonWords", 26);
    case -2: return LT(u"CommonWords", 24);
    case -3: return LT(u"CommonWords", 23);
    case -4: return LT(u"CommonWords", 25);
    default: break;
  }
  // Catches the negative codes without fixed words, among them RowNumberColumnCode, before the
  // symbol lookup.
  if (code < 0 || code >= QuantityCount) return {};
  const clsSymbols* sym = St().SymbolSet.get();
  return sym ? sym->SymbolWithUnit(static_cast<int16_t>(code)) : QString();
}

QString GridNumberText(double value, double factor, double divisor, bool si) {
  const double v = value / divisor;
  // Adding 0.5 before Int rounds to the nearest step: value 12345, divisor 1000 and factor 10 give
  // 123.95, then 123, then 12.3.
  return si ? FormatSI(v, static_cast<int32_t>(factor), false) : NumberToLocalText(vb::Int(factor * v + 0.5) / factor);
}

QString GridScaleText(int code, double scale) {
  return QuantityScaleInSi(code) ? FormatSI(scale, 1, false) : NumberToLocalText(scale);
}

std::vector<long> ScaleBarLinePositions(double scaleHeight, double scaleTop) {
  std::vector<long> out;
  const double h = scaleHeight / 5.0;
  const long y0 = vb::CLng(h + scaleTop - 1);
  const long step = vb::CLng(h);
  const long end = vb::CLng(4 * h);
  // A height too small for a whole step would otherwise repeat the same line without end.
  if (step == 0) return out;
  for (long y = y0; step > 0 ? y <= end : y >= end; y += step) out.push_back(y);
  return out;
}
