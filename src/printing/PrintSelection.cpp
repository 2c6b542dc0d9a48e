/*
 * Prepares the print page and works out what its lists show. PreparePrintPage brings the shared
 * program state up to date. The part list and page counts rest on the PrintIt element numbers:
 * PrintListRows pairs each row's text with such a number, and PrintPageCountText takes that number
 * back and reads the switch and the set range from the state. Texts come from the language tables
 * on each call, so the rows follow whatever those tables hold at that moment.
 */
#include "printing/PrintSelection.h"

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "evaluation/Evaluation.h"
#include "evaluation/GraphPage.h"
#include "evaluation/GraphScales.h"
#include "evaluation/PrintRange.h"
#include "platform/VbRuntime.h"
#include "simulation/Simulation.h"
#include "store/ProjectDb.h"

bool PreparePrintPage() {
  auto& s = St();
  if (!RefreshSetCountWhenChanged()) return false;
  if (s.EvaluationValid == 0) EvaluateAllSets();
  EvaluateSimulatedValuesWhenStale();
  NormalisePrintRange();
  ComputeGraphScales();
  return true;
}

std::vector<PrintListRow> PrintListRows(int configuration, bool simulated) {
  const QString ov = LT(u"PrintTexts", 6);
  const QString ex = LT(u"ExtremeHeadings", 0);
  const QString en = LT(u"EnergyHeadings", 0);
  const QString ut = LT(u"UtilisationHeadings", 0);
  const QString ma = LT(u"PrintTexts", 20) + u' ' + LT(u"PrintTexts", 11);
  const QString vt = LT(u"PrintTexts", 13);
  const QString va = LT(u"PrintTexts", 14);
  auto sim = [](const QString& x) { return x + QStringLiteral(" (") + LT(u"PrintTexts", 21) + u')'; };
  auto phase = [&](int k) { return vt + u' ' + LT(u"PhaseHeadings", k); };

  std::vector<PrintListRow> rows;
  auto add = [&](const QString& text, int part) { rows.push_back({text, part}); };
  // Does nothing without simulated, so the cases below can name the simulation rows inline at
  // their place in the printing order.
  auto addSim = [&](const QString& text, int part) {
    if (simulated) add(sim(text), part);
  };
  // The per-phase tables of the three-phase configurations.
  auto addPhaseTables = [&](bool perPhase) {
    add(phase(0), 3);
    add(vt + u' ' + en, 7);
    if (!perPhase) return;
    // The phases 1 to 3 take the parts 8 to 10, right after part 7 for the energy table: k = 1
    // gives 8, k = 3 gives 10.
    for (int k = 1; k <= 3; ++k) add(phase(k), 7 + k);
  };

  switch (configuration) {
    case 0:
    case 1:
      add(ov, 0); add(ex, 1); add(en, 2); add(vt, 3);
      break;
    case 2:
      add(ov, 0); add(ma, 13); addSim(ma, 14); add(ex, 1); add(en, 2); add(ut, 4); addSim(ut, 15);
      add(vt, 3); add(va, 5); addSim(va, 6);
      break;
    case 3:
      add(ov, 0); add(ex, 1); add(en, 2);
      // Configuration 3 gets only the parts 3 and 7; the single phases 8 to 10 appear in 4 and 5.
      addPhaseTables(false);
      break;
    case 4:
      add(ov, 0); add(ex, 1); add(en, 2);
      addPhaseTables(true);
      break;
    case 5:
      add(ov, 0); add(ma, 13); addSim(ma, 14); add(ex, 1); add(en, 2); add(ut, 4); addSim(ut, 15);
      add(va, 5); addSim(va, 6);
      addPhaseTables(true);
      break;
    case 6:
      add(ov, 0); add(ex, 1); add(vt, 3);
      break;
    default:
      break;
  }
  return rows;
}

bool ReportPrintsDiagrams(int configuration) { return configuration >= 0 && configuration <= 5; }

bool IsValueTablePart(int part) { return part == 3 || (part >= 5 && part <= 10); }

QString PrintPageCountText(int part) {
  // This test also keeps the index into PrintIt within 3 to 10.
  if (!IsValueTablePart(part)) return {};
  const auto& s = St();
  // Empty but not null: the caller can tell "clear the column" from "leave it alone" only with
  // isNull, since isEmpty is true for both.
  if (s.PrintIt[part] == 0) return QStringLiteral("");
  // 64-bit arithmetic: the range's ends are any 32-bit numbers here.
  const int64_t span = int64_t(s.StopAtSet) - int64_t(s.StartAtSet);
  // Both ends of the range are printed, hence the + 1 after dividing the span: sets 1 to 56 have
  // span 55 and give 0 + 1 = 1 page, sets 1 to 57 have span 56 and give 1 + 1 = 2.
  const int64_t pages = int64_t(vb::Int(double(span) / SetsPerTablePage)) + 1;
  return LT(u"PrintTexts", 19) + QStringLiteral(": ") + QString::number(pages);
}

std::vector<int> PrintDiagramCodes(const std::vector<int16_t>& columnOrder) {
  return GraphLegendCodes(columnOrder);
}
