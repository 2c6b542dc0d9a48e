// Page 8 with its widgets, offscreen: the diagram's curves and axis numbers,
// the controls of a project without sets, zooming with the mouse and the
// zoom history's buttons, the legend and its clicks, and the values at the
// cursor with the way to the table page.
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <cmath>

#include "core/GraphColours.h"
#include "core/PageModel.h"
#include "app/ui/PageHostUi.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF6.h"
#include "evaluation/ui/FormF8.h"
#include "evaluation/ui/FormH17.h"
#include "evaluation/ui/FormH3.h"
#include "platform/Colours.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "support/MainWindowRig.h"
#include "support/ModalDialog.h"
#include "support/NamedControl.h"
#include "support/TestEnv.h"
#include "store/StoreInternal.h"

// This file's names, kept apart from those of the other test files.
namespace graph_page_ui_test_file {

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;

class GraphPageUiTest : public MainWindowFixture<KorvTest> {
 protected:
  // A project of count sets whose diagram shows U (red) and P (blue) only.
  void makeProject(int count, std::vector<int16_t> order = {-1, 0, 3}) {
    graphrig::MakeProject(path(QStringLiteral("G.MDB")), count);
    auto& s = St();
    s.ColumnOrder = std::move(order);
    graphrig::ShowOnly({0, 3});
    s.GraphColourSet->setColour(0, kRed);
    s.GraphColourSet->setColour(3, kBlue);
  }
  // A page of its own, shown at a size that leaves the diagram room.
  std::unique_ptr<FormF8> shownPage() {
    auto page = std::make_unique<FormF8>();
    page->resize(1000, 700);
    page->show();
    page->InitPage(1);
    return page;
  }
  // The page through the page model, as the menu opens it.
  FormF8* openPage() {
    UnloadAndOpen(8);
    return LoadedPage<FormF8>(8);
  }
  // The view the picture shows, to the hundredths the views are rounded to.
  static ZoomRect view(const KPictureBox* pic) {
    const auto r = [](double v) { return std::round(v * 1e6) / 1e6; };
    return {r(pic->ScaleLeft()), r(pic->ScaleLeft() + pic->ScaleWidth()), r(pic->ScaleTop()),
            r(pic->ScaleTop() + pic->ScaleHeight())};
  }
  // True when the colour is drawn within two pixels of the point (x, y) of
  // the picture's scale.
  static bool colourNear(KPictureBox* pic, double x, double y, int32_t colour) {
    const QImage img = pic->Picture();
    const int px = int(std::lround((x - pic->ScaleLeft()) * img.width() / pic->ScaleWidth()));
    const int py = int(std::lround((y - pic->ScaleTop()) * img.height() / pic->ScaleHeight()));
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (img.valid(px + dx, py + dy) && img.pixelColor(px + dx, py + dy) == ColourFromNumber(colour)) return true;
    return false;
  }
  static bool colourAnywhere(KPictureBox* pic, int32_t colour) {
    const QImage img = pic->Picture();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) == ColourFromNumber(colour)) return true;
    return false;
  }
  static std::vector<int64_t> legendCodes(const FormF8& page) {
    std::vector<int64_t> out;
    for (int c = 0; c < page.flxInfo->Cols(); ++c) out.push_back(page.flxInfo->ColData(c));
    return out;
  }
};

// Eight sets: the full view 1..8 over 0..1; U of set k at 1 - (230 + k) /
// 500, P at 1 - k / 10.
TEST_F(GraphPageUiTest, CurvesAreDrawnInTheirColoursWhereTheLayoutPutsThem) {
  makeProject(8);
  auto page = shownPage();
  KPictureBox* pic = page->Picture1;
  ASSERT_GT(pic->width(), 300);
  EXPECT_EQ(view(pic), (ZoomRect{1, 8, 0, 1}));
  for (int k : {1, 2, 5, 7, 8}) {
    const double u = 1 - (230 + k) / 500.0, p = 1 - k / 10.0;
    EXPECT_TRUE(colourNear(pic, k, u, kRed)) << k;
    EXPECT_TRUE(colourNear(pic, k, p, kBlue)) << k;
    EXPECT_FALSE(colourNear(pic, k, p, kRed)) << k;
  }
  // Half-way between two sets the curve runs on the straight line.
  EXPECT_TRUE(colourNear(pic, 6.5, 1 - 0.65, kBlue));

  // Set numbers 1, 3, 5, 7 under the 8 grid lines; the values 0..1 on the
  // left, five times them on the right.
  QStringList setNumbers;
  for (int k = 1; k <= 5; ++k)
    if (!page->lblSetnr[size_t(k)]->isHidden()) setNumbers << page->lblSetnr[size_t(k)]->text();
  EXPECT_EQ(setNumbers, QStringList({"1", "3", "5", "7"}));
  EXPECT_EQ(page->lblLeft[0]->text(), "0");
  EXPECT_EQ(page->lblLeft[10]->text(), "1");
  EXPECT_EQ(page->lblRight[5]->text(), "2,5");
  EXPECT_FALSE(page->lblLeft[10]->isHidden());
  EXPECT_LT(page->lblLeft[10]->y(), page->lblLeft[0]->y());  // the largest value at the top
}

