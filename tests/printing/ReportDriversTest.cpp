// The report drivers and the print command: which sections come on which
// page in each configuration, with and without the comparison machine, the
// end of the job and its failures, and a whole job into a PDF file read back
// as text.
#include "printing/ReportDrivers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/ColumnOrder.h"
#include "core/Start.h"
#include "evaluation/Evaluation.h"
#include "evaluation/GraphScales.h"
#include "evaluation/GraphProjectRig.h"
#include "machine/MachineTestUtil.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/ComparisonSections.h"
#include "printing/MachineDataSection.h"
#include "printing/PrintPrimitives.h"
#include "printing/ReportDiagrams.h"
#include "printing/ReportSections.h"
#include "printing/UtilisationSection.h"
#include "printing/ValueTables.h"
#include "store/ProjectDb.h"
#include "store/SimulatedValues.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace report_drivers_test_file {

namespace {

const QStringList kTitles = {QStringLiteral("Projektübersicht"), QStringLiteral("Messung"),
                             QStringLiteral("Extremwerte"), QStringLiteral("Energieangaben"),
                             QStringLiteral("Asynchronmaschine"), QStringLiteral("ASM - Auslastung")};

class ReportDriversTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    auto& s = St();
    s.GlobalExtremes.Clear(QuantityCount);
    s.WindowRmsExtremes.Clear(WindowQuantityCount);
    s.WindowAvgExtremes.Clear(WindowQuantityCount);
    s.Interval = 1;
    s.TimeWindow = 10;
    s.SetViewState.SetCount = 12;
    s.ProjectInfo.ProjectName = QStringLiteral("Prüfstand Halle 3");
    s.MeasurementDevice = QStringLiteral("NORMA D4355");
    for (int32_t& k : s.PrintIt) k = 1;
    // The value tables read the sets of a project file; this one has none.
    for (int k : {3, 5, 6, 7, 8, 9, 10}) s.PrintIt[k] = 0;
  }
  void TearDown() override {
    ResetPrintersForTests();
    KorvTest::TearDown();
  }

  // The section titles of each page, in the order printed.
  static std::vector<QStringList> pages(const RecordingPrintDevice& d) {
    std::vector<QStringList> out;
    for (const PrintCall& c : d.Calls()) {
      if (c.kind == PrintCall::Kind::BeginPage) out.emplace_back();
      if (c.kind == PrintCall::Kind::Text && kTitles.contains(c.text) && !out.empty()) out.back() << c.text;
    }
    return out;
  }
};

// A printer that refuses every page.
class RefusingDevice : public RecordingPrintDevice {
 public:
  explicit RefusingDevice(QString reason) : reason_(std::move(reason)) {}
  bool BeginPage() override { return false; }
  QString ErrorText() const override { return reason_; }

 private:
  QString reason_;
};

TEST_F(ReportDriversTest, PartsComeOnTheirOwnPagesInReportOrderByTheirSwitches) {
  const QStringList overview = {kTitles[0], kTitles[1]};
  const QStringList extremes = {kTitles[2]};
  const QStringList energy = {kTitles[3]};
  const QStringList machine = {kTitles[4]};  // machine data: after the overview, else on a page of its own
  const QStringList utilisation = {kTitles[5]};  // machine configurations, after the energy balance
  struct Case {
    int conf;
    int32_t part0, part1, part2;
    std::vector<QStringList> expected;
  } cases[] = {
      {0, 1, 1, 1, {overview, extremes, energy}},
      {1, 1, 1, 1, {overview, extremes, energy}},
      {2, 1, 0, 1, {overview + machine, energy, utilisation}},
      {5, 0, 1, 1, {machine, extremes, energy, utilisation}},
      {3, 0, 0, 1, {energy}},
      {4, 0, 0, 0, {}},
      {6, 1, 1, 1, {overview, extremes}},  // voltage only: no energy balance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    auto& s = St();
    s.iNetConfIndex = int16_t(c.conf);
    s.PrintIt[0] = c.part0;
    s.PrintIt[1] = c.part1;
    s.PrintIt[2] = c.part2;
    s.PageCounter = 7;  // left from an earlier job
    RecordingPrintDevice d;
    ReportPrinter p(d);
    EXPECT_TRUE(PrintEvaluation(p));
    EXPECT_EQ(pages(d), c.expected);
    EXPECT_EQ(s.PageCounter, int16_t(c.expected.size()));
  }
}

