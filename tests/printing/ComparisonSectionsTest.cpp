// The sections of the simulation report that compare machine I with machine
// II, on the recording device: the shared header band, the data of both
// machines, the energy comparison and the utilisation comparison.
#include "printing/ComparisonSections.h"

#include <algorithm>
#include <cmath>

#include "core/ProgSettings.h"
#include "core/Start.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintedPage.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace comparison_sections_test_file {

namespace {

constexpr double kTol = 0.01;
constexpr double kSixth = 149.0 / 6;
constexpr double kEighth = 18.625;

MachineData MotorI() {
  MachineData m;
  m.Hersteller = QStringLiteral("Elektromotorenwerk Dessau");
  m.Polpaarzahl = 2;
  m.Pmech = 15000;
  m.U = 400;
  m.M = 97.456;
  m.n = 1470;
  m.I = 28.5;
  m.f = 50;
  m.cosphi = 0.866;
  m.eta = 0.9123;
  m.Po = 350;
  m.Uo = 400;
  m.Io = 9.8765;
  m.fo = 50;
  m.Schaltungsart = QStringLiteral("Y");
  m.Rs = 0.456;
  m.Mkipp_Mn = 2.8;
  m.Tth = 1800;
  m.I_CL = QStringLiteral("F");
  m.Masse = 112.5;
  m.Mreib = true;
  return m;
}

class ComparisonSectionsTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.iNetConfIndex = 2;
    s.MachineI = MotorI();
    s.MachineII.Hersteller = QStringLiteral("Vergleichsmaschine");
    s.MachineUsable = true;
    s.Interval = 10;
    s.TimeWindow = 900;
    s.SetViewState.SetCount = 500;
    s.ProgramSettings->setTWindowSelection(0);
    s.ProgramSettings->setTWindowSize(900);
    s.ProgramSettings->setUsedCurrency(QStringLiteral("€"));
    s.ProgramSettings->setCycles(250);
    s.ProgramSettings->setEnergyCosts(0, 0.2345);
    s.ProgramSettings->setEnergyCosts(1, 0.08);
    for (int r = 0; r < CharacteristicRows; ++r) {
      s.CharacteristicValues[size_t(r)] = {1, 0.5, 200, 49152, QStringLiteral("gut")};
      s.SimCharacteristicValues[size_t(r)] = {2, 0.25, 300, 49152, QStringLiteral("gut")};
    }
    dev.BeginPage();
  }

  void reprint() {
    dev = RecordingPrintDevice();
    dev.BeginPage();
    p.CurrentY = 0;
  }

  std::vector<const PrintCall*> texts() const { return printed::Texts(dev); }
  const PrintCall* text(const QString& t) const { return printed::Text(dev, t); }
  std::vector<const PrintCall*> all(const QString& t) const {
    std::vector<const PrintCall*> out;
    for (const PrintCall* c : texts())
      if (c->text == t) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y < b->y || (a->y == b->y && a->x < b->x); });
    return out;
  }
  std::vector<const PrintCall*> sameLine(const PrintCall* at) const { return printed::SameLine(dev, at, kTol); }
  QStringList lineTexts(const PrintCall* at) const {
    QStringList out;
    for (const PrintCall* c : sameLine(at)) out << c->text;
    return out;
  }
  bool hasRule(double y) const { return printed::HasRule(dev, y, kTol); }
  // Every vertical line at x as (top, bottom), top to bottom.
  std::vector<std::pair<double, double>> verticals(double x) const {
    std::vector<std::pair<double, double>> out;
    for (const PrintCall& c : dev.Calls())
      if (c.kind == PrintCall::Kind::Line && std::fabs(c.x - x) < kTol && std::fabs(c.x2 - x) < kTol)
        out.emplace_back(std::min(c.y, c.y2), std::max(c.y, c.y2));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The regular texts at x 21, top to bottom: the row names of a table.
  std::vector<const PrintCall*> rowNames() const {
    std::vector<const PrintCall*> out;
    for (const PrintCall* c : texts())
      if (std::fabs(c->x - 21) < kTol && !c->font.bold) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->y < b->y; });
    return out;
  }
  static double width(const PrintCall* c) { return printed::Width(c); }
  static double height(const PrintCall* c) { return printed::Height(c); }
  static double centre(const PrintCall* c) { return c->x + width(c) / 2; }
  // The value printed on the label's line right of it, within its column.
  QString valueBeside(const PrintCall* label) const {
    for (const PrintCall* c : sameLine(label))
      if (c->x > label->x + 1 && c->x < label->x + 80) return c->text;
    return QStringLiteral("<none>");
  }
  // The label printed bold at x on some line, whole or cut with "...".
  const PrintCall* label(const QString& t, double x) const {
    for (const PrintCall* c : texts())
      if (std::fabs(c->x - x) < kTol && c->font.bold &&
          (c->text == t || (c->text.endsWith(QStringLiteral("...")) && t.startsWith(c->text.chopped(3)))))
        return c;
    return nullptr;
  }

  RecordingPrintDevice dev;
  ReportPrinter p{dev};
};

