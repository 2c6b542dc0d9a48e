// The printed page: page starts, the page header, section bars and the text
// primitives, read back from a recording device in millimetres.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/PrintFontMetrics.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintPrimitives.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace print_primitives_test_file {

namespace {

// In millimetres, for positions and sizes read back from the device. Pen widths and angles are
// compared more tightly, at 1e-9 or exactly, since they come back as set rather than calculated.
constexpr double Tol = 0.01;
using Kind = PrintCall::Kind;

// Stops a primitive that does not end: after this many measurements the
// device throws, which the primitives do not catch.
class BoundedDevice : public RecordingPrintDevice {
 public:
  // The count rises before the check, so the 100001st measurement is the one that throws. It runs
  // over the life of the device, so the calls of one test share the limit.
  double TextWidth(const QString& text) const override {
    if (++measured_ > 100000) throw std::runtime_error("the primitive does not end");
    return RecordingPrintDevice::TextWidth(text);
  }
  // A running total that is not reset between calls. To get the cost of one primitive, take the
  // difference of two readings.
  int Measured() const { return measured_; }

 private:
  // Mutable because TextWidth is const in the base class and still has to count.
  mutable int measured_ = 0;
};

// Builds the font that expected widths and heights are measured with. The family keeps its
// default, so only size and weight are chosen here.
PrintFont Font(double points, bool bold = false) {
  PrintFont f;
  f.points = points;
  f.bold = bold;
  return f;
}

class PrintPrimitivesTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    // The header tests look these values up again: the version ends up in "KORVELTA 2.0.2", and
    // device and identity are joined to "YOKOGAWA WT130, SN 4711". Changing one here means
    // changing the expected texts too.
    auto& s = St();
    s.ProjectInfo.ProjectName = QStringLiteral("Prüfstand 7");
    s.MeasurementDevice = QStringLiteral("YOKOGAWA WT130");
    s.MeasurementDeviceID = QStringLiteral("SN 4711");
    s.ProgramInfo.VersionText = QStringLiteral("2.0.2");
  }

  // Returns copies in drawing order, so a result stays valid while more is printed. Positions in
  // it count calls of this kind only and cannot be used as an index into dev.Calls().
  std::vector<PrintCall> Of(Kind kind) const {
    std::vector<PrintCall> out;
    for (const PrintCall& c : dev.Calls())
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  std::vector<QString> Texts() const {
    std::vector<QString> out;
    for (const PrintCall& c : Of(Kind::Text)) out.push_back(c.text);
    return out;
  }
  // Index of the first call matching, -1 when none does.
  template <class Pred>
  int IndexOf(Pred pred) const {
    // Searches the unfiltered list, so two results can be compared to tell which call was drawn
    // first.
    for (size_t i = 0; i < dev.Calls().size(); ++i)
      if (pred(dev.Calls()[i])) return static_cast<int>(i);
    return -1;
  }
  // Resetting the counter makes PrinterStartPage treat this as the first page of the job. A
  // failing ASSERT_TRUE leaves only this helper, without printing the header; the calling test
  // carries on.
  void PrintHeaderPage() {
    St().PageCounter = 0;
    ASSERT_TRUE(PrinterStartPage(p));
    PrintPageHeader(p);
  }

  // Must stay declared before p, which is constructed from it: members are built in this order and
  // destroyed in reverse.
  BoundedDevice dev;
  ReportPrinter p{dev};
};

