// The machine utilisation section on the recording device: which rows each
// block holds, how values, ratios, sets and classes are written and coloured,
// where the bands and rules lie, and where the print command puts the page.
#include <algorithm>
#include <cmath>

#include "core/ProgSettings.h"
#include "core/Start.h"
#include "evaluation/ResultTables.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintedPage.h"
#include "printing/ReportDrivers.h"
#include "printing/UtilisationSection.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace utilisation_section_test_file {

namespace {

constexpr double kTol = 0.01;
const QString kTitle = QStringLiteral("ASM - Auslastung");

class UtilisationSectionTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.iNetConfIndex = 2;
    s.Interval = 1;
    s.TimeWindow = 900;
    s.SetViewState.SetCount = 4711;
    s.ProgramSettings->setTWindowSelection(0);
    s.ProgramSettings->setTWindowSize(900);
    s.MachineI.n = 1470;
    for (int r = 0; r < CharacteristicRows; ++r)
      s.CharacteristicValues[size_t(r)] = {1, 0.5, 1200, 40443, "mittel"};
    dev.BeginPage();
  }

  void setRow(int row, double value, std::optional<double> ratio, double set, int32_t colour = 0,
              const QString& quality = QStringLiteral("-")) {
    St().CharacteristicValues[size_t(row)] = {value, ratio, set, colour, quality};
  }

  std::vector<const PrintCall*> texts() const { return printed::Texts(dev); }
  const PrintCall* text(const QString& t) const { return printed::Text(dev, t); }
  // The texts printed at the same y as the call, left to right.
  std::vector<const PrintCall*> sameLine(const PrintCall* at) const { return printed::SameLine(dev, at, kTol); }
  // The quantity symbols of the rows, top to bottom.
  std::vector<const PrintCall*> rowLabels() const {
    std::vector<const PrintCall*> out;
    for (const PrintCall* c : texts())
      if (std::fabs(c->x - 21) < kTol && !c->font.bold) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y < b->y; });
    return out;
  }
  bool hasRule(double y) const { return printed::HasRule(dev, y, kTol); }
  std::optional<std::pair<double, double>> verticalAt(double x) const { return printed::VerticalAt(dev, x, kTol); }
  static double width(const PrintCall* c) { return printed::Width(c); }
  static double height(const PrintCall* c) { return printed::Height(c); }
  // The start of the 34 mm column a text is centred in.
  static double columnOf(const PrintCall* c) { return c->x - (34 - width(c)) / 2; }

  RecordingPrintDevice dev;
  ReportPrinter p{dev};
};