// ---- header band ----

TEST_F(ComparisonSectionsTest, CompareHeaderCentresCaptionsOverTheirColumnsWithRulesAtTheInnerEdges) {
  struct Case {
    double x1, x2;
    bool leftRule;
  } cases[] = {{20, 105, false}, {41, 115.5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    reprint();
    PrintCompareHeader(p, 46.5, c.x1, c.x2);
    const PrintCall* one = text(QStringLiteral("Motor/Generator I"));
    const PrintCall* two = text(QStringLiteral("Motor/Generator II"));
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->font.bold);
    EXPECT_NEAR(centre(one), (c.x1 + c.x2) / 2, kTol);
    EXPECT_NEAR(centre(two), (c.x2 + 190) / 2, kTol);
    EXPECT_NEAR(one->y, 46.5 + (6.5 - height(one)) / 2, kTol);
    EXPECT_TRUE(hasRule(53));
    EXPECT_FALSE(hasRule(46.5));  // the bar above closes the band
    EXPECT_EQ(verticals(c.x2), (std::vector<std::pair<double, double>>{{46.5, 53}}));
    EXPECT_EQ(verticals(c.x1).size(), c.leftRule ? 1u : 0u);
    EXPECT_TRUE(verticals(20).empty());
    EXPECT_NEAR(p.CurrentY, 53, kTol);
  }

  // A caption wider than its column is printed smaller inside it, on the
  // band's line; one too wide even at 6 pt is shortened as well.
  const QString wide = QStringLiteral("Die zu vergleichende Drehstrom-Asynchronmaschine der Messung");
  const QString wider = wide + QStringLiteral(" am Prüfstand der Versuchshalle");
  for (const QString& caption : {wide, wider}) {
    SCOPED_TRACE(caption.toStdString());
    St().LangText.set(QStringLiteral("EvaluationTexts"), 36, caption);
    reprint();
    PrintCompareHeader(p, 46.5, 41, 115.5);
    const PrintCall* one = texts()[0];
    const PrintCall* two = text(QStringLiteral("Motor/Generator II"));
    ASSERT_TRUE(two);
    EXPECT_LT(one->font.points, 8);
    EXPECT_GE(one->font.points, 6);
    EXPECT_EQ(one->text.endsWith(QStringLiteral("...")), caption == wider);
    EXPECT_GE(one->x, 41 + 0.5 - kTol);
    EXPECT_LE(one->x + width(one), 115.5 - 0.5 + kTol);
    EXPECT_NEAR(printed::Baseline(one), printed::Baseline(two), kTol);
  }
}

// ---- machine data ----