TEST_F(PrintPrimitivesTest, PageHeaderLayout) {
  PrintHeaderPage();

  // What x2 and y2 mean depends on the kind of call. For boxes and images they are width and
  // height, so this box runs from 20 to 190 mm across and from 15 to 38 mm down. For lines they
  // are the end point.
  const int headerBox = IndexOf([](const PrintCall& c) { return c.kind == Kind::Box && c.fill; });
  ASSERT_GE(headerBox, 0);
  const PrintCall& box = dev.Calls()[headerBox];
  EXPECT_NEAR(box.x, 20, Tol);
  EXPECT_NEAR(box.y, 15, Tol);
  EXPECT_NEAR(box.x2, 170, Tol);
  EXPECT_NEAR(box.y2, 23, Tol);
  EXPECT_EQ(*box.fill, PrintHeaderFill);
  EXPECT_EQ(box.colour, 0);
  EXPECT_NEAR(box.width, 0.25, 1e-9);

  // The title, centred in the upper left part of the header.
  const int titleAt = IndexOf([](const PrintCall& c) { return c.kind == Kind::Text && c.text == "PROJEKTAUSWERTUNG"; });
  ASSERT_GE(titleAt, 0);
  EXPECT_LT(headerBox, titleAt) << "the fill comes before the marks on it";
  const PrintCall& title = dev.Calls()[titleAt];
  EXPECT_EQ(title.font.points, 20);
  EXPECT_TRUE(title.font.bold);
  EXPECT_EQ(title.font.family, "Arial");
  // Width and height come from the recorded font, so the checks compare centres and hold for any
  // font metrics: 87.5 mm across and 20.75 mm down.
  const double w = PrintTextWidthMm(title.font, title.text);
  const double h = PrintLineHeightMm(title.font);
  EXPECT_NEAR(title.x + w / 2, (20 + 155) / 2.0, Tol);
  EXPECT_NEAR(title.y + h / 2, (15 + 26.5) / 2.0, Tol);

  // The rule between title and product cell.
  const auto lines = Of(Kind::Line);
  // The assertion guards the index below. The rule spans the full height of the header box: 15 +
  // 23 = 38.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].x, 155, Tol);
  EXPECT_NEAR(lines[0].x2, 155, Tol);
  EXPECT_NEAR(lines[0].y, 15, Tol);
  EXPECT_NEAR(lines[0].y2, 38, Tol);

  // The content frame, outline only.
  const int frameAt = IndexOf([](const PrintCall& c) { return c.kind == Kind::Box && !c.fill; });
  ASSERT_GE(frameAt, 0);
  const PrintCall& frame = dev.Calls()[frameAt];
  EXPECT_NEAR(frame.x, 20, Tol);
  EXPECT_NEAR(frame.y, 40, Tol);
  EXPECT_NEAR(frame.x2, 170, Tol);
  // A height, not a bottom edge: the frame ends at 40 + 234 = 274 mm, where the footer text
  // starts.
  EXPECT_NEAR(frame.y2, 234, Tol);

  // Project text and measurement kind under it, in the icon's row.
  const auto texts = Of(Kind::Text);
  const auto project = std::find_if(texts.begin(), texts.end(), [](auto& c) { return c.text == "Prüfstand 7"; });
  ASSERT_NE(project, texts.end());
  // The icon starts at 21.15 and is 9.2 wide, so it ends at 30.35; another 1.15 mm gives 31.5. The
  // same 1.15 mm separates the icon from the left edge at 20 and from the header's bottom edge at
  // 38.
  EXPECT_NEAR(project->x, 31.5, Tol);
  EXPECT_NEAR(project->y, 27.65, Tol);
  EXPECT_EQ(project->font.points, 10);
  // Relies on drawing order: the measurement kind has to be the text call directly after the
  // project name.
  const auto kind = project + 1;
  EXPECT_EQ(kind->text, "Messung elektrischer Größen");
  EXPECT_NEAR(kind->y, 27.65 + PrintLineHeightMm(Font(10)), Tol);

  // The product cell: 8 pt when it fits.
  const auto product = std::find_if(texts.begin(), texts.end(), [](auto& c) { return c.text == "KORVELTA 2.0.2"; });
  ASSERT_NE(product, texts.end());
  EXPECT_EQ(product->font.points, 8);
  EXPECT_TRUE(product->font.bold);
  // The cell reaches from the rule at 155 to the box edge at 190, so the text's centre lies at
  // 172.5.
  EXPECT_NEAR(product->x + PrintTextWidthMm(product->font, product->text) / 2, 155 + 35 / 2.0, Tol);

  // The footer under the frame.
  const PrintCall& footer = texts.back();
  EXPECT_EQ(footer.text, "YOKOGAWA WT130, SN 4711");
  EXPECT_NEAR(footer.x, 20, Tol);
  EXPECT_NEAR(footer.y, 274, Tol);
  EXPECT_EQ(footer.font.points, 6);
  EXPECT_FALSE(footer.font.bold);

  // The icon only: there is no logo.
  const auto images = Of(Kind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(images[0].x, 21.15, Tol);
  EXPECT_NEAR(images[0].y, 27.65, Tol);
  EXPECT_NEAR(images[0].x2, 9.2, Tol);
  EXPECT_NEAR(images[0].y2, 9.2, Tol);

  // The header leaves the position at the top edge of the content frame, with black as the text
  // colour, ready for the page content.
  EXPECT_NEAR(p.CurrentY, 40, Tol);
  EXPECT_NEAR(p.CurrentX, 0, Tol);
  EXPECT_EQ(p.ForeColor, 0);
}

TEST_F(PrintPrimitivesTest, HeaderFooterLogoAndMachineKind) {
  auto& s = St();
  s.MeasurementDeviceID.clear();
  // Together with the calculation method below, this replaces the plain "Messung elektrischer
  // Größen" with the ASM text expected further down.
  s.iNetConfIndex = 5;
  s.iCalcMethod = 1;
  s.ProgramInfo.LogoPicture = QImage(40, 20, QImage::Format_RGB32);
  PrintHeaderPage();

  const auto texts = Texts();
  EXPECT_EQ(texts.back(), "YOKOGAWA WT130") << "no \", \" without an identity";
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ASM-Messung (Berechnungsmethode: Leistungsbilanz (P))"),
            texts.end());

  const auto images = Of(Kind::Image);
  ASSERT_EQ(images.size(), 2u);
  // The icon is drawn first and the logo second. The logo is centred in the product cell: 155 +
  // (35 - 23) / 2 = 161.
  const PrintCall& logo = images[1];
  const double h = PrintLineHeightMm(Font(8, true));
  EXPECT_NEAR(logo.x, 161, Tol);
  // The 23 mm header less the 15 mm logo leaves 8 mm. Less the text line and 1 mm, the rest is
  // split in three, and two parts plus the text line lie above the logo. With h = 3.5, for
  // example: 15 + 2 * 3.5 / 3 + 3.5 = 20.83.
  EXPECT_NEAR(logo.y, 15 + 2 * (8 - h - 1) / 3 + h, Tol);
  EXPECT_NEAR(logo.x2, 23, Tol);
  EXPECT_NEAR(logo.y2, 15, Tol);
}

