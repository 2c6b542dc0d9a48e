// The print selection without widgets: the set range of the value tables as
// the print page opens and as the user types it, the report parts of each
// configuration, their page counts, the diagram list's quantities and the
// print button's tool tip.
#include "evaluation/PrintRange.h"
#include "printing/PrintSelection.h"

#include "core/Start.h"
#include "evaluation/GraphProjectRig.h"
#include "platform/Printers.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace print_selection_test_file {

namespace {

// Drives the print-selection functions directly through the shared state St(), with no widget in
// between. Most tests write a set range, option or set count into St(), call one function and read
// the result back from the same fields or from the returned text and lists. SetUp loads the
// defaults anew before a test, but loops inside one test share a state, so a field left by one
// case is still there for the next. The set count has to be in place before a range is typed or
// normalised, because both ends are limited by it.
class PrintSelectionTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
  }
  // Writes the range straight into the state, past any limiting, so a case can begin with ends
  // that typing would never leave there. The overload without arguments reads both ends back as
  // one pair.
  static void range(int32_t start, int32_t stop, int32_t option = 1) {
    St().StartAtSet = start;
    St().StopAtSet = stop;
    St().PrintSetsOpt = option;
  }
  static std::pair<int32_t, int32_t> range() { return {St().StartAtSet, St().StopAtSet}; }
};

// The limits come before the swap. With 80..20 of 50 sets the start 80 lies beyond the sets and
// becomes 1, giving 1..20; swapping first would have given 20..80 and then 20..50. Option 0
// ignores the ends and takes 1..120, while the option itself is left as it was in both modes.
TEST_F(PrintSelectionTest, RangeIsBroughtIntoTheProject) {
  const struct {
    int32_t option, start, stop, count;
    std::pair<int32_t, int32_t> shown;
  } cases[] = {
      {1, 80, 20, 50, {1, 20}},   // the start beyond the sets becomes 1
      {1, 30, 10, 50, {10, 30}},  // reversed: swapped
      {1, 5, 90, 50, {5, 50}},
      {1, -4, 0, 50, {1, 1}},
      {0, 7, 9, 120, {1, 120}},  // all sets: the whole project again
      {1, 1, 56, 56, {1, 56}},
  };
  for (const auto& c : cases) {
    range(c.start, c.stop, c.option);
    St().SetViewState.SetCount = c.count;
    NormalisePrintRange();
    EXPECT_EQ(range(), c.shown) << c.start << ".." << c.stop;
    EXPECT_EQ(St().PrintSetsOpt, c.option);
    // Normalising is not an edit by the user, so it must not mark the project as changed. The loop
    // never clears the flag, so a single call that set it would fail the later cases too.
    EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  }
}

// Whatever is typed gives a number from 1 to the set count. Reading stops at the first character
// that does not belong to a whole number, so "12.9" and "12,9" give 12 and " 7 Sätze" gives 7.
// Text without a number gives 1, numbers too long for 32 bits go to the nearer limit, and with no
// sets at all the result is still 1.
TEST_F(PrintSelectionTest, TypedSetNumbersAreKeptWithinTheSets) {
  const struct {
    const char* text;
    int32_t count, expected;
  } cases[] = {
      {"0", 200, 1},
      {"99999", 200, 200},
      {"abc", 200, 1},
      {"", 200, 1},
      {"99999999999999", 200, 200},
      {"-99999999999999", 200, 1},
      {"12.9", 200, 12},
      {"12,9", 200, 12},
      {" 7 Sätze", 200, 7},
      {"-3", 200, 1},
      {"150", 200, 150},
      {"5", 0, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TypedSetNumber(QString::fromUtf8(c.text), c.count), c.expected) << c.text;
}

TEST_F(PrintSelectionTest, TypingASetChoosesTheRangeAndSwapsAReversedOne) {
  St().SetViewState.SetCount = 50;
  // Either order of typing the two ends gives the same range.
  range(1, 20, 0);
  // The first argument picks the end: 1 is the stop, 0 the start. 80 is cut to the 50 sets, so
  // 1..20 becomes 1..50, and the start 20 then gives 20..50.
  ApplyTypedSet(1, QStringLiteral("80"));
  EXPECT_EQ(range(), std::make_pair(1, 50));
  ApplyTypedSet(0, QStringLiteral("20"));
  EXPECT_EQ(range(), std::make_pair(20, 50));
  EXPECT_EQ(St().PrintSetsOpt, 1);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);

  // The same two numbers from the other side: 80 typed as the start is cut to 50, and the reversed
  // 50..20 is swapped to 20..50.
  range(1, 20, 0);
  ApplyTypedSet(0, QStringLiteral("80"));
  EXPECT_EQ(range(), std::make_pair(20, 50));

  St().SetViewState.SetCount = 200;
  range(1, 200, 0);
  ApplyTypedSet(0, QStringLiteral("150"));
  // After the start 150 the range is 150..200. The stop 20 makes it 150..20, which is swapped, so
  // the number typed as the stop ends up as the start.
  ApplyTypedSet(1, QStringLiteral("20"));
  EXPECT_EQ(range(), std::make_pair(20, 150));

  // Cleared first because the typing above has set it; otherwise the check below would pass even
  // if choosing all sets left the flag alone.
  St().ProjectFlags.ProjectModified = false;
  SelectAllPrintSets();
  EXPECT_EQ(range(), std::make_pair(1, 200));
  EXPECT_EQ(St().PrintSetsOpt, 0);
  EXPECT_TRUE(St().ProjectFlags.ProjectModified);
}

