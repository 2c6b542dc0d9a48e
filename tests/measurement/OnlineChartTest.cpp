// The sweeping chart of page 4 drawn onto a recording surface, its counter
// labels, and the live table of the per-phase recorder configurations.
#include <QCoreApplication>
#include <QLabel>
#include <algorithm>
#include <map>
#include <vector>

#include "core/Common.h"
#include "core/GraphColours.h"
#include "core/Symbols.h"
#include "measurement/OnlineChart.h"
#include "core/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/OnlineChartUi.h"
#include "measurement/ui/FormF4.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace online_chart_test_file {

namespace {

constexpr int32_t Back = 0xFFFFFF;

// A colour number (red in the low byte) as 0xRRGGBB.
QRgb ColourOf(int32_t n) { return QRgb(((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF)); }

struct Op {
  enum Kind { Line, PSet } kind;
  double x1, y1, x2, y2;
  int32_t colour;
};

class RecordingSurface : public OnlineChartSurface {
 public:
  RecordingSurface(double w, double h) : w_(w), h_(h) {}
  double ScaleWidth() const override { return w_; }
  double ScaleHeight() const override { return h_; }
  int32_t BackColour() const override { return Back; }
  void Line(double x1, double y1, double x2, double y2, int32_t colour) override {
    ops.push_back({Op::Line, x1, y1, x2, y2, colour});
  }
  void PSet(double x, double y, int32_t colour) override { ops.push_back({Op::PSet, x, y, x, y, colour}); }
  std::vector<Op> ops;

 private:
  double w_, h_;
};

class Counters : public OnlineCounterLabels {
 public:
  QString Text(int i) const override {
    auto it = text.find(i);
    return it == text.end() ? QString() : it->second;
  }
  void SetText(int i, const QString& t) override { text[i] = t; }
  std::map<int, QString> text;
};

class OnlineChartTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    auto& s = St();
    s.GraphColourSet = std::make_unique<clsGraphColours>();
    s.SymbolSet = std::make_unique<clsSymbols>();
    s.iNetConfIndex = 0;
    s.ColumnOrder = {0};
    s.QuantityVisible[0] = 1;
    s.QuantityScale[0] = 400;
  }
  // Stores sample n with voltage u and draws it.
  void Sample(RecordingSurface& chart, int32_t n, double u) {
    St().OnlineSampleState.SampleCount = n;
    St().OnlineSampleState.SampleBuffer.U_sum = u;
    chart.ops.clear();
    UpdateOnlineChartF4(1, chart, counters, 0);
  }
  static std::vector<Op> CurveLines(const RecordingSurface& chart, int32_t colour) {
    std::vector<Op> out;
    for (const Op& op : chart.ops)
      if (op.kind == Op::Line && op.colour == colour) out.push_back(op);
    return out;
  }
  int32_t Colour(int q) const { return St().GraphColourSet->colour(int16_t(q)); }
  Counters counters;
};