// The first version text has to shrink below the usual 8 points. The second, 300 wide letters, has
// to land on exactly one point, because its upper limit meets the lower one.
TEST_F(PrintPrimitivesTest, ProductTextShrinksToItsCell) {
  struct Case {
    QString version;
    double maxPoints;
  };
  for (const Case& c : {Case{QStringLiteral("2.0.2 Entwicklungsstand vom Herbst"), 7},
                        Case{QString(300, u'W'), 1}}) {
    SCOPED_TRACE(c.version.left(20).toStdString());
    St().ProgramInfo.VersionText = c.version;
    PrintHeaderPage();
    const auto texts = Of(Kind::Text);
    // Searched from the end because the recorded calls pile up over the loop; a search from the
    // front would find the first case's text again.
    const auto product =
        std::find_if(texts.rbegin(), texts.rend(), [](auto& t) { return t.text.startsWith("KORVELTA "); });
    ASSERT_NE(product, texts.rend());
    EXPECT_LE(product->font.points, c.maxPoints);
    EXPECT_GE(product->font.points, 1) << "never below one point";
    // At one point the text may still be wider than its cell, so the fit is checked only above
    // that size. The 2 mm added are margin: the text itself may take up to 33 of the 35 mm.
    if (product->font.points > 1) {
      EXPECT_LE(PrintTextWidthMm(product->font, product->text) + 2, 35 + Tol);
      // The largest whole size that fits.
      PrintFont larger = product->font;
      larger.points += 1;
      EXPECT_GT(PrintTextWidthMm(larger, product->text) + 2, 35);
    }
  }
}

