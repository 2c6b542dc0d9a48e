// The result tables of the tabular evaluation: their sections and rows, the
// set ranges of the window rows, the energy and cost texts, the utilisation
// ratios with their classes.
#include "evaluation/ResultTables.h"

#include "core/ProgSettings.h"
#include "core/Start.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace result_tables_test_file {

namespace {

// Fixture for the table builders, which take their input from the shared state St(). Tests fill
// that state, build a table and look cells up by section, row and column, so they don't depend on
// the absolute row numbers.
class ResultTablesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    // The extremes are emptied so that a test sees just the values it puts in itself.
    s.GlobalExtremes.Clear(QuantityCount);
    s.WindowRmsExtremes.Clear(WindowQuantityCount);
    s.WindowAvgExtremes.Clear(WindowQuantityCount);
    s.Interval = 1;
    s.TimeWindow = 5;  // a window of 5 sets
    s.SetViewState.SetCount = 30;
  }
  // The data rows of each section: the non-empty rows after each title.
  static std::vector<std::vector<const ResultRow*>> sections(const ResultTable& t) {
    // The result holds pointers into t.rows, so the table must outlive it. Callers therefore keep
    // the table in a named variable instead of passing a temporary.
    std::vector<std::vector<const ResultRow*>> out;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      // A merged row is a title and opens a new section. Empty rows are dropped, and so is
      // anything before the first title, so an index into a section counts data rows only.
      if (t.rows[i].merged)
        out.emplace_back();
      else if (!t.RowEmpty(i) && !out.empty())
        out.back().push_back(&t.rows[i]);
    }
    return out;
  }
  static QString cell(const ResultRow* r, int c) { return r->cells[size_t(c)].text; }
};

TEST_F(ResultTablesTest, ExtremeSectionsHoldTheConfigurationsQuantitiesBetweenEmptyRows) {
  struct Case {
    int conf;
    size_t rows;
  } cases[] = {{0, 8}, {2, 12}, {5, 12}, {4, 8}};
  // With 8 data rows a section takes 11 rows: title, empty row, data, empty row. Three sections
  // and the leading empty row make 1 + 3 * 11 = 34; with 12 data rows it is 46.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    St().iNetConfIndex = int16_t(c.conf);
    const ResultTable t = ExtremesTable();
    EXPECT_EQ(t.captions, QStringList({"Größe", "", "Minimum", "Satz", "Maximum", "Satz"}));
    EXPECT_EQ(t.widthsTwips, std::vector<int>({1100, 400, 2010, 2010, 2010, 2010}));
    const auto s = sections(t);
    ASSERT_EQ(s.size(), 3u);
    for (const auto& rows : s) EXPECT_EQ(rows.size(), c.rows);
    // empty, title, empty, data rows, empty, ... ending with one empty row
    ASSERT_EQ(t.rows.size(), 1 + 3 * (c.rows + 3));
    EXPECT_TRUE(t.RowEmpty(0));
    EXPECT_TRUE(t.rows[1].merged);
    EXPECT_EQ(t.rows[1].cells[0].text, QString());
    // The title text is repeated in each value column, while the label columns of that row stay
    // empty.
    for (int col = 2; col < 6; ++col)
      EXPECT_EQ(t.rows[1].cells[size_t(col)].text, QStringLiteral("Satz mit dem global kleinsten/größten Zahlenwert"));
    EXPECT_TRUE(t.RowEmpty(2));
    // This empty row closes the first section: for 8 data rows they sit at 3 to 10, the gap at 11
    // and the next title at 12.
    EXPECT_TRUE(t.RowEmpty(3 + c.rows));
    EXPECT_TRUE(t.RowEmpty(t.rows.size() - 1));
    EXPECT_EQ(cell(s[1][0], 1), QStringLiteral("rms"));
    EXPECT_EQ(cell(s[2][0], 1), QStringLiteral("avg"));
    // Row 7 is the last one in the 8-row configurations, and the longer ones have Phi at the same
    // place.
    EXPECT_EQ(cell(s[0][7], 0), QStringLiteral("Phi"));
  }
}