TEST_F(GraphPageUiTest, WithoutSetsOnlyNavigationWorksAndTheProjectKeepsItsState) {
  makeProject(0);
  for (bool modified : {false, true}) {
    UnloadCurrentPage();  // leaving the page stores the project first
    St().ProjectFlags.ProjectModified = modified;
    FormF8* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->cmdBack->isEnabled());
    EXPECT_TRUE(page->cmdForw->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{page->cmdUndo, page->cmdRedo, page->cmdRedraw,
                                                      page->cmdFullScreen, page->cmdHide, page->cmdInfo,
                                                      page->Picture1, page->flxInfo})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(page->flxInfo->Cols(), 0);
    EXPECT_EQ(St().ProjectFlags.ProjectModified, modified);
  }
}

// One set: the legend is there and the buttons work, but the full view draws
// nothing and the history stays empty.
TEST_F(GraphPageUiTest, OneSetBuildsTheLegendButDrawsNothing) {
  makeProject(1);
  auto page = shownPage();
  EXPECT_EQ(legendCodes(*page), (std::vector<int64_t>{0, 3}));
  EXPECT_EQ(page->ZoomHistory().Count(), 0);
  EXPECT_FALSE(page->cmdUndo->isEnabled());
  EXPECT_FALSE(page->cmdRedo->isEnabled());
  EXPECT_TRUE(page->cmdRedraw->isEnabled());
  EXPECT_TRUE(page->cmdFullScreen->isEnabled());
  page->cmdRedraw->click();
  page->cmdHide->click();
  EXPECT_FALSE(colourAnywhere(page->Picture1, kRed));
}

TEST_F(GraphPageUiTest, RectangleZoomsEitherWayAndTheButtonsFollowTheHistory) {
  makeProject(20);
  auto page = shownPage();
  KPictureBox* pic = page->Picture1;
  const ZoomRect full{1, 20, 0, 1};
  ASSERT_EQ(view(pic), full);
  EXPECT_FALSE(page->cmdUndo->isEnabled());
  EXPECT_FALSE(page->cmdRedo->isEnabled());

  // Dragged from (3, value 0.2) to (9, value 0.7); the picture's vertical
  // coordinate of value v is 1 - v in the full view.
  page->Picture1_MouseDown(Qt::LeftButton, {3, 0.8});
  EXPECT_FALSE(page->linTop->isHidden());
  page->Picture1_MouseMove(Qt::LeftButton, {9, 0.3});
  page->Picture1_MouseUp(Qt::LeftButton, {9, 0.3});
  EXPECT_TRUE(page->linTop->isHidden());
  const ZoomRect zoomed = view(pic);
  EXPECT_EQ(zoomed, (ZoomRect{3, 9, 0.2, 0.7}));
  EXPECT_TRUE(page->cmdUndo->isEnabled());
  EXPECT_FALSE(page->cmdRedo->isEnabled());

  page->cmdUndo->click();
  EXPECT_EQ(view(pic), full);
  EXPECT_FALSE(page->cmdUndo->isEnabled());
  EXPECT_TRUE(page->cmdRedo->isEnabled());
  page->cmdRedo->click();
  EXPECT_EQ(view(pic), zoomed);
  EXPECT_FALSE(page->cmdRedo->isEnabled());

  // The full view is recorded again; then the same rectangle dragged the
  // other way round gives the same view.
  page->cmdFullScreen->click();
  EXPECT_EQ(view(pic), full);
  page->Picture1_MouseDown(Qt::LeftButton, {9, 0.3});
  page->Picture1_MouseUp(Qt::LeftButton, {3, 0.8});
  EXPECT_EQ(view(pic), zoomed);
  EXPECT_EQ(page->ZoomHistory().Count(), 4);

  // Two steps back and a new zoom: the two later views are discarded.
  page->cmdUndo->click();
  page->cmdUndo->click();
  EXPECT_EQ(view(pic), zoomed);
  page->Picture1_MouseDown(Qt::LeftButton, {4, 0.6});
  page->Picture1_MouseUp(Qt::LeftButton, {6, 0.5});
  EXPECT_EQ(view(pic), (ZoomRect{4, 6, 0.3, 0.4}));
  EXPECT_EQ(page->ZoomHistory().Count(), 3);
  EXPECT_TRUE(page->cmdUndo->isEnabled());
  EXPECT_FALSE(page->cmdRedo->isEnabled());

  // A click without dragging changes nothing; redraw keeps the view.
  page->Picture1_MouseDown(Qt::LeftButton, {5, 0.55});
  page->Picture1_MouseUp(Qt::LeftButton, {5, 0.55});
  page->cmdRedraw->click();
  EXPECT_EQ(view(pic), (ZoomRect{4, 6, 0.3, 0.4}));
  EXPECT_EQ(page->ZoomHistory().Count(), 3);

  page->Picture1_MouseMove(Qt::NoButton, {4.5, 0.5});
  EXPECT_EQ(pic->toolTip(), "Satz 4");
}