TEST_F(PrintPrimitivesTest, FirstPageEjectsNothingLaterPagesDo) {
  St().PageCounter = 0;
  ASSERT_TRUE(PrinterStartPage(p));
  EXPECT_EQ(Of(Kind::BeginPage).size(), 1u);
  EXPECT_EQ(St().PageCounter, 1);

  PrintHeaderPage();  // a driver starting over on the same job: no sheet ejected
  EXPECT_EQ(Of(Kind::BeginPage).size(), 1u);

  // Set to values a new page does not start with; otherwise the checks after the loop could not
  // tell a reset from a state nobody touched.
  p.DrawWidth = PrintPenThick;
  p.ForeColor = 255;
  for (int page = 2; page <= 3; ++page) {
    ASSERT_TRUE(PrinterStartPage(p));
    EXPECT_EQ(St().PageCounter, page);
    // The program's page counter and the device's own page number have to advance together.
    EXPECT_EQ(dev.PageNumber(), page);
  }
  EXPECT_EQ(Of(Kind::BeginPage).size(), 3u);
  EXPECT_NEAR(p.DrawWidth, PrintPenNormal, 1e-9);
  EXPECT_EQ(p.ForeColor, 0);
  EXPECT_EQ(dev.Font().family, "Arial");
  EXPECT_EQ(dev.Font().points, 6) << "the size stays as the header left it";
}

TEST_F(PrintPrimitivesTest, SectionBars) {
  ASSERT_TRUE(PrinterStartPage(p));
  const double h = PrintLineHeightMm(Font(10, true));

  PrintSectionTitle(p, 100, QStringLiteral("Extremwerte"), false);
  // Call 0 is the page start, 1 the bar and 2 its text. The second title adds calls 3 and 4, which
  // is what the fixed indices below depend on.
  ASSERT_EQ(dev.Calls().size(), 3u);
  const PrintCall& bar = dev.Calls()[1];
  EXPECT_EQ(bar.kind, Kind::Box);
  EXPECT_NEAR(bar.x, 20, Tol);
  EXPECT_NEAR(bar.y, 100, Tol);
  EXPECT_NEAR(bar.x2, 170, Tol);
  EXPECT_NEAR(bar.y2, 6.5, Tol);
  EXPECT_EQ(bar.fill, PrintBarFill);
  const PrintCall& text = dev.Calls()[2];
  EXPECT_EQ(text.text, "Extremwerte");
  EXPECT_NEAR(text.x, 21, Tol);
  EXPECT_NEAR(text.y, 100 + (6.5 - h) / 2, Tol);
  EXPECT_TRUE(text.font.bold);
  EXPECT_EQ(text.font.points, 10);
  // The text starts at 100 + (6.5 - h) / 2, and one line height h further down is 100 + (6.5 + h)
  // / 2. The position follows the text here, not the bar.
  EXPECT_NEAR(p.CurrentY, 100 + (6.5 + h) / 2, Tol);
  EXPECT_NEAR(p.CurrentX, 0, Tol);
  // The fill stays switched on after a bar; a box drawn without a fill colour switches it off
  // again.
  EXPECT_TRUE(p.FillSolid);
  EXPECT_EQ(p.FillColor, PrintBarFill);

  // With true the bar stands upright from y = 40 and runs down the whole content frame, so width
  // and height swap their roles.
  PrintSectionTitle(p, 40, QStringLiteral("Messtabelle"), true);
  const PrintCall& vbar = dev.Calls()[3];
  EXPECT_NEAR(vbar.x2, 6.5, Tol);
  EXPECT_NEAR(vbar.y2, 234, Tol);
  const PrintCall& vtext = dev.Calls()[4];
  EXPECT_NEAR(vtext.angle, 90, 1e-9);
  EXPECT_NEAR(vtext.x, 20 + (6.5 - h) / 2, Tol);
  // The text is turned by 90 degrees and starts 1 mm above the lower end of the bar: 40 + 234 - 1
  // = 273.
  EXPECT_NEAR(vtext.y, 273, Tol);
  // After an upright bar the position is the bar's far corner, 20 + 6.5 and 40 + 234, unlike the
  // level bar, which leaves it under the text.
  EXPECT_NEAR(p.CurrentX, 26.5, Tol);
  EXPECT_NEAR(p.CurrentY, 40 + 234, Tol);
}