TEST_F(OnlineChartTest, SweepWrapsAt401UnitsWipingEachColumnWithTheCursorAhead) {
  RecordingSurface chart(401, 100);
  St().CurrentSetTimeText = QStringLiteral("01.02.2024 10:06:39");
  for (int32_t n = 1; n <= 400; ++n) {
    Sample(chart, n, 200);
    // Before the sweep has come round nothing is wiped.
    for (const Op& op : chart.ops) ASSERT_EQ(op.colour, Colour(0)) << n;
  }
  ASSERT_EQ(chart.ops.size(), 1u);
  EXPECT_DOUBLE_EQ(chart.ops[0].x2, 400);
  EXPECT_EQ(counters.Text(0), QStringLiteral(" 400 "));

  Sample(chart, 401, 100);
  ASSERT_GE(chart.ops.size(), 3u);
  // The column is wiped first, from the top edge to the bottom.
  const Op& wipe = chart.ops.front();
  EXPECT_EQ(wipe.kind, Op::Line);
  EXPECT_EQ(wipe.colour, Back);
  EXPECT_DOUBLE_EQ(wipe.x1, 1);
  EXPECT_DOUBLE_EQ(wipe.x2, 1);
  EXPECT_DOUBLE_EQ(wipe.y1, 0);
  EXPECT_DOUBLE_EQ(wipe.y2, 100);
  // The grey cursor one column ahead, then the curve from the left edge.
  const std::vector<Op> grey = CurveLines(chart, OnlineChartGrey);
  ASSERT_EQ(grey.size(), 1u);
  EXPECT_DOUBLE_EQ(grey[0].x1, 2);
  const std::vector<Op> curve = CurveLines(chart, Colour(0));
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_DOUBLE_EQ(curve[0].x1, 0);
  EXPECT_DOUBLE_EQ(curve[0].y1, 50);  // the height of sample 400
  EXPECT_DOUBLE_EQ(curve[0].x2, 1);
  EXPECT_DOUBLE_EQ(curve[0].y2, 75);
  EXPECT_EQ(counters.Text(0), QStringLiteral(" 401 "));
  EXPECT_EQ(counters.Text(3), St().CurrentSetTimeText);

  // Column 2 is wiped as well; its grid dots lie in an even group of four
  // columns (Int(2 / 4) = 0), so none is drawn; column 4 gets them.
  Sample(chart, 402, 100);
  EXPECT_EQ(chart.ops.front().colour, Back);
  EXPECT_DOUBLE_EQ(chart.ops.front().x1, 2);
  for (const Op& op : chart.ops) EXPECT_FALSE(op.kind == Op::PSet && op.colour == OnlineChartGrey);
  Sample(chart, 403, 100);
  Sample(chart, 404, 100);
  std::vector<double> dots;
  for (const Op& op : chart.ops)
    if (op.kind == Op::PSet && op.colour == OnlineChartGrey) dots.push_back(op.y1);
  EXPECT_EQ(dots, (std::vector<double>{19, 39, 59, 79}));
}

TEST_F(OnlineChartTest, HeightIsTheMagnitudeAgainstTheScaleEnd) {
  struct Case {
    double scale, value, y;
  } cases[] = {
      {400, 200, 50},    // half the scale end
      {400, -200, 50},   // a negative value at its magnitude
      {400, 800, 0},     // twice the scale end on the top edge
      {400, 0, 100},     // zero on the bottom edge
      {0, 5, 0},         // a scale end of 0: top edge, no division by zero
      {0, 0, 0},
  };
  RecordingSurface chart(401, 100);
  for (const Case& c : cases) {
    St().QuantityScale[0] = c.scale;
    Sample(chart, 1, c.value);
    const std::vector<Op> curve = CurveLines(chart, Colour(0));
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_DOUBLE_EQ(curve[0].y2, c.y) << c.scale << " " << c.value;
    // The first point of a series starts its curve.
    EXPECT_DOUBLE_EQ(curve[0].y1, c.y);
  }
}

TEST_F(OnlineChartTest, SwitchedOffQuantityDrawsNothingAndResumesFromItsLastHeight) {
  RecordingSurface chart(401, 100);
  Sample(chart, 1, 100);  // y 75
  Sample(chart, 2, 200);  // y 50
  St().QuantityVisible[0] = 0;
  Sample(chart, 3, 400);
  EXPECT_TRUE(chart.ops.empty());
  St().QuantityVisible[0] = 1;
  Sample(chart, 4, 0);
  const std::vector<Op> curve = CurveLines(chart, Colour(0));
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_DOUBLE_EQ(curve[0].x1, 3);
  EXPECT_DOUBLE_EQ(curve[0].y1, 50);
  EXPECT_DOUBLE_EQ(curve[0].x2, 4);
  EXPECT_DOUBLE_EQ(curve[0].y2, 100);
}

TEST_F(OnlineChartTest, CurvesFollowTheColumnOrderAndSkipWhatIsNotDrawn) {
  auto& s = St();
  // Energies (14), In without a scale end (37), a special column (-1) and P.
  s.ColumnOrder = {-1, 3, 14, 37, 0};
  s.QuantityVisible[3] = s.QuantityVisible[14] = s.QuantityVisible[37] = 1;
  s.QuantityScale[3] = 1000;
  s.OnlineSampleState.SampleBuffer.P_sum = -500;
  s.OnlineSampleState.SampleBuffer.I_N = 2;
  RecordingSurface chart(401, 100);
  Sample(chart, 1, 200);
  ASSERT_EQ(chart.ops.size(), 3u);
  EXPECT_EQ(chart.ops[0].colour, Colour(3));
  EXPECT_DOUBLE_EQ(chart.ops[0].y2, 50);
  EXPECT_EQ(chart.ops[1].colour, Colour(37));
  EXPECT_DOUBLE_EQ(chart.ops[1].y2, 0);
  EXPECT_EQ(chart.ops[2].colour, Colour(0));
}

