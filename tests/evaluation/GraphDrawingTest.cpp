// The diagram of the graph page without widgets: the layout of a view (grid,
// axis numbers, clamping) and the curves read from a project's sets.
#include "evaluation/GraphDrawing.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <limits>
#include <vector>

#include "core/GraphColours.h"
#include "core/Start.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace graph_drawing_test_file {

namespace {

// Pulls the positions out in drawing order, so a whole grid can be checked as one vector. Colours
// keeps the same order, so entry k of both belongs to the same line.
std::vector<double> Positions(const std::vector<GraphGridLine>& lines) {
  std::vector<double> out;
  for (const auto& l : lines) out.push_back(l.pos);
  return out;
}

std::vector<int32_t> Colours(const std::vector<GraphGridLine>& lines) {
  std::vector<int32_t> out;
  for (const auto& l : lines) out.push_back(l.colour);
  return out;
}

std::vector<double> Values(const std::vector<GraphAxisLabel>& labels) {
  std::vector<double> out;
  for (const auto& l : labels) out.push_back(l.value);
  return out;
}

// With right set, the texts of the second scale at the right edge are taken from the same labels.
QStringList Texts(const std::vector<GraphAxisLabel>& labels, bool right = false) {
  QStringList out;
  for (const auto& l : labels) out << (right ? l.rightText : l.text);
  return out;
}

// Compares within 1e-9, since grid positions such as 0.1 or 0.7 have no exact binary form. The
// size check must come first, as the loop indexes both vectors; when it fails, only this helper
// returns and the calling test goes on.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t k = 0; k < actual.size(); ++k) EXPECT_NEAR(actual[k], expected[k], 1e-9) << "at " << k;
}

class GraphLayoutTest : public KorvTest {};

