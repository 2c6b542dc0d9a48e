// The machine data section on the recording device: its value texts, the
// rows and rules of its three bands, its height, and where the print command
// puts it.
#include "printing/MachineDataSection.h"

#include <algorithm>
#include <cmath>

#include "core/Start.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintedPage.h"
#include "printing/PrintPrimitives.h"
#include "printing/ReportDrivers.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace machine_data_section_test_file {

namespace {

// Tolerance for positions, in the millimetres of the page. It absorbs floating point error only;
// it is far smaller than a line of text, so neighbouring rows cannot be taken for one another.
constexpr double kTol = 0.01;
const QString kTitle = QStringLiteral("Asynchronmaschine");

// A machine with every printed field set. Several values have more digits than are printed, so a
// wrong rounding shows: M 97.456 is expected as "97,46 Nm", Io 9.8765 as "9,877 A", eta 0.9123 as
// "0,91 ".
MachineData CompleteMachine() {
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
  m.Po = 750;
  m.Uo = 400;
  m.Io = 9.8765;
  m.fo = 50;
  m.Schaltungsart = QStringLiteral("D");
  m.Rs = 0.456;
  m.Mkipp_Mn = 2.8;
  m.Tth = 1800;
  m.I_CL = QStringLiteral("F");
  m.Masse = 112.5;
  m.Mreib = false;
  return m;
}

class MachineDataSectionTest : public KorvTest {
 protected:
  // The machine is set after InitDefaults, so defaults cannot replace it. The page is begun here
  // because the tests call PrintMotorData directly, without the print command that otherwise
  // begins pages.
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    St().MachineI = CompleteMachine();
    St().MachineUsable = true;
    dev.BeginPage();
  }

  std::vector<const PrintCall*> texts() const { return printed::Texts(dev); }
  const PrintCall* text(const QString& t) const { return printed::Text(dev, t); }
  // A label as printed: whole, or cut to its column with "...".
  const PrintCall* label(const QString& t) const {
    // Returns the first match in print order. For a cut label the three dots are taken off and the
    // rest must begin the wanted text, so "Wärme..." matches "Wärmebeständigkeitsklasse:". Labels
    // with a common beginning could be confused once they are cut.
    for (const PrintCall* c : texts()) {
      if (c->text == t) return c;
      if (c->text.endsWith(QStringLiteral("...")) && t.startsWith(c->text.chopped(3))) return c;
    }
    return nullptr;
  }
  // The text printed right of the label on the label's line (its baseline).
  QString valueOf(const QString& labelText) const {
    // Compares baselines, not tops, because a label may be printed in a smaller font than its
    // value. The limit of 85 is the distance between the two columns: for a label at 21 it
    // excludes the no-load label at 106 on the same line, while the value at 62.5 is found. The
    // two marker texts tell a missing label from a missing value in the failure message.
    const PrintCall* l = label(labelText);
    if (!l) return QStringLiteral("<no label>");
    for (const PrintCall* c : texts())
      if (c != l && std::fabs(printed::Baseline(c) - printed::Baseline(l)) < kTol && c->x > l->x &&
          c->x < l->x + 85)
        return c->text;
    return QStringLiteral("<no value>");
  }
  // The end points are compared in the order drawn, so a rule drawn from right to left would not
  // be found.
  bool hasLine(double x, double y, double x2, double y2) const {
    for (const PrintCall& c : dev.Calls())
      if (c.kind == PrintCall::Kind::Line && std::fabs(c.x - x) < kTol && std::fabs(c.y - y) < kTol &&
          std::fabs(c.x2 - x2) < kTol && std::fabs(c.y2 - y2) < kTol)
        return true;
    return false;
  }
  // Measured on a fresh device in its initial font, so fonts set while printing on dev do not
  // affect it. The layout test expects row distances in multiples of this height.
  double lineHeight() const {
    RecordingPrintDevice m;
    return m.TextHeight(QStringLiteral("X"));
  }

  // Must stay declared before p, which is constructed from it: members are initialised in the
  // order of declaration.
  RecordingPrintDevice dev;
  ReportPrinter p{dev};
};

