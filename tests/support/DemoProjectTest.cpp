// The projects that korvelta_simtool makes: the demo project, a machine from
// the shipped motor database and sets with every value a motor project's
// pages show; the project prepared for measuring the simulated instrument.
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

#include "app/ui/PageHostUi.h"
#include "app/ui/ProjectCommands.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "core/ui/PageForm.h"
#include "instruments/iskra/IskraProtocol.h"
#include "measurement/OnlineChart.h"
#include "platform/Database.h"
#include "platform/DialogService.h"
#include "platform/VbRuntime.h"
#include "store/ProjectKeys.h"
#include "support/DemoProject.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"
#include "support/TestEnv.h"

namespace demo_project_test {

class DemoProjectTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    InitProgramInfo();
    NewProjectData();
  }
};

// Every set of a demo project holds the derived values, the machine's
// operating point and the running energies an online run stores, under a
// load that changes from almost none to a slight overload of the machine
// that is the project's own.
TEST_F(DemoProjectTest, SetsCarryDerivedMachineValuesAndEnergiesOfAShippedMachine) {
  const QString file = path(QStringLiteral("demo.MDB"));
  const int count = 70;
  ASSERT_EQ(MakeDemoProject(file, count, QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB")),
            QString());
  for (const auto& b : boxes.shown) ADD_FAILURE() << b.text.toStdString();

  auto d = db::Database::open(file, db::Database::Mode::ReadOnly);
  ASSERT_TRUE(d);
  auto motor = d->prepareUncached(QStringLiteral(
      "SELECT \"Hersteller\", \"Polpaarzahl\", \"Pmech\", \"n\" FROM \"Motor\" WHERE \"set_ID\" = 1"));
  ASSERT_TRUE(motor && motor->next()) << "no machine in the project";
  EXPECT_FALSE(motor->value(0).toString().isEmpty());
  EXPECT_EQ(motor->value(1).toInt(), 2);
  EXPECT_DOUBLE_EQ(motor->value(2).toDouble(), 5.5);
  const double ratedPmech = 5500, ratedSpeed = motor->value(3).toDouble();

  auto q = d->prepareUncached(QStringLiteral(
      "SELECT s.\"Set\", s.\"U sum\", s.\"I sum\", s.\"P sum\", c.\"S sum\", c.\"Q sum\", c.\"cosphi sum\", "
      "c.\"n\", c.\"M\", c.\"Pmech\", c.\"eta\", c.\"Wp\", c.\"Wq\", c.\"Method\", s.\"Edit\", "
      "strftime('%s', s.\"Time\"), s.\"Time\" || '' "
      "FROM \"SampledValues\" s JOIN \"ComputedValues\" c ON c.\"Set\" = s.\"Set\" ORDER BY s.\"Set\""));
  ASSERT_TRUE(q);
  int sets = 0;
  double minPmech = 1e9, maxPmech = 0, sumP = 0, lastWp = 0, lastWq = 0;
  qlonglong lastStamp = 0;
  QString firstTime, lastTime;
  while (q->next()) {
    ++sets;
    const int set = q->value(0).toInt();
    const double U = q->value(1).toDouble(), I = q->value(2).toDouble(), P = q->value(3).toDouble();
    const double S = q->value(4).toDouble(), Q = q->value(5).toDouble(), cosphi = q->value(6).toDouble();
    const double n = q->value(7).toDouble(), M = q->value(8).toDouble(), Pmech = q->value(9).toDouble();
    const double eta = q->value(10).toDouble();
    SCOPED_TRACE(set);
    EXPECT_EQ(set, sets);
    EXPECT_NEAR(S, std::sqrt(3.0) * U * I, 1e-6 * S);
    EXPECT_NEAR(S * S, P * P + Q * Q, 1e-6 * S * S);
    EXPECT_GT(Q, 0);
    EXPECT_GT(cosphi, 0.1);
    EXPECT_LT(cosphi, 1);
    EXPECT_GT(n, 0.95 * ratedSpeed);
    EXPECT_LT(n, 1500);
    EXPECT_GT(M, 0);
    EXPECT_GT(Pmech, 0);
    EXPECT_GT(eta, 0.3);
    EXPECT_LT(eta, 1);
    EXPECT_FALSE(q->value(13).toString().isEmpty());
    EXPECT_EQ(q->value(14).toInt(), 0);  // a valid measured set
    // Stamped a second apart, as at an interval of 1 s.
    const qlonglong stamp = q->value(15).toLongLong();
    if (set > 1) {
      EXPECT_EQ(stamp - lastStamp, 1);
    }
    lastStamp = stamp;
    if (set == 1) firstTime = q->value(16).toString();
    lastTime = q->value(16).toString();
    minPmech = std::min(minPmech, Pmech);
    maxPmech = std::max(maxPmech, Pmech);
    // The first sample of a series starts the energies at 0.
    if (set > 1) sumP += P;
    lastWp = q->value(11).toDouble();
    lastWq = q->value(12).toDouble();
  }
  EXPECT_EQ(sets, count);
  EXPECT_LT(minPmech, 0.25 * ratedPmech);
  EXPECT_GT(maxPmech, 1.0 * ratedPmech);
  EXPECT_LT(maxPmech, 1.3 * ratedPmech);
  EXPECT_NEAR(lastWp, sumP, 1e-6 * sumP);
  EXPECT_GT(lastWq, 0);
  q.reset();
  motor.reset();
  d.reset();

  // The project keeps the run's start, end and duration as page 6 shows them.
  auto& info = St().ProjectFileInfo;
  info.MeasureStart = info.MeasureEnd = 0;
  info.MeasureDurationText.clear();
  LoadProject(file);
  const QString stampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  EXPECT_EQ(vb::ToDateTime(info.MeasureStart).toString(stampFormat), firstTime);
  EXPECT_EQ(vb::ToDateTime(info.MeasureEnd).toString(stampFormat), lastTime);
  EXPECT_EQ(info.MeasureDurationText, FormatSeconds(count - 1, false));
  EXPECT_EQ(St().iNetConfIndex, 2);
}

// A chart 100 units high that keeps the height each line ends at.
class ChartHeights : public OnlineChartSurface {
 public:
  double ScaleWidth() const override { return 200; }
  double ScaleHeight() const override { return 100; }
  int32_t BackColour() const override { return 0xFFFFFF; }
  void Line(double, double, double, double y2, int32_t) override { y = y2; }
  void PSet(double, double, int32_t) override {}
  double y = -1;
};

// The program as it starts, with a project opened as the user opens one.
class PreparedProjectTest : public StartWithPagesFixture {
 protected:
  DialogRecorder dialogs;
};

// The project the simulated instrument is measured into, opened in the
// program: page 4's chart draws every U, I, f, P, S and Q that the
// instrument reads in that project's wiring over a whole load cycle inside
// the chart (none on its top edge, where a scale end too small puts them),
// the largest of each above a fifth of the height.
TEST_F(PreparedProjectTest, ChartOfPageFourHoldsTheSimulatedLoad) {
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  const QString motorDb = QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB");
  const QString file = path(QStringLiteral("online.MDB"));
  NewProjectData();
  ASSERT_EQ(MakeOnlineProject(file, 3, motorDb), QString());
  ProgramState& s = St();
  s.ProjectFlags.ProjectOpen = false;
  NewProjectData();
  dialogs.answerFile(file);
  Open_File(0, 0);
  ASSERT_TRUE(s.ProjectFlags.ProjectOpen);
  for (const auto& b : boxes.shown) ADD_FAILURE() << b.text.toStdString();
  EXPECT_EQ(s.MeasurementDevice, QString::fromUtf16(DevNameIskra_1b));
  EXPECT_EQ(s.ComPort, 3);
  UnloadAndOpenPage(4);
  ASSERT_TRUE(LoadedPageForm(4));

  std::vector<SetRecord> cycle;
  ASSERT_EQ(DemoLoadCycle(DemoLoadCycleSamples, motorDb, &cycle), QString());
  const std::pair<int, const char*> quantities[] = {{0, "U"}, {1, "I"}, {2, "f"}, {3, "P"}, {4, "S"}, {5, "Q"}};
  for (const auto& [code, name] : quantities) {
    SCOPED_TRACE(name);
    double highest = 100;
    for (size_t k = 0; k < cycle.size(); ++k) {
      const SetRecord& r = cycle[k];
      const IskraReadings m = IskraReadingsOf({r.U_sum, r.f_sum, r.P_sum, r.Q_sum}, iskra::Wiring1b);
      const double values[] = {m.U_LN[0], m.I[0], m.f, m.P[0], m.S[0], m.Q[0]};
      ChartHeights chart;
      s.OnlineSampleState.SampleCount = 1;
      PlotOnlineValueF4(chart, values[code], code, 1);
      ASSERT_GT(chart.y, 0) << "sample " << k + 1 << " (" << values[code] << ") on the top edge or not drawn; scale end "
                            << s.QuantityScale[code];
      highest = std::min(highest, chart.y);
    }
    EXPECT_LT(highest, 80) << "the curve stays in the lowest fifth; scale end " << s.QuantityScale[code];
  }
}

TEST_F(DemoProjectTest, MissingMotorDatabaseLeavesNoProject) {
  const QString file = path(QStringLiteral("demo.MDB"));
  EXPECT_FALSE(MakeDemoProject(file, 10, path(QStringLiteral("none.MDB"))).isEmpty());
  EXPECT_FALSE(QFile::exists(file));
}

}  // namespace demo_project_test