TEST_F(PrintPrimitivesTest, FillBoxAndLineLeaveThePositionAtTheirEnd) {
  ASSERT_TRUE(PrinterStartPage(p));
  p.ForeColor = 255;
  // Takes a corner and a size, so the position ends at 30 + 40 and 50 + 10. Without a fill colour
  // only the outline is drawn.
  PrinterFillBox(p, 30, 50, 40, 10);
  const PrintCall& box = dev.Calls().back();
  EXPECT_FALSE(box.fill);
  EXPECT_FALSE(p.FillSolid);
  EXPECT_NEAR(p.CurrentX, 70, Tol);
  EXPECT_NEAR(p.CurrentY, 60, Tol);
  EXPECT_EQ(p.ForeColor, 255) << "the text colour is left as it was";

  p.DrawWidth = PrintPenThick;
  // Takes a start and an extent, while the device records the end point: 30 + 100 = 130 and 80 - 5
  // = 75. A negative extent goes up the page.
  PrinterLine(p, 30, 80, 100, -5, 192);
  const PrintCall& line = dev.Calls().back();
  EXPECT_NEAR(line.x2, 130, Tol);
  EXPECT_NEAR(line.y2, 75, Tol);
  EXPECT_EQ(line.colour, 192);
  EXPECT_NEAR(line.width, 0.34, 1e-9);
  EXPECT_NEAR(p.CurrentX, 130, Tol);
  EXPECT_NEAR(p.CurrentY, 75, Tol);
}

