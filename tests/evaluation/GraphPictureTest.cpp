// The picture of the graph page drawn from curves thinned to the pixel
// columns of its width against the picture of every segment between every
// pair of neighbouring sets, as the page drew it before: same size, no
// antialiasing, as the page paints.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/GraphColours.h"
#include "core/Start.h"
#include "evaluation/GraphDrawing.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF8.h"
#include "platform/Colours.h"
#include "platform/ui/Canvas.h"
#include "store/ProjectDb.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace graph_picture_test_file {

namespace {

constexpr int kSets = 3000;
constexpr int kHeight = 240;
constexpr int kSpikeUp = 700;     // U far above its neighbours for this set only
constexpr int kSpikeDown = 1901;  // and far below for this one
constexpr int kGapFirst = 2500;   // sets 2500..2510 are missing
constexpr int kGapLast = 2510;
constexpr int kInfinite = 1200;   // U of sets 1200 and 1201 is infinite
constexpr int32_t kWhite = 0xFFFFFF;

QImage Blank(int width) {
  QImage img(width, kHeight, QImage::Format_RGB32);
  img.fill(ColourFromNumber(kWhite));
  return img;
}

// Paints as the page's picture box does: aliased, the view as the scale.
template <class F>
void PaintOn(QImage& img, const GraphLayout& g, F&& paint) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  KCanvas c(p, QRectF(0, 0, img.width(), img.height()));
  c.SetScale(g.x1, g.y1, g.x2 - g.x1, g.y2 - g.y1);
  paint(c);
}

// The page's picture of the curves.
QImage PagePicture(const GraphLayout& g, const GraphCurves& curves, int width) {
  QImage img = Blank(width);
  PaintOn(img, g, [&](KCanvas& c) { PaintGraphPicture(c, g, curves); });
  return img;
}

// The former picture: the grid as the page draws it, then one line per
// segment between neighbouring points.
QImage SegmentPicture(const GraphLayout& g, const GraphCurves& curves, int width) {
  QImage img = Blank(width);
  PaintOn(img, g, [&](KCanvas& c) {
    PaintGraphPicture(c, g, GraphCurves{});
    for (const GraphCurve& curve : curves.curves)
      for (size_t i = 1; i < curve.x.size(); ++i)
        c.Line(curve.x[i - 1], curve.y[i - 1], curve.x[i], curve.y[i], curve.colour);
  });
  return img;
}

// One curve alone, without the grid.
GraphCurves Only(const GraphCurves& all, size_t k) {
  GraphCurves one;
  one.curves.push_back(all.curves[k]);
  return one;
}
GraphLayout WithoutGrid(GraphLayout g) {
  g.vertical.clear();
  g.horizontal.clear();
  return g;
}

bool Lit(const QImage& img, int x, int y) {
  return img.valid(x, y) && img.pixel(x, y) != ColourFromNumber(kWhite).rgb();
}

// The first pixel of `img` that has no lit pixel of `other` within one pixel,
// or (-1, -1).
QPoint LonelyPixel(const QImage& img, const QImage& other) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (!Lit(img, x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = Lit(other, x + dx, y + dy);
      if (!near) return {x, y};
    }
  return {-1, -1};
}

// The topmost and bottommost lit row of a pixel column ({-1, -1} if none).
std::pair<int, int> ColumnRange(const QImage& img, int x) {
  int top = -1, bottom = -1;
  for (int y = 0; y < img.height(); ++y)
    if (Lit(img, x, y)) {
      if (top < 0) top = y;
      bottom = y;
    }
  return {top, bottom};
}

class GraphPictureTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    // U wanders around 300 V with a spike up and one down that last one set
    // each and two sets of infinite U; I is flat but for a slow step; P rises.
    std::mt19937 random(7);
    std::normal_distribution<double> step(0, 4);
    double u = 300;
    std::vector<double> us(kSets + 1);
    for (int k = 1; k <= kSets; ++k) {
      u = std::clamp(u + step(random), 120.0, 480.0);
      us[size_t(k)] = u;
    }
    us[kSpikeUp] = 495;
    us[kSpikeDown] = 20;
    graphrig::MakeProject(path(QStringLiteral("PICTURE.MDB")), kSets, 0, [&](SetRecord& r, int k) {
      r.U_sum = us[size_t(k)];
      r.I_sum = k < 1700 ? 5 : 6;
      r.P_sum = 1000.0 + k;
    });
    auto& s = St();
    ASSERT_TRUE(OpenProjectDbChecked());
    for (const char* table : {"SampledValues", "ComputedValues"})
      ASSERT_TRUE(s.ProjectDb->execute(
          QStringLiteral("DELETE FROM \"%1\" WHERE \"Set\" BETWEEN %2 AND %3").arg(table).arg(kGapFirst).arg(kGapLast),
          {}));
    // The store takes no infinite value: it is written here directly.
    ASSERT_TRUE(s.ProjectDb->execute(
        QStringLiteral("UPDATE \"SampledValues\" SET \"U sum\" = 1e999 WHERE \"Set\" IN (%1, %2)")
            .arg(kInfinite)
            .arg(kInfinite + 1),
        {}));
    CloseProjectDbChecked();
    s.SetViewState.SetCount = kSets;
    graphrig::ShowOnly({0, 1, 3});
    s.QuantityScale[0] = 500;
    s.QuantityScale[1] = 10;
    s.QuantityScale[3] = 5000;
    s.GraphColourSet->setColour(0, 0x0000FF);
    s.GraphColourSet->setColour(1, 0x00C000);
    s.GraphColourSet->setColour(3, 0xFF0000);
  }
  const std::vector<int> legend{0, 1, 3};
};

