// The printed diagrams: which pages come, the set and value axes (grid,
// bold and italic numbers), the curves read from a real project file, the
// legend of the overall diagram, and the read-error count of a print job.
#include "printing/ReportDiagrams.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../evaluation/GraphProjectRig.h"
#include "core/GraphColours.h"
#include "core/Start.h"
#include "platform/PrintFontMetrics.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintPrimitives.h"
#include "printing/ReportDrivers.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace report_diagrams_test_file {

namespace {

// Prints diagrams onto a recording device and measures the recorded calls in millimetres. The plot
// lies turned on the page: sets run upwards from y 262 to the top of the plot, at 50 for a single
// diagram and 102 for the overall one, and values run from x 181 leftwards to 28.5. The helpers
// sort the calls of a page into titles, numbers, grid lines, curves and frame by their style and
// position, so a change of layout has to be followed there. The curve values come from a project
// file on disk, while extremes, scales and choices come from the shared state St(), which the
// fixture fills to match that file.
constexpr int32_t kGrid = 12632256;

// 12632256 is 0xC0C0C0, a light grey. The dotted style and this colour together keep grid lines
// apart from curves, which are solid.
bool IsGrid(const PrintCall& c) {
  return c.kind == PrintCall::Kind::Line && c.style == PrintLineStyle::Dot && c.colour == kGrid;
}
bool IsTurned(const PrintCall& c) { return c.kind == PrintCall::Kind::Text && c.angle == 90; }

// The calls of one page (1 for the first).
std::vector<PrintCall> Page(const RecordingPrintDevice& d, int page) {
  // Copies the calls, and the page marker is left out. GridAlong and Curves return pointers into
  // such a copy, so the page has to be kept in a variable for as long as their results are used.
  std::vector<PrintCall> out;
  for (const PrintCall& c : d.Calls())
    if (c.page == page && c.kind != PrintCall::Kind::BeginPage) out.push_back(c);
  return out;
}

int Pages(const RecordingPrintDevice& d) {
  return int(std::count_if(d.Calls().begin(), d.Calls().end(),
                           [](const PrintCall& c) { return c.kind == PrintCall::Kind::BeginPage; }));
}

// The title of each page: its turned 10 pt text in the section bar.
QStringList Titles(const RecordingPrintDevice& d) {
  // The limit of 26.5 separates the section bar from the legend, whose texts lie to the right of
  // it. Pages without such a title add nothing, so the list can be shorter than the number of
  // pages.
  QStringList out;
  for (const PrintCall& c : d.Calls())
    if (IsTurned(c) && c.font.points == 10 && c.x < 26.5) out << c.text;
  return out;
}

// The set numbers beside the plot in the given style, with the height of
// their centre.
struct Label {
  QString text;
  // A y for set numbers, an x for value numbers, since the two axes are perpendicular.
  double centre = 0;
};
// A turned text starts at its lowest point and runs up the page, so its centre is y less half its
// width. Bold and italic exclude each other here: a number in both styles or in neither would be
// missing from both lists.
std::vector<Label> SetLabels(const std::vector<PrintCall>& page, bool italic) {
  std::vector<Label> out;
  for (const PrintCall& c : page)
    if (IsTurned(c) && std::abs(c.x - 182) < 1e-9 && c.font.italic == italic && c.font.bold == !italic)
      out.push_back({c.text, c.y - PrintTextWidthMm(c.font, c.text) / 2});
  return out;
}

// The bold value numbers under the plot (below) or above it, with the x of
// their centre.
std::vector<Label> ValueLabels(const std::vector<PrintCall>& page, bool below) {
  // Across a turned text the line height runs along x, so half of it leads to the centre. The
  // limit x < 182 leaves out the set numbers, and y above 90 leaves out the legend, which ends
  // there.
  std::vector<Label> out;
  for (const PrintCall& c : page)
    if (IsTurned(c) && c.font.bold && c.font.points == 8 && c.x > 26 && c.x < 182 && (below ? c.y > 262 : c.y < 102 && c.y > 90))
      out.push_back({c.text, c.x + PrintLineHeightMm(c.font) / 2});
  return out;
}

// A list as one line, for readable failures.
std::string J(const QStringList& list) { return list.join(u'|').toStdString(); }

double Number(QString text) { return text.replace(u',', u'.').toDouble(); }

QStringList TextsOf(const std::vector<Label>& labels) {
  QStringList out;
  for (const Label& l : labels) out << l.text;
  return out;
}

// Grid lines across the plot (set axis: their y) or along it (value axis:
// their x).
std::vector<double> GridAcross(const std::vector<PrintCall>& page) {
  std::vector<double> out;
  for (const PrintCall& c : page)
    if (IsGrid(c) && c.y == c.y2) out.push_back(c.y);
  return out;
}
// A line along the plot keeps its x, and that x stands for one value. The calls themselves are
// returned because the tests also look at their ends and pen width.
std::vector<const PrintCall*> GridAlong(const std::vector<PrintCall>& page) {
  std::vector<const PrintCall*> out;
  for (const PrintCall& c : page)
    if (IsGrid(c) && c.x == c.x2) out.push_back(&c);
  return out;
}

// Colour 0 is left out, as are dotted lines, and the start point must lie in the area of the plot.
// The segments stay in drawing order, which the tests rely on when they index them.
std::vector<const PrintCall*> Curves(const std::vector<PrintCall>& page) {
  std::vector<const PrintCall*> out;
  for (const PrintCall& c : page)
    if (c.kind == PrintCall::Kind::Line && c.style == PrintLineStyle::Solid && c.colour != 0 && c.x > 27 &&
        c.y > 49)
      out.push_back(&c);
  return out;
}

// The last two numbers of a box are its width and height, not a second corner: 28.5 + 152.5 gives
// the right edge 181, and top + (262 - top) gives the bottom 262.
bool HasFrame(const std::vector<PrintCall>& page, double top) {
  return std::any_of(page.begin(), page.end(), [top](const PrintCall& c) {
    return c.kind == PrintCall::Kind::Box && !c.fill && std::abs(c.x - 28.5) < 1e-9 && std::abs(c.y - top) < 1e-9 &&
           std::abs(c.x2 - 152.5) < 1e-9 && std::abs(c.y2 - (262 - top)) < 1e-9;
  });
}

// Each expected position is met by exactly one of the actual ones.
void ExpectPositions(std::vector<double> actual, const std::vector<double>& expected) {
  // Both lists are sorted, so the order of drawing does not matter.
  std::sort(actual.begin(), actual.end());
  std::vector<double> want = expected;
  std::sort(want.begin(), want.end());
  // Ends this helper before the loop could index past the shorter list. The calling test carries
  // on after such a failure.
  ASSERT_EQ(actual.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(actual[k], want[k], 1e-6) << "at " << k;
}

class ReportDiagramsTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    St().GlobalExtremes.Clear(QuantityCount);
  }

