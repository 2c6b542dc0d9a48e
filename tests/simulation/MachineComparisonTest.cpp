// The two dialogs that compare machine I with the simulated machine II: the
// machine comparison (rated data, a page of simulated sets, the quality bars
// and their statistics) and the simulation evaluation (energy and
// utilisation of both machines side by side), their logic and their forms,
// reached from tab "E" of the table page.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <set>

#include "core/ColumnOrder.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "evaluation/ui/FormF6.h"
#include "simulation/ui/SimulationTabF6.h"
#include "platform/Database.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "simulation/MachineComparison.h"
#include "simulation/SimEvaluationView.h"
#include "simulation/ui/FormH13.h"
#include "simulation/ui/FormH14.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SimulatedValues.h"
#include "support/NamedControl.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace machine_comparison_test_file {

namespace {

class MachineComparisonTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    SetDefaultTexts();
    auto& s = St();
    s.iNetConfIndex = 2;
    s.Interval = 1;
    s.ProgramSettings->setCycles(3);
  }
  void TearDown() override {
    delete FormH13::Current();
    delete FormH14::Current();
    KorvTest::TearDown();
  }
  // An open machine project with sets 1..count (U 400, f 50, M k, t k - 1)
  // and simulated rows for every set but those in missing (P1 100 k + 7,
  // n 1450).
  void makeProject(int count, const std::set<int>& missing = {}) {
    auto& s = St();
    BuildColumnList();
    s.ProjectPath = path(QStringLiteral("VERGLEICH.MDB"));
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    s.ProjectFlags.ProjectOpen = true;
    ASSERT_TRUE(OpenProjectDbChecked() && OpenValuesRecordset());
    {
      db::Transaction all(*s.ProjectDb);
      for (int k = 1; k <= count; ++k) {
        SetRecord r;
        r.U_sum = 400, r.I_sum = 5, r.f_sum = 50, r.P_sum = 100.0 * k, r.M = k, r.phi_sum = 30, r.t = k - 1;
        r.Edit = k == 2 ? 255 : 0;  // an edited measured set
        s.SetViewState.SetBuffer = r;
        ASSERT_TRUE(AppendEditedSet(k) && UpdateSet(k)) << k;
      }
      ASSERT_TRUE(all.commit());
    }
    ASSERT_TRUE(CreateSimulatedTable() && OpenSimulatedRecordset());
    for (int k = 1; k <= count; ++k) {
      if (missing.count(k)) continue;
      SetRecord r;
      r.U_sum = 400, r.f_sum = 50, r.M = k, r.P_sum = 100.0 * k + 7, r.n = 1450, r.Method = QStringLiteral("P");
      s.SimulatedSet = r;
      ASSERT_TRUE(AppendSimulatedSet(k)) << k;
    }
    CloseProjectDbChecked();
    s.SetViewState.SetCount = count;
    s.ProjectFlags.ProjectModified = false;
  }
  static QStringList column(KGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }
  static int highlightedRow(KGrid* g) {
    for (int r = 1; r < g->Rows(); ++r)
      if (g->selectionModel()->isRowSelected(r, QModelIndex())) return r;
    return 0;
  }
  // The data rows of each block: the non-empty rows after each title.
  static std::vector<std::vector<const ResultRow*>> blocks(const ResultTable& t) {
    std::vector<std::vector<const ResultRow*>> out;
    for (size_t i = 0; i < t.rows.size(); ++i) {
      if (t.rows[i].merged)
        out.emplace_back();
      else if (!t.RowEmpty(i) && !out.empty())
        out.back().push_back(&t.rows[i]);
    }
    return out;
  }
  static QStringList texts(const ResultRow* r) {
    QStringList out;
    for (const ResultCell& c : r->cells) out << c.text;
    return out;
  }
};

// ---- machine comparison: logic ----

