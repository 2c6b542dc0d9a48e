// The widget side of the shared page widgets, the grid adapter and the canvas.
#include <QComboBox>
#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

#include "core/ColumnOrder.h"
#include "core/GraphColours.h"
#include "core/PageWidgets.h"
#include "core/Start.h"
#include "core/ui/ControlUtilsUi.h"
#include "measurement/ui/OnlineChartUi.h"
#include "core/ui/PageWidgetsUi.h"
#include "measurement/ui/FormF4.h"
#include "platform/Colours.h"
#include "platform/Twips.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace page_widgets_ui_test_file {

namespace {
// Runs the shared page helpers on real widgets: value grids, colour legends, engine combo, text
// boxes, labels and the canvas. The fixture fills the program state with the defaults and a new
// project, and fixes the twips per pixel at 15 so that column widths do not depend on the screen.
// A test then sets the configuration, creates a page or a single control, calls the helper and
// reads the control back, finding those of a page by object name. Nothing is shown on screen, so
// the checks go by properties and by the pixels of pictures.
class PageWidgetsUiTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    SetTwipsPerPixelForTests(15);
    InitDefaults();
    NewProjectData();
  }
  void TearDown() override {
    // The fixed 15 must not reach the tests that run later in the same process.
    SetTwipsPerPixelForTests(0);
    KorvTest::TearDown();
  }
};
}  // namespace

TEST_F(PageWidgetsUiTest, ValueGridsInConfiguration2) {
  St().iNetConfIndex = 2;
  // These two calls come before the grids are set up: the first fills ColumnOrder, from which the
  // column list is made, the second the scale ends written in row 2.
  BuildColumnList();
  InitQuantityScales();
  // One quantity visible and one hidden, so that both forms of the legend appear in the same grid.
  St().QuantityVisible[0] = 1;
  St().QuantityVisible[1] = 0;
  FormF4 page;
  SetupValueGrids(&page, ColumnListFromOrder());
  auto* header = page.findChild<KGrid*>(QStringLiteral("flxHeader"));
  auto* values = page.findChild<KGrid*>(QStringLiteral("flxvalues"));
  ASSERT_TRUE(header && values);
  const auto& order = St().ColumnOrder;
  // Column 0 holds the row numbers, so entry i of the order stands in column i + 1.
  ASSERT_EQ(header->Cols(), static_cast<int>(order.size()) + 1);
  // Row 0 holds the header text, row 1 the legend picture and row 2 the scale end.
  EXPECT_EQ(header->Rows(), 3);
  EXPECT_EQ(header->ColData(0), RowNumberColumnCode);
  for (size_t i = 0; i < order.size(); ++i) {
    const int c = static_cast<int>(i) + 1;
    const int code = order[i];
    EXPECT_EQ(header->ColData(c), code);
    EXPECT_EQ(values->ColData(c), code);
    EXPECT_EQ(header->TextMatrix(0, c), GridHeaderText(code)) << code;
    // At least the layout width; wider where the header text needs it.
    EXPECT_GE(header->columnWidth(c), GridColumnLayoutFor(code).widthTwips / 15) << code;
    // The header and the values are two separate grids; their columns line up only if the widths
    // agree.
    EXPECT_EQ(values->columnWidth(c), header->columnWidth(c));
    // Codes from 0 up are quantities with a legend and a scale end. Negative codes, such as the
    // time stamp, have neither and must not be used as an index into QuantityScale.
    EXPECT_EQ(header->CellPicture(1, c).isNull(), code < 0) << code;
    if (code >= 0) {
      EXPECT_EQ(header->TextMatrix(2, c), GridScaleText(code, St().QuantityScale[code]));
    }
  }
  EXPECT_EQ(header->columnWidth(0), 60);  // 900 twips
  EXPECT_EQ(header->TextMatrix(0, 1), GridHeaderText(order[0]));
  // Legend: ring with a dot for a visible quantity, ring alone otherwise.
  const int cU = 1 + static_cast<int>(std::find(order.begin(), order.end(), 0) - order.begin());
  const int cI = 1 + static_cast<int>(std::find(order.begin(), order.end(), 1) - order.begin());
  const QImage u = header->CellPicture(1, cU), i = header->CellPicture(1, cI);
  ASSERT_EQ(u.size(), QSize(12, 11));
  // Pixel (5, 5) lies in the middle of the 12 by 11 picture, where the dot is drawn. A ring alone
  // leaves it in another colour.
  EXPECT_EQ(u.pixelColor(5, 5), ColourFromNumber(St().GraphColourSet->colour(0)));
  EXPECT_NE(i.pixelColor(5, 5), ColourFromNumber(St().GraphColourSet->colour(1)));
  EXPECT_EQ(header->CellAlignment(1, cU), Qt::AlignCenter);
}

