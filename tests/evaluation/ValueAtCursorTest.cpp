// The values at the cursor without widgets: which curves a click lists, the
// set whose values it shows, and the texts of the rows and the caption.
#include "evaluation/ValueAtCursor.h"

#include "core/GraphColours.h"
#include "core/Start.h"
#include "evaluation/GraphProjectRig.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace value_at_cursor_test_file {

namespace {

// Eight sets; U (code 0) on the scale 500, P (3) on 10000, cosphi (6) on 1.
// In the view 0..1 (top 0, height 1) U of set k lies at 1 - (230 + k) / 500.
class ValueAtCursorTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    graphrig::MakeProject(path(QStringLiteral("V.MDB")), 8);
    ASSERT_TRUE(RefreshSetCount());
    auto& s = St();
    s.ColumnOrder = {-1, 0, 3, 6};
    graphrig::ShowOnly({0, 3, 6});
    s.QuantityScale[0] = 500;
    s.QuantityScale[3] = 10000;
    s.QuantityScale[6] = 1;
  }
  static double UAt(double x) { return 1 - (230 + x) / 500; }
  static std::vector<int> codes(const CursorValues& v) {
    std::vector<int> out;
    for (const CursorValueRow& r : v.rows) out.push_back(r.code);
    return out;
  }
};

// Between two sets the curve is the straight line between them; the value
// listed is that of the nearest set, halves going to the even one.
TEST_F(ValueAtCursorTest, ClickBetweenSetsShowsTheNearestSet) {
  const struct {
    double x;
    int set;
    const char* value;
  } cases[] = {
      {4.5, 4, "234 V"}, {5.5, 6, "236 V"}, {3.5, 4, "234 V"}, {4.0, 4, "234 V"}, {2.6, 3, "233 V"},
      {8.0, 8, "238 V"},
  };
  for (const auto& c : cases) {
    const CursorValues v = ValuesAtCursor(c.x, UAt(c.x), 0, 1);
    EXPECT_EQ(v.setNumber, c.set) << c.x;
    EXPECT_EQ(v.caption, QStringLiteral("Satz %1").arg(c.set)) << c.x;  // no time stamp, no brackets
    ASSERT_EQ(codes(v), std::vector<int>{0}) << c.x;
    EXPECT_EQ(v.rows[0].symbol, "U");
    EXPECT_EQ(v.rows[0].value, c.value) << c.x;
    EXPECT_EQ(v.rows[0].colour, St().GraphColourSet->colour(0));
    EXPECT_EQ(St().SetViewState.SetBuffer.U_sum, 230 + c.set) << "the nearest set stays in the buffer";
  }
}

// A curve is listed within 1.4 % of the visible value range above or below
// the point, whatever part of the axis the view shows.
TEST_F(ValueAtCursorTest, CurvesWithinOnePointFourPercentOfTheRangeAreListed) {
  const struct {
    double top, height, share;
    bool listed;
  } cases[] = {
      {0, 1, -0.01, true},  {0, 1, 0.01, true},  {0, 1, -0.02, false}, {0, 1, 0.02, false},
      {-1, 2, -0.01, true}, {-1, 2, 0.01, true}, {-1, 2, -0.02, false},
      {0.4, 0.2, 0.01, true}, {0.4, 0.2, 0.02, false},
  };
  for (const auto& c : cases) {
    const double onCurve = 2 * c.top + c.height - (230 + 4) / 500.0;
    const CursorValues v = ValuesAtCursor(4, onCurve + c.share * c.height, c.top, c.height);
    EXPECT_EQ(codes(v), c.listed ? std::vector<int>{0} : std::vector<int>{})
        << c.top << " " << c.height << " " << c.share;
  }
}

TEST_F(ValueAtCursorTest, HiddenCurveIsNeverListed) {
  St().QuantityVisible[0] = 0;
  EXPECT_TRUE(ValuesAtCursor(4, UAt(4), 0, 1).rows.empty());
}

// Two curves through the point are both listed, in the column order.
TEST_F(ValueAtCursorTest, CrossingCurvesAreListedInColumnOrder) {
  auto& s = St();
  s.QuantityScale[3] = 4000 / (234 / 500.0);  // P of set 4 where U of set 4 is
  CursorValues v = ValuesAtCursor(4, UAt(4), 0, 1);
  EXPECT_EQ(codes(v), (std::vector<int>{0, 3}));
  ASSERT_EQ(v.rows.size(), 2u);
  EXPECT_EQ(v.rows[1].value, "4000 W");
  s.ColumnOrder = {6, 3, 0};
  EXPECT_EQ(codes(ValuesAtCursor(4, UAt(4), 0, 1)), (std::vector<int>{3, 0}));
}

TEST_F(ValueAtCursorTest, ValueTextsByQuantity) {
  const struct {
    int code;
    double v;
    const char* text;
  } cases[] = {
      {0, 230.4567, "230,457"}, {3, 12345, "12,345k"}, {9, 1.5e7, "15M"}, {6, 0.8661, "0,87"},
      {11, -29.996, "-30"},     {8, 12.345, "12,35"}, {7, 1499.6, "1500"},   {34, 0.5, "0,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(CursorValueText(c.code, c.v), c.text) << c.code;
}

TEST_F(ValueAtCursorTest, CaptionCarriesTheTimeStampInBrackets) {
  EXPECT_EQ(CursorCaption(4, QString()), "Satz 4");
  EXPECT_EQ(CursorCaption(12, QStringLiteral("01.02.2026 10:00:05")), "Satz 12 (01.02.2026 10:00:05)");
}

}  // namespace

}  // namespace value_at_cursor_test_file