TEST_F(UtilisationSectionTest, BlocksHoldFiveRowsWithARatedSpeedAndFourWithout) {
  struct Case {
    std::optional<double> n;
    QStringList labels;
  } cases[] = {
      {1470, {"M", "I", "M", "Pmech", "Pmech'", "Pth", "I", "M", "Pmech", "Pmech'", "Pth"}},
      {std::nullopt, {"M", "I", "M", "Pmech", "Pth", "I", "M", "Pmech", "Pth"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.size());
    dev = RecordingPrintDevice();
    St().MachineI.n = c.n;
    PrintCharacteristicValues(p, 40);
    const auto labels = rowLabels();
    QStringList got;
    for (const PrintCall* l : labels) got << l->text;
    ASSERT_EQ(got, c.labels);
    const double h = height(labels[0]);
    // Within a block the rows follow line by line: a left-out row leaves no
    // gap; between blocks lies the next heading with half a line above and
    // below it.
    const size_t perBlock = (labels.size() - 1) / 2;
    for (size_t i = 2; i <= perBlock; ++i) EXPECT_NEAR(labels[i]->y - labels[i - 1]->y, h, kTol) << i;
    const PrintCall* window = text(QStringLiteral("Auslastungswerte im Zeitfenster"));
    ASSERT_TRUE(window);
    EXPECT_NEAR(window->y, labels[0]->y + h + h / 2, kTol);
    EXPECT_NEAR(labels[1]->y, window->y + h + h / 2, kTol);
    // The qualifiers end 1 mm left of the value column; the largest torque
    // and the power at rated speed have none.
    for (const PrintCall* l : labels) {
      const auto line = sameLine(l);
      const bool none = l == labels[0] || l->text.endsWith(u'\'');
      EXPECT_NEAR(line[1]->x, none ? 54 + (34 - width(line[1])) / 2 : 53 - width(line[1]), kTol)
          << l->text.toStdString();
      if (!none) {
        EXPECT_TRUE(line[1]->text == QStringLiteral("rms") || line[1]->text == QStringLiteral("avg"));
      }
    }
  }
}

TEST_F(UtilisationSectionTest, RowsPrintRoundedValuesRatiosAndSetRangesInTheirColumns) {
  auto& s = St();
  setRow(0, -123.456, 0.5, 37, 49152, QStringLiteral("gut"));
  setRow(1, 28.5, 0.87654, 1200, 49152, QStringLiteral("gut"));
  setRow(2, 123.456, 1.2, 850, 192, QStringLiteral("schlecht"));
  setRow(3, 7654.3, 0.9, 900, 40443, QStringLiteral("mittel"));
  setRow(9, 7654.3, 0.9, 4711, 40443, QStringLiteral("mittel"));
  PrintCharacteristicValues(p, 40);
  const auto labels = rowLabels();
  ASSERT_EQ(labels.size(), 11u);
  auto cells = [&](size_t i) {
    QStringList out;
    for (const PrintCall* c : sameLine(labels[i])) out << c->text;
    return out;
  };
  // Largest torque: its set alone; window rows: first and last set of the
  // window, the first clipped at 1; whole run: 1 to the set count.
  EXPECT_EQ(cells(0), (QStringList{"M", "-123,46 Nm", "50 % (M kipp)", "37", "gut"}));
  EXPECT_EQ(cells(1), (QStringList{"I", "rms", "28,5 A", "87,65 % (I n)", "300 - 1200", "gut"}));
  EXPECT_EQ(cells(2), (QStringList{"M", "rms", "123,46 Nm", "120 % (M n)", "1 - 850", "schlecht"}));
  EXPECT_EQ(cells(3), (QStringList{"Pmech", "rms", "7,654 kW", "90 % (Pmech n)", "1 - 900", "mittel"}));
  EXPECT_EQ(cells(9), (QStringList{"Pmech'", "7,654 kW", "90 % (Pmech n)", "1 - 4711", "mittel"}));
  EXPECT_EQ(cells(10)[1], QStringLiteral("avg"));
  EXPECT_EQ(cells(10)[3], QStringLiteral("50 % (Pth n)"));

  // Every value text centred in its 34 mm column.
  const auto row = sameLine(labels[1]);
  for (size_t i = 2; i < row.size(); ++i) EXPECT_NEAR(columnOf(row[i]), 54 + 34 * double(i - 2), kTol) << i;

  // A window of 10 s at 3 s intervals spans Int(3.33) = 3 sets.
  s.TimeWindow = 10;
  s.Interval = 3;
  setRow(1, 1, 0.5, 10);
  dev = RecordingPrintDevice();
  p.CurrentY = 100;
  PrintCharacteristicRow(p, 1, UtilisationWindowSets(1));
  EXPECT_TRUE(text(QStringLiteral("7 - 10")));
  EXPECT_NEAR(p.CurrentY, 100 + height(texts()[0]), kTol);
}

TEST_F(UtilisationSectionTest, SuitabilityIsPrintedInItsClassColourAndAMissingRatioAsBlackDash) {
  setRow(1, 28.5, 0.6, 1200, 49152, QStringLiteral("gut"));
  setRow(2, 123.456, 1.3, 1200, 192, QStringLiteral("schlecht"));
  setRow(3, 7654.3, std::nullopt, 1200, 192, QStringLiteral("schlecht"));  // no rated power
  setRow(5, 400, 0.5, 1200, 40443, QStringLiteral("ein sehr langes Klassenwort ohne Ende"));
  p.CurrentY = 100;
  for (int r : {1, 2, 3, 5}) PrintCharacteristicRow(p, r, 900);
  auto cells = [&](int i) {
    std::vector<const PrintCall*> line;
    for (const PrintCall* c : texts())
      if (std::fabs(c->y - (100 + i * height(texts()[0]))) < kTol) line.push_back(c);
    std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->x < b->x; });
    return line;
  };
  EXPECT_EQ(cells(0).back()->text, QStringLiteral("gut"));
  EXPECT_EQ(cells(0).back()->colour, 49152);
  EXPECT_EQ(cells(1).back()->text, QStringLiteral("schlecht"));
  EXPECT_EQ(cells(1).back()->colour, 192);
  // Without a ratio: "-" for ratio and class, in black; value and sets stay.
  const auto missing = cells(2);
  ASSERT_EQ(missing.size(), 6u);
  EXPECT_EQ(missing[2]->text, QStringLiteral("7,654 kW"));
  EXPECT_EQ(missing[3]->text, QStringLiteral("-"));
  EXPECT_EQ(missing[4]->text, QStringLiteral("300 - 1200"));
  EXPECT_EQ(missing[5]->text, QStringLiteral("-"));
  EXPECT_EQ(missing[5]->colour, 0);
  // A class label wider than its column is shortened to 34 mm.
  const PrintCall* longLabel = cells(3).back();
  EXPECT_TRUE(longLabel->text.endsWith(QStringLiteral("...")));
  EXPECT_LE(width(longLabel), 34 + kTol);
  EXPECT_EQ(longLabel->colour, 40443);
}