// Rebuilt in another order, a column without a legend keeps nothing of the
// legend and scale end of the quantity that stood there before.
TEST_F(PageWidgetsUiTest, RebuiltValueGridsLeaveNoOldLegendBehind) {
  St().iNetConfIndex = 0;
  BuildColumnList();
  InitQuantityScales();
  FormF4 page;
  SetupValueGrids(&page, {{0, true, true}, {ColSampleTime, true, false}});
  auto* header = page.findChild<KGrid*>(QStringLiteral("flxHeader"));
  ASSERT_FALSE(header->CellPicture(1, 1).isNull());
  // The same page is set up again, so its cells still hold the first layout: column 1 passes from
  // quantity 0 to the sample time, and quantity 0 moves to column 2.
  SetupValueGrids(&page, {{ColSampleTime, true, false}, {0, true, true}});
  EXPECT_TRUE(header->CellPicture(1, 1).isNull());
  EXPECT_TRUE(header->TextMatrix(2, 1).isEmpty());
  EXPECT_FALSE(header->CellPicture(1, 2).isNull());
  EXPECT_EQ(header->TextMatrix(2, 2), GridScaleText(0, St().QuantityScale[0]));
}

TEST_F(PageWidgetsUiTest, LegendToggleWritesBack) {
  int32_t visible = 1;
  // With true as the last argument the flag is switched first and the picture drawn from the new
  // value: 1 becomes 0 and the dot is missing, then 0 becomes 1 and the dot is back. The colour
  // number 255 is pure red, as red is the lowest byte.
  const QImage off = DrawColourLegend(nullptr, visible, 255, true);
  EXPECT_EQ(visible, 0);
  EXPECT_NE(off.pixelColor(5, 5), QColor(255, 0, 0));
  const QImage on = DrawColourLegend(nullptr, visible, 255, true);
  EXPECT_EQ(visible, 1);
  EXPECT_EQ(on.pixelColor(5, 5), QColor(255, 0, 0));
}

TEST_F(PageWidgetsUiTest, EngineComboOffersTheKnownMethods) {
  FormF4 page;
  auto* combo = page.findChild<QComboBox*>(QStringLiteral("cboEngine"));
  St().iNetConfIndex = 2;
  // One known method, so the combo must get exactly one entry.
  St().AsmKnownFlags[0] = true;
  St().AsmKnownFlags[3] = false;
  St().iCalcMethod = 1;
  FillEngineCombo(&page);
  ASSERT_EQ(combo->count(), 1);
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Leistungsbilanz (P)"));
  // The entry carries the method number as its data. Method 1 stands at position 0 here, so the
  // selection has to be found by the data and not by the position.
  EXPECT_EQ(combo->itemData(0).toInt(), 1);
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(combo->toolTip(), QStringLiteral("Berechnungsmethode"));
  // The space-vector method is not offered: no selection, no message.
  combo->clear();
  St().iCalcMethod = 0;
  FillEngineCombo(&page);
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_TRUE(boxes.shown.empty());
  // Configuration 1 only hides the combo.
  St().iNetConfIndex = 1;
  // Emptied so that the count of 0 below shows that nothing was filled in.
  combo->clear();
  FillEngineCombo(&page);
  // isHidden tells that the combo itself was hidden; isVisible would be false anyway, as the page
  // is not shown.
  EXPECT_TRUE(combo->isHidden());
  EXPECT_EQ(combo->count(), 0);
}

TEST_F(PageWidgetsUiTest, ComboDropWidthWithEightAndNineEntries) {
  QComboBox combo;
  // The expected widths are measured with the combo's own font, so they hold whichever font is
  // installed.
  const QFontMetrics fm(combo.font());
  for (int k = 0; k < 8; ++k) combo.addItem(QStringLiteral("Drucker %1").arg(k));
  combo.addItem(QStringLiteral("Ein sehr langer Druckername"));
  combo.removeItem(0);  // eight entries
  const int widest = fm.horizontalAdvance(QStringLiteral("Ein sehr langer Druckername"));
  EXPECT_EQ(ComboDropWidthOf(&combo), widest + 10);
  // A narrow ninth entry: the widest text stays the same, and the extra 15 comes from the number
  // of entries alone.
  combo.addItem(QStringLiteral("x"));
  EXPECT_EQ(ComboDropWidthOf(&combo), widest + 25);
  // Far narrower than the texts, so the width of the list cannot come from the combo itself.
  combo.resize(10, 20);
  SetComboDropWidth(&combo);
  EXPECT_EQ(combo.view()->minimumWidth(), widest + 25);
}

TEST_F(PageWidgetsUiTest, CompactPathTextFitsTheLabel) {
  QLabel label;
  label.resize(120, 20);
  const QString p = QStringLiteral("/home/pruefer/projekte/2024/motoren/PRUEFSTAND.MDB");
  const QString c = CompactPathText(&label, p, &label);
  EXPECT_TRUE(c.endsWith(QStringLiteral("/PRUEFSTAND.MDB")));
  EXPECT_TRUE(c.contains(QStringLiteral("...")));
  label.resize(2000, 20);
  EXPECT_EQ(CompactPathText(&label, p, &label), p);
}