// With 50 sets the page is prepared, the evaluation becomes valid and 80..20 is normalised to
// 1..20. With an empty project the call returns false before touching anything: the reversed range
// and the invalid evaluation stay as they were.
TEST_F(PrintSelectionTest, PreparingThePageEvaluatesAndNormalisesOnlyWithSets) {
  graphrig::MakeProject(path(QStringLiteral("P.MDB")), 50);
  auto& s = St();
  range(80, 20, 1);
  s.EvaluationValid = 0;
  ASSERT_TRUE(PreparePrintPage());
  EXPECT_EQ(s.SetViewState.SetCount, 50);
  EXPECT_EQ(range(), std::make_pair(1, 20));
  EXPECT_EQ(s.PrintSetsOpt, 1);
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_GT(s.QuantityScale[0], 0);  // the diagrams' scales

  graphrig::MakeProject(path(QStringLiteral("Leer.MDB")), 0);
  range(80, 20, 1);
  s.EvaluationValid = 0;
  EXPECT_FALSE(PreparePrintPage());
  EXPECT_EQ(range(), std::make_pair(80, 20));
  EXPECT_EQ(s.EvaluationValid, 0);
}

// The number beside a text is the part code, which is not the row's position: 13 follows 0, and 7
// to 10 are the energy and phase tables. Simulation adds three rows (14, 15 and 6), each right
// after its measured counterpart, and does so for configurations 2 and 5; for 1 and 6 the switch
// changes nothing. Configurations outside 0 to 6 give an empty list.
TEST_F(PrintSelectionTest, PartListOfEachConfiguration) {
  using Rows = std::vector<std::pair<QString, int>>;
  const QString ov = "Projektübersicht", ex = "Extremwerte", en = "Energieangaben", vt = "Messtabelle";
  const QString ma = "Übersicht Asynchronmaschine", ut = "ASM - Auslastung", va = "Messtabelle (ASM-Werte)";
  const Rows plain = {{ov, 0}, {ex, 1}, {en, 2}, {vt, 3}};
  // Configuration 3 takes the first two of these rows, 4 and 5 take all five, in this order.
  const Rows phases = {{vt + " Gesamtwerte", 3}, {vt + " Energieangaben", 7}, {vt + " Phase 1", 8},
                       {vt + " Phase 2", 9},     {vt + " Phase 3", 10}};
  const struct {
    int conf;
    bool sim;
    Rows rows;
  } cases[] = {
      {0, false, plain},
      {1, true, plain},
      {2, false, {{ov, 0}, {ma, 13}, {ex, 1}, {en, 2}, {ut, 4}, {vt, 3}, {va, 5}}},
      {2,
       true,
       {{ov, 0},
        {ma, 13},
        {ma + " (Simulation)", 14},
        {ex, 1},
        {en, 2},
        {ut, 4},
        {ut + " (Simulation)", 15},
        {vt, 3},
        {va, 5},
        {va + " (Simulation)", 6}}},
      {3, false, {{ov, 0}, {ex, 1}, {en, 2}, phases[0], phases[1]}},
      {4, false, {{ov, 0}, {ex, 1}, {en, 2}, phases[0], phases[1], phases[2], phases[3], phases[4]}},
      {5,
       false,
       {{ov, 0}, {ma, 13}, {ex, 1}, {en, 2}, {ut, 4}, {va, 5}, phases[0], phases[1], phases[2], phases[3],
        phases[4]}},
      {5,
       true,
       {{ov, 0},
        {ma, 13},
        {ma + " (Simulation)", 14},
        {ex, 1},
        {en, 2},
        {ut, 4},
        {ut + " (Simulation)", 15},
        {va, 5},
        {va + " (Simulation)", 6},
        phases[0],
        phases[1],
        phases[2],
        phases[3],
        phases[4]}},
      {6, true, {{ov, 0}, {ex, 1}, {vt, 3}}},
      {7, false, {}},
      {-1, false, {}},
  };
  for (const auto& c : cases) {
    Rows got;
    for (const PrintListRow& r : PrintListRows(c.conf, c.sim)) got.push_back({r.text, r.part});
    EXPECT_EQ(got, c.rows) << "configuration " << c.conf << (c.sim ? " with simulation" : "");
  }
  // The counts the page shows.
  EXPECT_EQ(PrintListRows(2, false).size(), 7u);
  EXPECT_EQ(PrintListRows(2, true).size(), 10u);
  EXPECT_EQ(PrintListRows(5, false).size(), 11u);
  EXPECT_EQ(PrintListRows(5, true).size(), 14u);
  // Every configuration but the voltage-only one prints, and so offers, the
  // diagrams.
  for (int conf = 0; conf <= 5; ++conf) EXPECT_TRUE(ReportPrintsDiagrams(conf)) << conf;
  EXPECT_FALSE(ReportPrintsDiagrams(6));
}