TEST_F(MachineComparisonTest, QualityBarSegmentsFollowTheClassShares) {
  const int32_t good = St().StateColours[1].toInt(), fair = St().StateColours[2].toInt(),
                bad = St().StateColours[3].toInt();
  struct Seg {
    int quality;
    double start, end;
    int32_t colour;
    const char* label;
  };
  struct Case {
    const char* what;
    std::array<int32_t, 4> counts;
    int32_t sets;
    std::vector<Seg> segments;
  } cases[] = {
      {"three classes", {0, 5, 2, 1}, 8, {{1, 0, 0.625, good, "62,5%"}, {2, 0.625, 0.875, fair, "25%"},
                                          {3, 0.875, 1, bad, "12,5%"}}},
      // Sets of class 0 take no segment: the bar ends short of the edge.
      {"class 0 sets", {1, 0, 2, 1}, 4, {{2, 0, 0.5, fair, "50%"}, {3, 0.5, 0.75, bad, "25%"}}},
      // One decimal, rounded half to even: 6,25 gives 6,2.
      {"half to even", {0, 1, 15, 0}, 16, {{1, 0, 0.0625, good, "6,2%"}, {2, 0.0625, 1, fair, "93,8%"}}},
      {"thirds", {0, 1, 1, 1}, 3, {{1, 0, 1.0 / 3, good, "33,3%"}, {2, 1.0 / 3, 2.0 / 3, fair, "33,3%"},
                                   {3, 2.0 / 3, 1, bad, "33,3%"}}},
      {"all class 0", {6, 0, 0, 0}, 6, {}},
      {"no sets", {0, 0, 0, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<QualityBarSegment> got = QualityBarSegments(c.counts, c.sets);
    ASSERT_EQ(got.size(), c.segments.size());
    for (size_t j = 0; j < got.size(); ++j) {
      EXPECT_EQ(got[j].quality, c.segments[j].quality);
      EXPECT_NEAR(got[j].start, c.segments[j].start, 1e-12);
      EXPECT_NEAR(got[j].end, c.segments[j].end, 1e-12);
      EXPECT_EQ(got[j].colour, c.segments[j].colour);
      EXPECT_EQ(got[j].label, QString::fromUtf8(c.segments[j].label));
    }
  }
}

TEST_F(MachineComparisonTest, ShareLabelsAreCentredAndThreeCrowdedLabelsArePushedApart) {
  // Two segments: centred over their halves; touching labels stay where
  // they are (the correction needs three labels).
  {
    const auto segs = QualityBarSegments({0, 1, 1, 0}, 2);
    const std::vector<double> lefts = QualityBarLabelLefts(segs, 4000, {2100, 2100});
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_DOUBLE_EQ(lefts[0], 1000 - 1050);
    EXPECT_DOUBLE_EQ(lefts[1], 3000 - 1050);
  }
  // Three segments 98 %, 1 %, 1 % of 10000 twips, labels 300 wide: the
  // first pair is far apart, the second overlaps by 200 and each moves 100.
  {
    const auto segs = QualityBarSegments({0, 98, 1, 1}, 100);
    const std::vector<double> lefts = QualityBarLabelLefts(segs, 10000, {300, 300, 300});
    ASSERT_EQ(lefts.size(), 3u);
    EXPECT_NEAR(lefts[0], 4900 - 150, 1e-9);
    EXPECT_NEAR(lefts[1], 9850 - 150 - 100, 1e-9);
    EXPECT_NEAR(lefts[2], 9950 - 150 + 100, 1e-9);
  }
  // Three labels exactly 1 twip apart are left alone.
  {
    const auto segs = QualityBarSegments({0, 1, 1, 1}, 3);
    const std::vector<double> lefts = QualityBarLabelLefts(segs, 3000, {999, 999, 999});
    EXPECT_NEAR(lefts[1] - lefts[0], 1000, 1e-9);
    EXPECT_NEAR(lefts[2] - lefts[1], 1000, 1e-9);
  }
}

TEST_F(MachineComparisonTest, StatisticsTextIsComposedOfCountsAndShares) {
  auto& s = St();
  s.SetViewState.SetCount = 9;
  s.QualityCounts = {1, 5, 2, 1};
  s.SimQualityCounts = {0, 0, 9, 0};
  EXPECT_EQ(QualityStatisticsText(0),
            QStringLiteral("Modell:\r\rgut: \t5  (55,6 %)\rmittel: \t2  (22,2 %)\rschlecht: \t1  (11,1 %)"));
  EXPECT_EQ(QualityStatisticsText(1),
            QStringLiteral("Modell:\r\rgut: \t0  (0 %)\rmittel: \t9  (100 %)\rschlecht: \t0  (0 %)"));
  s.SetViewState.SetCount = 0;
  EXPECT_EQ(QualityStatisticsText(0), std::nullopt);
}

TEST_F(MachineComparisonTest, RatedDataAndGridCellsOfASimulatedSet) {
  MachineData m;
  m.Pmech = 5500, m.n = 1449.6, m.U = 400;
  const CompareMachineTexts t = CompareMachineDataTexts(m);
  EXPECT_EQ(t.pmech, "5,5 kW");
  EXPECT_EQ(t.n, "1450 rpm");
  EXPECT_EQ(t.u, "400 V");
  const CompareMachineTexts none = CompareMachineDataTexts(MachineData{});
  EXPECT_EQ(none.pmech, " kW");
  EXPECT_EQ(none.n, " rpm");

  EXPECT_EQ(CompareGridHeaders(), QStringList({"Satz", "t [s]", "U [V]", "f [Hz]", "M [Nm]", "Pel [W]", "n [rpm]",
                                               "Pmech [W]", "eta", "Modell"}));
  SetRecord r;
  r.U_sum = 400, r.f_sum = 50.004, r.M = 12.345, r.P_sum = 2500, r.n = 1450.4, r.Pmech = 1900, r.eta = 0.756;
  r.t = 3725, r.Edit = 255;
  const std::vector<SimGridCell> cells = CompareGridRowCells(7, r);
  QStringList got;
  for (const SimGridCell& c : cells) got << c.text;
  // The edit mark never shows here; the row ends with its worst class.
  EXPECT_EQ(got, QStringList({"7", "01:02:05", "400", "50", "12,35", "2500", "1450", "1900", "0,76",
                              LT(u"QualityLabels", St().SetQuality)}));
  EXPECT_EQ(cells.back().colour, St().StateColours[St().SetQuality].toInt());
}

// ---- machine comparison: the dialog ----

TEST_F(MachineComparisonTest, DialogShowsSeventeenSetsPerPageAroundTheCurrentSet) {
  ASSERT_NO_FATAL_FAILURE(makeProject(30, {6}));
  auto& s = St();
  s.MachineI.Pmech = 5500, s.MachineI.n = 1450, s.MachineI.U = 400;
  s.MachineII.Pmech = 7500, s.MachineII.U = 690;
  s.SetViewState.CurrentSet = 10;
  FormH13 f(nullptr);
  EXPECT_EQ(f.windowTitle(), "Simulation - Maschinenvergleich");
  EXPECT_EQ(f.lblRated[0]->text(), "5,5 kW");
  EXPECT_EQ(f.lblRated[1]->text(), "1450 rpm");
  EXPECT_EQ(f.lblRated[3]->text(), "7,5 kW");
  EXPECT_EQ(f.lblRated[4]->text(), " rpm");
  EXPECT_EQ(f.lblRated[5]->text(), "690 V");
  KGrid* g = f.flxDaten;
  EXPECT_EQ(g->Cols(), 10);
  // 17 sets per page, centred on set 10: sets 3..19.
  ASSERT_EQ(g->Rows(), 18);
  EXPECT_EQ(s.SetViewState.FirstVisibleSet[0], 3);
  EXPECT_EQ(g->TextMatrix(1, 0), "3");
  EXPECT_EQ(g->TextMatrix(17, 0), "19");
  EXPECT_EQ(g->TextMatrix(8, 1), "00:00:09");  // set 10
  EXPECT_EQ(g->TextMatrix(8, 5), "1007");
  // Set 6 has no simulated row: its number alone, not set 5's values again.
  EXPECT_EQ(g->TextMatrix(4, 0), "6");
  EXPECT_EQ(g->TextMatrix(4, 2), "");
  EXPECT_EQ(g->TextMatrix(4, 9), "");
  EXPECT_EQ(highlightedRow(g), 8);

  // Scrolling to the first page: the current set stays marked there; the
  // value tables' first set follows.
  f.scrDaten->setValue(1);
  EXPECT_EQ(s.SetViewState.FirstVisibleSet[0], 1);
  EXPECT_EQ(g->TextMatrix(1, 0), "1");
  EXPECT_EQ(g->TextMatrix(2, 0), "2");  // no edit mark for a simulated set
  EXPECT_EQ(highlightedRow(g), 10);
  // Scrolling to the last page leaves the current set off the page.
  f.scrDaten->setValue(f.scrDaten->maximum());
  EXPECT_EQ(g->TextMatrix(g->Rows() - 1, 0), "30");
  EXPECT_EQ(highlightedRow(g), 0);
  // A click on a row makes that set current for the whole program.
  g->setCurrentCell(3, 4);
  EXPECT_EQ(s.SetViewState.CurrentSet, s.SetViewState.FirstVisibleSet[0] + 2);
  EXPECT_EQ(highlightedRow(g), 3);
}

TEST_F(MachineComparisonTest, DialogDrawsBothBarsAndShowsTheirStatistics) {
  ASSERT_NO_FATAL_FAILURE(makeProject(20));
  auto& s = St();
  s.QualityCounts = {0, 10, 5, 5};
  s.SimQualityCounts = {20, 0, 0, 0};
  FormH13 f(nullptr);
  ASSERT_EQ(f.picModel->Segments().size(), 3u);
  ASSERT_EQ(f.lblModel.size(), 3u);
  EXPECT_EQ(f.lblModel[0]->text(), "50%");
  EXPECT_EQ(f.lblModel[1]->text(), "25%");
  EXPECT_EQ(f.lblModel[2]->text(), "25%");
  EXPECT_EQ(f.lblModel[2]->palette().color(QPalette::WindowText), QColor(192, 0, 0));
  // Labels left to right, each over its segment.
  EXPECT_LT(f.lblModel[0]->x(), f.lblModel[1]->x());
  EXPECT_LT(f.lblModel[1]->x(), f.lblModel[2]->x());
  // Machine II: every set of class 0, an empty bar and the design label.
  EXPECT_TRUE(f.picModel_SIM->Segments().empty());
  ASSERT_EQ(f.lblModel_SIM.size(), 1u);
  EXPECT_EQ(f.lblModel_SIM[0]->text(), "0 %");
  EXPECT_EQ(f.lblMotor[1]->text(), "Motor/Generator II");

  f.cmdModelInfo[1]->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), "Modell:\r\rgut: \t0  (0 %)\rmittel: \t0  (0 %)\rschlecht: \t0  (0 %)");
  EXPECT_EQ(boxes.lastTitle(), "KORVELTA");
  EXPECT_EQ(boxes.shown.back().buttons, MsgButtons::Ok);
}

