// The simulation print dialog (FormH16, offscreen): the check boxes and the
// report parts they switch, the set range, the two set grids paging
// together, the report printed into a PDF file, and the way there and back
// from the table page.
#include "simulation/SimPrintSelection.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "evaluation/Evaluation.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF6.h"
#include "machine/MachineTestUtil.h"
#include "platform/DialogService.h"
#include "platform/Printers.h"
#include "platform/ui/Grid.h"
#include "simulation/Simulation.h"
#include "printing/ui/FormH16.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"

// This file's names, kept apart from those of the other test files.
namespace sim_print_selection_test_file {

namespace {

class SimPrintSelection : public MachineTest {
 protected:
  void TearDown() override {
    delete FormH16::Current();
    ResetPrintersForTests();
    MachineTest::TearDown();
  }
  // A motor project of count sets (configuration 2) with machine II
  // simulated; set edited carries Edit 255 when given.
  void makeProject(int count, int edited = 0) {
    ASSERT_NO_FATAL_FAILURE(graphrig::MakeProject(path(QStringLiteral("SIM.MDB")), count, 2));
    auto& s = St();
    s.SetViewState.SetCount = count;
    if (edited > 0) {
      ASSERT_TRUE(OpenProjectDbChecked());
      ASSERT_TRUE(ReadSet(edited));
      s.SetViewState.SetBuffer.Edit = 255;
      ASSERT_TRUE(UpdateSet(edited));
      CloseProjectDbChecked();
    }
    s.MachineI = ExampleMotor();
    s.MachineUsable = true;
    MachineData two = ExampleMotor();
    two.Hersteller = QStringLiteral("Vergleich 4 kW");
    two.Polpaarzahl = 2;
    two.M = 60.0 * 4000 / (2 * M_PI * 1440);
    s.MachineII = two;
    s.bASMSim = true;
    SimulateAllSets();
    s.ProjectFlags.ProjectModified = false;
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }
  static QStringList column(const KGrid* g, int c) {
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, c);
    return out;
  }
};

// Each box writes its own report parts, by its index; "Projektübersicht"
// switches the overview and the two machines' data together.
TEST_F(SimPrintSelection, BoxesSwitchTheirReportParts) {
  auto& s = St();
  const struct {
    int box;
    std::vector<int> parts;
  } cases[] = {{0, {0, 14}}, {1, {15}}, {2, {5}}, {3, {6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    EXPECT_EQ(SimPrintBoxParts(c.box), c.parts);
    for (int32_t& k : s.PrintIt) k = 1;
    s.ProjectFlags.ProjectModified = false;
    SimPrintBoxClick(c.box, false);
    for (int k = 0; k < 16; ++k)
      EXPECT_EQ(s.PrintIt[k], std::count(c.parts.begin(), c.parts.end(), k) ? 0 : 1) << k;
    EXPECT_TRUE(s.ProjectFlags.ProjectModified);
    EXPECT_FALSE(SimPrintBoxChecked(c.box));
    SimPrintBoxClick(c.box, true);
    for (int k : c.parts) EXPECT_EQ(s.PrintIt[k], 1) << k;
    EXPECT_TRUE(SimPrintBoxChecked(c.box));
  }
  EXPECT_TRUE(SimPrintBoxParts(4).empty());

  // On the dialog: the boxes show the switches, and part 14 follows part 0.
  for (int32_t& k : s.PrintIt) k = 0;
  s.PrintIt[0] = 1;
  s.PrintIt[6] = 3;
  FormH16 f(nullptr);
  EXPECT_TRUE(f.chkMotor[0]->isChecked());
  EXPECT_FALSE(f.chkMotor[1]->isChecked());
  EXPECT_FALSE(f.chkMotor[2]->isChecked());
  EXPECT_TRUE(f.chkMotor[3]->isChecked());
  EXPECT_EQ(s.PrintIt[14], 1);
  f.chkMotor[0]->click();
  EXPECT_EQ(s.PrintIt[0], 0);
  EXPECT_EQ(s.PrintIt[14], 0);
  f.chkMotor[1]->click();
  EXPECT_EQ(s.PrintIt[15], 1);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
}

// A saved range is brought into the project's sets when the dialog opens;
// "Alle Datensätze" always means the whole project.
TEST_F(SimPrintSelection, SavedRangeIsBroughtIntoTheProject) {
  ASSERT_NO_FATAL_FAILURE(makeProject(30));
  auto& s = St();
  const struct {
    int32_t opt, start, stop, wantStart, wantStop;
  } cases[] = {
      {1, 40, 60, 1, 30},  // a start beyond the sets becomes 1, not 30
      {1, 10, 60, 10, 30},
      {1, 20, 5, 5, 20},   // reversed: swapped
      {1, -3, 0, 1, 1},
      {0, 12, 14, 1, 30},  // all sets
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opt << " " << c.start << ".." << c.stop);
    s.PrintSetsOpt = c.opt;
    s.StartAtSet = c.start;
    s.StopAtSet = c.stop;
    FormH16 f(nullptr);
    EXPECT_EQ(s.StartAtSet, c.wantStart);
    EXPECT_EQ(s.StopAtSet, c.wantStop);
    EXPECT_EQ(s.PrintSetsOpt, c.opt);
    EXPECT_EQ(f.txtSatz[0]->text(), QString::number(c.wantStart));
    EXPECT_EQ(f.txtSatz[1]->text(), QString::number(c.wantStop));
  }

  s.PrintSetsOpt = 1;
  s.StartAtSet = 10;
  s.StopAtSet = 20;
  FormH16 f(nullptr);
  s.ProjectFlags.ProjectModified = false;
  f.cmdSelectAll->click();
  EXPECT_EQ(s.StartAtSet, 1);
  EXPECT_EQ(s.StopAtSet, 30);
  EXPECT_EQ(s.PrintSetsOpt, 0);
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  EXPECT_EQ(f.txtSatz[0]->text(), "1");
  EXPECT_EQ(f.txtSatz[1]->text(), "30");
}

// Typed set numbers: limited to the sets, a stop below the start swaps the
// two, and the range counts as chosen.
TEST_F(SimPrintSelection, TypedRangeIsLimitedAndSwapped) {
  ASSERT_NO_FATAL_FAILURE(makeProject(30));
  auto& s = St();
  s.PrintSetsOpt = 0;
  FormH16 f(nullptr);
  const struct {
    int box;
    const char* text;
    int32_t wantStart, wantStop;
  } steps[] = {
      {0, "12", 12, 30},
      {1, "5", 5, 12},  // below the start: swapped
      {1, "abc", 1, 5},  // no number counts as 0, which becomes set 1
      {1, "99999999999999", 1, 30},
      {0, "-7", 1, 30},
  };
  for (const auto& c : steps) {
    SCOPED_TRACE(c.text);
    s.ProjectFlags.ProjectModified = false;
    f.txtSatz[size_t(c.box)]->setText(QString::fromLatin1(c.text));
    emit f.txtSatz[size_t(c.box)]->returnPressed();
    EXPECT_EQ(s.StartAtSet, c.wantStart);
    EXPECT_EQ(s.StopAtSet, c.wantStop);
    EXPECT_EQ(f.txtSatz[0]->text(), QString::number(c.wantStart));
    EXPECT_EQ(f.txtSatz[1]->text(), QString::number(c.wantStop));
    EXPECT_EQ(s.PrintSetsOpt, 1);
    EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  }
}

// The two grids: their captions, the edited-set mark only for the measured
// set, and one page of sets around the current set that both grids show and
// page through together.
TEST_F(SimPrintSelection, GridsShowTheSamePageOfSetsAndPageTogether) {
  ASSERT_NO_FATAL_FAILURE(makeProject(30, 19));
  auto& s = St();
  s.SetViewState.CurrentSet = 20;
  FormH16 f(nullptr);

  const KGrid* measured = f.flxMotor[0];
  const KGrid* simulated = f.flxMotor[1];
  ASSERT_EQ(measured->Cols(), 19);
  ASSERT_EQ(simulated->Cols(), 13);
  for (const KGrid* g : {measured, simulated}) {
    EXPECT_EQ(g->TextMatrix(0, 0), "Satz");
    EXPECT_EQ(g->TextMatrix(0, 1), "U [V]");
    EXPECT_EQ(g->TextMatrix(0, 8), "t[s]");
    EXPECT_EQ(g->TextMatrix(0, 9), "Wp [Wh]");
    EXPECT_EQ(g->TextMatrix(0, g->Cols() - 1), "Modell");
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->FixedCols(), 1);
  }
  EXPECT_EQ(measured->TextMatrix(0, 12), "Wq [varh]");
  EXPECT_EQ(measured->TextMatrix(0, 17), "S [VA]");

  // Seven sets from 18 on, the current set 20 in the third row.
  const QStringList page = {"18", "19*", "20", "21", "22", "23", "24"};
  EXPECT_EQ(column(measured, 0), page);
  EXPECT_EQ(column(simulated, 0), (QStringList{"18", "19", "20", "21", "22", "23", "24"}));
  EXPECT_EQ(s.SetViewState.FirstVisibleSet[0], 18);
  // Measured U of set 18 is 248 V; the simulation runs at the same voltage.
  EXPECT_EQ(measured->TextMatrix(1, 1), "248");
  EXPECT_EQ(simulated->TextMatrix(1, 1), "248");
  EXPECT_FALSE(simulated->TextMatrix(1, 5).isEmpty());  // the simulated speed
  EXPECT_EQ(f.scrMotor[0]->value(), 18);
  EXPECT_EQ(f.scrMotor[1]->value(), 18);

  // Scrolling either grid moves both.
  f.scrMotor[1]->setValue(3);
  EXPECT_EQ(s.SetViewState.FirstVisibleSet[0], 3);
  EXPECT_EQ(column(measured, 0).front(), "3");
  EXPECT_EQ(column(simulated, 0).front(), "3");
  EXPECT_EQ(f.scrMotor[0]->value(), 3);
  // The last page ends with the last set.
  f.scrMotor[0]->setValue(f.scrMotor[0]->maximum());
  EXPECT_EQ(column(measured, 0).back(), "30");
  EXPECT_EQ(column(simulated, 0).back(), "30");
  EXPECT_EQ(f.scrMotor[1]->value(), f.scrMotor[0]->maximum());

  // Scrolling one grid sideways brings the other to the same first column.
  f.show();
  QScrollBar* across0 = f.flxMotor[0]->horizontalScrollBar();
  QScrollBar* across1 = f.flxMotor[1]->horizontalScrollBar();
  ASSERT_GE(across1->maximum(), 3);
  across0->setValue(3);
  EXPECT_EQ(across1->value(), 3);
  across1->setValue(1);
  EXPECT_EQ(across0->value(), 1);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

TEST_F(SimPrintSelection, ProjectWithoutSetsShowsEmptyGrids) {
  St().SetViewState.SetCount = 0;
  EXPECT_TRUE(SimPrintPageSets().empty());
  EXPECT_TRUE(ReadSimPrintPage(0).empty());
  FormH16 f(nullptr);
  EXPECT_EQ(f.flxMotor[0]->Rows(), 0);
  EXPECT_EQ(f.flxMotor[1]->Rows(), 0);
  EXPECT_EQ(f.flxMotor[0]->Cols(), 19);
  EXPECT_TRUE(boxes.shown.empty());
}

// "Drucken" on the PDF pseudo-printer: the overview of both machines, their
// energies and the value table of machine II come out in the chosen file,
// and the button is ready for the next job.
TEST_F(SimPrintSelection, PrintWritesTheSimulationReport) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  ASSERT_NO_FATAL_FAILURE(makeProject(20));
  auto& s = St();
  s.ProjectInfo.ProjectName = QStringLiteral("Vergleichslauf");
  EvaluateAllSets();
  EvaluateSimulatedValues();
  for (int32_t& k : s.PrintIt) k = 0;
  for (int k : {0, 15, 5, 6}) s.PrintIt[k] = 1;
  s.PrintSetsOpt = 1;
  s.StartAtSet = 1;
  s.StopAtSet = 20;
  SetPrintersForTests({}, QString());  // only the PDF pseudo-printer
  ASSERT_TRUE(CurrentPrinterIsPdf());
  DialogRecorder dialogs;
  dialogs.answerFile(path(QStringLiteral("Simulation.pdf")));

  FormH16 f(nullptr);
  f.cmdPrint->click();
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_TRUE(f.cmdPrint->isEnabled());
  ASSERT_TRUE(QFile::exists(path(QStringLiteral("Simulation.pdf"))));
  QProcess reader;
  reader.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path(QStringLiteral("Simulation.pdf")),
                QStringLiteral("-")});
  ASSERT_TRUE(reader.waitForFinished(-1));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  for (const QString& t : {QStringLiteral("Asynchronmaschine"), QStringLiteral("Energieangaben"),
                           QStringLiteral("Motor/Generator II"), QStringLiteral("Vergleichslauf")})
    EXPECT_TRUE(text.contains(t)) << t.toStdString();
}