// A page holds 56 sets and the count depends on the length of the range, not on where it starts:
// 1..113 needs three pages, while 58..113 is exactly 56 sets and fits on one.
TEST_F(PrintSelectionTest, PageCountsOfTheValueTables) {
  auto& s = St();
  for (int32_t& k : s.PrintIt) k = 1;
  const struct {
    int32_t start, stop;
    const char* text;
  } cases[] = {
      {1, 56, "Seiten: 1"}, {1, 57, "Seiten: 2"}, {7, 7, "Seiten: 1"}, {1, 113, "Seiten: 3"}, {58, 113, "Seiten: 1"},
  };
  for (const auto& c : cases) {
    range(c.start, c.stop);
    for (int part : {3, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(PrintPageCountText(part), QString::fromUtf8(c.text)) << part;
  }
  // Other parts keep their column; a switched-off table shows nothing; a
  // switch value from an older project counts as on.
  for (int part : {0, 1, 2, 4, 11, 12, 13, 14, 15}) EXPECT_TRUE(PrintPageCountText(part).isNull()) << part;
  range(1, 57);
  s.PrintIt[3] = 0;
  // A null string means the part has no page count of its own, an empty one that its table is
  // switched off. Qt's comparison treats the two as equal, so the null check is needed beside the
  // comparison below.
  EXPECT_FALSE(PrintPageCountText(3).isNull());
  EXPECT_EQ(PrintPageCountText(3), QString());
  s.PrintIt[5] = 2;
  EXPECT_EQ(PrintPageCountText(5), QStringLiteral("Seiten: 2"));
}

// Drops negative codes, 14, 15 and 38 to 43, and keeps the rest in the order given, unsorted: 44
// stays ahead of 37. A list made up of dropped codes gives an empty result.
TEST_F(PrintSelectionTest, DiagramListLeavesOutSpecialColumnsAndCounterReadings) {
  EXPECT_EQ(PrintDiagramCodes({-1, -2, 0, 14, 15, 3, 38, 39, 40, 41, 42, 43, 44, 37, -4, 47}),
            (std::vector<int>{0, 3, 44, 37, 47}));
  EXPECT_TRUE(PrintDiagramCodes({-1, -3, 14, 15, 38, 43}).empty());
}

// The tip has to be built from the printer chosen at the time of the call, as the second call must
// already name the new one.
TEST_F(PrintSelectionTest, ToolTipNamesTheCurrentPrinter) {
  SetPrintersForTests({QStringLiteral("Laser"), QStringLiteral("Tinte")}, QStringLiteral("Laser"));
  EXPECT_EQ(PrintButtonToolTip(), QStringLiteral("Drucken auf Laser"));
  ASSERT_TRUE(SelectPrinter(QStringLiteral("Tinte")));
  EXPECT_EQ(PrintButtonToolTip(), QStringLiteral("Drucken auf Tinte"));
  ResetPrintersForTests();
}

}  // namespace

}  // namespace print_selection_test_file