TEST_F(ReportDriversTest, MeasurementSectionFollowsTheOverviewOnItsPage) {
  RecordingPrintDevice d;
  ReportPrinter p(d);
  St().PrintIt[1] = St().PrintIt[2] = 0;
  ASSERT_TRUE(PrintEvaluation(p));
  // The bars of both sections: the overview under the header at 40, the
  // measurement at the overview's end.
  std::vector<double> bars;
  for (const PrintCall& c : d.Calls())
    if (c.kind == PrintCall::Kind::Box && c.fill && std::abs(c.x2 - 170) < 0.01 && std::abs(c.y2 - 6.5) < 0.01)
      bars.push_back(c.y);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_NEAR(bars[0], 40, 0.01);
  EXPECT_NEAR(bars[1], 106.5, 0.01);
}

TEST_F(ReportDriversTest, JobEndsTheDocumentAndStampsThePrintDate) {
  RecordingPrintDevice d;
  const vb::Date before = vb::Now();
  EXPECT_EQ(PrintReportJob(d), QString());
  EXPECT_TRUE(d.Ended());
  EXPECT_FALSE(d.Aborted());
  EXPECT_GE(St().ProjectInfo.PrintDate, before);
  EXPECT_LE(St().ProjectInfo.PrintDate, vb::Now());
}

TEST_F(ReportDriversTest, RefusedPageAbortsTheJobWithTheReason) {
  struct Case {
    QString reason, shown;
  } cases[] = {{QStringLiteral("Drucker nicht bereit"), QStringLiteral("Drucker nicht bereit")},
               {QString(), QStringLiteral("Der Druckauftrag ist fehlgeschlagen.")}};
  for (const Case& c : cases) {
    RefusingDevice d(c.reason);
    EXPECT_EQ(PrintReportJob(d), c.shown);
    EXPECT_TRUE(d.Aborted());
    EXPECT_FALSE(d.Ended());
  }
}

// ---- the order of the parts in a project with sets ----

// The pages of one report part drawn alone, by the sections themselves.
using Part = std::function<bool(ReportPrinter&)>;

// The texts of each page, in the order printed.
std::vector<QStringList> PageTexts(const RecordingPrintDevice& d) {
  std::vector<QStringList> out;
  for (const PrintCall& c : d.Calls()) {
    if (c.kind == PrintCall::Kind::BeginPage) out.emplace_back();
    if (c.kind == PrintCall::Kind::Text && !out.empty()) out.back() << c.text;
  }
  return out;
}

bool SectionPage(ReportPrinter& p, std::initializer_list<void (*)(ReportPrinter&, double)> sections) {
  if (!PrinterStartPage(p)) return false;
  PrintPageHeader(p);
  for (auto section : sections) section(p, static_cast<float>(p.CurrentY));
  return true;
}

bool ProjectTable(ReportPrinter& p, const char* title, std::vector<int16_t> columns, const char* source = "") {
  return PrintValueTable(p, QString::fromUtf8(title), columns, St().StartAtSet, St().StopAtSet,
                         QString::fromUtf8(source));
}

