// The graph page without widgets: the legend's quantities, the full view,
// the view of a dragged rectangle, the set under the mouse and the set-up
// before the page draws.
#include "evaluation/GraphPage.h"

#include "core/Start.h"
#include "core/Symbols.h"
#include "evaluation/GraphProjectRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace graph_page_test_file {

namespace {

class GraphPageTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
  }
};

TEST_F(GraphPageTest, LegendSkipsSpecialColumnsAndTheEnergiesWithoutCurve) {
  const struct {
    std::vector<int16_t> order;
    std::vector<int> legend;
  } cases[] = {
      {{-1, 0, 14, 44}, {0, 44}},
      {{-4, 15, 38, 43, 47, 49, 2, -2, 37}, {47, 49, 2, 37}},
      {{14, 15, 39}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(GraphLegendCodes(c.order), c.legend);
}

TEST_F(GraphPageTest, LegendColumnsShowSymbolWithUnitAndScaleEnd) {
  auto& s = St();
  s.ColumnOrder = {-1, 0, 14, 44, 6};
  s.QuantityScale[0] = 500;
  s.QuantityScale[44] = 0.5;
  s.QuantityScale[6] = 1;
  const std::vector<GraphLegendColumn> cols = GraphLegendColumns();
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].code, 0);
  EXPECT_EQ(cols[0].header, "U [V]");
  EXPECT_EQ(cols[0].scaleText, "500");
  EXPECT_EQ(cols[1].code, 44);
  EXPECT_EQ(cols[1].header, s.SymbolSet->SymbolWithUnit(44));
  EXPECT_EQ(cols[1].scaleText, "0,5");
  EXPECT_EQ(cols[2].header, s.SymbolSet->Symbol(6));  // no unit: the symbol alone
}

TEST_F(GraphPageTest, FullViewSpansAllSetsAndTheNeededValueRange) {
  EXPECT_EQ(FullGraphView(100, false), (ZoomRect{1, 100, 0, 1}));
  EXPECT_EQ(FullGraphView(100, true), (ZoomRect{1, 100, -1, 1}));
  EXPECT_EQ(FullGraphView(2, false), (ZoomRect{1, 2, 0, 1}));
  // One set or none: there is nothing to draw.
  EXPECT_FALSE(FullGraphView(1, false));
  EXPECT_FALSE(FullGraphView(0, true));
}

// The rectangle's vertical coordinates are mirrored about the view: a point
// p of the view with top t and height h stands for the value 2t + h - p.
TEST_F(GraphPageTest, DraggedRectangleGivesTheViewInValues) {
  EXPECT_EQ(ZoomRectangleView({2, 0.25}, {5, 0.75}, 0, 1), (ZoomRect{2, 5, 0.75, 0.25}));
  EXPECT_EQ(ZoomRectangleView({5, 0.5}, {2, -0.5}, -1, 2), (ZoomRect{5, 2, -0.5, 0.5}));
  EXPECT_FALSE(ZoomRectangleView({3, 0.2}, {3, 0.6}, 0, 1));  // no width
  EXPECT_FALSE(ZoomRectangleView({3, 0.2}, {7, 0.2}, 0, 1));  // no height
}

TEST_F(GraphPageTest, ToolTipNamesTheSetUnderTheMouseHalvesToEven) {
  const struct {
    double x;
    const char* text;
  } cases[] = {{4.5, "Satz 4"}, {5.5, "Satz 6"}, {4.49, "Satz 4"}, {4.51, "Satz 5"}, {1, "Satz 1"}};
  for (const auto& c : cases) EXPECT_EQ(SetUnderMouseText(c.x), c.text) << c.x;
}

// The evaluation runs when its results are out of date, not again when they
// are valid; the scales are computed either way.
TEST_F(GraphPageTest, SetUpEvaluatesOnlyWhenNeededAndComputesTheScales) {
  auto& s = St();
  graphrig::MakeProject(path(QStringLiteral("G.MDB")), 8);
  s.EvaluationValid = 0;
  s.EvaluatedSetCount = 0;
  ASSERT_TRUE(PrepareGraphPage());
  EXPECT_EQ(s.SetViewState.SetCount, 8);
  EXPECT_EQ(s.EvaluationValid, 1);
  EXPECT_EQ(s.EvaluatedSetCount, 8);
  EXPECT_EQ(s.QuantityScale[0], 500);     // U up to 238
  EXPECT_EQ(s.QuantityScale[3], 10000);   // P up to 8000

  s.EvaluatedSetCount = 0;
  s.QuantityScale[0] = 0;
  ASSERT_TRUE(PrepareGraphPage());
  EXPECT_EQ(s.EvaluatedSetCount, 0);
  EXPECT_EQ(s.QuantityScale[0], 500);
}

TEST_F(GraphPageTest, SetUpWithoutSetsDoesNothing) {
  auto& s = St();
  graphrig::MakeProject(path(QStringLiteral("E.MDB")), 0);
  s.EvaluationValid = 0;
  s.QuantityScale[0] = 7;
  EXPECT_FALSE(PrepareGraphPage());
  EXPECT_EQ(s.EvaluationValid, 0);
  EXPECT_EQ(s.QuantityScale[0], 7);
}

}  // namespace

}  // namespace graph_page_test_file