TEST_F(GraphLayoutTest, SetAxisGridAndAtMostFiveSetNumbers) {
  constexpr int32_t W = GraphGridWholeSet, B = GraphGridBetween;
  struct Case {
    double x1, x2;
    int32_t sets;
    double stepX, labelStepX;
    std::vector<double> lines;
    std::vector<int32_t> colours;  // empty: all whole-set colour
    std::vector<double> labels;
  };
  // From 1 to 100 the step of 10 gives ten lines, too many to number, so the label step doubles to
  // 20 and 10, 30 up to 90 remain. Numbers stand only at whole sets: 3.5 to 4.5 has five lines but
  // just the label 4. The range 0 to 150 of 100 sets is clamped and repeats the first row, while
  // 10 to 60 of 10 sets still draws a sliver from 10 to 10.01.
  const Case cases[] = {
      {1, 100, 100, 10, 20, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {}, {10, 30, 50, 70, 90}},
      {1, 8, 8, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {1, 3, 5, 7}},
      {3.5, 4.5, 10, 0.25, 0.25, {3.5, 3.75, 4, 4.25, 4.5}, {B, B, W, B, B}, {4}},
      {100, 1100, 2000, 250, 250, {250, 500, 750, 1000}, {}, {250, 500, 750, 1000}},
      {1, 3.4, 10, 0.25, 0.5, {1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3, 3.25}, {W, B, B, B, W, B, B, B, W, B},
       {1, 2, 3}},
      {1, 11, 20, 2.5, 2.5, {2.5, 5, 7.5, 10}, {B, W, B, W}, {5, 10}},
      {0, 150, 100, 10, 20, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, {}, {10, 30, 50, 70, 90}},
      {10, 60, 10, 0.0025, 0.0025, {10, 10.0025, 10.005, 10.0075, 10.01}, {W, B, B, B, B}, {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " of " << c.sets);
    const GraphLayout g = LayoutGraph(c.x1, c.x2, 0, 1, c.sets);
    // Both are asserted, as the lists checked below are empty for a view that is not drawable.
    ASSERT_TRUE(g.changed);
    ASSERT_TRUE(g.drawable);
    EXPECT_DOUBLE_EQ(g.stepX, c.stepX);
    EXPECT_DOUBLE_EQ(g.labelStepX, c.labelStepX);
    ExpectNear(Positions(g.vertical), c.lines);
    // An empty colour list in a row stands for the whole-set colour on every expected line.
    EXPECT_EQ(Colours(g.vertical), c.colours.empty() ? std::vector<int32_t>(c.lines.size(), W) : c.colours);
    EXPECT_EQ(Values(g.setLabels), c.labels);
    EXPECT_LE(g.setLabels.size(), 5u);
  }
}

TEST_F(GraphLayoutTest, SetNumbersSitAtTheirShareOfTheWidth) {
  const GraphLayout g = LayoutGraph(1, 100, 0, 1, 100);
  ASSERT_EQ(g.setLabels.size(), 5u);
  // The share is (set - x1) / (x2 - x1): set 10 lies 9 of 99 sets from the left edge, set 90 lies
  // 89 of 99.
  EXPECT_DOUBLE_EQ(g.setLabels[0].fraction, 9.0 / 99);
  EXPECT_DOUBLE_EQ(g.setLabels[4].fraction, 89.0 / 99);
  EXPECT_EQ(Texts(g.setLabels), QStringList({"10", "30", "50", "70", "90"}));
}

TEST_F(GraphLayoutTest, ValueAxisGridAndLabelsInTheLocaleFormat) {
  constexpr int32_t O = GraphGridOther, Z = GraphGridZero;
  struct Case {
    double y1, y2;
    double stepY;
    std::vector<double> lines;
    std::vector<int32_t> colours;
    QStringList left, right;
  };
  // The right texts are five times the left ones, so 0.2 stands beside 1 and 0.11 beside 0.55.
  // Lines sit at multiples of the step, not at the view's limits: -0.33 to 0.33 with a step of 0.1
  // runs from -0.3 to 0.3. The zero colour appears only where the view contains 0.
  const Case cases[] = {
      {-1, 1, 0.2, {-1, -0.8, -0.6, -0.4, -0.2, 0, 0.2, 0.4, 0.6, 0.8, 1}, {O, O, O, O, O, Z, O, O, O, O, O},
       {"-1", "-0,8", "-0,6", "-0,4", "-0,2", "0", "0,2", "0,4", "0,6", "0,8", "1"},
       {"-5", "-4", "-3", "-2", "-1", "0", "1", "2", "3", "4", "5"}},
      {0, 1, 0.1, {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}, {Z, O, O, O, O, O, O, O, O, O, O},
       {"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1"},
       {"0", "0,5", "1", "1,5", "2", "2,5", "3", "3,5", "4", "4,5", "5"}},
      {0.5, 0.7, 0.02, {0.5, 0.52, 0.54, 0.56, 0.58, 0.6, 0.62, 0.64, 0.66, 0.68, 0.7}, std::vector<int32_t>(11, O),
       {"0,5", "0,52", "0,54", "0,56", "0,58", "0,6", "0,62", "0,64", "0,66", "0,68", "0,7"},
       {"2,5", "2,6", "2,7", "2,8", "2,9", "3", "3,1", "3,2", "3,3", "3,4", "3,5"}},
      // 0.9 - 0.7 is a little above 0.2 in binary: still the step of 0.2.
      {0.7, 0.9, 0.02, {0.7, 0.72, 0.74, 0.76, 0.78, 0.8, 0.82, 0.84, 0.86, 0.88, 0.9}, std::vector<int32_t>(11, O),
       {"0,7", "0,72", "0,74", "0,76", "0,78", "0,8", "0,82", "0,84", "0,86", "0,88", "0,9"},
       {"3,5", "3,6", "3,7", "3,8", "3,9", "4", "4,1", "4,2", "4,3", "4,4", "4,5"}},
      {-0.33, 0.33, 0.1, {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}, {O, O, O, Z, O, O, O},
       {"-0,3", "-0,2", "-0,1", "0", "0,1", "0,2", "0,3"},
       {"-1,5", "-1", "-0,5", "0", "0,5", "1", "1,5"}},
      {0.1, 0.11, 0.001, {0.1, 0.101, 0.102, 0.103, 0.104, 0.105, 0.106, 0.107, 0.108, 0.109, 0.11},
       std::vector<int32_t>(11, O),
       {"0,1", "0,101", "0,102", "0,103", "0,104", "0,105", "0,106", "0,107", "0,108", "0,109", "0,11"},
       {"0,5", "0,505", "0,51", "0,515", "0,52", "0,525", "0,53", "0,535", "0,54", "0,545", "0,55"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y1 << ".." << c.y2);
    // The set range stays the same in all rows, so only the value limits can change the outcome.
    const GraphLayout g = LayoutGraph(1, 10, c.y1, c.y2, 10);
    ASSERT_TRUE(g.drawable);
    EXPECT_DOUBLE_EQ(g.stepY, c.stepY);
    ExpectNear(Positions(g.horizontal), c.lines);
    EXPECT_EQ(Colours(g.horizontal), c.colours);
    EXPECT_EQ(Texts(g.valueLabels), c.left);
    EXPECT_EQ(Texts(g.valueLabels, true), c.right);
    EXPECT_LE(g.valueLabels.size(), 11u);
  }
}

// Fractions on this axis count downwards from the top edge, the opposite of the values, so the
// first label, the lowest value, has fraction 1.
TEST_F(GraphLayoutTest, ValueLabelsRunFromTheBottomToTheTop) {
  const GraphLayout g = LayoutGraph(1, 10, -1, 1, 10);
  ASSERT_EQ(g.valueLabels.size(), 11u);
  EXPECT_DOUBLE_EQ(g.valueLabels.front().fraction, 1);  // -1 at the bottom edge
  EXPECT_DOUBLE_EQ(g.valueLabels[5].fraction, 0.5);
  EXPECT_DOUBLE_EQ(g.valueLabels.back().fraction, 0);  // 1 at the top edge
  EXPECT_DOUBLE_EQ(g.Mirror(), 0);
}

TEST_F(GraphLayoutTest, ReversedArgumentsGiveTheSameLayout) {
  const GraphLayout a = LayoutGraph(3.5, 47.25, -0.6, 0.9, 50);
  const GraphLayout b = LayoutGraph(47.25, 3.5, 0.9, -0.6, 50);
  ASSERT_TRUE(a.drawable && b.drawable);
  // The limits are pinned to fixed numbers first; comparing a with b alone would also pass if both
  // were ordered wrongly in the same way.
  EXPECT_EQ(std::vector<double>({a.x1, a.x2, a.y1, a.y2}), std::vector<double>({3.5, 47.25, -0.6, 0.9}));
  EXPECT_EQ(std::vector<double>({a.x1, a.x2, a.y1, a.y2}), std::vector<double>({b.x1, b.x2, b.y1, b.y2}));
  EXPECT_EQ(Positions(a.vertical), Positions(b.vertical));
  EXPECT_EQ(Positions(a.horizontal), Positions(b.horizontal));
  EXPECT_EQ(Values(a.setLabels), Values(b.setLabels));
  EXPECT_EQ(Texts(a.valueLabels), Texts(b.valueLabels));
}

TEST_F(GraphLayoutTest, RoundingClampingAndViewsThatDrawNothing) {
  // Rounded to hundredths, then clamped to the sets and to -1..1.
  GraphLayout g = LayoutGraph(0.004, 8.006, -1.5, 1.2, 8);
  ASSERT_TRUE(g.drawable);
  // 0.004 rounds to 0 and is raised to set 1, 8.006 rounds to 8.01 and is lowered to set 8. The
  // value limits -1.5 and 1.2 are cut to -1 and 1.
  EXPECT_EQ(std::vector<double>({g.x1, g.x2, g.y1, g.y2}), std::vector<double>({1, 8, -1, 1}));
  g = LayoutGraph(2.004, 5.996, 0.1, 0.9, 8);
  EXPECT_DOUBLE_EQ(g.x1, 2);
  EXPECT_DOUBLE_EQ(g.x2, 6);

  // The two flags differ: limits that coincide after rounding, or are no number, leave changed
  // false, while distinct limits that lie wholly off the sets or the value axis give changed true
  // but nothing drawable.
  struct Case {
    const char* name;
    double x1, x2, y1, y2;
    int32_t sets;
    bool changed, drawable;
  };
  // Rounding decides the second and third rows: 3.001 and 3.004 both become 3, and 0.502 and 0.498
  // both become 0.5.
  const Case cases[] = {
      {"one set", 1, 1, 0, 1, 1, false, false},
      {"equal after rounding", 3.001, 3.004, 0, 1, 10, false, false},
      {"empty value range", 1, 10, 0.502, 0.498, 10, false, false},
      {"beyond the sets", 50, 60, 0, 1, 10, true, false},
      {"no sets", 1, 5, 0, 1, 0, true, false},
      {"above the value axis", 1, 10, 1.5, 2, 10, true, false},
      {"not a number", 1, std::numeric_limits<double>::quiet_NaN(), 0, 1, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g = LayoutGraph(c.x1, c.x2, c.y1, c.y2, c.sets);
    EXPECT_EQ(g.changed, c.changed);
    EXPECT_EQ(g.drawable, c.drawable);
    if (!g.drawable) {
      EXPECT_TRUE(g.vertical.empty() && g.horizontal.empty() && g.setLabels.empty() && g.valueLabels.empty());
    }
  }
}

// ---- curves from a project --------------------------------------------------

class GraphCurvesTest : public KorvTest {
 protected:
  // Writes ten sets with values proportional to the set number, closes the project again and then
  // sets visibility and scales, so that each test starts with a closed database and simple
  // expected numbers.
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("GRAPH.MDB"));
    s.iNetConfIndex = 0;
    // Set i: U = 10 i, I = i, P = 100 i, Wp = 3600 i Ws (i Wh).
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    {
      // One transaction covers the sets and their time stamps. The block ends its life before the
      // database is closed below.
      db::Transaction all(*s.ProjectDb);
      for (int32_t i = 1; i <= kSets; ++i) {
        // A fresh record per set keeps columns not assigned here from carrying over from the set
        // before.
        SetRecord r;
        r.U_sum = 10 * i;
        r.I_sum = i;
        r.P_sum = 100 * i;
        r.Wp = 3600 * i;
        r.t = i;
        s.SetViewState.SetBuffer = r;
        ASSERT_TRUE(AppendEditedSet(i));
        ASSERT_TRUE(UpdateSet(i));
      }
      // Sets 1, 4, 8, 9 and 10 are left out on purpose: the tests look for the first and last time
      // at sets without a stamp. The text pattern has room for one digit of seconds only.
      for (int32_t i : {2, 3, 5, 6, 7}) {
        ASSERT_TRUE(s.ProjectDb->execute(
            QStringLiteral("UPDATE \"SampledValues\" SET \"Time\" = ? WHERE \"Set\" = ?"),
            {QStringLiteral("2024-03-01 10:00:0%1").arg(i), i}));
      }
      ASSERT_TRUE(all.commit());
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = kSets;
    // 44 and 47 are switched on as well, so their absence from the curves cannot be put down to
    // being hidden.
    for (int code : {0, 1, 3, 12, 44, 47}) s.QuantityVisible[code] = 1;
    s.QuantityVisible[1] = 0;  // hidden
    // Each scale equals the quantity's value in set 10, for example U = 10 * 10 = 100, so every
    // curve reaches full scale at the last set.
    s.QuantityScale[0] = 100;
    s.QuantityScale[1] = 10;
    s.QuantityScale[3] = 1000;
    s.QuantityScale[12] = 10;
  }
  // The time text ReadSet gives for a set.
  static QString TimeTextOf(int32_t set) {
    // EXPECT is used because ASSERT cannot return from a function that yields a value. The project
    // is opened and closed here, so call this while it is closed.
    EXPECT_TRUE(OpenProjectDbChecked());
    EXPECT_TRUE(ReadSet(set, false));
    const QString text = St().CurrentSetTimeText;
    CloseProjectDbChecked();
    return text;
  }
  static constexpr int32_t kSets = 10;
  const std::vector<int> legend{0, 3, 44, 1, 12, 47};
};

TEST_F(GraphCurvesTest, ShownCurvesFromTheLastLegendColumnOverTheSetsAroundTheView) {
  St().SetViewState.ProgressThreshold = 0;  // the progress display is on
  bool eventsRan = false;
  QObject guard;  // takes the pending timer with it at the end of the test
  // A zero timer fires as soon as events are processed, so the flag stays false only if the
  // reading never runs the event loop, even with the progress display on.
  QTimer::singleShot(0, &guard, [&] { eventsRan = true; });
  const GraphLayout g = LayoutGraph(3.5, 6.5, 0, 1, kSets);
  const GraphCurves c = ReadGraphCurves(g, legend);
  EXPECT_FALSE(eventsRan) << "window events ran while the sets were read";

  // 12 before 3 before 0; 1 is hidden, 44 and 47 have no graph value.
  ASSERT_EQ(c.curves.size(), 3u);
  EXPECT_EQ(c.curves[0].code, 12);
  EXPECT_EQ(c.curves[1].code, 3);
  EXPECT_EQ(c.curves[2].code, 0);
  const double scale[] = {10, 1000, 100};
  const double perSet[] = {1, 100, 10};  // graph value of set i is perSet * i
  for (size_t k = 0; k < 3; ++k) {
    const GraphCurve& curve = c.curves[k];
    SCOPED_TRACE(curve.code);
    EXPECT_EQ(curve.colour, St().GraphColourSet->colour(static_cast<int16_t>(curve.code)));
    // Sets 2 and 7 lie outside the view of 3.5 to 6.5; with them the line runs on past both edges.
    EXPECT_EQ(curve.x, std::vector<double>({2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(curve.y.size(), 6u);
    // The 1 is the sum of the view's limits 0 and 1, which turns the axis over: U in set 2 is 20,
    // of scale 100, giving 1 - 0.2 = 0.8.
    for (size_t j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(curve.y[j], 1 - perSet[k] * curve.x[j] / scale[k]);
  }
  // Set 4 has no time stamp: the first is that of set 5; the last that of 7.
  EXPECT_FALSE(c.firstTime.isEmpty());
  // Sets 2 and 3 are read and stamped too, but lie left of the view and do not supply the first
  // time.
  EXPECT_EQ(c.firstTime, TimeTextOf(5));
  EXPECT_EQ(c.lastTime, TimeTextOf(7));
}

TEST_F(GraphCurvesTest, FullViewAndTheEdgesOfTheProject) {
  GraphCurves c = ReadGraphCurves(LayoutGraph(1, kSets, -1, 1, kSets), {0});
  ASSERT_EQ(c.curves.size(), 1u);
  EXPECT_EQ(c.curves[0].x, std::vector<double>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_DOUBLE_EQ(c.curves[0].y[9], 0 - 1.0);  // yM = 0, U = 100 at full scale
  // The first time is searched forwards, past the unstamped set 1 to set 2. The last time is not
  // searched backwards: it stays empty although set 7 has a stamp.
  EXPECT_EQ(c.firstTime, TimeTextOf(2));
  EXPECT_TRUE(c.lastTime.isEmpty());  // set 10 has no stamp

  // A view that draws nothing reads nothing.
  c = ReadGraphCurves(LayoutGraph(50, 60, 0, 1, kSets), {0});
  EXPECT_TRUE(c.curves.empty());
  c = ReadGraphCurves(LayoutGraph(1, 1, 0, 1, kSets), {0});
  EXPECT_TRUE(c.curves.empty());
  // Without a scale a curve has no place on the axis.
  St().QuantityScale[0] = 0;
  c = ReadGraphCurves(LayoutGraph(1, kSets, 0, 1, kSets), {0, 3});
  ASSERT_EQ(c.curves.size(), 1u);
  EXPECT_EQ(c.curves[0].code, 3);
}

TEST_F(GraphCurvesTest, AMissingSetRepeatsThePreviousValues) {
  auto& s = St();
  ASSERT_TRUE(OpenProjectDbChecked());
  // A set has a row in both tables, so both are removed to make set 5 missing altogether.
  for (const char* table : {"SampledValues", "ComputedValues"})
    ASSERT_TRUE(s.ProjectDb->execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"Set\" = 5").arg(table), {}));
  CloseProjectDbChecked();
  const GraphCurves c = ReadGraphCurves(LayoutGraph(3, 7, 0, 1, kSets), {0});
  ASSERT_EQ(c.curves.size(), 1u);
  EXPECT_EQ(c.curves[0].x, std::vector<double>({2, 3, 4, 5, 6, 7, 8}));
  // Set 5 keeps its place on the set axis but repeats set 4: 1 - 40 / 100 = 0.6, where its own
  // value would have given 0.5. Set 6 continues with its own 0.4.
  ExpectNear(c.curves[0].y, {0.8, 0.7, 0.6, 0.6, 0.4, 0.3, 0.2});
}

}  // namespace

}  // namespace graph_drawing_test_file