TEST_F(ResultTablesTest, ExtremeRowsShowValuesWithUnitsAndTheWindowAsASetRange) {
  auto& s = St();
  // Each entry is a value and its set number. Index 0 fills the U row and index 6 the cosphi row.
  // 229.8765 is rounded to three decimals, and 15320 switches to kilo.
  s.GlobalExtremes.Min[0] = {229.8765, 7};
  s.GlobalExtremes.Max[0] = {15320, 9};
  s.GlobalExtremes.Max[6] = {0.8249, 2};
  s.WindowRmsExtremes.Min[0] = {230, 3};
  s.WindowRmsExtremes.Max[0] = {231, 20};
  const ResultTable t = ExtremesTable();
  const auto sec = sections(t);
  const ResultRow* u = sec[0][0];
  EXPECT_EQ(cell(u, 0), QStringLiteral("U"));
  EXPECT_EQ(cell(u, 2), QStringLiteral("229,877 V"));
  EXPECT_EQ(cell(u, 3), QStringLiteral("7"));
  EXPECT_EQ(cell(u, 4), QStringLiteral("15,32 kV"));
  EXPECT_EQ(cell(sec[0][6], 4), QStringLiteral("0,82 "));  // cosphi: no unit
  const ResultRow* rms = sec[1][0];
  // The stored number is the last set of the window. 3 - 5 would fall below the first set, so the
  // range starts at 1; for 20 it starts at 20 - 5 = 15.
  EXPECT_EQ(cell(rms, 3), QStringLiteral("1 - 3"));
  EXPECT_EQ(cell(rms, 5), QStringLiteral("15 - 20"));
  EXPECT_EQ(WindowRangeText(20), QStringLiteral("15 - 20"));
  s.TimeWindow = 0;  // a window of one set
  EXPECT_EQ(WindowRangeText(20), QStringLiteral("20 - 20"));
}

TEST_F(ResultTablesTest, EnergySectionsScaleToKiloAboveTenAndShowCostsWithSubHeaders) {
  auto& s = St();
  s.iNetConfIndex = 0;
  s.ProgramSettings->setCycles(10);
  s.ProgramSettings->setUsedCurrency(QStringLiteral("EUR"));
  // Entries hold the (+), (-) and total amounts. Energies are stored in watt seconds, so 8 * 3600
  // shows as 8 Wh. The magnitude decides on kilo, not the sign: -12 Wh becomes -0,012 kWh while -4
  // Wh stays.
  s.EnergyBalance[0] = {8 * 3600.0, -12 * 3600.0, -4 * 3600.0};
  s.EnergyBalance[2] = {12 * 3600.0, 0, 12 * 3600.0};
  // Entries 6 and 7 are already amounts of money, for the Wel and Wq cost rows, and are shown with
  // two decimals and the currency set above.
  s.EnergyBalance[6] = {1.234, 0.5, 0.734};
  s.EnergyBalance[7] = {0.456, 0, 0};
  const ResultTable t = EnergyTable();
  EXPECT_EQ(t.captions, QStringList({"Größe", "", "(+)", "(-)", "Gesamt"}));
  EXPECT_EQ(t.widthsTwips, std::vector<int>({1100, 620, 2610, 2610, 2610}));
  // Titles are read from column 2, the first value column. Their order also fixes the section
  // indices below: 0 and 1 are energy and cost for one cycle, 2 and 3 the same for ten.
  std::vector<QString> titles;
  for (const ResultRow& r : t.rows)
    if (r.merged) titles.push_back(r.cells[2].text);
  EXPECT_EQ(titles, std::vector<QString>({"Energie für 1 Messzyklus", "Energiekosten für 1 Messzyklus",
                                          "Energie für 10 Messzyklen", "Energiekosten für 10 Messzyklen"}));
  const auto sec = sections(t);
  ASSERT_EQ(sec[0].size(), 4u);  // Wel, Wq, I, Ws: no machine rows
  const ResultRow* wel = sec[0][0];
  EXPECT_EQ(cell(wel, 0), QStringLiteral("Wel"));
  EXPECT_EQ(cell(wel, 1), QStringLiteral("M/G"));
  EXPECT_EQ(cell(wel, 2), QStringLiteral("8 Wh"));
  EXPECT_EQ(cell(wel, 3), QStringLiteral("-0,012 kWh"));
  EXPECT_EQ(cell(wel, 4), QStringLiteral("-4 Wh"));
  EXPECT_EQ(cell(sec[0][2], 2), QStringLiteral("12 Ah"));  // charge: never kilo
  // Costs: the sub-header row, Wel with all three, Wq with (+) only.
  ASSERT_EQ(sec[1].size(), 3u);
  // The sub-header is not a merged row, so sections() counts it as the first data row and the
  // costs start at index 1.
  EXPECT_EQ(cell(sec[1][0], 2), QStringLiteral("Kosten"));
  EXPECT_EQ(cell(sec[1][0], 3), QStringLiteral("Vergütung"));
  EXPECT_EQ(cell(sec[1][0], 4), QStringLiteral("Gesamt"));
  EXPECT_EQ(cell(sec[1][1], 2), QStringLiteral("1,23 EUR"));
  EXPECT_EQ(cell(sec[1][1], 4), QStringLiteral("0,73 EUR"));
  EXPECT_EQ(cell(sec[1][2], 2), QStringLiteral("0,46 EUR"));
  // The missing amounts are blank cells, not a formatted zero, although the balance entry holds 0
  // for both.
  EXPECT_EQ(cell(sec[1][2], 3), QString());
  EXPECT_EQ(cell(sec[1][2], 4), QString());
  // The machine configurations add Wmech and eta to both energy sections.
  s.iNetConfIndex = 5;
  const ResultTable withMachine = EnergyTable();
  const auto machine = sections(withMachine);
  // The four rows from before plus the two machine rows, which come last at indices 4 and 5.
  EXPECT_EQ(machine[0].size(), 6u);
  EXPECT_EQ(machine[2].size(), 6u);
  EXPECT_EQ(cell(machine[2][4], 0), QStringLiteral("Wmech"));
  EXPECT_EQ(cell(machine[2][5], 0), QStringLiteral("eta"));
}