TEST_F(ComparisonSectionsTest, MachinesDataDrawsItsFourBandsAndTheColumnRule) {
  const double y = 73;
  PrintMachinesData(p, y);
  EXPECT_NEAR(p.CurrentY, y + 118, kTol);
  ASSERT_TRUE(text(QStringLiteral("Asynchronmaschine")));
  for (double band : {13.0, 23.0, 62.0, 85.0, 118.0}) EXPECT_TRUE(hasRule(y + band)) << band;
  // x 105 separates the machines from the header band down to the foot; the
  // band has no rule at the frame's left edge.
  EXPECT_EQ(verticals(105), (std::vector<std::pair<double, double>>{{y + 6.5, y + 13}, {y + 13, y + 118}}));
  EXPECT_TRUE(verticals(20).empty());
  const PrintCall* one = text(QStringLiteral("Motor/Generator I"));
  ASSERT_TRUE(one);
  EXPECT_NEAR(centre(one), 62.5, kTol);

  // The band headings at fixed heights, the same in both columns.
  struct Heading {
    const char* text;
    double dy;
  } headings[] = {{"Bemerkungen/Hersteller:", 14}, {"Bemessungsdaten:", 24}, {"Leerlaufdaten:", 63}, {"Kenngrößen:", 86}};
  for (const Heading& h : headings) {
    const auto both = all(QString::fromUtf8(h.text));
    ASSERT_EQ(both.size(), 2u) << h.text;
    EXPECT_NEAR(both[0]->x, 21, kTol);
    EXPECT_NEAR(both[1]->x, 106, kTol);
    for (const PrintCall* c : both) {
      EXPECT_NEAR(c->y, y + h.dy, kTol) << h.text;
      EXPECT_TRUE(c->font.bold);
    }
  }
  // The first rows lie two lines below their headings; the maker one line.
  const double lh = height(text(QStringLiteral("Vergleichsmaschine")));
  EXPECT_NEAR(text(QStringLiteral("Vergleichsmaschine"))->y, y + 14 + lh, kTol);
  EXPECT_NEAR(label(QStringLiteral("Polpaare:"), 106)->y, y + 24 + 2 * lh, kTol);
  EXPECT_NEAR(label(QStringLiteral("Po:"), 21)->y, y + 63 + 2 * lh, kTol);
  EXPECT_NEAR(label(QStringLiteral("Schaltungsart:"), 106)->y, y + 86 + 2 * lh, kTol);
}

TEST_F(ComparisonSectionsTest, MachinesDataPrintsBothRecordsSideBySide) {
  // Machine II holds nothing but its maker and 0 pole pairs.
  PrintMachinesData(p, 40);
  ASSERT_TRUE(text(QStringLiteral("Elektromotorenwerk Dessau")));
  EXPECT_NEAR(text(QStringLiteral("Elektromotorenwerk Dessau"))->x, 21, kTol);
  EXPECT_NEAR(text(QStringLiteral("Vergleichsmaschine"))->x, 106, kTol);
  struct Row {
    const char* label;
    const char* one;
    const char* two;
  } rows[] = {
      {"Polpaare:", "2 ", "0 "},
      {"Pmech:", "15 kW", "-"},
      {"U:", "400 V", "-"},
      {"M:", "97,46 Nm", "-"},
      {"n:", "1470 rpm", "-"},
      {"eta:", "0,91 ", "-"},
      {"cosphi:", "0,87 ", "-"},
      {"Po:", "0,35 kW", "-"},
      {"Io:", "9,877 A", "-"},
      {"Schaltungsart:", "Stern", "-"},
      {"Erwärmungszeitkonstante:", "30 min", "-"},
      {"Wärmebeständigkeitsklasse:", "F", "-"},
      {"Reibmoment gegen Null setzen:", "Ja", "Nein"},
  };
  for (const Row& r : rows) {
    const QString name = QString::fromUtf8(r.label);
    const PrintCall* l1 = label(name, 21);
    const PrintCall* l2 = label(name, 106);
    ASSERT_TRUE(l1 && l2) << r.label;
    EXPECT_NEAR(l1->y, l2->y, kTol) << r.label;  // the columns run in step
    EXPECT_EQ(valueBeside(l1), QString::fromUtf8(r.one)) << r.label;
    EXPECT_EQ(valueBeside(l2), QString::fromUtf8(r.two)) << r.label;
  }
  // The longest label is printed whole, smaller, in both columns.
  const auto friction = all(QStringLiteral("Reibmoment gegen Null setzen:"));
  ASSERT_EQ(friction.size(), 2u);
  for (const PrintCall* c : friction) EXPECT_LT(c->font.points, 8);
  const auto values = sameLine(label(QStringLiteral("Pmech:"), 21));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[1]->x, 62.5, kTol);
  EXPECT_NEAR(values[3]->x, 147.5, kTol);
}