// Every part of the reports by a short name: its pages as the section
// operations draw them, with the titles and column lists of the tables.
const std::map<std::string, Part>& Parts() {
  static const std::map<std::string, Part> parts = {
      {"OV", [](ReportPrinter& p) { return SectionPage(p, {PrintGeneralData, PrintMeasurementSetup}); }},
      {"OV+I", [](ReportPrinter& p) {
         return SectionPage(p, {PrintGeneralData, PrintMeasurementSetup, PrintMotorData});
       }},
      {"I+II", [](ReportPrinter& p) {
         return SectionPage(p, {PrintGeneralData, PrintMeasurementSetup, PrintMachinesData});
       }},
      {"EX", [](ReportPrinter& p) { return SectionPage(p, {PrintExtremeValues}); }},
      {"EN", [](ReportPrinter& p) { return SectionPage(p, {PrintEnergyBalance}); }},
      {"UT", [](ReportPrinter& p) { return SectionPage(p, {PrintCharacteristicValues}); }},
      {"UT I+II", [](ReportPrinter& p) {
         return SectionPage(p, {PrintSimEnergyBalance, PrintSimCharacteristicValues});
       }},
      {"A", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle", {0, 1, 2, 3, 5, 4, 11, 6, 12, 14, 15, 13, -1, -2});
       }},
      {"B", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle (ASM-Werte)", {0, 1, 2, 3, 5, 11, 6, 7, 8, 9, 10, 12, -4, -3, -1});
       }},
      {"B I", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle (ASM-Werte) Motor/Generator I",
                             {0, 1, 2, 3, 5, 11, 6, 7, 8, 9, 10, 12, -4, -3, -1});
       }},
      {"B II", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle (ASM-Werte) Motor/Generator II",
                             {0, 1, 2, 3, 5, 11, 6, 7, 8, 9, 10, 12, -4, -3, -1}, "SIM");
       }},
      {"C", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle Gesamtwerte", {0, 1, 2, 3, 5, 4, 11, 6, 37, -1, -2});
       }},
      {"D", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle Energieangaben", {39, 40, 42, 43, 45, 46, 48, 49, -1, -2});
       }},
      {"P1", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle Phase 1", {16, 19, 22, 25, 28, 31, 34, -1});
       }},
      {"P2", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle Phase 2", {17, 20, 23, 26, 29, 32, 35, -1});
       }},
      {"P3", [](ReportPrinter& p) {
         return ProjectTable(p, "Messtabelle Phase 3", {18, 21, 24, 27, 30, 33, 36, -1});
       }},
      {"DG", [](ReportPrinter& p) { return PrintDiagrams(p, 0); }},
      {"DG all", [](ReportPrinter& p) { return PrintDiagrams(p, 1); }},
  };
  return parts;
}

// The name of each page of the report: the part whose own drawing has a page
// with the same texts, "?" and its first section title for none.
std::vector<std::string> PartNames(const RecordingPrintDevice& report, const std::vector<std::string>& expected) {
  std::vector<std::pair<std::string, QStringList>> known;
  for (const auto& [name, part] : Parts()) {
    RecordingPrintDevice d;
    ReportPrinter p(d);
    EXPECT_TRUE(part(p)) << name;
    for (const QStringList& page : PageTexts(d)) known.emplace_back(name, page);
  }
  std::vector<std::string> out;
  const std::vector<QStringList> pages = PageTexts(report);
  for (size_t k = 0; k < pages.size(); ++k) {
    // The expected part first: the two-machine page equals the overview while
    // the comparison sections draw nothing.
    std::string name;
    for (const auto& [n, page] : known)
      if (page == pages[k] && (name.empty() || (k < expected.size() && n == expected[k]))) name = n;
    out.push_back(name.empty() ? "? " + pages[k].value(1).toStdString() : name);
  }
  return out;
}

class ReportOrderTest : public ReportDriversTest {
 protected:
  // A project of three sets in the configuration, with the simulated sets
  // of machine II when simulated, evaluated as the print page leaves it, and
  // every part switched on.
  void makeProject(int conf, bool simulated) {
    auto& s = St();
    s.ProjectPath = path(QStringLiteral("Bericht%1.MDB").arg(++projects));
    graphrig::MakeProject(s.ProjectPath, 3, int16_t(conf));
    if (simulated) {
      ASSERT_TRUE(OpenProjectDbChecked());
      ASSERT_TRUE(CreateSimulatedTable() && OpenSimulatedRecordset());
      for (int k = 1; k <= 3; ++k) {
        s.SimulatedSet = SetRecord{};
        s.SimulatedSet.U_sum = 400;
        s.SimulatedSet.n = 1400 + k;
        ASSERT_TRUE(AppendSimulatedSet(k));
      }
      CloseProjectDbChecked();
      s.SimulatedSet = SetRecord{};
    }
    s.MachineI = ExampleMotor();
    s.MachineUsable = conf == 2 || conf == 5;
    s.SetViewState.SetCount = 3;
    s.StartAtSet = 1;
    s.StopAtSet = 3;
    EvaluateAllSets();
    ComputeGraphScales();
    graphrig::ShowOnly({0});
    for (int32_t& k : s.QuantityPrinted) k = 0;
    s.QuantityPrinted[0] = 1;
    for (int32_t& k : s.PrintIt) k = 1;
    s.bASMSim = simulated;
  }
  int projects = 0;
};