TEST_F(ResultTablesTest, UtilisationRowsShowRatioAgainstTheRatedLabelWithClassColour) {
  auto& s = St();
  s.iNetConfIndex = 2;
  // The rated speed is optional, and its presence decides whether the power rows at rated speed
  // appear; it is removed again further down.
  s.MachineI.n = 1450;
  auto& cv = s.CharacteristicValues;
  // Each record holds value, ratio, set number, colour and class text. Record 0 fills the torque
  // section, 1 and 3 land in rows 0 and 2 of the window section, and 6 opens the whole-run
  // section. The ratio is a fraction: 0.955 shows as 95,5 %.
  cv[0] = {95.5, 0.955, 7, 40443, QStringLiteral("mittel")};
  cv[1] = {8.52, 0.852, 20, 40443, QStringLiteral("mittel")};
  cv[3] = {3500, 0.7, 2, 49152, QStringLiteral("gut")};
  cv[6] = {7.5, 0.75, 30, 49152, QStringLiteral("gut")};
  const ResultTable t = UtilisationTable();
  EXPECT_EQ(t.captions, QStringList({"Größe", "", "Maximum", "Relativ", "Satz", "Eignung (S1-Betrieb)"}));
  const auto sec = sections(t);
  ASSERT_EQ(sec.size(), 3u);
  ASSERT_EQ(sec[0].size(), 1u);
  ASSERT_EQ(sec[1].size(), 5u);
  ASSERT_EQ(sec[2].size(), 5u);
  EXPECT_EQ(cell(sec[0][0], 0), QStringLiteral("M"));
  EXPECT_EQ(cell(sec[0][0], 2), QStringLiteral("95,5 Nm"));
  EXPECT_EQ(cell(sec[0][0], 3), QStringLiteral("95,5 % (M kipp)"));
  EXPECT_EQ(cell(sec[0][0], 4), QStringLiteral("7"));
  const ResultRow* current = sec[1][0];
  EXPECT_EQ(cell(current, 1), QStringLiteral("rms"));
  EXPECT_EQ(cell(current, 2), QStringLiteral("8,52 A"));
  EXPECT_EQ(cell(current, 3), QStringLiteral("85,2 % (I n)"));
  // The stored set 20 ends a window here, so it is shown as a range, unlike the plain 7 in the
  // torque row.
  EXPECT_EQ(cell(current, 4), QStringLiteral("15 - 20"));
  EXPECT_EQ(cell(current, 5), QStringLiteral("mittel"));
  EXPECT_EQ(current->cells[5].colour, 40443);
  EXPECT_EQ(cell(sec[1][2], 2), QStringLiteral("3,5 kW"));
  EXPECT_EQ(cell(sec[1][3], 0), QStringLiteral("'Pmech"));
  EXPECT_EQ(cell(sec[1][4], 0), QStringLiteral("Pth"));
  // The range covers all 30 sets of SetCount; a window ending at set 30 would read "25 - 30".
  EXPECT_EQ(cell(sec[2][0], 4), QStringLiteral("1 - 30"));  // whole run
  EXPECT_EQ(cell(sec[2][0], 5), QStringLiteral("gut"));
  EXPECT_EQ(sec[2][0]->cells[5].colour, 49152);
  // A row without ratio shows "-" uncoloured; without rated speed the power
  // rows at rated speed are left out.
  cv[1].Ratio.reset();
  cv[1].Colour = 0;
  s.MachineI.n.reset();
  const ResultTable bareTable = UtilisationTable();
  const auto bare = sections(bareTable);
  // One row fewer than the 5 above, in the window section and in the whole-run section alike.
  EXPECT_EQ(bare[1].size(), 4u);
  EXPECT_EQ(bare[2].size(), 4u);
  EXPECT_EQ(cell(bare[1][0], 3), QStringLiteral("-"));
  // The record still holds the text "mittel", so it is the missing ratio that turns the
  // suitability cell into "-".
  EXPECT_EQ(cell(bare[1][0], 5), QStringLiteral("-"));
  EXPECT_EQ(bare[1][0]->cells[5].colour, 0);
}

}  // namespace

}  // namespace result_tables_test_file