TEST_F(OnlineChartTest, ChartNarrowerThanTwoUnitsDrawsNothingButCounts) {
  for (double w : {0.0, 1.0, 1.4}) {
    RecordingSurface chart(w, 100);
    Sample(chart, 7, 200);
    EXPECT_TRUE(chart.ops.empty()) << w;
    EXPECT_EQ(counters.Text(0), QStringLiteral(" 7 ")) << w;
  }
  // Two units give one column: every sample at column 1.
  RecordingSurface two(2, 100);
  Sample(two, 1, 200);
  Sample(two, 2, 200);
  const std::vector<Op> curve = CurveLines(two, Colour(0));
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_DOUBLE_EQ(curve[0].x1, 0);
  EXPECT_DOUBLE_EQ(curve[0].x2, 1);
}

TEST_F(OnlineChartTest, ResetAndSeriesStartSetTheCounters) {
  RecordingSurface chart(401, 100);
  counters.SetText(1, QStringLiteral("x"));
  UpdateOnlineChartF4(0, chart, counters, 0);
  EXPECT_TRUE(chart.ops.empty());
  EXPECT_EQ(counters.Text(0), QStringLiteral("- "));
  EXPECT_EQ(counters.Text(1), QString());
  EXPECT_TRUE(counters.Text(2).startsWith(QStringLiteral("00"))) << counters.Text(2).toStdString();
  EXPECT_EQ(counters.Text(3), counters.Text(2));

  const vb::Date start = vb::FromDateTime(QDateTime(QDate(2024, 2, 1), QTime(10, 5, 0)));
  ShowSeriesStartCounters(counters, start);
  EXPECT_EQ(counters.Text(1), DateTimeToText(start));
  EXPECT_EQ(counters.Text(3), DateTimeToText(start));
  EXPECT_EQ(counters.Text(2), ZeroTimeText());
}

TEST_F(OnlineChartTest, LiveTableHas17RowsWithHeadingsAndTheValueFormats) {
  KGrid grid;
  grid.resize(500, 300);
  BuildHeaderF4(grid);
  ASSERT_EQ(grid.Rows(), 18);
  ASSERT_EQ(grid.Cols(), 5);
  EXPECT_EQ(grid.FixedRows(), 1);
  EXPECT_EQ(grid.FixedCols(), 1);
  const QStringList heads = {" ", "Sum", "L1", "L2", "L3"};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(grid.TextMatrix(0, c), heads[c]);
    // A fifth of the width, or what the column's texts need.
    EXPECT_EQ(grid.columnWidth(c), std::max(100, grid.ContentWidth(c)));
  }
  const QStringList rows = {"U [V]",         "I [A]",         "In [A]",        "f [Hz]",
                            "Pel [W]",       "Q [var]",       "S [VA]",        "Phi [°]",
                            "cosphi",        "Wp+ abs [Wh]",  "Wp- abs [Wh]",  "Wq+ abs [varh]",
                            "Wq- abs [varh]", "Wp+ rel [Wh]", "Wp- rel [Wh]",  "Wq+ rel [varh]",
                            "Wq- rel [varh]"};
  for (int r = 0; r < 17; ++r) EXPECT_EQ(grid.TextMatrix(r + 1, 0), rows[r]) << r;

  SetRecord& b = St().OnlineSampleState.SampleBuffer;
  b.U_sum = 230.123;
  b.U_1 = 230.1234;
  b.U_3 = 0.005;
  b.I_N = 1.23456;
  b.f_sum = 49.987;
  b.P_sum = 12345;
  b.P_2 = -4000.5;
  b.phi_1 = 36.871;
  b.cosphi_sum = 0.8;
  b.Wp_plus_abs = 12345.6 * 3600;  // 12.3456 kWh
  b.Wq_minus_rel = 3.6;           // 1 mvarh
  ShowLiveValuesF4(grid);
  struct Cell {
    int r, c;
    const char* text;
  } cells[] = {
      {1, 1, "230,123"}, {1, 2, "230,123"}, {1, 3, "0"},    {1, 4, "5m"}, {3, 1, "1,235"},
      {4, 1, "49,99"},   {5, 1, "12,345k"}, {5, 3, "-4000,5"}, {8, 2, "36,87"}, {9, 1, "0,8"},
      {10, 1, "12,346k"},   {17, 1, "1m"},
  };
  for (const Cell& c : cells) EXPECT_EQ(grid.TextMatrix(c.r, c.c), QString::fromUtf8(c.text)) << c.r << "," << c.c;
  // In, f and the energies have a sum only.
  for (int r : {3, 4, 10, 17})
    for (int c = 2; c <= 4; ++c) EXPECT_EQ(grid.TextMatrix(r, c), QString()) << r << "," << c;

  // Clearing the measured values leaves the headings without values.
  BuildHeaderF4(grid);
  EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Sum"));
  EXPECT_EQ(grid.TextMatrix(5, 0), rows[4]);
  EXPECT_EQ(grid.TextMatrix(1, 1), QString());
  EXPECT_EQ(grid.TextMatrix(5, 1), QString());
}

