// Nothing of one project shows in another: the export and the printed report
// of a project are the same whether it is opened in a freshly started
// program or after projects of every other configuration, and a quantity a
// configuration does not store never appears as a number.
#include <QFile>
#include <QStringList>
#include <cmath>

#include "core/Common.h"
#include "core/Start.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ExportFile.h"
#include "evaluation/ResultTables.h"
#include "machine/MachineTestUtil.h"
#include "machine/MotorDbRig.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintSelection.h"
#include "printing/ReportDrivers.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "support/TestEnv.h"
#include "store/StoreInternal.h"

// This file's names, kept apart from those of the other test files.
namespace project_switch_test_file {

namespace {

constexpr int kSets = 4;

class ProjectSwitchTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    fresh();
    ASSERT_NO_FATAL_FAILURE(motorrig::EmptyMotorDb(path(QStringLiteral("MOTOR_DB.MDB"))));
    {
      // The machine of the machine projects, as the motor database has it.
      auto d = db::Database::open(path(QStringLiteral("MOTOR_DB.MDB")));
      ASSERT_TRUE(d);
      MachineData m = ExampleMotor();
      m.Polpaarzahl = 2;
      ASSERT_TRUE(WriteMotorRecord(*d, m, true, 1));
      ASSERT_TRUE(ReadMotorRecord(*d, machine, 1));
    }
    for (int conf = 0; conf <= 6; ++conf) ASSERT_NO_FATAL_FAILURE(makeProject(conf));
    fresh();
  }

  // The program state of a fresh start.
  void fresh() {
    ResetProgramState();
    SetDefaultTexts();
    InitDefaults();
    InitProgramInfo();
    St().MotorDbPath = path(QStringLiteral("MOTOR_DB.MDB"));
  }

  MachineData machine;

  QString projectFile(int conf) const { return path(QStringLiteral("KONF%1.MDB").arg(conf)); }

  // A project of the configuration whose every stored column holds its own
  // number, different in every configuration and set; set 2 is corrected.
  // The machine configurations keep their machine.
  void makeProject(int conf) {
    auto& s = St();
    NewProjectData();
    s.iNetConfIndex = int16_t(conf);
    s.Interval = 1;
    s.ProjectPath = projectFile(conf);
    s.ProjectInfo.ProjectName = QStringLiteral("Konfiguration %1").arg(conf);
    ASSERT_TRUE(CreateProjectDb(s.ProjectPath));
    ASSERT_TRUE(OpenProjectDbChecked());
    for (int k = 1; k <= kSets; ++k) {
      auto row = [&](const ColumnList& columns, double base) {
        db::NamedValues out;
        int j = 0;
        for (const auto& [name, type] : columns) {
          QVariant v;
          if (name == u"Set")
            v = k;
          else if (name == u"Time")
            v = QStringLiteral("2026-03-0%1 10:00:0%2").arg(conf + 1).arg(k);
          else if (name == u"t")
            v = k - 1;
          else if (name == u"Edit")
            v = k == 2 ? 255 : 0;
          else if (name == u"Method")
            v = QStringLiteral("P");
          else
            v = base + 100 * conf + 7 * ++j + 0.25 * k;
          out.append({name, v});
        }
        return out;
      };
      ASSERT_TRUE(InsertSetRows(row(SampledColumns(conf), 1000), row(ComputedColumns(conf), 5000)))
          << StoreOwn().DbErrorText.toStdString();
    }
    CloseProjectDbChecked();
    if (conf == 2 || conf == 5) {
      ASSERT_TRUE(SaveMotorToProject(machine, 1));
    }
    s.SetViewState.SetCount = kSets;
    SaveProjectSettings();
    ASSERT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  }

  // What the user gets of the project: it is opened, page 6 is shown and
  // exported with the evaluation, and the whole report is printed. The
  // export's bytes, then one line per drawing call of the report (the print
  // date, the only thing that changes with the clock, left out).
  QStringList outcome(int conf) {
    auto& s = St();
    LoadProject(projectFile(conf));
    EXPECT_FALSE(s.OperationFailed) << conf;
    EXPECT_TRUE(RefreshSetCount());
    if (s.EvaluationValid == 0) EvaluateAllSets();
    s.ExportParts[0] = s.ExportParts[1] = 1;
    const QString exportFile = path(QStringLiteral("export%1.txt").arg(conf));
    EXPECT_TRUE(ExportEvaluationText(exportFile));
    QFile f(exportFile);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList out = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(PreparePrintPage());
    for (int32_t& k : s.PrintIt) k = 1;
    for (int32_t& k : s.QuantityPrinted) k = 0;
    for (int k : {0, 2, 3}) s.QuantityPrinted[k] = 1;
    RecordingPrintDevice device;
    EXPECT_EQ(PrintReportJob(device), QString());
    // The print date stands on the line of its label.
    const QString printDate = DateTimeToText(s.ProjectInfo.PrintDate);
    double printDateY = -1;
    for (const PrintCall& c : device.Calls())
      if (c.kind == PrintCall::Kind::Text && c.text == QStringLiteral("Gedruckt am:")) printDateY = c.y;
    EXPECT_GE(printDateY, 0);
    for (const PrintCall& c : device.Calls()) {
      if (c.kind == PrintCall::Kind::Text && c.text == printDate && std::fabs(c.y - printDateY) < 0.01) continue;
      out << QStringLiteral("%1 p%2 %3 %4 %5 %6 %7 %8")
                 .arg(int(c.kind))
                 .arg(c.page)
                 .arg(c.x, 0, 'f', 2)
                 .arg(c.y, 0, 'f', 2)
                 .arg(c.x2, 0, 'f', 2)
                 .arg(c.y2, 0, 'f', 2)
                 .arg(c.colour)
                 .arg(c.text);
    }
    for (const MessageBoxRequest& b : boxes.shown)
      ADD_FAILURE() << conf << ": " << b.title.toStdString() << ": " << b.text.toStdString();
    boxes.clear();
    return out;
  }
};