TEST_F(ComparisonSectionsTest, WithoutAnIdentifiedModelBothColumnsShowNoMachineAndDashes) {
  St().MachineUsable = false;
  St().MachineII = MotorI();
  PrintMachinesData(p, 40);
  const auto none = all(QStringLiteral("(keine Maschine gewählt)"));
  ASSERT_EQ(none.size(), 2u);
  EXPECT_NEAR(none[0]->x, 21, kTol);
  EXPECT_NEAR(none[1]->x, 106, kTol);
  EXPECT_FALSE(text(QStringLiteral("Elektromotorenwerk Dessau")));
  // Every label's value is "-", connection, class and friction included.
  int rows = 0;
  for (const PrintCall* c : texts()) {
    if (!c->font.bold || !(std::fabs(c->x - 21) < kTol || std::fabs(c->x - 106) < kTol) || c->y < 40 + 24.5) continue;
    if (c->text.startsWith(QStringLiteral("Leerlauf")) || c->text.startsWith(QStringLiteral("Kenngr"))) continue;
    ++rows;
    EXPECT_EQ(valueBeside(c), QStringLiteral("-")) << c->text.toStdString();
  }
  EXPECT_EQ(rows, 2 * (9 + 4 + 7));
}

// ---- energy comparison ----

TEST_F(ComparisonSectionsTest, EnergyRowsPrintBothBalancesCentredInSixColumns) {
  auto& s = St();
  s.EnergyBalance[0] = {36000, -72000, 0};       // 10 Wh stays in Wh
  s.SimEnergyBalance[0] = {36360, -36000, 360};  // 10,1 Wh switches to kWh
  s.EnergyBalance[5] = {0.8765, 0, 0.8765};
  s.EnergyBalance[6] = {0.125, -0.5, -0.375};
  s.SimEnergyBalance[6] = {12.3456, 0, 12.3456};
  s.EnergyBalance[8] = {36000 * 250.0, 0, 36000 * 250.0};
  PrintSimEnergyBalance(p, 40);

  const auto wel = all(QStringLiteral("Wel"));
  ASSERT_EQ(wel.size(), 4u);  // energy and costs, one cycle and 250
  EXPECT_EQ(lineTexts(wel[0]), (QStringList{"Wel", "M/G", "10 Wh", "-0,02 kWh", "0 Wh", "0,01 kWh", "-10 Wh",
                                            "0,1 Wh"}));
  const auto row = sameLine(wel[0]);
  EXPECT_NEAR(row[1]->x + width(row[1]), 40, kTol);  // the direction ends 1 mm left of x 41
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(centre(row[size_t(k) + 2]), 41 + k * kSixth + kSixth / 2, kTol) << k;

  EXPECT_EQ(lineTexts(wel[1]), (QStringList{"Wel", "M/G", "0,13 €", "-0,5 €", "-0,37 €", "12,35 €", "0 €", "12,35 €"}));
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(centre(sameLine(wel[1])[size_t(k) + 2]), 41 + k * kSixth + kSixth / 2, kTol) << k;
  // The cost headings stand on the line above, in both machine columns.
  const auto costs = sameLine(all(QStringLiteral("Kosten"))[0]);
  EXPECT_NEAR(wel[1]->y - costs[0]->y, height(wel[1]), kTol);
  QStringList names;
  for (const PrintCall* c : costs) names << c->text;
  EXPECT_EQ(names, (QStringList{"Kosten", "Vergütung", "Gesamt", "Kosten", "Vergütung", "Gesamt"}));
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(centre(costs[size_t(k)]), 41 + k * kSixth + kSixth / 2, kTol) << k;

  EXPECT_EQ(lineTexts(wel[2])[2], QStringLiteral("2,5 kWh"));
  const auto eta = all(QStringLiteral("eta"));
  ASSERT_EQ(eta.size(), 2u);
  EXPECT_EQ(lineTexts(eta[0])[2], QStringLiteral("0,88 "));  // a fraction, two decimals
  EXPECT_EQ(lineTexts(eta[0])[3], QStringLiteral("0 "));     // no generator share: 0, not a dash
}