// The page's hooks reach the chart, the counters and the live table by the
// controls' names.
TEST_F(OnlineChartTest, PageHooksDrawOnPicture1AndFillCountersAndLiveTable) {
  auto& s = St();
  s.iNetConfIndex = 4;
  s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  FormF4 page;
  page.resize(900, 700);
  auto* pic = page.findChild<KPictureBox*>(QStringLiteral("Picture1"));
  auto* live = page.findChild<KGrid*>(QStringLiteral("flxExtraValues"));
  auto* count0 = page.findChild<QLabel*>(QStringLiteral("lblCount_0"));
  ASSERT_TRUE(pic && live && count0);
  pic->resize(120, 50);
  pic->SetBackColour(Back);
  pic->Cls();

  page.Online->UpdateOnlineChart(0);
  EXPECT_EQ(count0->text(), QStringLiteral("- "));
  s.QuantityScale[0] = 460;
  s.OnlineSampleState.SampleCount = 1;
  s.OnlineSampleState.SampleBuffer.U_sum = 230;
  page.Online->UpdateOnlineChart(1);
  EXPECT_EQ(count0->text(), QStringLiteral(" 1 "));
  // The first point of the curve: column 1, half the height.
  const QImage img = pic->Picture();
  EXPECT_EQ(img.pixelColor(1, 25).rgb() & 0xFFFFFF, ColourOf(Colour(0)));

  page.Online->ClearValueGrids();
  EXPECT_EQ(live->Rows(), 18);
  EXPECT_EQ(live->TextMatrix(0, 4), QStringLiteral("L3"));
  page.Online->ShowLiveValues();
  EXPECT_EQ(live->TextMatrix(1, 1), QStringLiteral("230"));
}

}  // namespace

// The live table lies on a tab that is hidden when the page opens: its
// columns take their fifth of the width once the tab is shown, and again when
// the window is resized.
TEST_F(OnlineChartTest, LiveTableColumnsFollowTheShownTablesWidth) {
  auto& s = St();
  s.iNetConfIndex = 4;
  s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  FormF4 page;
  page.resize(900, 700);
  page.show();
  page.Online->ClearValueGrids();
  auto* live = page.findChild<KGrid*>(QStringLiteral("flxExtraValues"));
  ASSERT_TRUE(live);
  EXPECT_FALSE(live->isVisible());
  page.tabPage->SelectTab(QStringLiteral("D"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(live->isVisible());
  const auto widths = [&] {
    QList<int> out;
    for (int c = 0; c < live->Cols(); ++c) out << live->columnWidth(c);
    return out;
  };
  EXPECT_GT(live->width() / 5, 100);
  EXPECT_EQ(widths(), QList<int>(5, live->width() / 5));
  page.resize(1200, 700);
  QCoreApplication::processEvents();
  EXPECT_EQ(widths(), QList<int>(5, live->width() / 5));
}

}  // namespace online_chart_test_file