// A failed job is shown, and the button is enabled again.
TEST_F(SimPrintSelection, FailedPrintIsShownAndTheButtonComesBack) {
  ASSERT_NO_FATAL_FAILURE(makeProject(5));
  for (int32_t& k : St().PrintIt) k = 1;
  SetPrintersForTests({}, QString());
  DialogRecorder dialogs;
  dialogs.answerFile(path(QStringLiteral("fehlt/Simulation.pdf")));
  FormH16 f(nullptr);
  // Pointing at the button names the printer.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(f.cmdPrint, &enter);
  EXPECT_EQ(f.cmdPrint->toolTip(), QStringLiteral("Drucken auf ") + PdfPrinterName());
  f.cmdPrint->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(f.cmdPrint->isEnabled());
  EXPECT_FALSE(QFile::exists(path(QStringLiteral("fehlt/Simulation.pdf"))));
}

// From tab "E" of the table page and back: the page is hidden while the
// dialog is shown, and OK brings it back.
TEST_F(SimPrintSelection, OpenFromTheTablePageAndBack) {
  ASSERT_NO_FATAL_FAILURE(makeProject(3));
  FormF6 page;
  page.show();
  FormH16* f = FormH16::Open(&page);
  ASSERT_TRUE(f);
  EXPECT_EQ(FormH16::Current(), f);
  EXPECT_EQ(FormH16::Open(&page), f);  // one dialog at a time
  EXPECT_TRUE(page.isHidden());
  EXPECT_FALSE(f->isHidden());
  EXPECT_EQ(f->windowTitle(), "Simulation - Drucken");
  EXPECT_EQ(f->flxMotor[0]->Rows(), 4);
  f->cmdOK->click();
  EXPECT_EQ(FormH16::Current(), nullptr);
  EXPECT_FALSE(page.isHidden());
}

}  // namespace

}  // namespace sim_print_selection_test_file