TEST_F(MachineComparisonTest, DialogWithoutSetsStaysEmpty) {
  ASSERT_NO_FATAL_FAILURE(makeProject(0));
  FormH13 f(nullptr);
  EXPECT_EQ(f.flxDaten->Rows(), 0);
  EXPECT_TRUE(f.picModel->Segments().empty());
  EXPECT_EQ(f.lblModel[0]->text(), "0 %");
  f.cmdModelInfo[0]->click();
  EXPECT_TRUE(boxes.shown.empty());
}

// ---- simulation evaluation ----

class SimEvaluationViewTest : public MachineComparisonTest {
 protected:
  void SetUp() override {
    MachineComparisonTest::SetUp();
    auto& s = St();
    s.SetViewState.SetCount = 30;
    s.TimeWindow = 100;  // a window of 100 sets: longer than the run
    s.MachineI.Pmech = 5500, s.MachineI.n = 1450;
    s.MachineII.Pmech = 7500;
    s.ProgramSettings->setUsedCurrency(QStringLiteral("EUR"));
  }
};

TEST_F(SimEvaluationViewTest, MachineLabelsHoldNamePowerAndSpeed) {
  EXPECT_EQ(SimEvaluationMachineLabel(0), "Motor/Generator I   5,5 kW    1450 rpm");
  EXPECT_EQ(SimEvaluationMachineLabel(1), "Motor/Generator II   7,5 kW     rpm");
}