TEST_F(ReportOrderTest, EveryConfigurationPrintsItsPartsInItsOrder) {
  using Names = std::vector<std::string>;
  struct Case {
    int conf;
    bool simulated;
    Names expected;
  } cases[] = {
      {0, true, {"OV", "EX", "EN", "A", "DG", "DG all"}},
      {1, false, {"OV", "EX", "EN", "A", "DG", "DG all"}},
      {3, false, {"OV", "EX", "EN", "C", "D", "DG", "DG all"}},
      {4, true, {"OV", "EX", "EN", "C", "D", "P1", "P2", "P3", "DG", "DG all"}},
      // The machine configurations: the overall table before the machine
      // tables in 2, the recorder's tables after them in 5.
      {2, false, {"OV+I", "EX", "EN", "UT", "A", "B", "DG", "DG all"}},
      {2, true, {"I+II", "EX", "EN", "UT I+II", "A", "B I", "B II", "DG", "DG all"}},
      {5, false, {"OV+I", "EX", "EN", "UT", "B", "C", "D", "P1", "P2", "P3", "DG", "DG all"}},
      {5, true, {"I+II", "EX", "EN", "UT I+II", "B I", "B II", "C", "D", "P1", "P2", "P3", "DG", "DG all"}},
      // Voltage only: the parts its print list offers.
      {6, false, {"OV", "EX", "A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "configuration " << c.conf << (c.simulated ? " with machine II" : ""));
    makeProject(c.conf, c.simulated);
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintEvaluation(p));
    EXPECT_EQ(St().PageCounter, int16_t(c.expected.size()));
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_EQ(PartNames(d, c.expected), c.expected);
    boxes.clear();  // drawing the parts alone reads tables the project may lack
  }
}

TEST_F(ReportOrderTest, SwitchesOfOtherConfigurationsAndOfTheAbsentMachineAreNotRead) {
  using Names = std::vector<std::string>;
  struct Case {
    int conf;
    bool simulated;
    std::vector<int> on;
    Names expected;
  } cases[] = {
      // Machine parts in the net configurations, recorder parts in 0..2.
      {0, true, {4, 5, 6, 7, 8, 9, 10, 13, 14, 15}, {}},
      {2, false, {7, 8, 9, 10}, {}},
      {3, false, {4, 5, 6, 8, 9, 10, 13}, {}},
      // Without machine II: parts 0 and 13 stand in for 14, 4 for 15, and
      // the machine table keeps its plain title.
      {5, false, {0, 13, 14}, {"OV+I"}},
      {2, false, {4, 15}, {"UT"}},
      {2, false, {5, 6}, {"B"}},
      // With machine II the two-machine page replaces part 13, and machine
      // II's table follows without machine I's.
      {5, true, {0, 13, 14}, {"I+II"}},
      {2, true, {6}, {"B II"}},
      // Voltage only: neither the energy balance nor diagrams.
      {6, false, {2, 11, 12}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "configuration " << c.conf << (c.simulated ? " with machine II" : ""));
    makeProject(c.conf, c.simulated);
    for (int32_t& k : St().PrintIt) k = 0;
    for (int k : c.on) St().PrintIt[k] = 1;
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintEvaluation(p));
    EXPECT_EQ(PartNames(d, c.expected), c.expected);
  }
}

TEST_F(ReportOrderTest, AllSwitchesOffPrintNoPage) {
  for (int conf = 0; conf <= 6; ++conf) {
    SCOPED_TRACE(conf);
    makeProject(conf, conf == 2 || conf == 5);
    for (int32_t& k : St().PrintIt) k = 0;
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintEvaluation(p));
    ASSERT_TRUE(PrintSimulation(p));
    EXPECT_TRUE(d.Calls().empty());
  }
}

