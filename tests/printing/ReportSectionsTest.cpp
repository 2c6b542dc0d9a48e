// The first report sections on the recording device: where their rules and
// columns lie, which rows each configuration prints, and how the numbers are
// written (German locale, decimal comma).
#include "printing/ReportSections.h"

#include <algorithm>
#include <cmath>

#include "core/Common.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintedPage.h"
#include "printing/PrintPrimitives.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace report_sections_test_file {

namespace {

constexpr double kTol = 0.01;

class ReportSectionsTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.GlobalExtremes.Clear(QuantityCount);
    s.WindowRmsExtremes.Clear(WindowQuantityCount);
    s.WindowAvgExtremes.Clear(WindowQuantityCount);
    s.Interval = 1;
    s.TimeWindow = 10;  // a window of 10 sets
    s.SetViewState.SetCount = 30;
    dev.BeginPage();
  }

  std::vector<const PrintCall*> texts() const { return printed::Texts(dev); }
  std::vector<const PrintCall*> textsEqual(const QString& t) const {
    std::vector<const PrintCall*> out;
    for (const PrintCall* c : texts())
      if (c->text == t) out.push_back(c);
    return out;
  }
  const PrintCall* text(const QString& t) const {
    const auto all = textsEqual(t);
    return all.empty() ? nullptr : all.front();
  }
  // The texts printed at the same y as the call, left to right.
  std::vector<const PrintCall*> sameLine(const PrintCall* at) const { return printed::SameLine(dev, at, kTol); }
  // A rule across the frame (x 20 to 190) at y.
  bool hasRule(double y) const { return printed::HasRule(dev, y, kTol); }
  // A vertical line at x: its top and bottom, or none.
  std::optional<std::pair<double, double>> verticalAt(double x) const { return printed::VerticalAt(dev, x, kTol); }
  double width(const PrintCall* c) const { return printed::Width(c); }
  double height(const PrintCall* c) const { return printed::Height(c); }
  double boldWidth(const QString& t) const {
    RecordingPrintDevice m;
    PrintFont f;
    f.bold = true;
    m.SetFont(f);
    return m.TextWidth(t);
  }
  // The column start of a text centred in a column of the given width.
  double columnOf(const PrintCall* c, double columnWidth) const { return c->x - (columnWidth - width(c)) / 2; }

  RecordingPrintDevice dev;
  ReportPrinter p{dev};
};

// ---- project overview and measurement ----

TEST_F(ReportSectionsTest, OverviewAndMeasurementEndAtTheirLastRules) {
  PrintGeneralData(p, 40);
  EXPECT_NEAR(p.CurrentY, 106.5, kTol);
  PrintMeasurementSetup(p, p.CurrentY);
  EXPECT_NEAR(p.CurrentY, 132, kTol);
  for (double y : {46.5 + 40, 46.5 + 50, 106.5, 132.0}) EXPECT_TRUE(hasRule(y)) << y;
  // The column rules: 40 mm in the overview, 19 mm in the measurement part.
  ASSERT_TRUE(verticalAt(105));
  EXPECT_NEAR(verticalAt(105)->first, 46.5, kTol);
  EXPECT_NEAR(verticalAt(105)->second, 86.5, kTol);
  ASSERT_TRUE(text(QStringLiteral("Projektübersicht")));
  ASSERT_TRUE(text(QStringLiteral("Messung")));
}

