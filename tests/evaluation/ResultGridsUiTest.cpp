// A result table in a grid of page 6: fixed header row and two fixed columns,
// widths in twips, centred value columns, merged titles, coloured cells, and
// nothing left behind by an earlier, larger table.
#include "evaluation/ui/ResultGridsUi.h"

#include <QFontMetrics>
#include <cstdlib>

#include "core/Start.h"
#include "platform/Twips.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace result_grids_ui_test_file {

namespace {

class ResultGridsUiTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetTwipsPerPixelForTests(15);
    InitDefaults();
  }
  void TearDown() override {
    SetTwipsPerPixelForTests(0);
    KorvTest::TearDown();
  }
};

TEST_F(ResultGridsUiTest, GridTakesHeaderWidthsAlignmentMergedTitlesAndColours) {
  auto& s = St();
  s.iNetConfIndex = 2;
  s.Interval = 1;
  s.TimeWindow = 5;
  s.SetViewState.SetCount = 10;
  s.CharacteristicValues[1] = {8.52, 0.852, 20, 40443, QStringLiteral("mittel")};
  const ResultTable table = UtilisationTable();
  KGrid grid;
  ShowResultTable(grid, table);
  ASSERT_EQ(grid.Rows(), 1 + int(table.rows.size()));
  ASSERT_EQ(grid.Cols(), 6);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 2);
  EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Größe"));
  EXPECT_EQ(grid.TextMatrix(0, 5), QStringLiteral("Eignung (S1-Betrieb)"));
  EXPECT_EQ(grid.ColWidthTwips(0), 1095);  // 1100 twips at 15 per pixel: 73 pixels
  EXPECT_EQ(grid.ColWidthTwips(2), 2010);
  EXPECT_EQ(grid.ColAlignment(3), Qt::AlignHCenter | Qt::AlignTop);
  EXPECT_EQ(grid.ColAlignment(1) & Qt::AlignHCenter, 0);
  // Row 2 is the first title: merged over the value columns.
  EXPECT_TRUE(grid.MergeRow(2));
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("Maximal auftretendes Drehmoment"));
  EXPECT_EQ(grid.columnSpan(2, 2), 4);
  // The window current row carries the class colour in its last column.
  int current = -1;
  for (int r = 1; r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, 3) == QStringLiteral("85,2 % (I n)")) current = r;
  ASSERT_GT(current, 0);
  EXPECT_EQ(grid.CellForeColour(current, 5), 40443);
  // A smaller table afterwards: no merge, span or colour stays behind.
  ShowResultTable(grid, ResultTable{{"a", "b", "c"}, {100, 100, 100}, {ResultRow{{{"x"}, {"y"}, {"z"}}, false}}});
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.Cols(), 3);
  EXPECT_FALSE(grid.MergeRow(1));
  EXPECT_EQ(grid.columnSpan(1, 2), 1);
  EXPECT_EQ(grid.CellForeColour(1, 2), 0);
}

// Columns narrower than their texts widen: a value cell ("schlecht" in a
// narrow suitability column, "81,51 % (Pmech)") to its own text, and a
// section title spread over the value columns it spans. Label columns keep
// taking their widest text.
TEST_F(ResultGridsUiTest, ColumnsWidenToTheirTextsAndTitles) {
  const QString title = QStringLiteral("Auslastungswerte \u00fcber die gesamte Messdauer mit einem langen Titel");
  ResultTable table{{"Gr\u00f6\u00dfe", "", "Relativ", "Eignung"},
                    {300, 150, 300, 150},
                    {ResultRow{{{}, {}, {title}, {title}}, true},
                     ResultRow{{{"Pmech"}, {"rms"}, {"81,51 % (Pmech)"}, {"schlecht"}}, false}}};
  KGrid grid;
  ShowResultTable(grid, table);
  ASSERT_EQ(grid.Cols(), 4);
  const QFontMetrics fm(grid.font());
  for (int c = 0; c < 4; ++c)
    EXPECT_GE(grid.columnWidth(c), fm.horizontalAdvance(grid.TextMatrix(2, c)) + 6) << c;
  EXPECT_GE(grid.columnWidth(2) + grid.columnWidth(3), fm.horizontalAdvance(title) + 6);
  // The title's width is shared, not all given to one column.
  EXPECT_LT(std::abs(grid.columnWidth(2) - grid.columnWidth(3)), fm.horizontalAdvance(title) / 2);
  // A column whose texts fit keeps its width.
  ShowResultTable(grid, ResultTable{{"a", "b", "c"}, {1500, 1500, 1500}, {ResultRow{{{"x"}, {"y"}, {"z"}}, false}}});
  EXPECT_EQ(grid.ColWidthTwips(2), 1500);
}

}  // namespace

}  // namespace result_grids_ui_test_file