  // A project of count sets on file (U = 230 + k, P = 1000 k), its
  // extremes and the scales of U (500) and P (100000).
  void MakeProject(int count) {
    // The count is part of the file name, so a test that makes two projects gets two separate
    // files.
    graphrig::MakeProject(path(QStringLiteral("diagrams%1.mdb").arg(count)), count);
    auto& s = St();
    s.SetViewState.SetCount = count;
    // These extremes are written by hand instead of being evaluated, so they must agree with the
    // sets in the file: with 3 sets U runs from 231 to 233 and P from 1000 to 3000.
    s.GlobalExtremes.Min[0].Value = 231;
    s.GlobalExtremes.Max[0].Value = 230 + count;
    s.GlobalExtremes.Min[3].Value = 1000;
    s.GlobalExtremes.Max[3].Value = 1000.0 * count;
    s.QuantityScale[0] = 500;
    s.QuantityScale[3] = 100000;
  }

  // The height of a set on the page: set 1 lies at 262, the last one at the top. With 3 sets and
  // top 50, set 2 is at 262 - 1/2 * 212 = 156. The count must be at least 2, as it is divided by
  // count - 1.
  static double SetY(double set, int count, double top) { return 262 - (set - 1) / (count - 1) * (262 - top); }
};

// QuantityPrinted chooses the single diagrams (kind 0), QuantityVisible the curves of the overall
// one (kind 1). Fewer than two sets, an unknown kind or a choice of nothing but codes without a
// diagram prints no page, yet the call still returns true.
TEST_F(ReportDiagramsTest, PagesFollowTheColumnOrderAndTheChoices) {
  MakeProject(3);
  auto& s = St();
  // P (3) stands before U (0), so its page has to come first although its code is higher. The
  // negative codes are special columns and give no page.
  s.ColumnOrder = {-1, 3, 14, 0, 38, 15, -2};
  struct Case {
    const char* what;
    int32_t sets;
    int16_t kind;
    std::vector<int> printed, visible;
    QStringList titles;
  } cases[] = {
      {"single diagrams in column order", 3, 0, {0, 3}, {}, {"Einzeldiagramm Pel [W]", "Einzeldiagramm U [V]"}},
      {"no single diagram of Wp+, Wp- or a counter", 3, 0, {14, 15, 38}, {}, {}},
      {"one overall diagram", 3, 1, {}, {0, 3}, {"Gesamtdiagramm"}},
      {"overall diagram without a shown curve", 3, 1, {}, {14, 38}, {}},
      {"one set", 1, 0, {0, 3}, {0}, {}},
      {"one set, overall", 1, 1, {0, 3}, {0}, {}},
      {"no set", 0, 1, {0, 3}, {0}, {}},
      {"unknown kind", 3, 2, {0, 3}, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.SetViewState.SetCount = c.sets;
    // The cases share one state, so the choices of the previous case have to be cleared before the
    // new ones are set.
    std::fill(std::begin(s.QuantityPrinted), std::end(s.QuantityPrinted), 0);
    std::fill(std::begin(s.QuantityVisible), std::end(s.QuantityVisible), 0);
    for (int q : c.printed) s.QuantityPrinted[q] = 1;
    for (int q : c.visible) s.QuantityVisible[q] = 1;
    s.PageCounter = 0;
    RecordingPrintDevice d;
    ReportPrinter p(d);
    EXPECT_TRUE(PrintDiagrams(p, c.kind));
    EXPECT_EQ(J(Titles(d)), J(c.titles));
    EXPECT_EQ(Pages(d), c.titles.size());
  }
}

// The ends of the axis carry numbers but no grid line. Two sets are divided in quarters, all
// numbers bold. With 100 sets there is a line every 10 and a bold number every 20; set 1 does not
// fall on that step and is added in italics at the foot of the plot.
TEST_F(ReportDiagramsTest, SetAxisGridAndNumbers) {
  struct Case {
    int count;
    std::vector<double> grid;
    QStringList bold;
    QStringList italic;
  } cases[] = {
      {2, {1.25, 1.5, 1.75}, {"1", "1,25", "1,5", "1,75", "2"}, {}},
      {100, {10, 20, 30, 40, 50, 60, 70, 80, 90}, {"20", "40", "60", "80", "100"}, {"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    MakeProject(c.count);
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintDiagram(p, int16_t(0)));
    const auto page = Page(d, 1);
    std::vector<double> ys;
    // For set 20 of 100 this gives 262 - 19/99 * 212, about 221.31.
    for (double x : c.grid) ys.push_back(SetY(x, c.count, 50));
    ExpectPositions(GridAcross(page), ys);

    const auto bold = SetLabels(page, false);
    EXPECT_EQ(J(TextsOf(bold)), J(c.bold));
    for (const Label& l : bold) EXPECT_NEAR(l.centre, SetY(Number(l.text), c.count, 50), 1e-6) << l.text.toStdString();
    const auto italic = SetLabels(page, true);
    EXPECT_EQ(J(TextsOf(italic)), J(c.italic));
    for (const Label& l : italic) EXPECT_NEAR(l.centre, 262, 1e-6);
  }
}


// A positive lower bound is multiplied by 0.95 and the upper one by 1.05: 228.3 and 231.7 become
// 216.885 and 243.285. Energies are divided by 3600 first, so 3600000 is shown as 1000 and the
// axis ends at 1050. For code 46 the sign is turned too, which makes the old maximum the new lower
// bound: -1800000 becomes 500, and 475 with its margin. A constant 0 would leave no span to divide
// by and gets 0 to 0.01.
TEST_F(ReportDiagramsTest, ValueAxisOfASingleDiagramFromTheExtremes) {
  MakeProject(3);
  auto& s = St();
  struct Case {
    const char* what;
    int16_t code;
    double min, max;
    double lo, hi;  // the bounds after rounding and margins
    QStringList labels;
  } cases[] = {
      {"voltage", 0, 228.3, 231.7, 216.885, 243.285, {"220", "225", "230", "235", "240"}},
      {"energy in Wh", 12, 0, 3600000, 0, 1050, {"0", "250", "500", "750", "1000"}},
      {"minus energy turned over", 46, -3600000, -1800000, 475, 1050, {"500", "600", "700", "800", "900", "1000"}},
      {"constant 0", 1, 0, 0, 0, 0.01, {"0", "0,0025", "0,005", "0,0075", "0,01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.GlobalExtremes.Min[c.code].Value = c.min;
    s.GlobalExtremes.Max[c.code].Value = c.max;
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintDiagram(p, c.code));
    const auto page = Page(d, 1);
    const auto labels = ValueLabels(page, true);
    EXPECT_EQ(J(TextsOf(labels)), J(c.labels));
    // The lowest value lies at x 181 and the highest at 28.5. For the voltage case 230 gives 181 -
    // 13.115 / 26.4 * 152.5, about 105.24.
    auto xOf = [&c](double v) { return 181 - (v - c.lo) / (c.hi - c.lo) * 152.5; };
    for (const Label& l : labels) EXPECT_NEAR(l.centre, xOf(Number(l.text)), 1e-3) << l.text.toStdString();
    // A grid line at every number strictly inside the bounds, from the top of
    // the plot to its bottom.
    std::vector<double> inside;
    // A number that falls on a bound gets no line of its own, so "0" is left out for the energy
    // and both "0" and "0,01" for the constant.
    for (const QString& t : c.labels)
      if (Number(t) > c.lo + 1e-9 && Number(t) < c.hi - 1e-9) inside.push_back(xOf(Number(t)));
    const auto grid = GridAlong(page);
    std::vector<double> xs;
    for (const PrintCall* g : grid) {
      xs.push_back(g->x);
      EXPECT_DOUBLE_EQ(g->y, 50);
      EXPECT_DOUBLE_EQ(g->y2, 262);
    }
    // Both sides are rounded to thousandths because ExpectPositions compares to 1e-6, finer than
    // the 1e-3 granted to the numbers above.
    for (double& x : xs) x = std::round(x * 1000) / 1000;
    for (double& x : inside) x = std::round(x * 1000) / 1000;
    ExpectPositions(xs, inside);
    EXPECT_TRUE(ValueLabels(page, false).empty());
  }
}

TEST_F(ReportDiagramsTest, ZeroLineIsDrawnThickerWhereValuesTurnNegative) {
  MakeProject(3);
  auto& s = St();
  s.GlobalExtremes.Min[3].Value = -2000;
  s.GlobalExtremes.Max[3].Value = 3000;
  RecordingPrintDevice d;
  ReportPrinter p(d);
  ASSERT_TRUE(PrintDiagram(p, int16_t(3)));
  const auto page = Page(d, 1);
  const auto grid = GridAlong(page);
  // -2000 .. 3000 widened to -2100 .. 3150: step 1000, lines -2000 .. 3000.
  ASSERT_EQ(grid.size(), 6u);
  int thick = 0;
  for (const PrintCall* g : grid) {
    // Turns the position of the line back into its value; 5250 is the span from -2100 to 3150. The
    // zero line lies at x 120: 61 of 152.5 is 0.4, and 0.4 * 5250 - 2100 = 0.
    const double v = -2100 + (181 - g->x) / 152.5 * 5250;
    if (std::abs(v) < 1e-6) {
      ++thick;
      EXPECT_DOUBLE_EQ(g->width, PrintPenThick);
    } else {
      EXPECT_DOUBLE_EQ(g->width, PrintPenNormal) << v;
    }
  }
  EXPECT_EQ(thick, 1);
}

// Three sets give two segments, and segment k joins set k + 1 to set k + 2. The first starts at
// 231, at x 181 - 11.55 / 25.2 * 152.5, about 111.10, and goes from y 262 up to 156.
TEST_F(ReportDiagramsTest, SingleCurveJoinsTheStoredValuesInsideAFrame) {
  MakeProject(3);  // U = 231, 232, 233
  auto& s = St();
  RecordingPrintDevice d;
  ReportPrinter p(d);
  ASSERT_TRUE(PrintDiagram(p, int16_t(0)));
  const auto page = Page(d, 1);
  // 231 .. 233 widened to 219.45 .. 244.65.
  auto xOf = [](double u) { return 181 - (u - 219.45) / 25.2 * 152.5; };
  const auto curves = Curves(page);
  ASSERT_EQ(curves.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(curves[k]->colour, s.GraphColourSet->colour(0));
    EXPECT_NEAR(curves[k]->x, xOf(231 + k), 1e-3);
    EXPECT_NEAR(curves[k]->y, SetY(1 + k, 3, 50), 1e-9);
    EXPECT_NEAR(curves[k]->x2, xOf(232 + k), 1e-3);
    EXPECT_NEAR(curves[k]->y2, SetY(2 + k, 3, 50), 1e-9);
  }
  EXPECT_TRUE(HasFrame(page, 50));
  // The curve was read from the file without an error. A count above 0 would have suppressed curve
  // and frame.
  EXPECT_EQ(s.ErrorCounters.DbErrorCount, 0);
}

// Curves of different quantities share one axis because each value is divided by the full-scale
// value of its quantity. The numbers above the plot are five times those below.
TEST_F(ReportDiagramsTest, OverallDiagramScalesCurvesAndExplainsThemInTheLegend) {
  MakeProject(3);
  auto& s = St();
  graphrig::ShowOnly({0, 3, 14});  // Wp+ has no value per set: neither curve nor legend row
  struct Case {
    bool negative;
    QStringList below, above;
  } cases[] = {
      {false, {"0", "0,25", "0,5", "0,75", "1"}, {"0", "1,25", "2,5", "3,75", "5"}},
      {true,
       {"-1", "-0,75", "-0,5", "-0,25", "0", "0,25", "0,5", "0,75", "1"},
       {"-5", "-3,75", "-2,5", "-1,25", "0", "1,25", "2,5", "3,75", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.negative);
    // This flag alone decides whether the axis reaches below zero. The stored values are positive
    // in both cases, yet with the flag set the axis runs from -1.05 to 1.05.
    s.GraphHasNegative = c.negative;
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintDiagrams(p, 1));
    ASSERT_EQ(Pages(d), 1);
    const auto page = Page(d, 1);
    EXPECT_EQ(J(TextsOf(ValueLabels(page, true))), J(c.below));
    EXPECT_EQ(J(TextsOf(ValueLabels(page, false))), J(c.above));
    const double lo = c.negative ? -1.05 : 0;
    // 231 V on a scale of 500 is 0.462, which lies at x 113.9 on the axis from 0 and at 71.2 on
    // the one from -1.05.
    auto xOf = [lo](double w) { return 181 - (w - lo) / (1.05 - lo) * 152.5; };
    for (const PrintCall* g : GridAlong(page)) {
      EXPECT_DOUBLE_EQ(g->y, 102);
      const bool zero = std::abs(g->x - xOf(0)) < 1e-6;
      EXPECT_DOUBLE_EQ(g->width, zero ? PrintPenThick : PrintPenNormal);
    }

    // U / 500 and P / 100000, the first code of the column order on top.
    const auto curves = Curves(page);
    // Two quantities with two segments each. The segments come set by set, not curve by curve: the
    // first two both join sets 1 and 2, P before U, so that U is drawn over P.
    ASSERT_EQ(curves.size(), 4u);
    EXPECT_EQ(curves[0]->colour, s.GraphColourSet->colour(3));
    EXPECT_NEAR(curves[0]->x, xOf(0.01), 1e-6);
    EXPECT_NEAR(curves[0]->x2, xOf(0.02), 1e-6);
    EXPECT_EQ(curves[1]->colour, s.GraphColourSet->colour(0));
    EXPECT_NEAR(curves[1]->x, xOf(231.0 / 500), 1e-6);
    EXPECT_NEAR(curves[1]->y2, SetY(2, 3, 102), 1e-9);
    EXPECT_TRUE(HasFrame(page, 102));

    // The legend: headings, then a row per shown quantity with its mark,
    // symbol and full-scale value.
    QStringList legend;
    // The legend sits between y 40 and 90, above the plot and its upper numbers. The texts are
    // taken in the order they were printed, so this also checks the order of the rows.
    for (const PrintCall& t : page)
      if (IsTurned(t) && t.y <= 90 && t.y > 40 && t.x > 26.5) legend << t.text;
    EXPECT_EQ(J(legend), "Legende|Graph|Skalenendwert|U [V]|500|Pel [W]|100000");
    std::vector<int32_t> marks;
    for (const PrintCall& m : page)
      if (m.kind == PrintCall::Kind::Circle) {
        marks.push_back(m.colour);
        EXPECT_DOUBLE_EQ(m.y, 88.5);
        EXPECT_DOUBLE_EQ(m.x2, 0.5);
      }
    // The marks follow the rows of the legend, U before P, which is the reverse of the order in
    // which the curves are drawn.
    EXPECT_EQ(marks, (std::vector<int32_t>{s.GraphColourSet->colour(0), s.GraphColourSet->colour(3)}));
  }
}

// An error count above 0 does not make the diagram fail: it still returns true and prints grid and
// numbers, but leaves out curve and frame. PrintDiagram does not reset the count itself; the print
// job does that, as the next test shows.
TEST_F(ReportDiagramsTest, ReadErrorCountKeepsAxesButDropsCurvesAndFrame) {
  MakeProject(3);
  St().ErrorCounters.DbErrorCount = 1;
  RecordingPrintDevice d;
  ReportPrinter p(d);
  ASSERT_TRUE(PrintDiagram(p, int16_t(0)));
  const auto page = Page(d, 1);
  EXPECT_FALSE(GridAcross(page).empty());
  EXPECT_FALSE(SetLabels(page, false).empty());
  EXPECT_TRUE(Curves(page).empty());
  EXPECT_FALSE(HasFrame(page, 50));
}

TEST_F(ReportDiagramsTest, PrintJobClearsAnOldReadErrorAndPrintsTheDiagramsLast) {
  MakeProject(3);
  auto& s = St();
  std::fill(std::begin(s.PrintIt), std::end(s.PrintIt), 0);
  // Part 2 is the energy balance, 11 the single diagrams and 12 the overall diagram. The last two
  // also need their own choice of quantities, so U is set for the single diagram and P for the
  // overall one.
  s.PrintIt[2] = s.PrintIt[11] = s.PrintIt[12] = 1;
  s.QuantityPrinted[0] = 1;
  graphrig::ShowOnly({3});
  s.ErrorCounters.DbErrorCount = 4;  // left from an earlier read
  RecordingPrintDevice d;
  // An empty string means the job went through. It has to clear the count of 4 before the
  // diagrams, or the curves checked below would be missing.
  EXPECT_EQ(PrintReportJob(d), QString());
  EXPECT_EQ(J(Titles(d)), "Einzeldiagramm U [V]|Gesamtdiagramm");
  ASSERT_EQ(Pages(d), 3);  // energy balance, then the two diagrams
  // Page 1 is the energy balance, so the diagrams are pages 2 and 3. One quantity over three sets
  // gives two segments on each.
  EXPECT_EQ(Curves(Page(d, 2)).size(), 2u);
  EXPECT_EQ(Curves(Page(d, 3)).size(), 2u);
}

TEST_F(ReportDiagramsTest, DiagramPagesInAPdfHoldTheirTurnedTexts) {
  // Reading the PDF back needs an external program, so the test is skipped where it is not
  // installed.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  MakeProject(3);
  auto& s = St();
  std::fill(std::begin(s.PrintIt), std::end(s.PrintIt), 0);
  s.PrintIt[11] = s.PrintIt[12] = 1;
  s.QuantityPrinted[0] = 1;
  graphrig::ShowOnly({0});
  const QString file = path(QStringLiteral("Diagramme.pdf"));
  {
    // The device lives in a block of its own so that it is destroyed, and the file let go, before
    // the reader opens it.
    std::unique_ptr<PrintDevice> pdf = OpenPdfDevice(file);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(PrintReportJob(*pdf), QString());
  }
  QProcess reader;
  // The last "-" sends the text to standard output, and UTF-8 is asked for because the output is
  // decoded that way below; "Sätze" would not be found otherwise.
  reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
  // Waits without a time limit, and gives false if the program could not be started.
  ASSERT_TRUE(reader.waitForFinished(-1));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  // Finding these words shows that the turned texts are stored in the PDF as text in reading
  // order, not as shapes or single letters. They cover both titles, the legend and the set axis.
  for (const char* t : {"Einzeldiagramm U [V]", "Gesamtdiagramm", "Legende", "Skalenendwert", "Sätze"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t;
}

}  // namespace

}  // namespace report_diagrams_test_file