// The value columns start behind the longer label and a tab, the tab
// measured as one blank.
TEST_F(ReportSectionsTest, OverviewValuesStartBehindTheWiderLabelAndABlank) {
  auto& s = St();
  s.ProjectInfo.ProjectCreated = vb::FromDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 30, 0)));
  s.ProjectInfo.PrintDate = vb::FromDateTime(QDateTime(QDate(2024, 4, 1), QTime(9, 0, 0)));
  s.MeasurementDevice = QStringLiteral("NORMA D4355 Einphasig");
  s.ProjectInfo.ProjectEditor = QStringLiteral("M. Muster");
  PrintGeneralData(p, 40);

  // Right column: the editor under its label, one line left empty, then the
  // company's label.
  const PrintCall* editorLabel = text(QStringLiteral("Bearbeiter: "));
  const PrintCall* editor = text(QStringLiteral("M. Muster"));
  const PrintCall* company = text(QStringLiteral("Firma: "));
  ASSERT_TRUE(editorLabel && editor && company);
  EXPECT_NEAR(editorLabel->y, 47.5, kTol);
  EXPECT_NEAR(editor->y, 47.5 + height(editorLabel), kTol);
  EXPECT_NEAR(company->y, editor->y + 2 * height(editor), kTol);
  EXPECT_NEAR(company->x, 106, kTol);

  const PrintCall* created = text(QStringLiteral("Erstellt am: "));
  ASSERT_TRUE(created);
  EXPECT_NEAR(created->x, 21, kTol);
  EXPECT_NEAR(created->y, 87.5, kTol);
  EXPECT_TRUE(created->font.bold);
  const auto row = sameLine(created);
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[1]->text, DateTimeToText(s.ProjectInfo.ProjectCreated));
  EXPECT_FALSE(row[1]->font.bold);
  // "Gedruckt am:" is the wider label in print, though the shorter in
  // characters: both dates start one blank behind it.
  const double x1 = 21 + std::max(boldWidth(QStringLiteral("Erstellt am:  ")), boldWidth(QStringLiteral("Gedruckt am: ")));
  EXPECT_NEAR(row[1]->x, x1, kTol);
  EXPECT_GT(row[1]->x, 21 + boldWidth(QStringLiteral("Gedruckt am:")) + 0.5);
  const PrintCall* printed = text(QStringLiteral("Gedruckt am:"));
  ASSERT_TRUE(printed);
  EXPECT_GT(printed->y, created->y);
  EXPECT_EQ(sameLine(printed).back()->text, DateTimeToText(s.ProjectInfo.PrintDate));
  EXPECT_NEAR(sameLine(printed).back()->x, row[1]->x, kTol);

  const PrintCall* net = text(QStringLiteral("Netzkonfiguration: "));
  ASSERT_TRUE(net);
  EXPECT_NEAR(net->y, 97.5, kTol);
  const double x2 = 21 + boldWidth(QStringLiteral("Netzkonfiguration:  "));
  EXPECT_NEAR(sameLine(net).back()->x, x2, kTol);
  const PrintCall* device = text(QStringLiteral("Messgerät:"));
  ASSERT_TRUE(device);
  EXPECT_EQ(sameLine(device).back()->text, s.MeasurementDevice);
  EXPECT_NEAR(sameLine(device).back()->x, x2, kTol);
}

// The report names the net as the export does: single-phase in
// configurations 0 and 3, three-phase in every other one.
TEST_F(ReportSectionsTest, NetworkTextNamesTheNetAsTheExportDoes) {
  const QString three = QStringLiteral("3-Phasen-Netz /Drehstrombetriebsmittel");
  const QString one = QStringLiteral("1-Phasen-Netz /Wechselstrombetriebsmittel");
  for (int conf = 0; conf <= 6; ++conf) {
    SCOPED_TRACE(conf);
    RecordingPrintDevice d;
    ReportPrinter q(d);
    St().iNetConfIndex = int16_t(conf);
    PrintGeneralData(q, 40);
    const PrintCall* label = nullptr;
    for (const PrintCall& c : d.Calls())
      if (c.text == QStringLiteral("Netzkonfiguration: ")) label = &c;
    ASSERT_TRUE(label);
    const QString expected = conf == 0 || conf == 3 ? one : three;
    EXPECT_EQ(printed::SameLine(d, label, kTol).back()->text, expected);
    EXPECT_EQ(NetworkText(), expected);
  }
}