TEST_F(GraphPageUiTest, LegendListsTheQuantitiesOfTheColumnOrder) {
  makeProject(8, {-1, 0, 14, 44});
  auto page = shownPage();
  KGrid* legend = page->flxInfo;
  ASSERT_EQ(legendCodes(*page), (std::vector<int64_t>{0, 44}));
  EXPECT_EQ(legend->TextMatrix(0, 0), "U [V]");
  EXPECT_EQ(legend->TextMatrix(2, 0), "500");
  EXPECT_FALSE(legend->CellPicture(1, 0).isNull());
  EXPECT_FALSE(legend->CellPicture(1, 1).isNull());

  page->flxInfo_MouseMove(0, 0);
  EXPECT_EQ(legend->toolTip(), "Rechte Maustaste zur Veränderung der Spaltenanordnung.");
  page->flxInfo_MouseMove(1, 1);
  EXPECT_EQ(legend->toolTip(),
            "Linke Maustaste zum ein-/ausschalten des jeweiligen Graphen. Rechte Taste zum auswählen der Farbe.");
  page->flxInfo_MouseMove(2, 0);
  EXPECT_EQ(legend->toolTip(), "Skalenendwert");
}

// A legend wider than the page gets the room of a horizontal scroll bar and
// starts at its first column.
TEST_F(GraphPageUiTest, WideLegendGetsAScrollBar) {
  makeProject(8, {0, 3});
  const int narrow = shownPage()->flxInfo->height();
  std::vector<int16_t> wide;
  for (int16_t c = 0; c <= 37; ++c) wide.push_back(c);
  St().ColumnOrder = wide;
  auto page = shownPage();
  EXPECT_EQ(page->flxInfo->Cols(), 36);
  EXPECT_GT(page->flxInfo->height(), narrow);
  EXPECT_EQ(page->flxInfo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(page->flxInfo->horizontalScrollBar()->value(), 0);
}

// A left click on a swatch hides or shows the curve, a right click picks its
// colour; both mark the project modified, the next redraw shows them. A right
// click on the symbols changes the column order.
TEST_F(GraphPageUiTest, LegendClicksSwitchCurvesColoursAndOrder) {
  makeProject(8);
  auto& s = St();
  auto page = shownPage();
  ASSERT_FALSE(s.ProjectFlags.ProjectModified);
  const QImage shown = page->flxInfo->CellPicture(1, 0);

  page->flxInfo_MouseUp(Qt::LeftButton, 1, 0);
  EXPECT_EQ(s.QuantityVisible[0], 0);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  EXPECT_NE(page->flxInfo->CellPicture(1, 0), shown);
  EXPECT_TRUE(colourAnywhere(page->Picture1, kRed)) << "not redrawn before the redraw button";
  page->cmdRedraw->click();
  EXPECT_FALSE(colourAnywhere(page->Picture1, kRed));
  EXPECT_TRUE(colourAnywhere(page->Picture1, kBlue));

  s.ProjectFlags.ProjectModified = false;
  dialogs.answerColour(0x00FF00);
  page->flxInfo_MouseUp(Qt::RightButton, 1, 1);
  EXPECT_EQ(s.GraphColourSet->colour(3), 0x00FF00);
  EXPECT_EQ(s.QuantityVisible[3], 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  page->cmdRedraw->click();
  EXPECT_TRUE(colourAnywhere(page->Picture1, 0x00FF00));

  page->flxInfo_MouseUp(Qt::LeftButton, 0, 0);  // a left click on a symbol does nothing
  WhenShown<FormH3> order([](FormH3& d) {
    const auto found = d.lstOrder->findItems(QStringLiteral("U"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d.lstOrder->setCurrentItem(found[0]);
    d.cmdMove[1]->click();  // to the end
    d.cmdOK->click();
  });
  page->flxInfo_MouseUp(Qt::RightButton, 0, 0);
  ASSERT_TRUE(order.seen());
  EXPECT_EQ(legendCodes(*page), (std::vector<int64_t>{3, 0}));
}

TEST_F(GraphPageUiTest, LegendToggleGivesTheDiagramTheRoomAndBack) {
  makeProject(8);
  auto page = shownPage();
  const int height = page->Picture1->height();
  page->cmdHide->click();
  EXPECT_TRUE(page->flxInfo->isHidden());
  EXPECT_GT(page->Picture1->height(), height);
  EXPECT_TRUE(colourAnywhere(page->Picture1, kRed));  // drawn again at the new size
  page->cmdHide->click();
  EXPECT_FALSE(page->flxInfo->isHidden());
  EXPECT_EQ(page->Picture1->height(), height);
}

// More sets than pixel columns: the curves are thinned for the picture's
// width, and read again for a new width when the page changes its size.
TEST_F(GraphPageUiTest, CurvesFollowThePictureWidth) {
  makeProject(1500);
  auto page = shownPage();
  const auto expectCurvesFor = [&](int width) {
    const GraphCurves& drawn = page->DrawnCurves();
    EXPECT_EQ(drawn.reducedWidth, width);
    const GraphCurves fresh = ReadGraphCurves(LayoutGraph(1, 1500, 0, 1, 1500), {0, 3}, width);
    ASSERT_EQ(drawn.curves.size(), fresh.curves.size());
    for (size_t k = 0; k < fresh.curves.size(); ++k) {
      EXPECT_EQ(drawn.curves[k].x, fresh.curves[k].x);
      EXPECT_EQ(drawn.curves[k].y, fresh.curves[k].y);
    }
  };
  const int wide = page->Picture1->width();
  ASSERT_LT(wide, 1500);
  expectCurvesFor(wide);
  page->resize(700, 700);
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  ASSERT_LT(page->Picture1->width(), wide);
  expectCurvesFor(page->Picture1->width());
  EXPECT_TRUE(colourAnywhere(page->Picture1, kRed));
}

// Opening page 8 from page 6 reads every set once, at the width the diagram
// is shown with, and counts the sets at most once; out of date, the
// evaluation's pass gives the curves as well. Back on page 6 and on page 5
// the unchanged file is not counted again.
TEST_F(GraphPageUiTest, PageChangesReadTheSetsOnceAtTheShownWidth) {
  constexpr int kSets = 3000;
  makeProject(kSets);
  form().show();
  auto& s = St();
  UnloadAndOpen(6);
  ASSERT_EQ(s.EvaluationValid, 1);
  for (const bool upToDate : {true, false}) {
    SCOPED_TRACE(upToDate ? "evaluation up to date" : "evaluation out of date");
    UnloadAndOpen(6);
    if (!upToDate) s.EvaluationValid = 0;
    const int64_t reads = StoreOwn().SetReads;
    const int32_t counts = StoreOwn().SetCounts;
    FormF8* page = openPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(StoreOwn().SetReads - reads, kSets);
    EXPECT_EQ(s.EvaluationValid, 1);
    EXPECT_LE(StoreOwn().SetCounts - counts, 1);
    // Shown and settled: the curves are those of the shown width, and
    // nothing was read again for it.
    QApplication::processEvents();
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->DrawnCurves().reducedWidth, page->Picture1->width());
    EXPECT_GT(page->Picture1->width(), 500);
    EXPECT_EQ(StoreOwn().SetReads - reads, kSets);
  }
  // Page 6 and page 5 again: the file has not changed, nothing is counted.
  for (int back : {6, 5}) {
    SCOPED_TRACE(back);
    const int32_t counts = StoreOwn().SetCounts;
    const int64_t reads = StoreOwn().SetReads;
    UnloadAndOpen(back);
    EXPECT_EQ(s.ProjectFlags.WizardPage, back);
    EXPECT_EQ(StoreOwn().SetCounts, counts);
    EXPECT_LT(StoreOwn().SetReads - reads, 100);  // the rows the grid shows
    EXPECT_EQ(s.SetViewState.SetCount, kSets);
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// The page set up with the evaluation out of date draws from the
// evaluation's reading of the sets what a drawing of its own reading draws:
// the same points, time stamps and picture, with set numbers missing in the
// file (their sets repeat the values before them) and with a window too long
// to keep, whose evaluation reads each set a second time as it leaves.
TEST_F(GraphPageUiTest, CurvesFromTheEvaluationsPassAreThoseOfAReadingOfTheirOwn) {
  struct Case {
    int sets;
    int32_t windowBufferLimit;
  };
  // Many sets to a pixel column (thinned) and fewer sets than columns.
  const Case cases[] = {{3000, 65536}, {3000, 10}, {400, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sets << " sets, window kept up to " << c.windowBufferLimit);
    graphrig::MakeProject(path(QStringLiteral("ONEPASS%1_%2.MDB").arg(c.sets).arg(c.windowBufferLimit)), c.sets, 0,
                          [](SetRecord& r, int k) {
                            r.U_sum = 300 + 150 * std::sin(k * 0.37) + (k % 97 == 0 ? 120 : 0);
                            r.P_sum = 1000.0 * (k % 50);
                          });
    auto& s = St();
    s.ColumnOrder = {-1, 0, 1, 3};
    graphrig::ShowOnly({0, 1, 3});
    s.GraphColourSet->setColour(0, kRed);
    s.GraphColourSet->setColour(3, kBlue);
    s.WindowBufferLimit = c.windowBufferLimit;
    ASSERT_TRUE(OpenProjectDbChecked());
    const int gap = c.sets / 2;
    for (const char* table : {"SampledValues", "ComputedValues"})
      ASSERT_TRUE(s.ProjectDb->execute(
          QStringLiteral("DELETE FROM \"%1\" WHERE \"Set\" BETWEEN %2 AND %3").arg(table).arg(gap).arg(gap + 6), {}));
    ASSERT_TRUE(s.ProjectDb->execute(
        QStringLiteral("UPDATE \"SampledValues\" SET \"Time\" = datetime('2026-05-01 08:00:00', '+' || \"Set\" || "
                       "' seconds')"),
        {}));
    CloseProjectDbChecked();
    s.EvaluationValid = 0;
    const int64_t reads = StoreOwn().SetReads;
    auto page = shownPage();
    const int32_t count = s.SetViewState.SetCount;
    ASSERT_EQ(count, c.sets - 7);
    EXPECT_EQ(s.EvaluationValid, 1);
    EXPECT_EQ(s.SkippedSetCount, 7);
    if (c.windowBufferLimit > count) {
      EXPECT_EQ(StoreOwn().SetReads - reads, count);
    }
    const GraphCurves once = page->DrawnCurves();
    EXPECT_EQ(once.reducedWidth, c.sets > page->Picture1->width() ? page->Picture1->width() : 0);
    EXPECT_FALSE(once.lastTime.isEmpty());
    const QImage picture = page->Picture1->Picture();

    // Drawn again: the sets are read for the drawing alone.
    const int64_t before = StoreOwn().SetReads;
    page->cmdRedraw_Click();
    EXPECT_EQ(StoreOwn().SetReads - before, count);
    const GraphCurves again = page->DrawnCurves();
    EXPECT_EQ(once.firstTime, again.firstTime);
    EXPECT_EQ(once.lastTime, again.lastTime);
    EXPECT_EQ(once.reducedWidth, again.reducedWidth);
    ASSERT_EQ(once.curves.size(), 3u);
    ASSERT_EQ(once.curves.size(), again.curves.size());
    for (size_t k = 0; k < once.curves.size(); ++k) {
      SCOPED_TRACE(once.curves[k].code);
      EXPECT_EQ(once.curves[k].code, again.curves[k].code);
      EXPECT_EQ(once.curves[k].colour, again.curves[k].colour);
      EXPECT_EQ(once.curves[k].x, again.curves[k].x);
      EXPECT_EQ(once.curves[k].y, again.curves[k].y);
    }
    EXPECT_TRUE(page->Picture1->Picture() == picture);
    EXPECT_TRUE(colourAnywhere(page->Picture1, kRed));
    page.reset();
    s.ProjectFlags.ProjectOpen = false;
  }
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(GraphPageUiTest, InfoButtonExplainsZoomAndValues) {
  makeProject(8);
  auto page = shownPage();
  page->cmdInfo->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), LT(u"GraphHelpTexts", 9));
  EXPECT_TRUE(boxes.lastText().startsWith(u"Halten Sie die linke Maustaste"));
  EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::Ok);
}

// A right click on the U curve near set 4 lists its value there with a marker
// at the point; OK leaves the page as it was, "Tabelle" opens page 6 at set 4
// and page 8 is gone when the dialog returns.
TEST_F(GraphPageUiTest, ValuesAtTheCursorAndTheWayToTheTable) {
  makeProject(8);
  St().QuantityVisible[3] = 0;
  form().show();
  FormF8* page = openPage();
  ASSERT_TRUE(page);
  const QPointF onCurve(4.4, 1 - 234.4 / 500);

  WhenShown<FormH17> ok([page](FormH17& d) {
    EXPECT_EQ(d.windowTitle(), "Satz 4");
    ASSERT_EQ(d.flxvalues->Rows(), 1);
    EXPECT_EQ(d.flxvalues->TextMatrix(0, 1), "U");
    EXPECT_EQ(d.flxvalues->TextMatrix(0, 2), "234 V");
    EXPECT_FALSE(page->shpTarget->isHidden());
    d.cmdOK->click();
  });
  page->Picture1_MouseUp(Qt::RightButton, onCurve);
  ASSERT_TRUE(ok.seen());
  EXPECT_TRUE(page->shpTarget->isHidden());
  EXPECT_EQ(LoadedPage<FormF8>(8), page);

  QPointer<FormF8> gone(page);
  St().SetViewState.CurrentSet = 1;
  WhenShown<FormH17> table([](FormH17& d) { d.cmdShowTable->click(); });
  page->Picture1_MouseUp(Qt::RightButton, onCurve);
  ASSERT_TRUE(table.seen());
  EXPECT_EQ(St().ProjectFlags.WizardPage, 6);
  EXPECT_EQ(St().SetViewState.CurrentSet, 4);
  EXPECT_EQ(LoadedPage<FormF8>(8), nullptr);
  auto* f6 = LoadedPage<FormF6>(6);
  ASSERT_TRUE(f6);
  EXPECT_EQ(Control<KGrid>(*f6, "flxvalues")->currentRow(), 4);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
}

// Seven rows fit; the eighth brings a vertical scroll bar. The swatch is a
// bar in the curve's colour.
TEST_F(GraphPageUiTest, ValueDialogRowsSwatchAndScrollBar) {
  for (int rows : {7, 8}) {
    FormH17 d;
    for (int k = 0; k < rows; ++k) d.H17ShowValue({0, kRed, QStringLiteral("U"), QStringLiteral("%1 V").arg(k)});
    WhenShown<FormH17> seen([rows](FormH17& shown) {
      EXPECT_EQ(shown.flxvalues->verticalScrollBarPolicy(),
                rows >= 8 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
      shown.cmdOK->click();
    });
    EXPECT_FALSE(d.H17ShowForm(3, QStringLiteral("Satz 3")));
    ASSERT_TRUE(seen.seen());
    EXPECT_EQ(d.flxvalues->Rows(), rows);
    EXPECT_EQ(d.flxvalues->TextMatrix(rows - 1, 2), QStringLiteral("%1 V").arg(rows - 1));
    const QImage swatch = d.flxvalues->CellPicture(0, 0);
    ASSERT_EQ(swatch.size(), QSize(15, 11));
    EXPECT_EQ(swatch.pixelColor(7, 5), ColourFromNumber(kRed));
    EXPECT_NE(swatch.pixelColor(7, 1), ColourFromNumber(kRed));
  }
  // Without rows nothing is shown.
  FormH17 empty;
  EXPECT_FALSE(empty.H17ShowForm(3, QStringLiteral("Satz 3")));
  EXPECT_FALSE(empty.isVisible());
}

}  // namespace

}  // namespace graph_page_ui_test_file