TEST_F(GraphPictureTest, FewerSetsThanPixelColumnsKeepEveryPointAndThePictureIsTheSame) {
  struct Case {
    double x1, x2;
    int width;
  };
  const Case cases[] = {{1, kSets, kSets + 500}, {1, kSets, 3 * kSets}, {2400.5, 2700.25, 800}, {1190, 1210, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " at " << c.width);
    const GraphLayout g = LayoutGraph(c.x1, c.x2, 0, 1, kSets);
    const GraphCurves all = ReadGraphCurves(g, legend);
    const GraphCurves kept = ReadGraphCurves(g, legend, c.width);
    EXPECT_EQ(kept.reducedWidth, 0);
    ASSERT_EQ(kept.curves.size(), all.curves.size());
    for (size_t k = 0; k < all.curves.size(); ++k) {
      EXPECT_EQ(kept.curves[k].x, all.curves[k].x);
      EXPECT_EQ(kept.curves[k].y, all.curves[k].y);
    }
    // U (the first legend column, drawn last) leaves out its infinite sets;
    // the missing sets repeat the values before them.
    ASSERT_EQ(all.curves[2].code, 0);
    const std::vector<double>& ux = all.curves[2].x;
    EXPECT_EQ(std::count(ux.begin(), ux.end(), double(kInfinite)), 0);
    if (c.x1 <= kGapFirst && c.x2 >= kGapLast) {
      const auto at = std::find(ux.begin(), ux.end(), double(kGapFirst - 1)) - ux.begin();
      ASSERT_LT(at + 11, ptrdiff_t(ux.size()));
      EXPECT_EQ(ux[size_t(at) + 11], kGapLast);
      EXPECT_EQ(all.curves[2].y[size_t(at) + 11], all.curves[2].y[size_t(at)]);
    }
    EXPECT_EQ(PagePicture(g, kept, c.width), SegmentPicture(g, all, c.width));
  }
}

// With many sets to a pixel column the thinned curves keep what the column
// shows, but not to the pixel: the painter puts the ends of every segment on
// a grid of 1/64 pixel and draws it with half-pixel square ends along that
// rounded slope, so each of the many short segments of a column may light a
// pixel beside the line that the others do not, up into the neighbouring
// column; which ones depends on every single segment (a steady ramp shows it
// most), and no curve through fewer points lights exactly those. The
// pictures therefore agree to that pixel: every lit pixel of one has a lit
// pixel of the same curve at most one pixel away in the other. Spikes keep the
// lines into and out of their tip as they were, and so the very same topmost
// or bottommost pixel of their column.
TEST_F(GraphPictureTest, ManySetsToAColumnDrawWhatEverySegmentDraws) {
  struct Case {
    double x1, x2;
    int width;
    bool exact;  // at most ten sets to a column: every point is kept
  };
  const Case cases[] = {{1, kSets, 397, true},    {650.5, 2600, 300, true}, {1, kSets, 150, false},
                        {1, kSets, 61, false},    {1, kSets, 23, false},    {650.5, 2600, 90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2 << " at " << c.width);
    const GraphLayout g = LayoutGraph(c.x1, c.x2, 0, 1, kSets);
    const GraphCurves all = ReadGraphCurves(g, legend);
    const GraphCurves thin = ReadGraphCurves(g, legend, c.width);
    EXPECT_EQ(thin.reducedWidth, c.width);
    EXPECT_EQ(thin.firstTime, all.firstTime);
    EXPECT_EQ(thin.lastTime, all.lastTime);
    ASSERT_EQ(thin.curves.size(), 3u);
    const GraphLayout bare = WithoutGrid(g);
    for (size_t k = 0; k < thin.curves.size(); ++k) {
      SCOPED_TRACE(thin.curves[k].code);
      // At most ten points a column, one column more on each side.
      EXPECT_LE(thin.curves[k].x.size(), size_t(10 * (c.width + 2)));
      const QImage mine = PagePicture(bare, Only(thin, k), c.width);
      const QImage before = SegmentPicture(bare, Only(all, k), c.width);
      EXPECT_EQ(LonelyPixel(mine, before), QPoint(-1, -1));
      EXPECT_EQ(LonelyPixel(before, mine), QPoint(-1, -1));
      if (c.exact) {
        EXPECT_EQ(mine, before);
      }
      // The spikes of U: the same tip in their column.
      if (thin.curves[k].code != 0) continue;
      for (int set : {kSpikeUp, kSpikeDown}) {
        if (set < g.x1 || set > g.x2) continue;
        const int column = int(std::floor((set - g.x1) * c.width / (g.x2 - g.x1)));
        const auto [top, bottom] = ColumnRange(mine, column);
        const auto [topBefore, bottomBefore] = ColumnRange(before, column);
        if (set == kSpikeUp) {
          EXPECT_EQ(top, topBefore) << "spike at " << set;
          EXPECT_LT(top, kHeight / 50) << "spike at " << set;
        } else {
          EXPECT_EQ(bottom, bottomBefore) << "spike at " << set;
          EXPECT_GT(bottom, kHeight * 9 / 10) << "spike at " << set;
        }
      }
    }
  }
}

}  // namespace

}  // namespace graph_picture_test_file