TEST_F(ReportSectionsTest, LongOverviewTextsStayInsideTheirColumnsAboveTheRule) {
  auto& s = St();
  QString many;
  for (int i = 0; i < 20; ++i) many += QStringLiteral("Zeile %1 der Beschreibung\r\n").arg(i);
  s.ProjectInfo.ProjectDescription = many;
  s.ProjectInfo.ProjectCompany = many;
  s.ProjectInfo.ProjectEditor = QString(60, u'W');
  PrintGeneralData(p, 40);

  // Both columns end with "..." above the rule at b = 86.5.
  for (double x : {21.0, 106.0}) {
    const PrintCall* last = nullptr;
    for (const PrintCall* c : texts())
      if (std::fabs(c->x - x) < kTol && c->y < 86.5 && (!last || c->y > last->y)) last = c;
    ASSERT_TRUE(last) << x;
    EXPECT_EQ(last->text, QStringLiteral("...")) << x;
    EXPECT_LT(last->y + 3, 86.5) << x;
  }
  const PrintCall* editor = nullptr;
  for (const PrintCall* c : texts())
    if (c->text.startsWith(u'W')) editor = c;
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->text.endsWith(QStringLiteral("...")));
  EXPECT_LE(width(editor), 83 + kTol);
}

// A project that was never measured online (imported, or made in the value
// editor) prints the time alone for begin and end, and no date of 1899.
TEST_F(ReportSectionsTest, ProjectWithoutOnlineMeasurementPrintsNoZeroDate) {
  auto& s = St();
  s.ProjectFileInfo.MeasureStart = 0;
  s.ProjectFileInfo.MeasureEnd = 0;
  PrintMeasurementSetup(p, 106.5);
  for (const char* label : {"Beginn der Messung:", "Ende der Messung:"}) {
    const PrintCall* at = text(QString::fromUtf8(label));
    ASSERT_TRUE(at) << label;
    const auto row = sameLine(at);  // label, value, then the right column
    ASSERT_GE(row.size(), 2u) << label;
    EXPECT_EQ(row[1]->text, QStringLiteral("00:00:00")) << label;
  }
  for (const PrintCall* c : texts()) {
    EXPECT_FALSE(c->text.contains(QStringLiteral("1899"))) << c->text.toStdString();
    EXPECT_FALSE(c->text.contains(QStringLiteral("30.12."))) << c->text.toStdString();
  }
}

TEST_F(ReportSectionsTest, MeasurementRowsPrintTransformerRatiosAndCounts) {
  auto& s = St();
  s.TransPrim[0] = 100;
  s.TransSec[0] = 5;
  s.TransPrim[1] = 400.5;
  s.TransSec[1] = 1;
  s.ComPort = 3;
  s.Interval = 2.5;
  s.SetViewState.SetCount = 1234;
  s.ProjectFileInfo.MeasureDurationText = QStringLiteral("00:51:22");
  PrintMeasurementSetup(p, 106.5);

  struct Case {
    QString label;
    QString value;
    double labelX, valueX;
  } cases[] = {
      {QStringLiteral("Messwandler (Software) U:"), QStringLiteral("100 / 5"), 106, 147.5},
      {QStringLiteral("Messwandler (Software) I:"), QStringLiteral("400,5 / 1"), 106, 147.5},
      {QStringLiteral("COM:"), QStringLiteral("3"), 106, 147.5},
      {QStringLiteral("Anzahl der Datensätze:"), QStringLiteral("1234"), 21, 62.5},
      {QStringLiteral("Intervall[s]:"), QStringLiteral("2,5"), 21, 62.5},
      {QStringLiteral("Messdauer:"), QStringLiteral("00:51:22"), 21, 62.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label.toStdString());
    const PrintCall* label = text(c.label);
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->x, c.labelX, kTol);
    EXPECT_TRUE(label->font.bold);
    // The value is the next text right of the label on its line.
    const auto row = sameLine(label);
    const auto at = std::find(row.begin(), row.end(), label);
    ASSERT_TRUE(at + 1 < row.end());
    EXPECT_EQ(at[1]->text, c.value);
    EXPECT_NEAR(at[1]->x, c.valueX, kTol);
  }
  // The first rows at a + 1; COM two lines under the second ratio (one line
  // left empty).
  EXPECT_NEAR(text(QStringLiteral("Beginn der Messung:"))->y, 114, kTol);
  EXPECT_NEAR(text(cases[0].label)->y, 114, kTol);
  const double line = text(cases[1].label)->y - text(cases[0].label)->y;
  EXPECT_GT(line, 2);
  EXPECT_NEAR(text(QStringLiteral("COM:"))->y - text(cases[1].label)->y, 2 * line, kTol);
}