TEST_F(SimEvaluationViewTest, EnergyTableHasFourBlocksOfBothMachinesInTheGridsRhythm) {
  auto& s = St();
  s.EnergyBalance[0] = {36000, -36036, -36};         // 10 Wh, -10,01 Wh, -0,01 Wh
  s.SimEnergyBalance[0] = {7200000, 0, 7200000};     // 2000 Wh
  s.EnergyBalance[4] = {30000, 0, 30000};
  s.SimEnergyBalance[4] = {36001.8, 0, 36001.8};     // 10,0005 Wh
  s.EnergyBalance[5] = {0.8765, 0, 0.87};
  s.SimEnergyBalance[5] = {0.5, 0, 0.5};
  s.EnergyBalance[6] = {1.234, 0.5, 0.734};
  s.SimEnergyBalance[6] = {2, 0, 2};
  s.EnergyBalance[8] = {108000, 0, 108000};
  s.SimEnergyBalance[14] = {6, 0, 6};
  const ResultTable t = SimEnergyComparisonTable();
  EXPECT_EQ(t.captions, QStringList({"Größe", "", "(+)", "(-)", "Gesamt", "(+)", "(-)", "Gesamt"}));
  EXPECT_EQ(t.widthsTwips, std::vector<int>({1100, 400, 1418, 1418, 1418, 1418, 1418, 1418}));
  // empty, heading, empty, 3 energy rows, empty; heading, empty, cost
  // header, cost row, empty; the same for the cycles.
  ASSERT_EQ(t.rows.size(), 23u);
  const std::vector<size_t> headings = {1, 7, 12, 18};
  const QStringList titles = {"Energie für 1 Messzyklus", "Energiekosten für 1 Messzyklus",
                              "Energie für 3 Messzyklen", "Energiekosten für 3 Messzyklen"};
  for (size_t i = 0; i < t.rows.size(); ++i) {
    const auto h = std::find(headings.begin(), headings.end(), i);
    if (h != headings.end()) {
      EXPECT_TRUE(t.rows[i].merged) << i;
      EXPECT_EQ(texts(&t.rows[i]), QStringList({"", ""}) + QStringList(6, titles[int(h - headings.begin())])) << i;
    } else {
      EXPECT_FALSE(t.rows[i].merged) << i;
    }
  }
  for (size_t i : {0, 2, 6, 8, 11, 13, 17, 19, 22}) EXPECT_TRUE(t.RowEmpty(i)) << i;
  EXPECT_EQ(texts(&t.rows[3]),
            QStringList({"Wel", "M/G", "10 Wh", "-0,01 kWh", "-0,01 Wh", "2 kWh", "0 Wh", "2 kWh"}));
  EXPECT_EQ(texts(&t.rows[4]).mid(0, 3), QStringList({"Wmech", "M/G", "8,333 Wh"}));
  EXPECT_EQ(t.rows[4].cells[5].text, "0,01 kWh");
  EXPECT_EQ(texts(&t.rows[5]), QStringList({"eta", "M/G", "0,88 ", "0 ", "0,87 ", "0,5 ", "0 ", "0,5 "}));
  EXPECT_EQ(texts(&t.rows[9]),
            QStringList({"", "", "Kosten", "Vergütung", "Gesamt", "Kosten", "Vergütung", "Gesamt"}));
  EXPECT_EQ(texts(&t.rows[10]),
            QStringList({"Wel", "M/G", "1,23 EUR", "0,5 EUR", "0,73 EUR", "2 EUR", "0 EUR", "2 EUR"}));
  EXPECT_EQ(t.rows[14].cells[2].text, "0,03 kWh");
  EXPECT_EQ(t.rows[21].cells[5].text, "6 EUR");

  // One cycle keeps the plural wording.
  s.ProgramSettings->setCycles(1);
  EXPECT_EQ(SimEnergyComparisonTable().rows[12].cells[2].text, "Energie für 1 Messzyklen");
}