TEST_F(ComparisonSectionsTest, EnergyComparisonBlocksRulesAndTariffLine) {
  const double y = 40;
  PrintSimEnergyBalance(p, y);
  ASSERT_TRUE(text(QStringLiteral("Energieangaben")));
  const PrintCall* size = text(QStringLiteral("Größe"));
  ASSERT_TRUE(size);
  const double h = height(size);
  EXPECT_NEAR(size->y, y + 13 + h / 2, kTol);
  EXPECT_TRUE(hasRule(y + 13));
  EXPECT_TRUE(hasRule(y + 13 + 2 * h));
  QStringList heads = lineTexts(size);
  EXPECT_EQ(heads, (QStringList{"Größe", "(+)", "(-)", "Gesamt", "(+)", "(-)", "Gesamt"}));
  const auto headLine = sameLine(size);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(centre(headLine[size_t(k) + 1]), 41 + k * kSixth + kSixth / 2, kTol);

  // Four blocks, each heading centred over both machine columns; the rows in
  // order; no rule between the blocks.
  const char* blocks[] = {"Energie für 1 Messzyklus", "Energiekosten für 1 Messzyklus", "Energie für 250 Messzyklen",
                          "Energiekosten für 250 Messzyklen"};
  for (const char* b : blocks) {
    const auto two = all(QString::fromUtf8(b));
    ASSERT_EQ(two.size(), 2u) << b;
    EXPECT_NEAR(centre(two[0]), 41 + 74.5 / 2, kTol);
    EXPECT_NEAR(centre(two[1]), 115.5 + 74.5 / 2, kTol);
    EXPECT_NEAR(two[0]->y, two[1]->y, kTol);
  }
  EXPECT_NEAR(text(QString::fromUtf8(blocks[0]))->y, y + 13 + 2 * h + h / 2, kTol);
  QStringList order;
  for (const PrintCall* c : rowNames()) order << c->text;
  EXPECT_EQ(order, (QStringList{"Wel", "Wmech", "eta", "Wel", "Wel", "Wmech", "eta", "Wel"}));

  // Column rules at 41 and 115.5 through the header band and the table.
  const auto names = rowNames();
  const double yEnd = names.back()->y + 2 * h;
  for (double x : {41.0, 115.5})
    EXPECT_EQ(verticals(x).size(), 2u) << x;
  EXPECT_NEAR(verticals(41)[1].first, y + 13, kTol);
  EXPECT_NEAR(verticals(41)[1].second, yEnd, kTol);
  EXPECT_NEAR(verticals(115.5)[1].second, yEnd, kTol);
  EXPECT_TRUE(hasRule(yEnd));

  // The tariffs of the active energy, as entered, in a band of two lines.
  const PrintCall* use = text(QStringLiteral("Verbrauch (Wel): "));
  ASSERT_TRUE(use);
  EXPECT_TRUE(use->font.bold);
  EXPECT_NEAR(use->x, 21, kTol);
  EXPECT_NEAR(use->y, yEnd + h / 2, kTol);
  const auto foot = sameLine(use);
  ASSERT_EQ(foot.size(), 4u);
  EXPECT_EQ(foot[1]->text, QStringLiteral("0,2345 €/kWh"));
  EXPECT_NEAR(foot[1]->x, 21 + width(use), kTol);
  EXPECT_EQ(foot[2]->text, QStringLiteral("Lieferung (Wel): "));
  EXPECT_NEAR(foot[2]->x, foot[1]->x + width(foot[1]) + 2, kTol);
  EXPECT_EQ(foot[3]->text, QStringLiteral("0,08 €/kWh"));
  EXPECT_NEAR(foot[3]->x, foot[2]->x + width(foot[2]) + 1, kTol);
  EXPECT_TRUE(hasRule(yEnd + 2 * h));
  EXPECT_NEAR(p.CurrentY, yEnd + 2 * h, kTol);
}

// ---- utilisation comparison ----

