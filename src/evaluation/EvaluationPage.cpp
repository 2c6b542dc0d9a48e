/*
 * Most functions here derive what the page shows from St() or their arguments on each call and
 * keep nothing themselves. Only the two export-part functions write to the state: both work on
 * ExportParts and leave at least one of its two entries set.
 */
#include "evaluation/EvaluationPage.h"

#include <algorithm>

#include "core/Common.h"
#include "core/LangText.h"
#include "core/PageWidgets.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"

QStringList EvaluationPageTabKeys(int conf) {
  QStringList keys = {QStringLiteral("A"), QStringLiteral("B")};
  if (conf != 6) keys << QStringLiteral("C");
  if (conf == 2 || conf == 5) keys << QStringLiteral("D") << QStringLiteral("E");
  return keys;
}

int32_t ValueTablePageRows() {
  const auto& v = St().SetViewState;
  // With VisibleRows[2] at 0, ShownRows[2] of 10 gives 16 and 25 gives 25.
  return std::max(v.VisibleRows[2] > 0 ? v.VisibleRows[2] : 16, v.ShownRows[2]);
}

std::vector<ValueGridCell> ValueTableRowCells(const SetRecord& set, const std::vector<int>& codes,
                                              const QString& timeText) {
  return ValueGridRowCells(set, codes, St().iCalcMethod, timeText, false);
}

bool ExportPartClicked(int index, bool checked) {
  auto& s = St();
  if (index < 0 || index > 1) return checked;
  s.ExportParts[index] = checked ? 1 : 0;
  // Unticking the only chosen part leaves both at 0, so it is set again and the returned true
  // keeps the box ticked.
  if (s.ExportParts[0] == 0 && s.ExportParts[1] == 0) s.ExportParts[index] = 1;
  s.ProjectFlags.ProjectModified = true;
  return s.ExportParts[index] != 0;
}

void EnsureAnExportPart() {
  auto& s = St();
  // Unlike a click, this repair does not mark the project modified.
  if (s.ExportParts[0] == 0 && s.ExportParts[1] == 0) s.ExportParts[0] = 1;
}

QString TimeWindowLabelText() { return LT(u"EvaluationTexts", 17) + QStringLiteral(": ") + TimeWindowText(); }

QString CyclesLabelText(const QString& caption) {
  const int colon = caption.indexOf(u':');
  // A caption without a colon stays whole.
  const QString head = colon >= 0 ? caption.left(colon + 1) : caption;
  const clsProgSettings* ps = St().ProgramSettings.get();
  return head + QString::number(ps ? ps->Cycles() : 0);
}

QStringList MeasureTimeTexts() {
  const auto& f = St().ProjectFileInfo;
  return {DateTimeToText(f.MeasureStart), DateTimeToText(f.MeasureEnd), f.MeasureDurationText};
}
