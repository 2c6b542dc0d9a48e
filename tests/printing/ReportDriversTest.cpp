// The print command of the evaluation report: which sections come on which
// page, the end of the job and its failures, and a whole job into a PDF file
// read back as text.
#include "printing/ReportDrivers.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include "core/ColumnOrder.h"
#include "core/Start.h"
#include "evaluation/Evaluation.h"
#include "evaluation/GraphScales.h"
#include "evaluation/GraphProjectRig.h"
#include "machine/MachineTestUtil.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/RecordingPrintDevice.h"
#include "support/TestEnv.h"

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
      {6, 1, 1, 1, {}},  // voltage only: the report is empty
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