TEST_F(SimEvaluationViewTest, UtilisationTableComparesBothMachinesRowByRow) {
  auto& s = St();
  s.CharacteristicValues[0] = {45.678, 0.5, 12, 49152, QStringLiteral("gut")};
  s.SimCharacteristicValues[0] = {45.678, std::nullopt, 12, 0, QString()};
  s.CharacteristicValues[2] = {23.2, 0.87654, 30, 49152, QStringLiteral("gut")};
  s.SimCharacteristicValues[2] = {23.2, 1.2, 130, 192, QStringLiteral("schlecht")};
  s.CharacteristicValues[3] = {4321, 0.8, 29, 49152, QStringLiteral("gut")};
  s.CharacteristicValues[9] = {5000, 0.9, 30, 40443, QStringLiteral("mittel")};
  const ResultTable t = SimUtilisationComparisonTable();
  EXPECT_EQ(t.captions, QStringList({"Größe", "", "Maximum", "Relativ", "Satz", "Eignung", "Maximum", "Relativ",
                                     "Satz", "Eignung"}));
  EXPECT_EQ(t.widthsTwips, std::vector<int>({1100, 400, 1150, 1500, 1000, 750, 1150, 1500, 1000, 750}));
  auto b = blocks(t);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].size(), 1u);
  EXPECT_EQ(b[1].size(), 4u);
  EXPECT_EQ(b[2].size(), 4u);
  EXPECT_EQ(t.rows[1].cells[9].text, "Maximal auftretendes Drehmoment");
  // The largest torque shows only its set; machine II without a ratio.
  EXPECT_EQ(texts(b[0][0]), QStringList({"M", "", "45,68 Nm", "50 % (M kipp)", "12", "gut", "45,68 Nm", "-", "12",
                                         "-"}));
  EXPECT_EQ(b[0][0]->cells[5].colour, 49152);
  EXPECT_EQ(b[0][0]->cells[9].colour, 0);
  // A window longer than the run starts at set 1.
  EXPECT_EQ(texts(b[1][0]), QStringList({"M", "rms", "23,2 Nm", "87,65 % (M n)", "1 - 30", "gut", "23,2 Nm",
                                         "120 % (M n)", "30 - 130", "schlecht"}));
  EXPECT_EQ(b[1][0]->cells[9].colour, 192);
  EXPECT_EQ(texts(b[1][1]).mid(0, 5), QStringList({"Pmech", "rms", "4,321 kW", "80 % (Pmech n)", "1 - 29"}));
  EXPECT_EQ(texts(b[1][2]).mid(0, 2), QStringList({"Pmech'", ""}));
  EXPECT_EQ(texts(b[1][3]).mid(0, 2), QStringList({"Pth", "avg"}));
  EXPECT_EQ(texts(b[2][2]).mid(0, 6),
            QStringList({"Pmech'", "", "5 kW", "90 % (Pmech n)", "1 - 30", "mittel"}));
  EXPECT_EQ(b[2][2]->cells[5].colour, 40443);

  // Without a rated speed of machine I the power at rated speed is left
  // out, with no empty row in its place.
  s.MachineI.n.reset();
  const ResultTable without = SimUtilisationComparisonTable();
  b = blocks(without);
  EXPECT_EQ(b[1].size(), 3u);
  EXPECT_EQ(b[2].size(), 3u);
  EXPECT_EQ(without.rows.size(), t.rows.size() - 2);
  EXPECT_EQ(b[1][2]->cells[0].text, "Pth");
}