TEST_F(PrintPrimitivesTest, SetFontSizesStylesAndMeasures) {
  ASSERT_TRUE(PrinterStartPage(p));
  struct Case {
    std::optional<int16_t> style;
    std::optional<double> size;
    double points;
    bool bold, italic, strike, underline;
  };
  // The style is a sum of bits: 8 is bold, 1 is underline, and 6 gives italic and strike-out
  // together. The order of the rows matters, since the third has no size and keeps the 8 points of
  // the second.
  const Case cases[] = {
      {9, 6.5, 6, true, false, false, true},        // half to even, downwards
      {std::nullopt, 7.5, 8, false, false, false, false},  // ... and upwards; no style clears all
      {6, std::nullopt, 8, false, true, true, false},
      {15, 10.49, 10, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    PrinterSetFont(p, 2, QString(), c.style, c.size);
    const PrintFont f = dev.Font();
    EXPECT_EQ(f.points, c.points);
    EXPECT_EQ(f.bold, c.bold);
    EXPECT_EQ(f.italic, c.italic);
    EXPECT_EQ(f.strikeOut, c.strike);
    EXPECT_EQ(f.underline, c.underline);
  }
  const QString text = QStringLiteral("Leistung");
  // The second argument selects the result: 0 returns the text's width, 1 its line height and 2
  // nothing but zero. The font is set in each case.
  EXPECT_NEAR(PrinterSetFont(p, 0, text, 8, 10), PrintTextWidthMm(Font(10, true), text), 1e-4);
  EXPECT_NEAR(PrinterSetFont(p, 1, text, 8, 10), PrintLineHeightMm(Font(10, true)), 1e-4);
  EXPECT_EQ(PrinterSetFont(p, 2, text, 8, 10), 0.0f);
  // Confirms that bold text measures wider than regular, without which the width check above would
  // not show that the style was applied before measuring.
  EXPECT_GT(PrintTextWidthMm(Font(10, true), text), PrintTextWidthMm(Font(10), text));
}

TEST_F(PrintPrimitivesTest, TextShortenedToItsWidth) {
  ASSERT_TRUE(PrinterStartPage(p));
  const QString text = QStringLiteral("Wirkleistung gesamt");
  const double full = PrintTextWidthMm(Font(8), text);
  struct Case {
    double maxWidth;
    QString expected;
  };
  // The limit is inclusive: a text exactly as wide as allowed stays whole. Where nothing fits, a
  // call with an empty text is still recorded, also for a negative width.
  const Case cases[] = {
      {full, text},                                          // fits exactly
      {full + 5, text},
      {PrintTextWidthMm(Font(8), QStringLiteral("Wirkleistung ges...")), QStringLiteral("Wirkleistung ges...")},
      {PrintTextWidthMm(Font(8), QStringLiteral("...")), QStringLiteral("...")},
      {0.5, QString()},  // not even "..." fits
      {-1, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxWidth);
    PrinterText(p, text, 30, 60, std::nullopt, std::nullopt, std::nullopt, c.maxWidth);
    EXPECT_EQ(dev.Calls().back().text, c.expected);
  }
  // One character too wide: as much of the text as fits with "...".
  PrinterText(p, text, 30, 60, std::nullopt, std::nullopt, std::nullopt, full - 0.001);
  const QString cut = dev.Calls().back().text;
  ASSERT_TRUE(cut.endsWith("..."));
  const QString kept = cut.chopped(3);
  EXPECT_TRUE(text.startsWith(kept));
  EXPECT_LE(PrintTextWidthMm(Font(8), cut), full - 0.001);
  // One more character of the original with the dots would be too wide, so the kept part is the
  // longest possible.
  EXPECT_GT(PrintTextWidthMm(Font(8), text.left(kept.size() + 1) + "..."), full - 0.001);
}

// Cutting one character at a time from the end, measuring each time: what a
// shortened text must equal.
QString ShortenedOneByOne(const PrintFont& font, const QString& text, double maxWidth) {
  QString body = text;
  QString suffix;
  // The first pass measures the text without dots, so a fitting text comes back unchanged. After
  // that "abc" is tried as "ab...", "a..." and "...", and if even the dots are too wide the result
  // is empty.
  while (PrintTextWidthMm(font, body + suffix) > maxWidth) {
    if (body.isEmpty()) return QString();
    body.chop(1);
    suffix = QStringLiteral("...");
  }
  return body + suffix;
}

TEST_F(PrintPrimitivesTest, LongTextIsShortenedWithFewMeasurements) {
  ASSERT_TRUE(PrinterStartPage(p));
  // Every width from nothing to the whole text gives the text cut one
  // character at a time would give.
  QString text;
  for (int i = 0; i < 12; ++i) text += QStringLiteral("Prüfstand W%1 AVTwa ").arg(i);
  const double full = PrintTextWidthMm(Font(8), text);
  // Starts below zero and ends past the full width, so the steps cover the empty result, the
  // shortened texts and the uncut text.
  for (double width = -0.5; width <= full + 1; width += 1.7) {
    SCOPED_TRACE(width);
    PrinterText(p, text, 30, 60, std::nullopt, std::nullopt, std::nullopt, width);
    EXPECT_EQ(dev.Calls().back().text, ShortenedOneByOne(Font(8), text, width));
  }

  // A project name of 8000 characters in the page header: cut to its box
  // with a few dozen measurements, not thousands.
  St().ProjectInfo.ProjectName = QString(8000, QLatin1Char('M'));
  // The loop above has already measured a lot on this device, so only the difference belongs to
  // the header.
  const int before = dev.Measured();
  PrintHeaderPage();
  EXPECT_LT(dev.Measured() - before, 60);
  const int nameAt = IndexOf([](const PrintCall& c) { return c.kind == Kind::Text && c.text.startsWith("MMM"); });
  ASSERT_GE(nameAt, 0);
  const PrintCall& name = dev.Calls()[nameAt];
  ASSERT_TRUE(name.text.endsWith("..."));
  const qsizetype kept = name.text.size() - 3;
  // The room for the project name runs from its start at 31.5 to the rule at 155, which is 123.5
  // mm.
  EXPECT_LE(PrintTextWidthMm(name.font, name.text), 123.5);
  EXPECT_GT(PrintTextWidthMm(name.font, QString(kept + 1, QLatin1Char('M')) + "..."), 123.5);
}

TEST_F(PrintPrimitivesTest, TextPositionColourAndAngle) {
  ASSERT_TRUE(PrinterStartPage(p));
  PrinterText(p, QStringLiteral("Spannung"), 30, 60, 9, 7.5, 192);
  const PrintCall& plain = dev.Calls().back();
  EXPECT_NEAR(plain.x, 30, Tol);
  EXPECT_NEAR(plain.y, 60, Tol);
  EXPECT_EQ(plain.colour, 192);
  EXPECT_EQ(plain.angle, 0);
  EXPECT_TRUE(plain.font.bold && plain.font.underline);
  EXPECT_EQ(plain.font.points, 8);
  EXPECT_NEAR(p.CurrentX, 0, Tol);
  // A level text moves the position to the left edge, one line height down. The turned text below
  // leaves it at its own starting point instead.
  EXPECT_NEAR(p.CurrentY, 60 + PrintLineHeightMm(plain.font), Tol);
  EXPECT_EQ(p.ForeColor, 0);

  PrinterText(p, QStringLiteral("Strom"), 30, 60);
  EXPECT_EQ(dev.Calls().back().colour, 0) << "black again after a coloured text";
  EXPECT_FALSE(dev.Calls().back().font.bold);

  PrinterText(p, QStringLiteral("Zeit"), 25, 200, std::nullopt, 10, std::nullopt, std::nullopt, 90);
  const PrintCall& turned = dev.Calls().back();
  EXPECT_EQ(turned.angle, 90);
  EXPECT_NEAR(turned.x, 25, Tol);
  EXPECT_NEAR(turned.y, 200, Tol);
  EXPECT_NEAR(p.CurrentX, 25, Tol);
  EXPECT_NEAR(p.CurrentY, 200, Tol);
}

TEST_F(PrintPrimitivesTest, WrappedTextBreaksAtBreakCharacters) {
  ASSERT_TRUE(PrinterStartPage(p));
  const PrintFont f = Font(8);
  const double lineHeight = PrintLineHeightMm(f);
  struct Case {
    QString text;
    double width;
    std::vector<QString> lines;
  };
  // Measured with the trailing space, because a break character stays at the end of its line and
  // counts towards its width.
  const double twoWords = PrintTextWidthMm(f, QStringLiteral("Motor Leistung "));
  // Wide enough for either part, not for both.
  const double hyphenated = std::max(PrintTextWidthMm(f, QStringLiteral("Mess-")),
                                     PrintTextWidthMm(f, QStringLiteral("Ergebnisse")));
  const Case cases[] = {
      {QStringLiteral("Motor Leistung Drehmoment"), twoWords + 0.1, {"Motor Leistung ", "Drehmoment"}},
      {QStringLiteral("Mess-Ergebnisse"), hyphenated + 0.1, {"Mess-", "Ergebnisse"}},
      {QStringLiteral("eins, zwei"), 200, {"eins, zwei"}},
      {QStringLiteral("eins\r\n\r\nzwei"), 200, {"eins", "", "zwei"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const size_t before = dev.Calls().size();
    PrintWrappedText(p, c.text, 40, 100, c.width);
    std::vector<QString> lines;
    for (size_t i = before; i < dev.Calls().size(); ++i) {
      const PrintCall& call = dev.Calls()[i];
      EXPECT_NEAR(call.x, 40, Tol);
      // The number of lines collected so far is the index of this line, so the first is expected
      // at 100 and each further one a line height lower, empty lines included.
      EXPECT_NEAR(call.y, 100 + lines.size() * lineHeight, Tol);
      lines.push_back(call.text);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_NEAR(p.CurrentX, 0, Tol);
    EXPECT_NEAR(p.CurrentY, 100 + lines.size() * lineHeight, Tol);
  }
}

TEST_F(PrintPrimitivesTest, WrappedTextStopsWhenTheRoomRunsOut) {
  ASSERT_TRUE(PrinterStartPage(p));
  const PrintFont f = Font(8, true);
  const double lineHeight = PrintLineHeightMm(f);
  const QString first = QStringLiteral("aaa aaa aaa aaa aaa");
  // Holds one "aaa " but not two, so the five words need five lines.
  const double width = PrintTextWidthMm(f, QStringLiteral("aaa ")) + 0.1;

  // Room for three lines: the first paragraph needs five, so the column ends
  // with "..." and the second paragraph is never printed.
  PrintWrappedText(p, first + "\r\nzweiter Absatz", 40, 100, width, 3.5 * lineHeight, 8, 8, 255);
  std::vector<QString> lines;
  for (const PrintCall& c : Of(Kind::Text)) lines.push_back(c.text);
  EXPECT_EQ(lines, (std::vector<QString>{"aaa ", "aaa ", "..."}));
  EXPECT_EQ(Of(Kind::Text).back().colour, 255);
  EXPECT_TRUE(Of(Kind::Text).back().font.bold);

  // The last paragraph prints all its lines whatever the room.
  const size_t before = Of(Kind::Text).size();
  PrintWrappedText(p, first, 40, 100, width, lineHeight, 8, 8);
  EXPECT_EQ(Of(Kind::Text).size() - before, 5u);
}

// Counts the characters measured and throws once they pass a budget, which
// the primitives do not catch.
class MeasureBudgetDevice : public RecordingPrintDevice {
 public:
  explicit MeasureBudgetDevice(qsizetype budget) : budget_(budget) {}
  double TextWidth(const QString& text) const override {
    // Adds up characters, not calls, so measuring the long remainder of a text again for every
    // line uses up the budget even when the calls are few.
    measured_ += text.size();
    if (measured_ > budget_) throw std::runtime_error("measured more than the budget");
    return RecordingPrintDevice::TextWidth(text);
  }

 private:
  qsizetype budget_;
  mutable qsizetype measured_ = 0;
};

TEST_F(PrintPrimitivesTest, WrappedTextMeasuresALongTextInTimeLinearInItsLength) {
  // Texts written by another tool may be far longer than the program's own;
  // wrapping them measures each character a bounded number of times.
  const PrintFont f = Font(8);
  const QString word = QStringLiteral("Drehstromasynchronmaschinenprüfstand");
  // Contains no break character, so every line has to be split inside the word.
  QString solid;
  // Filled with pieces of 3 to 13 letters whose length depends on the text so far: at size 0 three
  // letters and a space, then at size 4 seven letters, then at size 12 four.
  QString words;
  while (solid.size() < 8000) solid += word;
  while (words.size() < 8000) words += word.left(3 + words.size() % 11) + QLatin1Char(' ');
  const double width = 83.0;
  for (const QString& text : {solid, words}) {
    SCOPED_TRACE(text.left(20).toStdString());
    // A new device for each text, since the budget depends on the text's length and the count is
    // never reset. It allows 40 measurements per character on average.
    MeasureBudgetDevice budgeted(40 * text.size());
    ReportPrinter printer(budgeted);
    ASSERT_TRUE(PrinterStartPage(printer));
    // Turns the exception from an exhausted budget into a failure of this test with its trace.
    ASSERT_NO_THROW(PrintWrappedText(printer, text, 21, 50, width));
    std::vector<QString> lines;
    for (const PrintCall& c : budgeted.Calls())
      if (c.kind == Kind::Text) lines.push_back(c.text);
    ASSERT_GT(lines.size(), 50u);
    QString joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(PrintTextWidthMm(f, lines[i]), width + Tol);
      // The last line is left out because it may be short. For the text with spaces, the next word
      // is taken from the following line and gets back the space that section() cuts off.
      if (i + 1 < lines.size()) {
        // Full lines: one more character (or word) would not have fitted.
        const QString next =
            text == solid ? lines[i + 1].left(1) : lines[i + 1].section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
        EXPECT_GT(PrintTextWidthMm(f, lines[i] + next), width) << i;
        if (text == words) {
          EXPECT_TRUE(lines[i].endsWith(QLatin1Char(' '))) << i;
        }
      }
      joined += lines[i];
    }
    EXPECT_EQ(joined, text) << "every character printed once, in order";
  }
}

TEST_F(PrintPrimitivesTest, WrappedTextBreaksAWordWiderThanTheColumn) {
  ASSERT_TRUE(PrinterStartPage(p));
  const PrintFont f = Font(8);
  const QString word = QStringLiteral("Drehstromasynchronmaschinenprüfstand");
  struct Case {
    QString text;
    double width;
  };
  const Case cases[] = {
      {word, PrintTextWidthMm(f, word) / 3},
      {QStringLiteral("ab ") + word + QStringLiteral(" cd"), PrintTextWidthMm(f, word) / 2},
      {word, 0.01},  // narrower than any character: one per line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const size_t before = Of(Kind::Text).size();
    // A wrap that makes no progress would run into the device's measurement limit, and its
    // exception is reported here.
    ASSERT_NO_THROW(PrintWrappedText(p, c.text, 40, 50, c.width));
    const auto texts = Of(Kind::Text);
    QString joined;
    for (size_t i = before; i < texts.size(); ++i) {
      ASSERT_FALSE(texts[i].text.isEmpty());
      // A single character may be wider than the column and is printed anyway, as in the 0.01 mm
      // case; longer pieces have to fit.
      if (texts[i].text.size() > 1) {
        EXPECT_LE(PrintTextWidthMm(f, texts[i].text), c.width + Tol);
      }
      joined += texts[i].text;
    }
    EXPECT_EQ(joined, c.text) << "every character printed once, in order";
  }
}

}  // namespace

}  // namespace print_primitives_test_file
