/*
 * Describes which quantities each net configuration measures and calculates, and switches the
 * project from one configuration to another. The texts come from short tables of quantity numbers,
 * which Join turns into lines through LineText. ChangeNetConfiguration asks first, then replaces
 * the stored value tables, and changes the program state only when that has worked.
 */
#include "measurement/NetConfiguration.h"

#include <QStringList>
#include <initializer_list>

#include "core/ColumnOrder.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "core/UiBridge.h"
#include "platform/MessageBoxService.h"
#include "store/ProjectDb.h"
#include "store/ValueTableSwap.h"

namespace {

constexpr int kConfCannotWrite = 4;     // FileMessages
constexpr int kQueryDropSets = 72;  // QueryMessages

const QString kCRLF = QStringLiteral("\r\n");
const QString kAvg = QStringLiteral(" (1,2,3,avg)");
const QString kTotal = QStringLiteral(" (1,2,3,total)");

// The entry of group QuantityNames that names a quantity (by QuantityIndex).
int NameKey(int quantity) {
  // Quantities 4 and 5 are listed apart because their names stand in swapped order: the general
  // rule would give 5 and 6 instead of 6 and 5. By that rule 13 gives 14 and 45 gives 25.
  switch (quantity) {
    case 4: return 6;  // S "Scheinleistung"
    case 5: return 5;  // Q "Blindleistung"
    case 37: return 17;
    default: return quantity <= 15 ? quantity + 1 : quantity - 20;  // 39..49 -> 19..29
  }
}

struct Line {
  // Must not be explicit, or the tables below could not write a line as {0} or {11, true}.
  Line(int q, bool s = false, const QString& suf = QString()) : quantity(q), star(s), suffix(suf) {}
  int quantity;
  bool star;
  QString suffix;
};

QString LineText(const Line& l) {
  // Without a symbol set the line starts with the dash, and the name still follows.
  const clsSymbols* sym = St().SymbolSet.get();
  const QString symbol = sym ? sym->SymbolWithUnit(static_cast<int16_t>(l.quantity)) : QString();
  return symbol + QStringLiteral(" - ") + LT(u"QuantityNames", NameKey(l.quantity)) +
         (l.star ? QStringLiteral("*") : QString()) + l.suffix;
}

// Takes groups of lines, so that shared tables and lines written in place can be combined; the
// line break stands between lines, not after the last.
QString Join(std::initializer_list<std::initializer_list<Line>> parts) {
  QStringList lines;
  for (const auto& part : parts)
    for (const Line& l : part) lines << LineText(l);
  return lines.join(kCRLF);
}

// An initializer_list does not own its elements. These stay valid because the lists are
// namespace-scope objects, so Join may take copies of them.
const std::initializer_list<Line> kSampledLines = {{0}, {1}, {2}, {3}, {11, true}};
const std::initializer_list<Line> kDerived = {{4}, {5}, {6}, {12}, {14}, {15}, {13}};
const std::initializer_list<Line> kMachineLines = {{7}, {8}, {9}, {10}};
const std::initializer_list<Line> kRelative = {{45}, {46}, {48}, {49}};

}  // namespace

int NetConfPosition(int c) {
  // Configurations are not placed in index order: 1 goes to position 2 and 3 to position 1.
  static const int kPos[7] = {0, 2, 4, 1, 3, 5, 6};
  return (c >= 0 && c < 7) ? kPos[c] : -1;
}

bool IsMachineConfiguration(int c) { return c == 2 || c == 5; }

QString MeasuredQuantitiesText(int c) {
  switch (c) {
    case 0: case 1: case 2: return Join({kSampledLines});
    // For configurations 3 to 5 the quantities 4, 5 and 6 belong to the measured ones; for 0 to 2
    // they appear among the calculated ones.
    case 3: return Join({kSampledLines, {{4}, {5}, {6}, {12}, {13}}});
    case 4:
    case 5:
      return Join({{{0, false, kAvg}, {1, false, kTotal}, {37}, {2}, {3, false, kTotal}, {11, true, kAvg},
                    {4, false, kTotal}, {5, false, kTotal}, {6, false, kAvg}, {39}, {40}, {42}, {43}}});
    // Join ends without a line break, so this one is added by hand.
    case 6: return Join({{{0, false, kAvg}, {2}}}) + kCRLF;
    default: return {};
  }
}

QString CalculatedQuantitiesText(int c) {
  switch (c) {
    case 0: case 1: return Join({kDerived});
    case 2: return Join({kMachineLines, kDerived});
    case 3: case 4: return Join({kRelative});
    case 5: return Join({kMachineLines, kRelative});
    default: return {};
  }
}

NetConfChange ChangeNetConfiguration(int index) {
  auto& s = St();
  if (index == s.iNetConfIndex) return NetConfChange::Unchanged;
  // The question appears only when the project holds sets, and every answer but Yes leaves
  // everything as it was.
  if (RefreshSetCount() &&
      ShowMessageBoxWithDefault(LT(u"QueryMessages", kQueryDropSets), MsgButtons::YesNo, MsgIcon::None, 1) !=
          MsgResult::Yes)
    return NetConfChange::Declined;
  // Comes before the assignments below: when the tables cannot be replaced, the old index, set
  // count and flags still hold.
  if (!ReplaceValueTables(index)) {
    ReportStoreFailure(kConfCannotWrite, LastStoreFailureText());
    return NetConfChange::Failed;
  }
  s.iNetConfIndex = static_cast<int16_t>(index);
  s.SetViewState.SetCount = 0;
  BuildColumnList();
  const bool machine = IsMachineConfiguration(index);
  Ui().SetMenuEnabled(QStringLiteral("mnuEngine"), machine);
  // Only cleared here; a change to a machine configuration leaves the flag as it stands.
  if (!machine) s.MachineUsable = false;
  s.bASMSim = false;
  // With the set count at 0, earlier evaluations have no sets behind them, so both marks are
  // cleared.
  s.EvaluationValid = 0;
  s.SimEvaluationValid = 0;
  s.ProjectFlags.ProjectModified = true;
  return NetConfChange::Changed;
}