TEST_F(ReportSectionsTest, MeasurementTextsAreCutToTheirColumn) {
  St().ProjectFileInfo.MeasureDurationText = QString(40, u'8');
  PrintMeasurementSetup(p, 106.5);
  const PrintCall* duration = nullptr;
  for (const PrintCall* c : texts())
    if (c->text.startsWith(QStringLiteral("888"))) duration = c;
  ASSERT_TRUE(duration);
  EXPECT_TRUE(duration->text.endsWith(QStringLiteral("...")));
  EXPECT_LE(width(duration), 40.5 + kTol);
}

// ---- extreme values ----

TEST_F(ReportSectionsTest, ExtremeBlocksHoldTheConfigurationsRowsWithTheirWindowMarks) {
  struct Case {
    int conf;
    size_t rows;
  } cases[] = {{0, 8}, {1, 8}, {3, 8}, {4, 8}, {2, 12}, {5, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    RecordingPrintDevice d;
    ReportPrinter q(d);
    St().iNetConfIndex = int16_t(c.conf);
    PrintExtremeValues(q, 40);
    size_t symbols = 0, rms = 0, avg = 0;
    for (const PrintCall& call : d.Calls()) {
      if (call.kind != PrintCall::Kind::Text) continue;
      if (std::fabs(call.x - 21) < kTol && !call.font.bold) ++symbols;
      rms += call.text == QStringLiteral("rms");
      avg += call.text == QStringLiteral("avg");
    }
    // Regular texts at x 21 are the symbols of the three blocks.
    EXPECT_EQ(symbols, 3 * c.rows);
    EXPECT_EQ(rms, c.rows);
    EXPECT_EQ(avg, c.rows);
  }
}

TEST_F(ReportSectionsTest, ExtremeRowsPrintValuesAndSetRangesCentredInTheirColumns) {
  auto& s = St();
  s.GlobalExtremes.Min[0] = {230.4, 7};
  s.GlobalExtremes.Max[0] = {231.25, 9};
  s.GlobalExtremes.Max[3] = {12345.6, 4};
  s.GlobalExtremes.Max[2] = {49.996, 5};
  s.GlobalExtremes.Max[6] = {0.8249, 2};
  s.WindowRmsExtremes.Min[1] = {4.5, 3};
  s.WindowRmsExtremes.Max[1] = {5.5, 25};
  PrintExtremeValues(p, 40);

  const PrintCall* u = text(QStringLiteral("U"));
  ASSERT_TRUE(u);
  const auto row = sameLine(u);
  ASSERT_EQ(row.size(), 5u);
  const QString expected[] = {QStringLiteral("U"), QStringLiteral("230,4 V"), QStringLiteral("7"),
                              QStringLiteral("231,25 V"), QStringLiteral("9")};
  const double columns[] = {54, 88, 122, 156};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(row[i]->text, expected[i]);
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(columnOf(row[i], 34), columns[i - 1], kTol) << i;

  EXPECT_TRUE(text(QStringLiteral("12,346 kW")));
  EXPECT_TRUE(text(QStringLiteral("50 Hz")));
  EXPECT_TRUE(text(QStringLiteral("0,82 ")));  // cosphi has no unit
  // The window rows: the first set of the window is raised to 1.
  const PrintCall* first = text(QStringLiteral("1 - 3"));
  const PrintCall* last = text(QStringLiteral("15 - 25"));
  ASSERT_TRUE(first);
  ASSERT_TRUE(last);
  EXPECT_NEAR(columnOf(first, 34), 88, kTol);
  EXPECT_NEAR(columnOf(last, 34), 156, kTol);
  EXPECT_NEAR(first->y, last->y, kTol);
  // The rms mark of that row ends 1 mm left of x 54.
  const auto iRow = sameLine(first);
  EXPECT_EQ(iRow[1]->text, QStringLiteral("rms"));
  EXPECT_NEAR(iRow[1]->x + width(iRow[1]), 53, kTol);
}

TEST_F(ReportSectionsTest, ExtremeHeaderAndFooterBandsFrameTheTable) {
  St().ProgramSettings->setTWindowSize(10);
  PrintExtremeValues(p, 40);
  const PrintCall* size = text(QStringLiteral("Größe"));
  ASSERT_TRUE(size);
  const double h = height(size);
  // Header band of two lines under the bar, its texts centred in it.
  EXPECT_NEAR(size->y, 46.5 + h / 2, kTol);
  EXPECT_TRUE(hasRule(46.5 + 2 * h));
  for (const char16_t* t : {u"Minimum", u"Maximum"}) EXPECT_NEAR(text(QString::fromUtf16(t))->y, size->y, kTol);
  EXPECT_EQ(textsEqual(QStringLiteral("Satz")).size(), 2u);
  // The first block heading centred over x 54 .. 190.
  const PrintCall* global = text(QStringLiteral("Satz mit dem global kleinsten/größten Zahlenwert"));
  ASSERT_TRUE(global);
  EXPECT_NEAR(columnOf(global, 136), 54, kTol);

  // Footer: the time window under the last rule but one; the rule at x 54
  // runs from the bar down to it.
  const PrintCall* label = text(QStringLiteral("Zeitfenster: "));
  ASSERT_TRUE(label);
  const auto v = verticalAt(54);
  ASSERT_TRUE(v);
  EXPECT_NEAR(v->first, 46.5, kTol);
  const double y1 = v->second;
  EXPECT_TRUE(hasRule(y1));
  EXPECT_TRUE(hasRule(y1 + 2 * h));
  EXPECT_NEAR(label->y, y1 + h / 2, kTol);
  const auto foot = sameLine(label);
  ASSERT_EQ(foot.size(), 2u);
  EXPECT_EQ(foot[1]->text, QStringLiteral("00:00:10"));
  EXPECT_NEAR(foot[1]->x, 21 + width(label), kTol);
  // One empty line between the last avg row and the rule.
  const auto avg = textsEqual(QStringLiteral("avg"));
  ASSERT_FALSE(avg.empty());
  EXPECT_NEAR(y1 - avg.back()->y, 2 * h, kTol);
}

// ---- energy balance ----

TEST_F(ReportSectionsTest, EnergyRowsSwitchToKiloAboveTenAndCostsShowTheCurrency) {
  auto& s = St();
  s.ProgramSettings->setUsedCurrency(QStringLiteral("EUR"));
  s.ProgramSettings->setCycles(250);
  s.EnergyBalance[0] = {36000, 12.6 * 3600, 48.6 * 3600};  // Wh: 10, 12.6, 48.6
  s.EnergyBalance[2] = {12345.678 * 3600, 0, 0};          // Ah
  s.EnergyBalance[6] = {12.3456, 0.5, 11.8456};
  s.EnergyBalance[7] = {3.001, 0, 0};
  PrintEnergyBalance(p, 40);

  const PrintCall* wel = text(QStringLiteral("Wel"));
  ASSERT_TRUE(wel);
  const auto row = sameLine(wel);
  ASSERT_EQ(row.size(), 5u);
  const QString expected[] = {QStringLiteral("Wel"), QStringLiteral("M/G"), QStringLiteral("10 Wh"),
                              QStringLiteral("0,013 kWh"), QStringLiteral("0,049 kWh")};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(row[i]->text, expected[i]);
  EXPECT_NEAR(row[1]->x + width(row[1]), 61.5, kTol);
  const double columns[] = {62.5, 105, 147.5};
  for (size_t i = 2; i < 5; ++i) EXPECT_NEAR(columnOf(row[i], 42.5), columns[i - 2], kTol);
  EXPECT_TRUE(text(QStringLiteral("12345,678 Ah")));  // the charge never switches

  const PrintCall* cost = text(QStringLiteral("12,35 EUR"));
  ASSERT_TRUE(cost);
  EXPECT_NEAR(columnOf(cost, 42.5), 62.5, kTol);
  const auto costRow = sameLine(cost);
  ASSERT_EQ(costRow.size(), 5u);
  EXPECT_EQ(costRow[3]->text, QStringLiteral("0,5 EUR"));
  EXPECT_EQ(costRow[4]->text, QStringLiteral("11,85 EUR"));
  // The cost of Wq fills only the first column.
  const PrintCall* wq = text(QStringLiteral("3 EUR"));
  ASSERT_TRUE(wq);
  const auto wqRow = sameLine(wq);
  ASSERT_EQ(wqRow.size(), 3u);
  EXPECT_EQ(wqRow[0]->text, QStringLiteral("Wq"));
  EXPECT_EQ(wqRow[1]->text, QStringLiteral("L/C"));
  // The cost headings stand on the line above.
  const PrintCall* kosten = text(QStringLiteral("Kosten"));
  ASSERT_TRUE(kosten);
  EXPECT_TRUE(kosten->font.bold);
  EXPECT_LT(kosten->y, cost->y);

  EXPECT_TRUE(text(QStringLiteral("Energie für 250 Messzyklen")));
  EXPECT_TRUE(text(QStringLiteral("Energiekosten für 250 Messzyklen")));
}

TEST_F(ReportSectionsTest, EnergyBlocksHoldTheMachineRowsOnlyInMachineConfigurations) {
  for (int conf : {0, 1, 3, 4, 2, 5}) {
    SCOPED_TRACE(conf);
    RecordingPrintDevice d;
    ReportPrinter q(d);
    St().iNetConfIndex = int16_t(conf);
    PrintEnergyBalance(q, 40);
    size_t wel = 0, wmech = 0, eta = 0;
    for (const PrintCall& c : d.Calls()) {
      wel += c.text == QStringLiteral("Wel");
      wmech += c.text == QStringLiteral("Wmech");
      eta += c.text == QStringLiteral("eta");
    }
    const bool machine = conf == 2 || conf == 5;
    EXPECT_EQ(wel, 4u);  // two energy rows, two cost rows
    EXPECT_EQ(wmech, machine ? 2u : 0u);
    EXPECT_EQ(eta, machine ? 2u : 0u);
  }
}

TEST_F(ReportSectionsTest, EnergyFooterListsTheTariffsOneAfterTheOther) {
  auto& s = St();
  s.ProgramSettings->setUsedCurrency(QStringLiteral("EUR"));
  s.ProgramSettings->setEnergyCosts(0, 0.25);
  s.ProgramSettings->setEnergyCosts(1, 0.08);
  s.ProgramSettings->setEnergyCosts(2, 0.02);
  PrintEnergyBalance(p, 40);

  const PrintCall* l1 = text(QStringLiteral("Verbrauch (Wel): "));
  const PrintCall* l2 = text(QStringLiteral("Lieferung (Wel): "));
  const PrintCall* l3 = text(QStringLiteral("Verbrauch (Wq): "));
  ASSERT_TRUE(l1 && l2 && l3);
  const auto foot = sameLine(l1);
  ASSERT_EQ(foot.size(), 6u);
  EXPECT_EQ(foot[1]->text, QStringLiteral("0,25 EUR/kWh"));
  EXPECT_EQ(foot[3]->text, QStringLiteral("0,08 EUR/kWh"));
  EXPECT_EQ(foot[5]->text, QStringLiteral("0,02 EUR/kvarh"));
  EXPECT_NEAR(l1->x, 21, kTol);
  EXPECT_NEAR(foot[1]->x, 21 + width(l1), kTol);
  EXPECT_NEAR(l2->x, foot[1]->x + width(foot[1]) + 2, kTol);
  EXPECT_NEAR(foot[3]->x, l2->x + width(l2) + 1, kTol);
  EXPECT_NEAR(l3->x, foot[3]->x + width(foot[3]) + 2, kTol);
  EXPECT_NEAR(foot[5]->x, l3->x + width(l3) + 1, kTol);
  // The band between the last two rules, the rule at x 62.5 down to it.
  const auto v = verticalAt(62.5);
  ASSERT_TRUE(v);
  EXPECT_NEAR(v->first, 46.5, kTol);
  EXPECT_TRUE(hasRule(v->second));
  EXPECT_GT(l1->y, v->second);
}

}  // namespace

}  // namespace report_sections_test_file
