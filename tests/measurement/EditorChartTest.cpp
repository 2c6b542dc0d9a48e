// The value editor's chart without widgets: the curves of all sets of a
// project on a recording surface, the heights of single segments, and the
// set the cursor chooses by mouse release and arrow keys.
#include "measurement/EditorChart.h"

#include <QFile>
#include <vector>

#include "core/GraphColours.h"
#include "core/Start.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace editor_chart_test_file {

namespace {

// Draws the value editor's chart on a surface that records lines instead of painting them, and
// checks the recorded coordinates and colours. The fixture writes a small project file,
// DrawChartSetsF5 reads its sets back, and every set drawn is also reported through a callback
// with its number and x. PlotChartValueF5, ChartSetAtX, PickChartSetF5 and StepChartSetF5 are
// tested without a file. All of them work on the global state behind St(), so a test sets scales,
// visibility, column order and set count there before it calls them.
struct Segment {
  double x1, y1, x2, y2;
  int32_t colour;
};

// Heights are measured downwards: y 0 is the top of the chart and y h_ its bottom, where the value
// 0 lies. Lines are kept in the order of drawing, which the tests on order and colour rely on.
class RecordingSurface : public OnlineChartSurface {
 public:
  RecordingSurface(double w, double h) : w_(w), h_(h) {}
  double ScaleWidth() const override { return w_; }
  double ScaleHeight() const override { return h_; }
  int32_t BackColour() const override { return 0xFFFFFF; }
  void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
    lines.push_back({x1, y1, x2, y2, colour});
  }
  // A point is kept as a segment of length zero, apart from the lines, so it does not disturb the
  // counts of lines.
  void PSet(double x, double y, int32_t colour) override { points.push_back({x, y, x, y, colour}); }
  std::vector<Segment> lines;
  std::vector<Segment> points;

 private:
  double w_, h_;
};

class EditorChartTest : public KorvTest {
 protected:
  // The base class and the two resets come first, since the values set below would otherwise be
  // overwritten. Every quantity is then switched off except 0, which is also the sole column, so a
  // test sees one curve unless it adds more. With the scale end 400, a chart 100 high shows 100 at
  // y 75 and 200 at y 50.
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    NewProjectData();
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("Editor.MDB"));
    s.ProjectFlags.ProjectOpen = true;
    s.iNetConfIndex = 2;
    s.ColumnOrder = {0};
    for (int q = 0; q < QuantityCount; ++q) s.QuantityVisible[q] = 0;
    s.QuantityVisible[0] = 1;
    s.QuantityScale[0] = 400;
  }

  // A project of configuration 2 whose sets have the voltages u and the
  // speeds 10 times the voltage.
  void makeProject(const std::vector<double>& u) {
    // The ASSERT macros leave just this helper and not the calling test, which goes on with
    // whatever was written. The edit buffer is filled before each append, and set numbers start at
    // 1, so u[0] becomes set 1.
    auto& s = St();
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    for (size_t i = 0; i < u.size(); ++i) {
      SetRecord r;
      r.U_sum = u[i];
      r.n = 10 * u[i];
      r.t = double(i);
      r.Method = QStringLiteral("V");
      s.SetViewState.SetBuffer = r;
      ASSERT_TRUE(AppendEditedSet(int32_t(i) + 1));
      ASSERT_TRUE(UpdateSet(int32_t(i) + 1));
    }
    ASSERT_TRUE(CloseProjectDbChecked());
    // The drawing takes the number of sets from the state, so it is set to match the file just
    // closed.
    s.SetViewState.SetCount = int32_t(u.size());
  }

  static int32_t Colour(int q) { return St().GraphColourSet->colour(int16_t(q)); }

  struct Drawn {
    int32_t set;
    double x;
  };
  // Returns the sets in the order the callback reported them; ok receives the result of the
  // drawing if the caller asks for it.
  std::vector<Drawn> draw(RecordingSurface& chart, bool* ok = nullptr) {
    std::vector<Drawn> drawn;
    const bool result = DrawChartSetsF5(chart, [&](int32_t set, double x) { drawn.push_back({set, x}); });
    if (ok) *ok = result;
    return drawn;
  }
};