TEST_F(SimEvaluationViewTest, DialogShowsBothTabsWithTheMachineLabels) {
  FormH14 f(nullptr);
  EXPECT_EQ(f.windowTitle(), "Simulation - Auswertung");
  EXPECT_EQ(f.TabEvaluation->Count(), 2);
  EXPECT_EQ(f.TabEvaluation->SelectedKey(), "A");
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(f.Label1[i]->text(), "Motor/Generator I   5,5 kW    1450 rpm");
    EXPECT_EQ(f.Label2[i]->text(), "Motor/Generator II   7,5 kW     rpm");
  }
  EXPECT_EQ(f.flxEnergie->Cols(), 8);
  EXPECT_EQ(f.flxEnergie->Rows(), 24);
  EXPECT_EQ(f.flxEnergie->TextMatrix(2, 2), "Energie für 1 Messzyklus");
  EXPECT_EQ(f.flxAuslastung->Cols(), 10);
  EXPECT_EQ(f.flxAuslastung->TextMatrix(0, 9), "Eignung");
  // Machine II's caption lies right of machine I's, over its own columns.
  EXPECT_LT(f.Label1[1]->geometry().right(), f.Label2[1]->x() + 1);
  f.TabEvaluation->SelectTab(QStringLiteral("B"));
  EXPECT_EQ(f.TabEvaluation->SelectedKey(), "B");

  // A dialog narrower than its grid: the captions scroll sideways with the
  // grid's columns, and their strip lies between the fixed columns and the
  // end of the grid's view, so that a caption goes under neither.
  f.show();
  f.resize(420, f.height());
  for (int k = 0; k < 3; ++k) QApplication::processEvents();
  KGrid* g = f.flxAuslastung;
  QScrollBar* bar = g->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  const auto x = [&f](const QWidget* w, int at = 0) { return w->mapTo(&f, QPoint(at, 0)).x(); };
  for (int value : {0, bar->maximum() / 2, bar->maximum()}) {
    bar->setValue(value);
    EXPECT_EQ(x(f.Label1[1]), x(g->viewport(), g->columnViewportPosition(2))) << value;
    EXPECT_EQ(x(f.Label2[1]), x(g->viewport(), g->columnViewportPosition(6))) << value;
    const QWidget* strip = f.Label1[1]->parentWidget();
    EXPECT_EQ(x(strip), x(g->viewport(), g->FixedWidth())) << value;
    EXPECT_EQ(g->FixedWidth(), g->columnWidth(0) + g->columnWidth(1));
    EXPECT_EQ(strip->width(), g->viewport()->width() - g->FixedWidth()) << value;
  }
}

