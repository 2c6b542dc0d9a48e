/*
 * Reads typed instrument settings, checks them and takes them into the program state. The
 * project's own settings go through TakeIfChanged, which alone sets ProjectModified here, while
 * the instrument's transformer values bypass it. TakeIntervalBoxEntry joins the interval rules: it
 * reads the text, asks IntervalHeldBySets whether sets fix the interval, and only otherwise checks
 * the range and stores.
 */
#include "measurement/InstrumentPage.h"

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/IntervalLimits.h"
#include "platform/MessageBoxService.h"
#include "platform/VbRuntime.h"
#include "store/ProjectDb.h"

namespace {

// The comparison is exact, so entering the stored value again leaves the project unmodified; the
// result tells the caller whether anything changed.
template <class T>
bool TakeIfChanged(T& variable, T value) {
  if (variable == value) return false;
  variable = value;
  St().ProjectFlags.ProjectModified = true;
  return true;
}

}  // namespace

double IntervalFromText(const QString& text) {
  double v = TypedNumber(text);
  if (v <= 0) v = 1;
  return vb::Int(v);
}

double TransformerFromText(const QString& text) {
  const double v = TypedNumber(text);
  return v <= 0 ? 1 : v;
}

bool CheckTypedSetting(const QString& text, const QString& fieldName) {
  // vb::Val takes only a point as decimal separator, so the text is converted first. The finite
  // test comes before the comparison with the bound.
  const QString point = TypedPointText(text.trimmed());
  if (LeadingNumberIsFinite(point) && vb::Val(point) <= MaxTypedSetting) return true;
  ShowWarning(LT(u"InstrumentPageMessages", u"TooLarge").arg(fieldName, NumberToLocalText(MaxTypedSetting)));
  return false;
}

QString RatioLabelText(double prim, double sec) {
  return NumberToLocalText(prim) + QStringLiteral(" / ") + NumberToLocalText(sec);
}

QString LiveRatioLabel(int k, double v, const double prim[2], const double sec[2]) {
  // The typed v replaces its own side only: for box 3, j is 1 and the label reads prim[1] / v.
  const int j = TransformerQuantity(k);
  return IsPrimaryTransformerBox(k) ? RatioLabelText(v, sec[j]) : RatioLabelText(prim[j], v);
}

void TakeTransformer(int k, double v, bool instrument) {
  if (k < 0 || k > 3) return;
  auto& s = St();
  const int j = TransformerQuantity(k);
  double* prim = instrument ? s.DevTransPrim : s.TransPrim;
  double* sec = instrument ? s.DevTransSec : s.TransSec;
  double& target = IsPrimaryTransformerBox(k) ? prim[j] : sec[j];
  if (instrument) target = v;
  else TakeIfChanged(target, v);
  // Covers voltage and current whichever box was typed into, so a 0 stored earlier for the other
  // quantity is replaced as well.
  for (int q = 0; q < 2; ++q)
    if (sec[q] == 0) sec[q] = 1;
}

double ScaleEndFromEntry(int k, const QString& entry) {
  const double v = TypedNumber(entry);
  // A picked 5.5 kW becomes 5500 W; ScaleEndEntryText divides by 1000 again for display.
  return k == 2 ? v * 1000 : v;
}

QString ScaleEndEntryText(int k) {
  if (k < 0 || k > 5) return {};
  const double v = St().ScaleEndValues[k];
  return NumberToLocalText(k == 2 ? v / 1000 : v);
}

bool TakeScaleEnd(int k, double v) {
  if (k < 0 || k > 5) return false;
  return TakeIfChanged(St().ScaleEndValues[k], v);
}

bool TakeStartTrigger(int i, double v) {
  if (i < 0 || i > 1) return false;
  return TakeIfChanged(St().StartTrigger[i], v);
}

bool TakeInterval(double v) { return TakeIfChanged(St().Interval, v); }

// Without an open project the sets are not counted at all.
bool IntervalHeldBySets() { return St().ProjectFlags.ProjectOpen && RefreshSetCountWhenChanged(); }

bool TakeIntervalBoxEntry(QString& text) {
  // With a stored interval of 2.5 and the box left at that, v is 2, but the typed number still
  // equals the interval, so no message appears.
  const double v = IntervalFromText(text);
  const double interval = St().Interval;
  if (IntervalHeldBySets()) {
    // An interval of whole seconds and a fraction (from an older file) left
    // as the box shows it is no new entry either.
    const bool same = v == interval || TypedNumber(text) == interval;
    // Overwrites the typed text, so it must follow the comparison that reads it.
    text = NumberToLocalText(interval);
    if (!same) {
      QString message = LT(u"InstrumentPageMessages", u"IntervalOfSets");
      message.replace(u'#', NumberToLocalText(interval));
      ShowMessageBox(message);
    }
    return true;
  }
  // The box gets the whole seconds even if the range check then refuses them; the check works on a
  // copy of this text.
  text = NumberToLocalText(v);
  QString entry = text;
  const IntervalLimits limits = IntervalLimitsOf(St().MeasurementDevice);
  if (!CheckRange(entry, limits.smallest, limits.largest)) return false;
  TakeInterval(v);
  return true;
}

bool TakeAcousticBeat(int v) { return TakeIfChanged(St().AcousticBeat, int32_t(v)); }

bool MachineScaleEndsShown() { return St().MachineUsable; }

DeviceChoice OfferedDevice(const QString& current, const QStringList& offered) {
  // With nothing offered, the current name is kept and does not count as replaced.
  if (!current.isEmpty() && offered.contains(current)) return {current, false};
  return {offered.isEmpty() ? current : offered.first(), !offered.isEmpty()};
}

bool IdentifiedDeviceControlsEnabled(int flag) { return flag != 0 && St().OnlineSampleState.DeviceIdentified; }

void ApplyTransformerRatios() {
  auto& s = St();
  for (int i = 0; i < 2; ++i) {
    const double secondary = s.TransSec[i] == 0 ? 1.0 : s.TransSec[i];
    // A primary of 100 and a secondary of 5 give a ratio of 20.
    s.TransRatio[i] = s.TransPrim[i] / secondary;
  }
}