TEST_F(EditorChartTest, FewerThanTwoSetsDrawNoCurveAndLeaveTheFileClosed) {
  // Both rounds use the same project path, so the file of the first is removed before the second
  // creates its own. Too few sets counts as success: the result is true and no message is shown.
  for (const std::vector<double>& sets : {std::vector<double>{}, std::vector<double>{200}}) {
    SCOPED_TRACE(sets.size());
    QFile::remove(St().ProjectPath);
    makeProject(sets);
    RecordingSurface chart(200, 100);
    bool ok = false;
    EXPECT_TRUE(draw(chart, &ok).empty());
    EXPECT_TRUE(ok);
    EXPECT_TRUE(chart.lines.empty());
    EXPECT_FALSE(St().ProjectDb);
  }
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorChartTest, SegmentsRunFromSetToSetAndTheFirstComesFromOneStepLeftAtZero) {
  makeProject({100, 200, 400});
  RecordingSurface chart(200, 100);
  bool ok = false;
  const std::vector<Drawn> drawn = draw(chart, &ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(drawn.size(), 3u);
  // Three sets divide the width 200 into two steps of 100, so set i stands at (i - 1) * 100.
  const double xs[] = {0, 100, 200};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].set, int32_t(i) + 1);
    EXPECT_DOUBLE_EQ(drawn[i].x, xs[i]);
  }
  ASSERT_EQ(chart.lines.size(), 3u);
  // Each height is 100 - 100 * U / 400: 100 V gives 75, 200 V gives 50, 400 V gives 0. The first
  // set has no predecessor, so its segment starts one step to the left, at x -100, from the value
  // 0 at y 100. That is why three sets give three lines and not two.
  const Segment expected[] = {{-100, 100, 0, 75, 0}, {0, 75, 100, 50, 0}, {100, 50, 200, 0, 0}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(chart.lines[i].x1, expected[i].x1);
    EXPECT_DOUBLE_EQ(chart.lines[i].y1, expected[i].y1);
    EXPECT_DOUBLE_EQ(chart.lines[i].x2, expected[i].x2);
    EXPECT_DOUBLE_EQ(chart.lines[i].y2, expected[i].y2);
    EXPECT_EQ(chart.lines[i].colour, Colour(0));
  }
  EXPECT_FALSE(St().ProjectDb);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(EditorChartTest, OnlyShownChartQuantitiesOfTheColumnOrderAreDrawnInThatOrder) {
  auto& s = St();
  makeProject({100, 200});
  // n (stored with the set) after U; Pel switched off; an energy and a
  // special column are never drawn.
  s.ColumnOrder = {7, 3, 12, -1, 0};
  // Quantity 12 is made visible and given a scale below, so its absence from the lines can come
  // just from its kind, while quantity 3 is kept out by its switch.
  s.QuantityVisible[3] = 0;
  s.QuantityVisible[7] = 1;
  s.QuantityVisible[12] = 1;
  s.QuantityScale[7] = 4000;
  s.QuantityScale[12] = 1;
  RecordingSurface chart(100, 100);
  draw(chart);
  ASSERT_EQ(chart.lines.size(), 4u);
  const int order[] = {7, 0, 7, 0};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(chart.lines[i].colour, Colour(order[i])) << i;
  EXPECT_DOUBLE_EQ(chart.lines[2].y2, 50);  // n 2000 of 4000
}