TEST_F(ReportOrderTest, MachineDataAloneStartAtTheTopOfTheirPage) {
  makeProject(2, false);
  for (int32_t& k : St().PrintIt) k = 0;
  St().PrintIt[13] = 1;
  RecordingPrintDevice d;
  ReportPrinter p(d);
  ASSERT_TRUE(PrintEvaluation(p));
  ASSERT_EQ(PageTexts(d).size(), 1u);
  const PrintCall* title = nullptr;
  for (const PrintCall& c : d.Calls())
    if (c.kind == PrintCall::Kind::Text && c.font.points == 10 && c.font.bold) title = title ? title : &c;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, u"Asynchronmaschine");
  // The bar of the section lies at 40, right under the page header.
  bool barAt40 = false;
  for (const PrintCall& c : d.Calls())
    barAt40 |= c.kind == PrintCall::Kind::Box && c.fill && std::abs(c.y - 40) < 0.01 && std::abs(c.x2 - 170) < 0.01 &&
               std::abs(c.y2 - 6.5) < 0.01;
  EXPECT_TRUE(barAt40);
}

TEST_F(ReportOrderTest, SimulationReportHoldsTheComparisonPartsOnlyWithMachineII) {
  makeProject(5, true);
  {
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintSimulation(p));
    const std::vector<std::string> expected = {"I+II", "UT I+II", "B I", "B II"};
    EXPECT_EQ(PartNames(d, expected), expected);
  }
  // Parts 5, 6, 14 and 15 alone; any other part number prints nothing.
  for (int16_t part : {5, 6, 14, 15, 0, 3, 13}) {
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintSimulationSection(p, part));
    EXPECT_EQ(PageTexts(d).size(), part == 5 || part == 6 || part >= 14 ? 1u : 0u) << part;
  }
  St().bASMSim = false;
  RecordingPrintDevice d;
  ReportPrinter p(d);
  ASSERT_TRUE(PrintSimulation(p));
  EXPECT_TRUE(d.Calls().empty());
}

TEST_F(ReportOrderTest, VoltageOnlyTableShowsDashesForWhatItDoesNotStore) {
  makeProject(6, false);
  for (int32_t& k : St().PrintIt) k = 0;
  St().PrintIt[3] = 1;
  // Left in the set buffer by earlier work: a voltage-only set does not
  // overwrite it.
  St().SetViewState.SetBuffer.I_sum = 99;
  St().SetViewState.SetBuffer.P_sum = 12345;
  RecordingPrintDevice d;
  ReportPrinter p(d);
  ASSERT_TRUE(PrintEvaluation(p));
  // The body cells of the first row (set 1), from the set number up the sheet.
  std::vector<const PrintCall*> row;
  double x = -1;
  for (const PrintCall& c : d.Calls())
    if (c.kind == PrintCall::Kind::Text && c.font.points == 7 && !c.font.bold && c.y > 40) {
      if (x < 0) x = c.x;
      if (std::abs(c.x - x) < 0.01) row.push_back(&c);
    }
  std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->y > b->y; });
  QStringList texts;
  for (const PrintCall* c : row) texts << c->text;
  // Satz, U, I, f, P, Q, S, phi, cosphi, Wp, Wp+, Wp-, Wq, t; the time stamp
  // of a set without one is empty.
  EXPECT_EQ(texts, (QStringList{"1", "231", "-", "50", "-", "-", "-", "-", "-", "-", "-", "-", "-", "00:00:00", ""}));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// ---- a printer that fails during the job ----

// What became of a job on the failing printer.
struct JobOutcome {
  int pages = 0;
  bool aborted = false;
  bool ended = false;
};

// A printer that takes the first page and refuses the second.
class FailingOnPageTwo : public RecordingPrintDevice {
 public:
  explicit FailingOnPageTwo(std::shared_ptr<JobOutcome> outcome) : outcome_(std::move(outcome)) {}
  bool BeginPage() override {
    if (PageNumber() >= 1) return false;
    outcome_->pages++;
    return RecordingPrintDevice::BeginPage();
  }
  bool EndDocument() override {
    outcome_->ended = true;
    return RecordingPrintDevice::EndDocument();
  }
  void AbortDocument() override { outcome_->aborted = true; }
  QString ErrorText() const override { return QStringLiteral("Papierstau in Fach 2"); }

 private:
  std::shared_ptr<JobOutcome> outcome_;
};