// The first difference of two outcomes, for the failure message.
std::string FirstDifference(const QStringList& a, const QStringList& b) {
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    if (a.value(i) != b.value(i))
      return "line " + std::to_string(i) + ":\n  fresh: " + a.value(i).toStdString() +
             "\n  after: " + b.value(i).toStdString();
  return {};
}

TEST_F(ProjectSwitchTest, ExportAndReportAreTheSameInAFreshProgramAndAfterEveryOtherConfiguration) {
  for (int conf = 0; conf <= 6; ++conf) {
    fresh();
    const QStringList alone = outcome(conf);
    ASSERT_GT(alone.size(), 50) << conf;

    fresh();
    for (int other = 0; other <= 6; ++other)
      if (other != conf) outcome(other);
    const QStringList after = outcome(conf);
    EXPECT_TRUE(alone == after) << "configuration " << conf << ", " << FirstDifference(alone, after);
  }
}

// After the voltage-only project, the extremes of what it does not store
// show no number, and the project opened next has nothing of its sets.
TEST_F(ProjectSwitchTest, QuantitiesAConfigurationDoesNotStoreShowNoNumber) {
  outcome(5);
  outcome(6);
  const ResultTable t = ExtremesTable();
  QStringList shown;
  for (const ResultRow& r : t.rows)
    if (r.cells.size() == 6 && r.cells[1].text.isEmpty() && !r.cells[0].text.isEmpty() && !r.merged)
      shown << r.cells[0].text + u'=' + r.cells[2].text + u'/' + r.cells[3].text + u'/' + r.cells[4].text +
                   u'/' + r.cells[5].text;
  // The block of the global extremes: U and f are numbers, the rest "-".
  ASSERT_EQ(shown.size(), 8);
  EXPECT_TRUE(shown[0].startsWith(u"U=1"));
  EXPECT_TRUE(shown[2].startsWith(u"f=1"));
  for (int i : {1, 3, 4, 5, 6, 7}) EXPECT_TRUE(shown[i].endsWith(u"=-/-/-/-")) << shown[i].toStdString();

  // The set buffer holds nothing of configuration 5 after a set of 6.
  ASSERT_TRUE(OpenProjectDbChecked());
  ASSERT_TRUE(ReadSet(1));
  CloseProjectDbChecked();
  const SetRecord& b = St().SetViewState.SetBuffer;
  EXPECT_NE(b.U_sum, 0);
  for (double v : {b.I_sum, b.P_sum, b.S_sum, b.Q_sum, b.cosphi_sum, b.phi_sum, b.n, b.M, b.Wp_rel, b.Wp})
    EXPECT_EQ(v, 0);
  EXPECT_TRUE(b.Method.isEmpty());

  for (int conf = 0; conf <= 6; ++conf)
    for (int q = 0; q < QuantityCount; ++q) {
      const bool stored = ConfigurationStoresQuantity(conf, q);
      const bool energy = q == 12 || q == 13 || q == 14 || q == 15;
      if (conf == 6) {
        EXPECT_EQ(stored, q == 0 || q == 2 || (q >= 16 && q <= 18)) << q;
      }
      if (energy) {
        EXPECT_EQ(stored, conf <= 2) << conf << " " << q;
      }
      if (q >= 38) {
        EXPECT_EQ(stored, conf >= 3 && conf <= 5) << conf << " " << q;
      }
      if (q >= 7 && q <= 10) {
        EXPECT_EQ(stored, conf == 2 || conf == 5) << conf << " " << q;
      }
    }
}

// Closing the project forgets its sets and results.
TEST_F(ProjectSwitchTest, ClosingAProjectForgetsItsSetsAndResults) {
  outcome(5);
  auto& s = St();
  ASSERT_EQ(s.EvaluationValid, 1);
  // A page shows a set (the evaluation reads into a record of its own).
  s.SetViewState.SetBuffer.U_sum = 230;
  s.CurrentSetTimeText = QStringLiteral("01.05.2026 00:00:00");
  ClearProjectResults();
  EXPECT_EQ(s.EvaluationValid, 0);
  EXPECT_EQ(s.SetViewState.SetBuffer.U_sum, 0);
  EXPECT_EQ(s.SetViewState.SetCount, 0);
  EXPECT_EQ(s.SetViewState.CorrectedSetCount, 0);
  EXPECT_TRUE(s.CurrentSetTimeText.isEmpty());
  EXPECT_EQ(s.GlobalExtremes.Max.size(), 0u);
  EXPECT_FALSE(s.MachineII.set_ID.has_value());
  EXPECT_EQ(s.AsmResults.ThermalTimeConstant, 0);
}

}  // namespace

}  // namespace project_switch_test_file