TEST_F(EditorChartTest, SegmentHeightsAgainstTheScaleEnd) {
  auto& s = St();
  struct Case {
    const char* name;
    double scale, current, previous;
    int visible;
    double yCurrent, yPrevious;
  };
  // The magnitude is taken against the scale end and held at the top: -300 of 400 gives 100 - 75 =
  // 25, and 1000 of 400 gives 0 instead of a negative height. A scale end of 0 puts both ends at
  // the top, even for the value 0, so nothing is divided by it.
  const Case cases[] = {
      {"half and zero", 400, 200, 0, 1, 50, 100},
      {"scale end 0 runs along the top", 0, 200, 0, 1, 0, 0},
      {"beyond the scale end on the top", 400, 1000, 400, 1, 0, 0},
      {"negative like its magnitude", 400, -300, -100, 1, 25, 75},
      {"switched off", 400, 200, 0, 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.QuantityScale[3] = c.scale;
    s.QuantityVisible[3] = c.visible;
    RecordingSurface chart(100, 100);
    // The current value is passed before the previous one, but the line runs from the previous
    // value at x 10 to the current one at x 20.
    PlotChartValueF5(chart, {10, 20}, 3, c.current, c.previous, 1);
    if (!c.visible) {
      EXPECT_TRUE(chart.lines.empty());
      continue;
    }
    ASSERT_EQ(chart.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(chart.lines[0].x1, 10);
    EXPECT_DOUBLE_EQ(chart.lines[0].x2, 20);
    EXPECT_DOUBLE_EQ(chart.lines[0].y1, c.yPrevious);
    EXPECT_DOUBLE_EQ(chart.lines[0].y2, c.yCurrent);
  }
}

TEST_F(EditorChartTest, MissingProjectFileIsReportedOnceAndDrawsNothing) {
  // Three sets are claimed so that the drawing gets past the case of fewer than two sets and
  // really tries to open the file. One message is expected for the whole drawing, not one for each
  // set.
  St().SetViewState.SetCount = 3;  // the file is gone
  RecordingSurface chart(100, 100);
  bool ok = true;
  EXPECT_TRUE(draw(chart, &ok).empty());
  EXPECT_FALSE(ok);
  EXPECT_TRUE(chart.lines.empty());
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(EditorChartTest, MouseReleaseChoosesTheNearestSetInsideTheChart) {
  auto& v = St().SetViewState;
  v.SetCount = 5;  // sets 100 units apart on a chart 400 wide
  struct Case {
    double x;
    int32_t set;  // 0: CurrentSet stays
  };
  // Five sets on 400 units stand 100 apart, and each is chosen from 50 to its left up to just
  // before 50 to its right. So 49.9 still gives set 1 and 50 gives set 2. The outer sets reach
  // half a step beyond the chart: -50 is set 1, -50.1 is none, 449.9 is set 5, 450 is none.
  const Case cases[] = {{0, 1}, {400, 5}, {49.9, 1}, {50, 2}, {150, 3}, {-50, 1}, {-50.1, 0}, {449.9, 5}, {450, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(ChartSetAtX(c.x, 400, 5), c.set);
    // No case expects set 4, so a CurrentSet of 4 afterwards shows that the release left it alone.
    v.CurrentSet = 4;
    EXPECT_EQ(PickChartSetF5(c.x, 400), c.set != 0);
    EXPECT_EQ(v.CurrentSet, c.set != 0 ? c.set : 4);
  }
  EXPECT_EQ(ChartSetAtX(100, 0, 5), 0);  // a picture without width
}

TEST_F(EditorChartTest, ArrowKeysStepWithinTheSets) {
  auto& v = St().SetViewState;
  v.SetCount = 5;
  struct Case {
    int key;
    int32_t from, to;
    bool arrow;
  };
  // 37 is the left arrow, 39 the right, 38 the up arrow and 13 Enter. At set 1 or 5 the step
  // outwards stays put but still returns true: the result says whether the key belongs to the
  // chart, not whether the set changed.
  const Case cases[] = {{37, 1, 1, true}, {39, 5, 5, true}, {37, 3, 2, true},
                        {39, 3, 4, true}, {38, 3, 3, false}, {13, 3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " from " << c.from);
    v.CurrentSet = c.from;
    EXPECT_EQ(StepChartSetF5(c.key), c.arrow);
    EXPECT_EQ(v.CurrentSet, c.to);
  }
}

}  // namespace

}  // namespace editor_chart_test_file