TEST_F(ComparisonSectionsTest, UtilisationRowsPrintBothMachinesInEightCentredColumns) {
  auto& s = St();
  s.CharacteristicValues[0] = {-123.456, 0.5, 37, 49152, QStringLiteral("gut")};
  s.CharacteristicValues[2] = {97.5, 0.8765, 95, 40443, QStringLiteral("mittel")};
  s.SimCharacteristicValues[2] = {97.5, 1.2, 60, 192, QStringLiteral("schlecht")};
  s.CharacteristicValues[3] = {7654.3, 0.9, 200, 49152, QStringLiteral("gut")};
  s.SimCharacteristicValues[3] = {7654.3, std::nullopt, 200, 192, QStringLiteral("schlecht")};  // no rated data
  s.CharacteristicValues[8] = {5000, 0.5, 500, 49152, QStringLiteral("gut")};
  PrintSimCharacteristicValues(p, 150);

  const auto names = rowNames();
  ASSERT_EQ(names.size(), 9u);
  // Largest torque: its set alone. Window of 900 s / 10 s = 90 sets: the
  // window ending at set 95 began at set 5; one ending at 60 is clipped at 1.
  EXPECT_EQ(lineTexts(names[0]),
            (QStringList{"M", "-123,46 Nm", "50 % (M kipp)", "37", "gut", "2 Nm", "25 % (M kipp)", "300", "gut"}));
  EXPECT_EQ(lineTexts(names[1]), (QStringList{"M", "rms", "97,5 Nm", "87,65 % (M n)", "5 - 95", "mittel", "97,5 Nm",
                                              "120 % (M n)", "1 - 60", "schlecht"}));
  // Machine II without a ratio: value and sets stay, ratio and class "-".
  EXPECT_EQ(lineTexts(names[2]), (QStringList{"Pmech", "rms", "7,654 kW", "90 % (Pmech n)", "110 - 200", "gut",
                                              "7,654 kW", "-", "110 - 200", "-"}));
  // Whole run: 1 to the set count.
  EXPECT_EQ(lineTexts(names[6])[4], QStringLiteral("1 - 500"));
  EXPECT_EQ(lineTexts(names[4])[1], QStringLiteral("avg"));

  const auto cells = sameLine(names[1]);
  EXPECT_NEAR(cells[1]->x + width(cells[1]), 40, kTol);  // the qualifier ends 1 mm left of x 41
  for (int k = 0; k < 8; ++k)
    EXPECT_NEAR(centre(cells[size_t(k) + 2]), 41 + k * kEighth + kEighth / 2, kTol) << k;
  EXPECT_EQ(cells[5]->colour, 40443);
  EXPECT_EQ(cells[9]->colour, 192);
  EXPECT_EQ(sameLine(names[2])[9]->colour, 0);  // "-" in black
}