// The box is four and a half lines high and narrow; a long paragraph wraps
// into more lines than fit, although the text has only three lines of its own.
TEST_F(PageWidgetsUiTest, TextBoxScrollBarsCountTheWrappedLines) {
  QString paragraph;
  for (int k = 0; k < 30; ++k) paragraph += QStringLiteral("Wicklung%1 ").arg(k);
  struct Case {
    const char* name;
    QString text;
    bool vertical;
  } cases[] = {
      {"empty", QString(), false},
      {"two short lines", QStringLiteral("L1, L2, L3\nN"), false},
      {"four short lines", QStringLiteral("a\nb\nc\nd"), false},
      {"six short lines", QStringLiteral("a\nb\nc\nd\ne\nf"), true},
      {"one long wrapped line", QStringLiteral("Stern\n\n") + paragraph, true},
  };
  for (const auto& c : cases) {
    QPlainTextEdit box;
    const QFontMetrics fm(box.font());
    // Frame and document margin on both sides; what is left of the height is then exactly the four
    // and a half lines.
    const int chrome = 2 * box.frameWidth() + 2 * static_cast<int>(box.document()->documentMargin());
    box.resize(160, chrome + 4 * fm.lineSpacing() + fm.lineSpacing() / 2);
    box.setPlainText(c.text);
    AdjustTextScrollBars(&box);
    EXPECT_EQ(box.verticalScrollBarPolicy(), c.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff)
        << c.name;
    // The box wraps: never a horizontal bar.
    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff) << c.name;
  }
}

TEST_F(PageWidgetsUiTest, DeviceIdLabelOnceWithTheCurrentIdentity) {
  QWidget form;
  form.resize(400, 300);
  St().MeasurementDeviceID = QStringLiteral("WT130 V1");
  AddDeviceIdLabel(&form);
  St().MeasurementDeviceID = QStringLiteral("WT130 V2");
  // The second call must reuse the label under its name and replace its text, not lay another one
  // over it.
  AddDeviceIdLabel(&form);
  const auto labels = form.findChildren<QLabel*>(QStringLiteral("lblDeviceID"));
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0]->text(), QStringLiteral("WT130 V2"));
  EXPECT_EQ(labels[0]->y(), 0);
  EXPECT_LE(labels[0]->x() + labels[0]->width(), form.width());
}

TEST_F(PageWidgetsUiTest, GridRowsWithMergedHeadingsAndNumbers) {
  KGrid grid;
  grid.SetCols(4);
  grid.SetRows(1);
  AppendGridRow(&grid, 1, 3, QStringLiteral("Extremwerte"));
  // The heading goes into row 1 and the grid grows from one row to four. It spans columns 1 to 3,
  // and a column under the span gives the same text.
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("Extremwerte"));
  EXPECT_EQ(grid.columnSpan(1, 1), 3);
  EXPECT_TRUE(grid.TextMatrix(2, 1).isEmpty());
  // SetGridNumber writes into the current cell, so row and column are chosen first.
  grid.SetRow(2);
  grid.SetCol(1);
  SetGridNumber(&grid, 1234.5678, 3, 100, 1, false, QString());
  EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("1234,57"));
  grid.SetCol(2);
  // The fifth argument divides the value: 2000 with 1000 is written as 2.
  SetGridNumber(&grid, 2000, 0, 1, 1000, false, QString());
  EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("2"));
  grid.SetRowData(2, 77);
  EXPECT_EQ(grid.RowData(2), 77);
}

TEST_F(PageWidgetsUiTest, CanvasMapsWorldToDeviceTheSameOnAnyTarget) {
  QImage img(100, 50, QImage::Format_RGB32);
  QPainter p(&img);
  KCanvas c(p, QRectF(0, 0, 100, 50));
  // The last two arguments are width and height, not the opposite corner: the right edge is 0 +
  // 20, the bottom edge 10 - 10 = 0.
  c.SetScale(0, 10, 20, -10);  // y grows upwards from 0 at the bottom to 10 at the top
  EXPECT_EQ(c.ToDevice(0, 10), QPointF(0, 0));
  EXPECT_EQ(c.ToDevice(20, 0), QPointF(100, 50));
  // The middle of the picture: x = 50 / 100 * 20 = 10, y = 10 - 25 / 50 * 10 = 5.
  EXPECT_EQ(c.ToWorld(QPointF(50, 25)), QPointF(10, 5));
  c.Cls(0xFFFFFF);
  c.Box(0, 0, 10, 5, 255, true);  // lower left quarter red
  // The painter is ended before the pixels of its image are read.
  p.end();
  // The box covers x from 0 to 50 and y from 25 to 50 in pixels: (10, 40) lies inside it, (90, 10)
  // in the opposite quarter.
  EXPECT_EQ(img.pixelColor(10, 40), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(90, 10), QColor(255, 255, 255));
}

}  // namespace page_widgets_ui_test_file
