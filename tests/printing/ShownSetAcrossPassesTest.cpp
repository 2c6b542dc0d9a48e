// The passes over all sets (evaluation, export, printing, the graph, the
// simulation, the whole measuring time) while page 6 shows a set: each reads
// the sets into its own record, so the shown set and its time text stay in
// the set buffer, and each pass still sees every set's own values and time.
#include <QFile>
#include <optional>

#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/ProgSettings.h"
#include "evaluation/Evaluation.h"
#include "evaluation/EvaluationDialogs.h"
#include "evaluation/ExportFile.h"
#include "evaluation/GraphDrawing.h"
#include "evaluation/GraphPage.h"
#include "evaluation/GraphProjectRig.h"
#include "evaluation/ui/FormF6.h"
#include "machine/MachineTestUtil.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/PrintPrimitives.h"
#include "printing/ReportDiagrams.h"
#include "printing/ValueTables.h"
#include "simulation/Simulation.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"
#include "store/SimulatedValues.h"
#include "support/MainWindowRig.h"

// This file's names, kept apart from those of the other test files.
namespace shown_set_across_passes_test_file {

namespace {

constexpr int kSets = 12;
constexpr int kShown = 7;

class ShownSetAcrossPassesTest : public MainWindowFixture<KorvTest> {
 protected:
  // A machine project (configuration 2) whose sets carry their own time
  // stamps, one second apart.
  void makeProject() {
    graphrig::MakeProject(path(QStringLiteral("PASSES.MDB")), kSets, 2, [](SetRecord& r, int k) {
      r.n = 1440 + k;
      r.M = 20 + k;
      r.Pmech = 3000 + 10 * k;
      r.eta = 0.8;
      r.Method = QStringLiteral("V");
    });
    auto& s = St();
    ASSERT_TRUE(OpenProjectDbChecked());
    ASSERT_TRUE(s.ProjectDb->execute(QStringLiteral(
        "UPDATE \"SampledValues\" SET \"Time\" = datetime('2026-12-16 10:00:00', '+' || \"Set\" || ' seconds')")));
    CloseProjectDbChecked();
    s.SetViewState.SetCount = kSets;
    s.EvaluationValid = 0;
  }
  // The time text of set n as the pages show it.
  static QString timeOf(int n) {
    const int32_t current = St().SetViewState.CurrentSet;
    St().SetViewState.CurrentSet = n;
    EXPECT_TRUE(ReadCurrentSet());
    St().SetViewState.CurrentSet = current;
    return St().CurrentSetTimeText;
  }
  static std::vector<QVariant> fields(const SetRecord& r) {
    std::vector<QVariant> out;
    for (const QString& c : SetReadColumns(St().iNetConfIndex)) out.push_back(SetFieldValue(r, c));
    return out;
  }
  static QStringList printedTexts(const RecordingPrintDevice& d) {
    QStringList out;
    for (const PrintCall& c : d.Calls())
      if (c.kind == PrintCall::Kind::Text) out << c.text;
    return out;
  }
};

TEST_F(ShownSetAcrossPassesTest, EveryPassLeavesTheShownSetInTheBuffer) {
  makeProject();
  const QString third = timeOf(3), last = timeOf(kSets);
  ASSERT_FALSE(third.isEmpty());
  ASSERT_NE(third, last);

  auto& s = St();
  s.SetViewState.CurrentSet = kShown;
  FormF6 page;
  page.InitPage(1);
  ASSERT_TRUE(ReadCurrentSet());  // the page's set in the buffer
  const std::vector<QVariant> shown = fields(s.SetViewState.SetBuffer);
  const QString shownTime = s.CurrentSetTimeText;
  ASSERT_EQ(s.SetViewState.SetBuffer.U_sum, 230 + kShown);
  ASSERT_EQ(s.SetViewState.LastReadSet, kShown);
  auto expectShownSetKept = [&](const char* pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(fields(s.SetViewState.SetBuffer), shown);
    EXPECT_EQ(s.CurrentSetTimeText, shownTime);
    EXPECT_EQ(s.SetViewState.LastReadSet, kShown);
    EXPECT_EQ(s.SetViewState.CurrentSet, kShown);
  };

  s.EvaluationValid = 0;
  EvaluateAllSets();
  EXPECT_EQ(s.EvaluatedSetCount, kSets);
  EXPECT_EQ(s.GlobalExtremes.Max[0].Value, 230 + kSets);  // U of the last set
  expectShownSetKept("evaluation");

  s.ExportParts[0] = 1;
  s.ExportParts[1] = 1;
  const QString file = path(QStringLiteral("out.xls"));
  ASSERT_TRUE(ExportEvaluationText(file));
  QFile exported(file);
  ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(exported.readAll());
  EXPECT_TRUE(text.contains(third)) << text.toStdString();
  EXPECT_TRUE(text.contains(last));
  expectShownSetKept("export");

  {
    RecordingPrintDevice d;
    ReportPrinter p(d);
    ASSERT_TRUE(PrintValueTable(p, QStringLiteral("Werte"), {ValueColumnTimeStamp, 0}, 1, kSets, QString()));
    const QStringList texts = printedTexts(d);
    EXPECT_TRUE(texts.contains(third));
    EXPECT_TRUE(texts.contains(last));
    EXPECT_TRUE(texts.contains(QStringLiteral("233")));  // U of set 3
    EXPECT_TRUE(PrintDiagrams(p, 1));
  }
  expectShownSetKept("printing");

  s.EvaluationValid = 0;
  std::optional<GatheredGraphCurves> gathered;
  ASSERT_TRUE(PrepareGraphPage(&gathered, 400));
  expectShownSetKept("graph page with the evaluation");
  const GraphLayout layout = LayoutGraph(1, kSets, 0, 1, kSets);
  graphrig::ShowOnly({0});
  const GraphCurves curves = ReadGraphCurves(layout, GraphLegendCodes(s.ColumnOrder), 400);
  EXPECT_FALSE(curves.curves.empty());
  expectShownSetKept("graph");

  s.bASMSim = true;
  s.MachineII = ExampleMotor();
  s.MachineII.M = 26.5;
  SimulateAllSets();
  ASSERT_TRUE(OpenProjectDbChecked());
  EXPECT_EQ(ReadSimulatedSet(kSets), SimulatedRead::Read);
  EXPECT_EQ(s.SimulatedSet.t, kSets - 1);  // t of its measured set
  CloseProjectDbChecked();
  expectShownSetKept("simulation");

  const std::optional<double> whole = WholeMeasurementSeconds();
  ASSERT_TRUE(whole);
  EXPECT_EQ(*whole, kSets);  // the last set's t plus one interval
  expectShownSetKept("whole measuring time");
  EXPECT_EQ(s.ErrorCounters.DbErrorCount, 0);
}

}  // namespace

}  // namespace shown_set_across_passes_test_file