// ---- reached from the table page ----

TEST_F(MachineComparisonTest, TabEOpensBothDialogsAndEachReturnsToThePage) {
  ASSERT_NO_FATAL_FAILURE(makeProject(30));
  auto& s = St();
  s.bASMSim = true;
  s.MachineII.Hersteller = QStringLiteral("Zweite");
  s.MachineII.Pmech = 7500;
  s.SetViewState.CurrentSet = 1;
  FormF6 page;
  SimulationTabF6& tab = *SimulationTabF6::Of(&page);
  page.InitPage(1);
  page.show();
  for (QPushButton* b : {tab.cmdCompare, tab.cmdEvaluation, tab.cmdPrint}) EXPECT_TRUE(b->isEnabled());

  tab.cmdCompare->click();
  FormH13* h13 = FormH13::Current();
  ASSERT_TRUE(h13);
  EXPECT_TRUE(page.isHidden());
  // Paging and choosing a set here moves the value table too.
  h13->scrDaten->setValue(h13->scrDaten->maximum());
  const int32_t first = s.SetViewState.FirstVisibleSet[0];
  EXPECT_GT(first, 1);
  h13->flxDaten->setCurrentCell(2, 0);
  EXPECT_EQ(s.SetViewState.CurrentSet, first + 1);
  h13->cmdOK->click();
  EXPECT_EQ(FormH13::Current(), nullptr);
  EXPECT_FALSE(page.isHidden());
  EXPECT_EQ(Control<KGrid>(page, "flxvalues")->TextMatrix(1, 0), QString::number(first));
  EXPECT_TRUE(Control<KGrid>(page, "flxvalues")->selectionModel()->isRowSelected(2, QModelIndex()));

  tab.cmdEvaluation->click();
  FormH14* h14 = FormH14::Current();
  ASSERT_TRUE(h14);
  EXPECT_TRUE(page.isHidden());
  EXPECT_EQ(h14->Label2[0]->text(), "Motor/Generator II   7,5 kW     rpm");
  h14->cmdOK->click();
  EXPECT_EQ(FormH14::Current(), nullptr);
  EXPECT_FALSE(page.isHidden());
}

}  // namespace

}  // namespace machine_comparison_test_file
