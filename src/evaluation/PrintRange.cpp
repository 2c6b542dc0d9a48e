/*
 * Keeps the set range held in the program state inside the project's sets and turns typed text
 * into set numbers. A typed entry passes through TypedSetNumber, is stored as one end of the
 * range, and both ends are then put in ascending order. The functions that take a user's choice
 * mark the project modified; normalising does not.
 */
#include "evaluation/PrintRange.h"

#include <cmath>
#include <utility>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "platform/Printers.h"

namespace {

int32_t ProjectSetCount() { return St().SetViewState.SetCount; }

void SwapReversedRange() {
  auto& s = St();
  if (s.StartAtSet > s.StopAtSet) std::swap(s.StartAtSet, s.StopAtSet);
}

}  // namespace

void NormalisePrintRange() {
  auto& s = St();
  const int32_t count = ProjectSetCount();
  if (s.PrintSetsOpt == 0) {
    s.StartAtSet = 1;
    s.StopAtSet = count;
    return;
  }
  if (s.StartAtSet > count) s.StartAtSet = 1;
  if (s.StopAtSet > count) s.StopAtSet = count;
  // The lower limits come last: without sets, a stop of 5 is cut to 0 and then raised to 1.
  if (s.StartAtSet < 1) s.StartAtSet = 1;
  if (s.StopAtSet < 1) s.StopAtSet = 1;
  SwapReversedRange();
}

int32_t TypedSetNumber(const QString& text, int32_t setCount) {
  const int32_t top = setCount < 1 ? 1 : setCount;
  const double v = std::floor(TypedNumber(text));
  // Limited as a double, so that a number beyond 32 bits (or an infinite
  // one) never reaches the conversion.
  if (std::isnan(v) || v < 1) return 1;
  if (v > top) return top;
  return static_cast<int32_t>(v);
}

void ApplyTypedSet(int index, const QString& text) {
  auto& s = St();
  const int32_t v = TypedSetNumber(text, ProjectSetCount());
  if (index == 0)
    s.StartAtSet = v;
  else
    s.StopAtSet = v;
  // Typing 8 as the first set of 3..5 gives 5..8, so the typed number becomes the last set.
  SwapReversedRange();
  s.PrintSetsOpt = 1;
  s.ProjectFlags.ProjectModified = true;
}

void SelectAllPrintSets() {
  auto& s = St();
  s.StartAtSet = 1;
  s.StopAtSet = ProjectSetCount();
  s.PrintSetsOpt = 0;
  s.ProjectFlags.ProjectModified = true;
}

QString PrintButtonToolTip() {
  if (!PrinterAvailable()) return LT(u"PrintMessages", 69);
  QString tip = LT(u"PrintMessages", 68);
  tip.replace(u'#', CurrentPrinterName());
  return tip;
}
