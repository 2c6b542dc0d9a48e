// The scales of the evaluation diagrams: the graph value of a set per
// quantity, the rounded scale maximum of a quantity and the shared scales of
// the quantity groups with the need for a negative value axis.
#include "evaluation/GraphScales.h"

#include <vector>

#include "core/ProgramState.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace graph_scales_test_file {

namespace {

class GraphScalesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().GlobalExtremes.Clear(QuantityCount);
  }
  static void SetExtremes(int code, double min, double max) {
    St().GlobalExtremes.Min[code].Value = min;
    St().GlobalExtremes.Max[code].Value = max;
  }
};

TEST_F(GraphScalesTest, NiceAxisMaximumIsTheNextOneOrFiveTimesAPowerOfTen) {
  struct Case {
    double min, max;
    int32_t divisor;
    double expected;
  };
  const Case cases[] = {
      {0, 230, 1, 500},          {0, 501, 1, 1000},       {0, 4.5, 1, 5},       {0, 1, 1, 1},
      {0, 0.3, 1, 0.5},          {0, 0.04, 1, 0.05},      {0, 0, 1, 1},         {0, 500.0001, 1, 1000},
      {0, 1000, 1, 1000},        {0, 500, 1, 500},        {0, 0.05, 1, 0.05},   {-230, 100, 1, 500},
      {-0.3, -0.1, 1, 0.5},      {0, 1800000, 3600, 500}, {0, 0, 3600, 1},      {-7200, 3600, 3600, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " / " << c.divisor);
    SetExtremes(7, c.min, c.max);
    EXPECT_DOUBLE_EQ(NiceAxisMaximum(7, c.divisor), c.expected);
  }
}

TEST_F(GraphScalesTest, GraphValueConvertsEnergiesAndReversesTheRelativeMinusEnergies) {
  SetRecord r;
  r.U_sum = 400;
  r.U_2 = 231;
  r.I_N = 1.5;
  r.cosphi_3 = 0.8;
  r.Wp = 7200;
  r.Wq = -3600;
  r.Wp_plus = 99;
  r.Wp_abs = 99;
  r.Wp_rel = 99;
  r.Wp_plus_rel = 1800;
  r.Wp_minus_rel = -5400;
  r.Wq_rel = 99;
  r.Wq_plus_rel = 36000;
  r.Wq_minus_rel = 360;
  const std::pair<int, double> values[] = {{0, 400},  {17, 231}, {37, 1.5}, {36, 0.8}, {12, 2},
                                           {13, -1},  {45, 0.5}, {46, 1.5}, {48, 10},  {49, -0.1}};
  for (const auto& [code, v] : values) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(HasGraphValue(code));
    ASSERT_TRUE(GraphValue(r, code).has_value());
    EXPECT_DOUBLE_EQ(*GraphValue(r, code), v);
  }
  for (int code : {-2, -1, 14, 15, 38, 40, 43, 44, 47, 50}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(HasGraphValue(code));
    EXPECT_FALSE(GraphValue(r, code).has_value());
  }
}

TEST_F(GraphScalesTest, LikeQuantitiesShareTheLargestScaleOfTheirGroup) {
  auto& s = St();
  s.ColumnOrder = {-1, 0, 16, 1, 19, 37, 3, 9, 2, -2, 12, 44, 38, 41};
  SetExtremes(0, 0, 230);      // 500
  SetExtremes(16, 0, 600);     // 1000: the voltage group
  SetExtremes(1, 0, 4.5);      // 5
  SetExtremes(19, 0, 12);      // 50: the current group
  SetExtremes(37, 0, 300);     // 500, but not a current of the group
  SetExtremes(3, 0, 4000);     // 5000
  SetExtremes(9, 0, 12000);    // 50000: the power group
  SetExtremes(2, 0, 50);       // 50 of its own
  SetExtremes(12, 0, 1.8e6);   // 500 Wh
  SetExtremes(44, 0, 3.6e7);   // 10000 Wh: the energy group
  SetExtremes(38, 0, 7.2e10);  // Ws counter without a graph value: takes the group's
  s.QuantityScale[4] = 123;    // outside the column order: left alone
  s.QuantityScale[13] = 77;
  ComputeGraphScales();
  const std::pair<int, double> scales[] = {{0, 1000},   {16, 1000},  {1, 50},     {19, 50},    {37, 500},
                                           {3, 50000},  {9, 50000},  {2, 50},     {12, 10000}, {44, 10000},
                                           {38, 10000}, {41, 10000}, {4, 123},    {13, 77}};
  for (const auto& [code, v] : scales) {
    SCOPED_TRACE(code);
    EXPECT_DOUBLE_EQ(s.QuantityScale[code], v);
  }
  EXPECT_FALSE(s.GraphHasNegative);
}

TEST_F(GraphScalesTest, ACounterAloneInTheColumnOrderKeepsItsOwnScale) {
  auto& s = St();
  s.ColumnOrder = {0, 40};
  SetExtremes(40, -4000, 0);
  ComputeGraphScales();
  EXPECT_DOUBLE_EQ(s.QuantityScale[40], 5000);
}

TEST_F(GraphScalesTest, NegativeAxisFollowsTheDrawnSignOfTheColumnOrderQuantities) {
  struct Case {
    const char* name;
    std::vector<int16_t> order;
    int code;
    double min, max;
    bool negative;
  };
  const Case cases[] = {
      {"all positive", {0, 3}, 3, 0, 10, false},
      {"negative power", {0, 3}, 3, -1, 10, true},
      {"negative but not in the order", {0}, 3, -1, 10, false},
      {"Wp- rel stored positive", {46}, 46, 0, 5, true},
      {"Wp- rel stored negative", {46}, 46, -5, 0, false},
      {"Wq- rel stored positive", {0, 49}, 49, -3, 2, true},
      {"Wq- rel all zero", {49}, 49, 0, 0, false},
      {"Wp+ rel negative", {45}, 45, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    St().GlobalExtremes.Clear(QuantityCount);
    St().GraphHasNegative = !c.negative;
    St().ColumnOrder = c.order;
    SetExtremes(c.code, c.min, c.max);
    ComputeGraphScales();
    EXPECT_EQ(St().GraphHasNegative, c.negative);
  }
}

}  // namespace

}  // namespace graph_scales_test_file