TEST_F(UtilisationSectionTest, HeaderBandRulesAndTimeWindowLineFrameTheTable) {
  struct Case {
    int16_t selection;
    QString window;
  } cases[] = {{0, QStringLiteral("00:15:00")}, {1, QStringLiteral("3 * Tth")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window.toStdString());
    dev = RecordingPrintDevice();
    St().ProgramSettings->setTWindowSelection(c.selection);
    St().ProgramSettings->setTWindowFactor(3);
    PrintCharacteristicValues(p, 40);

    ASSERT_TRUE(text(kTitle));
    const PrintCall* size = text(QStringLiteral("Größe"));
    ASSERT_TRUE(size);
    const double h = height(size);
    EXPECT_NEAR(size->y, 46.5 + h / 2, kTol);
    EXPECT_TRUE(hasRule(46.5 + 2 * h));
    const auto headings = sameLine(size);
    QStringList names;
    for (const PrintCall* t : headings) names << t->text;
    EXPECT_EQ(names, (QStringList{"Größe", "Maximum", "Relativ", "Satz", "Eignung (S1-Betrieb)"}));
    for (size_t i = 1; i < headings.size(); ++i)
      EXPECT_NEAR(columnOf(headings[i]), 54 + 34 * double(i - 1), kTol);
    const PrintCall* first = text(QStringLiteral("Maximal auftretendes Drehmoment"));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->y, 46.5 + 2 * h + h / 2, kTol);
    EXPECT_NEAR(first->x, 54 + (136 - width(first)) / 2, kTol);

    // The column rule runs from under the bar to the closing rule one empty
    // line below the last row; the time-window band follows.
    const auto v = verticalAt(54);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->first, 46.5, kTol);
    const double yb = v->second;
    EXPECT_NEAR(yb, rowLabels().back()->y + 2 * h, kTol);
    EXPECT_TRUE(hasRule(yb));
    EXPECT_TRUE(hasRule(yb + 2 * h));
    const PrintCall* label = text(QStringLiteral("Zeitfenster: "));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->font.bold);
    EXPECT_NEAR(label->y, yb + h / 2, kTol);
    const auto foot = sameLine(label);
    ASSERT_EQ(foot.size(), 2u);
    EXPECT_EQ(foot[1]->text, c.window);
    EXPECT_FALSE(foot[1]->font.bold);
    EXPECT_NEAR(foot[1]->x, 21 + width(label), kTol);
  }
}

// ---- the page in the report ----

TEST_F(UtilisationSectionTest, ReportPrintsThePageAfterTheEnergyBalanceInMachineConfigurations) {
  const QString energy = QStringLiteral("Energieangaben");
  struct Case {
    int16_t conf;
    int32_t part4, part15;
    bool simulated;
    bool expected;
  } cases[] = {
      {2, 1, 0, false, true},  {5, 1, 1, false, true},  // part 15 needs a simulated machine II
      {5, 1, 1, true, false},                           // the comparison takes its place
      {2, 0, 0, false, false}, {0, 1, 0, false, false}, {4, 1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.conf << ' ' << c.part4 << ' ' << c.part15 << ' ' << c.simulated);
    auto& s = St();
    for (int32_t& k : s.PrintIt) k = 0;
    s.PrintIt[2] = 1;
    s.PrintIt[4] = c.part4;
    s.PrintIt[15] = c.part15;
    s.iNetConfIndex = c.conf;
    s.bASMSim = c.simulated;
    RecordingPrintDevice d;
    ReportPrinter rp(d);
    ASSERT_TRUE(PrintEvaluation(rp));
    std::vector<QString> titles;  // the section titles in print order, with their page
    int page = 0;
    bool machineIPage = false;  // told apart from the comparison by its suitability heading
    for (const PrintCall& call : d.Calls()) {
      if (call.kind == PrintCall::Kind::BeginPage) ++page;
      if (call.kind == PrintCall::Kind::Text && (call.text == kTitle || call.text == energy))
        titles.push_back(QString::number(page) + u' ' + call.text);
      if (call.kind == PrintCall::Kind::Text && call.text == QStringLiteral("Eignung (S1-Betrieb)")) machineIPage = true;
    }
    std::vector<QString> expected = {QStringLiteral("1 ") + energy};
    if (c.expected) expected.push_back(QStringLiteral("2 ") + kTitle);
    if (c.simulated && c.part15 > 0) {  // the comparison page with its energy and utilisation sections
      expected.push_back(QStringLiteral("2 ") + energy);
      expected.push_back(QStringLiteral("2 ") + kTitle);
    }
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(machineIPage, c.expected);
  }
}

}  // namespace

}  // namespace utilisation_section_test_file