// Every cell of a row lies inside its column's margins: a text too wide at
// 8 pt is printed smaller on the row's baseline, whole as long as 6 pt holds
// it, so no value runs into its neighbour.
TEST_F(ComparisonSectionsTest, WideCellsArePrintedSmallerInsideTheirColumns) {
  auto& s = St();
  s.CharacteristicValues[3] = {3966, 0.7211, 200, 49152, QStringLiteral("gut")};
  s.SimCharacteristicValues[3] = {-1234567.8, 12.3456, 123456, 192, QStringLiteral("schlecht")};
  s.SetViewState.SetCount = 123456;
  s.EnergyBalance[0] = {3.600001234e12, -3.600001234e14, 0};
  s.SimEnergyBalance[6] = {123456.789, -98765.4321, 24691.36};
  struct Case {
    const char* section;
    double columnWidth;
    int columns;
  } cases[] = {{"utilisation", kEighth, 8}, {"energy", kSixth, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    reprint();
    if (c.columnWidth == kEighth)
      PrintSimCharacteristicValues(p, 40);
    else
      PrintSimEnergyBalance(p, 40);
    int smaller = 0;
    for (const PrintCall* name : rowNames()) {
      std::vector<const PrintCall*> cells;
      for (const PrintCall* cell : sameLine(name))
        if (cell->x > 41) cells.push_back(cell);
      ASSERT_EQ(int(cells.size()), c.columns) << name->text.toStdString();
      for (int k = 0; k < c.columns; ++k) {
        const PrintCall* cell = cells[size_t(k)];
        SCOPED_TRACE(cell->text.toStdString());
        EXPECT_GE(cell->x, 41 + k * c.columnWidth + 0.5 - kTol);
        EXPECT_LE(cell->x + width(cell), 41 + (k + 1) * c.columnWidth - 0.5 + kTol);
        EXPECT_FALSE(cell->text.endsWith(QStringLiteral("...")));
        EXPECT_GE(cell->font.points, 6);
        smaller += cell->font.points < 8;
      }
    }
    EXPECT_GT(smaller, 0);
  }
  // A ratio too wide even at 6 pt leaves out the rated value the row names
  // and stands in 8 pt beside its value; one that fits in smaller print keeps it.
  s.CharacteristicValues[0] = {-123.456, 0.8765, 37, 49152, QStringLiteral("gut")};
  reprint();
  PrintSimCharacteristicValues(p, 40);
  const PrintCall* ratio = text(QStringLiteral("72,11 %"));
  ASSERT_TRUE(ratio);
  EXPECT_EQ(ratio->font.points, 8);
  EXPECT_NEAR(centre(ratio), 41 + kEighth * 1.5, kTol);
  EXPECT_EQ(lineTexts(ratio)[2], QStringLiteral("3,966 kW"));
  const PrintCall* kipp = text(QStringLiteral("87,65 % (M kipp)"));
  ASSERT_TRUE(kipp);
  EXPECT_LT(kipp->font.points, 8);
}

TEST_F(ComparisonSectionsTest, PowerAtRatedSpeedFollowsMachineIsRatedSpeedForBothMachines) {
  struct Case {
    std::optional<double> nI, nII;
    QStringList names;
  } cases[] = {
      {1470, 2940, {"M", "M", "Pmech", "Pmech'", "Pth", "M", "Pmech", "Pmech'", "Pth"}},
      {1470, std::nullopt, {"M", "M", "Pmech", "Pmech'", "Pth", "M", "Pmech", "Pmech'", "Pth"}},
      {std::nullopt, 2940, {"M", "M", "Pmech", "Pth", "M", "Pmech", "Pth"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.size());
    reprint();
    St().MachineI.n = c.nI;
    St().MachineII.n = c.nII;
    PrintSimCharacteristicValues(p, 40);
    const auto names = rowNames();
    QStringList got;
    for (const PrintCall* n : names) got << n->text;
    EXPECT_EQ(got, c.names);
    // Every row carries both machines' four cells.
    for (const PrintCall* n : names) EXPECT_GE(sameLine(n).size(), 9u) << n->text.toStdString();
    // A left-out row leaves no gap.
    const double h = height(names[0]);
    for (size_t i = 2; i < names.size() / 2 + 1; ++i) EXPECT_NEAR(names[i]->y - names[i - 1]->y, h, kTol);
  }
}

TEST_F(ComparisonSectionsTest, UtilisationComparisonHeaderRulesAndTimeWindowLine) {
  const double y = 150;
  St().SimCharacteristicValues[5].Quality = QStringLiteral("ein sehr langes Klassenwort");
  PrintSimCharacteristicValues(p, y);
  ASSERT_TRUE(text(QStringLiteral("ASM - Auslastung")));
  const PrintCall* size = text(QStringLiteral("Größe"));
  ASSERT_TRUE(size);
  const double h = height(size);
  EXPECT_NEAR(size->y, y + 13 + h / 2, kTol);
  EXPECT_TRUE(hasRule(y + 13 + 2 * h));
  EXPECT_EQ(lineTexts(size), (QStringList{"Größe", "Maximum", "Relativ", "Satz", "Eignung", "Maximum", "Relativ",
                                          "Satz", "Eignung"}));
  const auto heads = sameLine(size);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(centre(heads[size_t(k) + 1]), 41 + k * kEighth + kEighth / 2, kTol) << k;
  const auto first = all(QStringLiteral("Maximal auftretendes Drehmoment"));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_NEAR(first[0]->y, y + 13 + 2 * h + h / 2, kTol);
  EXPECT_NEAR(centre(first[1]), 115.5 + 74.5 / 2, kTol);

  // A class label wider than its column is shortened inside it.
  const auto names = rowNames();
  const PrintCall* longLabel = sameLine(names[4]).back();
  EXPECT_TRUE(longLabel->text.endsWith(QStringLiteral("...")));
  EXPECT_GE(longLabel->x, 115.5 + 3 * kEighth - kTol);
  EXPECT_LE(longLabel->x + width(longLabel), 190 + kTol);

  const double yEnd = names.back()->y + 2 * h;
  EXPECT_TRUE(hasRule(yEnd));
  EXPECT_NEAR(verticals(41).back().first, y + 13, kTol);
  EXPECT_NEAR(verticals(41).back().second, yEnd, kTol);
  EXPECT_NEAR(verticals(115.5).back().second, yEnd, kTol);
  const PrintCall* window = text(QStringLiteral("Zeitfenster: "));
  ASSERT_TRUE(window);
  EXPECT_NEAR(window->y, yEnd + h / 2, kTol);
  EXPECT_EQ(lineTexts(window), (QStringList{"Zeitfenster: ", "00:15:00"}));
  EXPECT_TRUE(hasRule(yEnd + 2 * h));
  EXPECT_NEAR(p.CurrentY, yEnd + 2 * h, kTol);
}

}  // namespace

}  // namespace comparison_sections_test_file