TEST_F(ReportOrderTest, PrinterFailingOnThePageTwoAbortsTheJobWithAWarning) {
  makeProject(2, true);
  SetPrintersForTests({QStringLiteral("Büro")}, QStringLiteral("Büro"));
  ASSERT_FALSE(CurrentPrinterIsPdf());
  for (ReportKind kind : {ReportKind::Evaluation, ReportKind::Simulation}) {
    auto outcome = std::make_shared<JobOutcome>();
    SetPrintDeviceForTests([outcome](const QString&) { return std::make_unique<FailingOnPageTwo>(outcome); });
    boxes.clear();
    EXPECT_FALSE(PrintReportCommand(kind));
    EXPECT_EQ(outcome->pages, 1);
    EXPECT_TRUE(outcome->aborted);
    EXPECT_FALSE(outcome->ended);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.lastText(), u"Papierstau in Fach 2");
  }
}

// ---- the print command on the PDF pseudo-printer ----

class PdfReportTest : public ReportDriversTest {
 protected:
  void SetUp() override {
    ReportDriversTest::SetUp();
    SetPrintersForTests({}, QString());  // only the PDF pseudo-printer
    ASSERT_TRUE(CurrentPrinterIsPdf());
  }
  // The PDF's text, or a skip when the reader is missing.
  static QString pdfText(const QString& file) {
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                              QStringLiteral("-")});
    if (!reader.waitForFinished(-1) || reader.exitCode() != 0) return QString();
    return QString::fromUtf8(reader.readAllStandardOutput());
  }
  DialogRecorder dialogs;
};

TEST_F(PdfReportTest, PrintCommandWritesTheChosenPdfWithTheSections) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  dialogs.answerFile(path(QStringLiteral("Bericht")));
  ASSERT_TRUE(PrintEvaluationCommand());
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].kind, FileDialogRequest::Kind::Save);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();

  const QString file = path(QStringLiteral("Bericht.pdf"));  // the suffix is added
  ASSERT_TRUE(QFile::exists(file));
  const QString text = pdfText(file);
  for (const QString& t : {QStringLiteral("PROJEKTAUSWERTUNG"), QStringLiteral("Projektübersicht"),
                           QStringLiteral("Messung"), QStringLiteral("Extremwerte"), QStringLiteral("Energieangaben"),
                           QStringLiteral("Prüfstand Halle 3")})
    EXPECT_TRUE(text.contains(t)) << t.toStdString();
}

TEST_F(PdfReportTest, CancelledFileDialogPrintsNothing) {
  dialogs.answerCancel();
  EXPECT_FALSE(PrintEvaluationCommand());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(QDir(tmp.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST_F(PdfReportTest, UnwritableFileShowsTheErrorAndLeavesNoFile) {
  const QString file = path(QStringLiteral("fehlt/Bericht.pdf"));
  dialogs.answerFile(file);
  EXPECT_FALSE(PrintEvaluationCommand());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastTitle(), QStringLiteral("Fehlermeldung"));
  EXPECT_FALSE(boxes.lastText().isEmpty());
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(PdfReportTest, MachineProjectGivesEveryKindOfPage) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  // A motor project of 60 sets with a rated machine, evaluated as the print
  // page leaves it.
  graphrig::MakeProject(path(QStringLiteral("Motor.MDB")), 60, 2);
  auto& s = St();
  s.MachineI = ExampleMotor();
  s.MachineUsable = true;
  s.SetViewState.SetCount = 60;
  s.StartAtSet = 1;
  s.StopAtSet = 60;
  EvaluateAllSets();
  ComputeGraphScales();
  graphrig::ShowOnly({0, 3});
  for (int32_t& k : s.PrintIt) k = 1;
  s.PrintIt[14] = s.PrintIt[15] = 0;
  for (int32_t& k : s.QuantityPrinted) k = 0;
  s.QuantityPrinted[0] = 1;

  dialogs.answerFile(path(QStringLiteral("Motor.pdf")));
  ASSERT_TRUE(PrintEvaluationCommand());
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  const QString text = pdfText(path(QStringLiteral("Motor.pdf")));
  for (const QString& t : {QStringLiteral("Projektübersicht"), QStringLiteral("Asynchronmaschine"),
                           QStringLiteral("Messtabelle"), QStringLiteral("ASM - Auslastung"),
                           QStringLiteral("Einzeldiagramm"), QStringLiteral("Gesamtdiagramm")})
    EXPECT_TRUE(text.contains(t)) << t.toStdString();
}

}  // namespace

}  // namespace report_drivers_test_file
