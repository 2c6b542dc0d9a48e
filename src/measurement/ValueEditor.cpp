#include "measurement/ValueEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/CurrentSet.h"
#include "core/Common.h"
#include "core/LongOperation.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/QuantityCatalogue.h"
#include "instruments/IntervalLimits.h"
#include "platform/Database.h"
#include "platform/MessageBoxService.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "store/SetEditing.h"

namespace {

constexpr double kBig = 1000000000;

// quantity, min, max, range checked, locked, sign button
constexpr EditableQuantity kEditable[] = {
    {0, 0, 100000, true, false, false},   // U
    {1, 0, 100000, true, false, false},   // I
    {2, 0, 1000, true, false, false},     // f
    {3, -kBig, kBig, true, false, true},  // Pel
    {5, 0, 0, false, true, true},         // Q: only its sign, carried by phi
    {16, 0, 100000, true, false, false},  // U 1
    {17, 0, 100000, true, false, false},  // U 2
    {18, 0, 100000, true, false, false},  // U 3
};

// The set buffer's field an editable quantity reads and writes; null for the
// other codes.
double SetRecord::*EditField(int code) { return FindEditableQuantity(code) ? QuantityField(code) : nullptr; }

}  // namespace

const EditableQuantity* FindEditableQuantity(int code) {
  for (const EditableQuantity& q : kEditable)
    if (q.quantity == code) return &q;
  return nullptr;
}

bool EditorEditsValues(int conf) { return conf == 0 || conf == 1 || conf == 2 || conf == 6; }

double EditStartValue(const SetRecord& set, int code) {
  double SetRecord::*const field = EditField(code);
  return field ? set.*field : 0.0;
}

QString EditStartText(const SetRecord& set, int code) { return NumberToLocalText(EditStartValue(set, code)); }

QString NegatedEditText(const QString& text) {
  const double v = -TypedNumber(text);
  return NumberToLocalText(v == 0 ? 0.0 : v);
}

bool TakeEditEntry(int code, const QString& text) {
  const EditableQuantity* q = FindEditableQuantity(code);
  if (!q) return false;
  // "1e400", "inf" or "NaN" is no value for a set: refused, nothing stored.
  if (!LeadingNumberIsFinite(TypedPointText(text))) {
    if (q->rangeChecked) ShowRangeWarning(q->min, q->max);
    else ShowWarning(NonFiniteFieldText(QuantityColumn(q->quantity)));
    return false;
  }
  const double v = TypedNumber(text);
  SetRecord& set = St().SetViewState.SetBuffer;
  if (!q->rangeChecked) {
    // The reactive power's sign lies in the sign of the phase angle.
    const double sign = v < 0 ? -1.0 : 1.0;
    set.phi_sum = std::fabs(set.phi_sum) * sign;
    return true;
  }
  QString entry = NumberToLocalText(v);
  if (!CheckRange(entry, q->min, q->max)) return false;
  set.*EditField(code) = v;
  return true;
}

void StoreEditedSet() {
  // One action: another program's hold is waited for once and told once.
  const db::ActionWaitScope action;
  St().ProjectFlags.ProjectModified = true;
  // An edit keeps the number of sets: the term is that of the sets stored,
  // and it reaches the file with the edited set.
  UpdateMeasureDuration();
  StoreCurrentSetValues({QStringLiteral("Measurement Term")});
}

double IntervalFromEntry(const QString& text) {
  double v = TypedNumber(text);
  if (v <= 0) v = 1;
  return vb::Int(v);
}

IntervalChange TakeIntervalEntry(QString& text) {
  auto& s = St();
  const double v = IntervalFromEntry(text);
  text = NumberToLocalText(v);
  QString entry = text;
  if (!CheckRange(entry, LowestInterval, MaxTypedInterval)) return IntervalChange::Refused;
  if (v == s.Interval) return IntervalChange::Unchanged;
  if (s.SetViewState.SetCount > 0) {
    // The measured sets and their time stamps do not come back: asked first,
    // "Nein" is the default answer.
    const QString question = LT(u"EditorMessages", u"Resample").arg(NumberToLocalText(v));
    if (ShowMessageBoxWithDefault(question, MsgButtons::YesNo, MsgIcon::Question, 1) != MsgResult::Yes) {
      text = NumberToLocalText(s.Interval);
      return IntervalChange::Declined;
    }
  }
  const double before = s.Interval;
  s.ProjectFlags.ProjectModified = true;
  s.Interval = v;
  if (s.SetViewState.SetCount > 0 && !ResampleSets()) {
    // The sets stay on the old grid (the failure was reported): so does the
    // interval.
    s.Interval = before;
    text = NumberToLocalText(before);
  }
  return IntervalChange::Changed;
}

MarkedBlock MarkedBlockFromRows(int32_t firstVisible, int rowA, int rowB, int maxRows) {
  MarkedBlock b;
  b.length = std::min(std::abs(rowA - rowB) + 1, std::max(maxRows, 1));
  b.first = firstVisible + std::min(rowA, rowB);
  return b;
}

bool RunBlockCommand(int index, const MarkedBlock& block) {
  if (index < 0 || index > 2) return false;
  auto& s = St();
  s.MarkedBlockLength = block.length;
  SelectCurrentSet(block.first);
  s.ProjectFlags.ProjectModified = true;
  // The measurement's duration after the command belongs to it: the window
  // keeps its turns until that is done too.
  QuietWindow quiet;
  bool ok = false;
  switch (index) {
    case 0: ok = DuplicateMarkedSets(block.first); break;
    case 1: ok = DeleteSetBlock(block.first); break;
    default: ok = InterpolateMarkedSets(); break;
  }
  // The store's commands bring the measurement's term up to date with the
  // sets (in the configurations that edit values).
  return ok;
}

bool ChangeCalcMethod(int method) {
  auto& s = St();
  if (method == s.iCalcMethod) return false;
  s.iCalcMethod = int16_t(method);
  s.ProjectFlags.ProjectModified = true;
  // The key reaches the file with the sets computed by the method.
  RecalcMechanicalAllSets({QStringLiteral("iCalcMethod")});
  return true;
}

EditorControls EditorControlsFor(int conf, bool hasSets) {
  EditorControls c;
  const bool edits = EditorEditsValues(conf);
  c.enabled = hasSets;
  c.newShown = !hasSets && edits;
  c.duplicate = edits;
  c.interpolate = edits;
  c.interval = edits;
  c.editValues = edits;
  return c;
}