// The expected texts follow from dividing by divisor, rounding to 1/factor and appending the unit.
// So -12345.6 W is -12.3456 kW, rounded at the third decimal to -12,346; 1830 s is 30.5 min and
// becomes 31; 0.9123 with factor 100 becomes 0,91. Trailing zeros are dropped, and a missing value
// gives a dash without its unit.
TEST_F(MachineDataSectionTest, FormatRecordValueRoundsHalfUpAndAppendsTheUnitAfterABlank) {
  struct Case {
    std::optional<double> value;
    const char16_t* unit;
    double divisor, factor;
    const char16_t* expected;
  } cases[] = {
      {15000, u"kW", 1000, 1000, u"15 kW"},
      {-12345.6, u"kW", 1000, 1000, u"-12,346 kW"},  // a generator
      {750, u"kW", 1000, 1000, u"0,75 kW"},
      {1800, u"min", 60, 1, u"30 min"},
      {1830, u"min", 60, 1, u"31 min"},  // half a minute is rounded up
      {1.5, u"", 1, 1, u"2 "},
      {-1.5, u"", 1, 1, u"-1 "},  // half-up towards plus infinity
      {2, u"", 1, 1, u"2 "},      // the blank stays before an empty unit
      {0.9123, u"", 1, 100, u"0,91 "},
      {std::nullopt, u"V", 1, 1000, u"-"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatRecordValue(c.value, QString::fromUtf16(c.unit), c.divisor, c.factor),
              QString::fromUtf16(c.expected))
        << (c.value ? *c.value : -0.0);

  // Without a usable machine even a value that is present gives the dash.
  St().MachineUsable = false;
  EXPECT_EQ(FormatRecordValue(15000, QStringLiteral("kW"), 1000, 1000), QStringLiteral("-"));
}

// These functions get the record as an argument, so the test changes a local copy and leaves the
// shared state alone. A null string and a missing value both give the dash; a non-empty text other
// than "Y" counts as delta.
TEST_F(MachineDataSectionTest, ConnectionInsulationAndFrictionTexts) {
  MachineData m = CompleteMachine();
  struct Case {
    std::optional<QString> connection;
    const char* expected;
  } cases[] = {{QStringLiteral("D"), "Dreieck"},
               {QStringLiteral("Y"), "Stern"},
               {QStringLiteral("x"), "Dreieck"},  // any other text
               {QString(), "-"},
               {std::nullopt, "-"}};
  for (const Case& c : cases) {
    m.Schaltungsart = c.connection;
    EXPECT_EQ(MachineConnectionText(m), QString::fromUtf8(c.expected)) << c.connection.value_or(QStringLiteral("<null>")).toStdString();
  }
  EXPECT_EQ(MachineInsulationClassText(m), QStringLiteral("F"));
  m.I_CL.reset();
  EXPECT_EQ(MachineInsulationClassText(m), QStringLiteral("-"));
  EXPECT_EQ(MachineFrictionText(m), QStringLiteral("Nein"));
  m.Mreib = true;
  EXPECT_EQ(MachineFrictionText(m), QStringLiteral("Ja"));
}

TEST_F(MachineDataSectionTest, UsableMachinePrintsEveryRowWithItsValue) {
  St().MachineI.Pmech = -12345.6;
  St().MachineI.Masse.reset();  // a missing field leaves the others alone
  PrintMotorData(p, 60);

  ASSERT_TRUE(text(QStringLiteral("Bemerkungen/Hersteller:")));
  EXPECT_TRUE(text(QStringLiteral("Elektromotorenwerk Dessau")));
  // Rows without a unit keep the blank after the number, so the expected text is "2 " and not "2".
  const std::pair<const char*, const char*> rows[] = {
      {"Polpaare:", "2 "},           {"Pmech:", "-12,346 kW"},
      {"U:", "400 V"},               {"M:", "97,46 Nm"},
      {"n:", "1470 rpm"},            {"I:", "28,5 A"},
      {"eta:", "0,91 "},             {"f:", "50 Hz"},
      {"cosphi:", "0,87 "},          {"Po:", "0,75 kW"},
      {"Uo:", "400 V"},              {"Io:", "9,877 A"},
      {"fo:", "50 Hz"},              {"Schaltungsart:", "Dreieck"},
      {"Ständerwiderstand:", "0,46 Ohm"}, {"Kipp-/Nennmoment:", "2,8 "},
      {"Erwärmungszeitkonstante:", "30 min"}, {"Wärmebeständigkeitsklasse:", "F"},
      {"Gewicht:", "-"},             {"Reibmoment gegen Null setzen:", "Nein"},
  };
  for (const auto& [label, value] : rows)
    EXPECT_EQ(valueOf(QString::fromUtf8(label)), QString::fromUtf8(value)) << label;
}

TEST_F(MachineDataSectionTest, WithoutAUsableMachineEveryValueIsADash) {
  St().MachineUsable = false;
  // Set to true so that the friction row would read "Ja" if the value were printed in spite of the
  // unusable machine.
  St().MachineI.Mreib = true;
  PrintMotorData(p, 60);

  ASSERT_TRUE(text(kTitle));
  const PrintCall* maker = text(QStringLiteral("(keine Maschine gewählt)"));
  ASSERT_TRUE(maker);
  EXPECT_FALSE(text(QStringLiteral("Elektromotorenwerk Dessau")));
  int dashes = 0;
  for (const PrintCall* c : texts()) {
    if (c->text == u"-") {
      ++dashes;
      EXPECT_FALSE(c->font.bold);
    }
  }
  // One dash for each row: nine rated, four no-load and seven characteristic values. A row added
  // to the section changes this sum.
  EXPECT_EQ(dashes, 9 + 4 + 7);
  for (const char* label : {"Polpaare:", "Po:", "fo:", "Schaltungsart:", "Wärmebeständigkeitsklasse:",
                            "Reibmoment gegen Null setzen:"})
    EXPECT_EQ(valueOf(QString::fromUtf8(label)), QStringLiteral("-")) << label;
  // The section keeps its full height without a machine, so whatever follows it on the page does
  // not move.
  EXPECT_NEAR(p.CurrentY, 60 + 89.5, kTol);
}

TEST_F(MachineDataSectionTest, BandsRulesAndRowsLieWhereTheLayoutPutsThem) {
  const double y = 57.3;
  // The bands begin below the section bar, which is 6.5 high. With y = 57.3 that is 63.8; the last
  // rule lies 83 further down at 146.8, which is also y + 89.5, where CurrentY must end.
  const double y1 = y + 6.5;
  const double h = lineHeight();
  PrintMotorData(p, y);
  EXPECT_NEAR(p.CurrentY, y + 89.5, kTol);

  // Section bar and the three rules across the frame, the column rule.
  bool bar = false;
  // For a box x2 is compared with the width of 170, whereas the rules below are compared with
  // their right end, 20 + 170 = 190.
  for (const PrintCall& c : dev.Calls())
    if (c.kind == PrintCall::Kind::Box && std::fabs(c.y - y) < kTol && std::fabs(c.x2 - 170) < kTol) bar = true;
  EXPECT_TRUE(bar);
  for (double r : {y1 + 10, y1 + 49, y1 + 83}) EXPECT_TRUE(hasLine(20, r, 190, r)) << r;
  // The column rule spans the middle band only; the maker and the characteristics use the full
  // width.
  EXPECT_TRUE(hasLine(105, y1 + 10, 105, y1 + 49));

  // Maker band: heading, then the maker one line below.
  const PrintCall* makerHeading = text(QStringLiteral("Bemerkungen/Hersteller:"));
  const PrintCall* maker = text(QStringLiteral("Elektromotorenwerk Dessau"));
  ASSERT_TRUE(makerHeading && maker);
  EXPECT_TRUE(makerHeading->font.bold);
  EXPECT_FALSE(maker->font.bold);
  EXPECT_NEAR(makerHeading->y, y1 + 1, kTol);
  EXPECT_NEAR(maker->x, 21, kTol);
  EXPECT_NEAR(maker->y, y1 + 1 + h, kTol);

  // Rated rows two lines under their heading, one line apart; the no-load
  // rows start on the same line beside them.
  const PrintCall* rated = text(QStringLiteral("Bemessungsdaten:"));
  const PrintCall* noLoad = text(QStringLiteral("Leerlaufdaten:"));
  const PrintCall* poles = text(QStringLiteral("Polpaare:"));
  const PrintCall* pmech = text(QStringLiteral("Pmech:"));
  const PrintCall* po = text(QStringLiteral("Po:"));
  const PrintCall* uo = text(QStringLiteral("Uo:"));
  ASSERT_TRUE(rated && noLoad && poles && pmech && po && uo);
  EXPECT_NEAR(rated->y, y1 + 11, kTol);
  EXPECT_NEAR(rated->x, 21, kTol);
  EXPECT_NEAR(noLoad->y, y1 + 11, kTol);
  EXPECT_NEAR(noLoad->x, 106, kTol);
  // Two line heights below the heading, so one line stays blank between it and the first row.
  EXPECT_NEAR(poles->y, y1 + 11 + 2 * h, kTol);
  EXPECT_NEAR(pmech->y, poles->y + h, kTol);
  EXPECT_NEAR(po->y, poles->y, kTol);
  EXPECT_NEAR(po->x, 106, kTol);
  EXPECT_NEAR(uo->y, po->y + h, kTol);
  EXPECT_TRUE(poles->font.bold);
  const PrintCall* fifteenKw = text(QStringLiteral("15 kW"));
  const PrintCall* noLoadPower = text(QStringLiteral("0,75 kW"));
  ASSERT_TRUE(fifteenKw && noLoadPower);
  // Values begin 41.5 right of their labels in both columns: 21 + 41.5 = 62.5 and 106 + 41.5 =
  // 147.5.
  EXPECT_NEAR(fifteenKw->x, 62.5, kTol);
  EXPECT_NEAR(noLoadPower->x, 147.5, kTol);
  EXPECT_FALSE(fifteenKw->font.bold);

  // Characteristics: heading at y1 + 50, rows two lines below.
  const PrintCall* params = text(QStringLiteral("Kenngrößen:"));
  const PrintCall* connection = text(QStringLiteral("Schaltungsart:"));
  ASSERT_TRUE(params && connection);
  EXPECT_NEAR(params->y, y1 + 50, kTol);
  EXPECT_NEAR(connection->y, y1 + 50 + 2 * h, kTol);
  EXPECT_NEAR(connection->x, 21, kTol);
  EXPECT_NEAR(text(QStringLiteral("Dreieck"))->x, 62.5, kTol);
}

TEST_F(MachineDataSectionTest, LabelsTooWideForTheirColumnArePrintedSmallerNotCut) {
  PrintMotorData(p, 40);
  for (const PrintCall* c : texts()) EXPECT_FALSE(c->text.endsWith(QStringLiteral("..."))) << c->text.toStdString();
  const PrintCall* friction = text(QStringLiteral("Reibmoment gegen Null setzen:"));
  ASSERT_TRUE(friction);
  // Labels are normally 8 pt and shrink to 6 pt at the least; only what is still too wide then is
  // cut, as the next test shows.
  EXPECT_LT(friction->font.points, 8);
  EXPECT_GE(friction->font.points, 6);
  EXPECT_TRUE(friction->font.bold);
  EXPECT_NEAR(friction->x, 21, kTol);
  // A label may be 40.5 wide. Starting at 21 it ends by 61.5, which leaves 1 before the value at
  // 62.5.
  EXPECT_LE(printed::Width(friction), 40.5 + kTol);
  // On the line of its value, which keeps 8 pt; labels that fit keep it too.
  EXPECT_EQ(valueOf(friction->text), QStringLiteral("Nein"));
  EXPECT_EQ(text(QStringLiteral("Nein"))->font.points, 8);
  EXPECT_EQ(text(QStringLiteral("Gewicht:"))->font.points, 8);
}

TEST_F(MachineDataSectionTest, LongLabelsAreCutButCharacteristicValuesAreNot) {
  // Entry 5 is the label of the insulation class, the fifth characteristic, so the entries count
  // from 1. It has to be replaced before printing.
  St().LangText.set(QStringLiteral("MachineParamLabels"), 5,
                    QStringLiteral("Wärmebeständigkeitsklasse nach der geltenden Norm"));
  const QString longClass = QStringLiteral("F (ausgelegt für dauerhaft hohe Umgebungstemperaturen)");
  St().MachineI.I_CL = longClass;
  PrintMotorData(p, 40);

  const PrintCall* value = text(longClass);
  ASSERT_TRUE(value);
  // The label is looked up by the baseline of its value, since both its text and its font size
  // differ from the usual. The limit x < 30 admits the label column at 21 and excludes the value
  // itself.
  const PrintCall* label = nullptr;
  for (const PrintCall* c : texts())
    if (std::fabs(printed::Baseline(c) - printed::Baseline(value)) < kTol && c->x < 30) label = c;
  ASSERT_TRUE(label);
  // Too wide even at the smallest size: cut there.
  EXPECT_EQ(label->font.points, 6);
  EXPECT_TRUE(label->text.endsWith(QStringLiteral("...")));
  EXPECT_TRUE(label->text.startsWith(QStringLiteral("Wärme")));
  // Measured on a separate device with the label's own font, so the width is that of the text as
  // cut, dots included.
  RecordingPrintDevice m;
  m.SetFont(label->font);
  EXPECT_LE(m.TextWidth(label->text), 40.5);
}

// ---- in the evaluation report ----

class MachineDataReportTest : public MachineDataSectionTest {
 protected:
  void SetUp() override {
    MachineDataSectionTest::SetUp();
    auto& s = St();
    s.GlobalExtremes.Clear(QuantityCount);
    s.WindowRmsExtremes.Clear(WindowQuantityCount);
    s.WindowAvgExtremes.Clear(WindowQuantityCount);
    s.Interval = 1;
    s.TimeWindow = 10;
    s.SetViewState.SetCount = 12;
    // Switches every part off, so each case prints only the parts it switches on itself.
    for (int32_t& k : s.PrintIt) k = 0;
  }
  // The section bar of the machine data: its page and y, or none.
  std::optional<std::pair<int, double>> machineBar(const RecordingPrintDevice& d) const {
    // Gives the y of the title text, not of the bar's box, so callers can only check that it lies
    // within the bar.
    for (const PrintCall& c : d.Calls())
      if (c.kind == PrintCall::Kind::Text && c.text == kTitle) return std::make_pair(c.page, c.y);
    return std::nullopt;
  }
  int pageCount(const RecordingPrintDevice& d) const {
    int n = 0;
    for (const PrintCall& c : d.Calls()) n += c.kind == PrintCall::Kind::BeginPage;
    return n;
  }
};

// Each case sets the configuration, the three parts and the simulation flag anew, so none depends
// on the one before. With the machine data alone the bar begins at 40; after the set-up it begins
// at 40 + 66.5 + 25.5 = 132. With no part switched on the command still succeeds but begins no
// page.
TEST_F(MachineDataReportTest, MachineDataSharesTheOverviewPageOrBeginsItsOwn) {
  auto& s = St();
  struct Case {
    int conf;
    int32_t part0, part13, part14;
    bool simulated;
    bool printed;
    double barY;  // top of the section bar
    int pages;
  } cases[] = {
      {2, 0, 1, 0, false, true, 40, 1},               // the page holds only the machine data
      {5, 1, 1, 0, false, true, 40 + 66.5 + 25.5, 1},  // after the measurement set-up
      {5, 1, 1, 1, false, true, 132, 1},  // part 14 without a simulation is not in force
      {2, 1, 1, 1, true, false, 0, 1},    // part 14 in force takes its place
      {0, 1, 1, 0, false, false, 0, 1},   // no machine in the plain net
      {2, 0, 0, 0, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    s.iNetConfIndex = int16_t(c.conf);
    s.PrintIt[0] = c.part0;
    s.PrintIt[13] = c.part13;
    s.PrintIt[14] = c.part14;
    s.bASMSim = c.simulated;
    // A new device for each case: the fixture's own has a page begun already, which would spoil
    // the page count.
    RecordingPrintDevice d;
    ReportPrinter rp(d);
    ASSERT_TRUE(PrintEvaluation(rp));
    SCOPED_TRACE(testing::Message() << "conf " << c.conf << " parts " << c.part0 << c.part13 << c.part14);
    EXPECT_EQ(pageCount(d), c.pages);
    // The two-machine section of the comparison has the same title; its header band
    // tells it apart.
    bool comparison = false;
    for (const PrintCall& call : d.Calls())
      comparison = comparison || (call.kind == PrintCall::Kind::Text && call.text == QStringLiteral("Motor/Generator I"));
    EXPECT_EQ(comparison, c.simulated && c.part14 > 0);
    const auto bar = machineBar(d);
    // With the comparison printed, machineBar finds that section's title, so a hit counts as
    // machine data only when the comparison is absent.
    EXPECT_EQ(bar.has_value() && !comparison, c.printed);
    if (!bar || !c.printed) continue;
    EXPECT_EQ(bar->first, 1);
    // The title sits inside the 6.5 mm bar.
    EXPECT_GT(bar->second, c.barY);
    EXPECT_LT(bar->second, c.barY + 6.5);
  }
}

}  // namespace

}  // namespace machine_data_section_test_file
