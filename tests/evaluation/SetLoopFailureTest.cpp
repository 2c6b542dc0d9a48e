// A loop over sets reports a failure that repeats with every set once: a
// configuration key that does not match the value tables (as another tool
// may leave it) gives one warning per command, with the number of further
// failures, never one box per set.
#include <QFile>

#include "core/Start.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ExportFile.h"
#include "evaluation/GraphProjectRig.h"
#include "platform/RecordingPrintDevice.h"
#include "printing/ReportDrivers.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace set_loop_failure_test_file {

namespace {

constexpr int kSets = 60;

class SetLoopFailureTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
    // Value tables of the single-phase net under the key of the machine
    // configuration: every set lacks the column "n".
    graphrig::MakeProject(path(QStringLiteral("Fremd.MDB")), kSets, 0);
    St().iNetConfIndex = 2;
    St().SetViewState.SetCount = kSets;
    boxes.clear();
  }

  // The one warning of a command: the read failure of the first set, and
  // how many further ones were not shown.
  void expectOneWarning(const char* command) {
    ASSERT_EQ(boxes.shown.size(), 1u) << command << ": " << boxes.lastText().toStdString();
    const QString text = boxes.lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kann Datei nicht lesen!\r") + St().ProjectPath +
                                QStringLiteral("\rDie Spalte \"n\" ist nicht vorhanden.")))
        << command << ": " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Weitere Fehler bei anderen Datensätzen: ")))
        << command << ": " << text.toStdString();
    boxes.clear();
  }
};

TEST_F(SetLoopFailureTest, EachLoopOverSetsShowsOneWarningForAFailureOfEverySet) {
  EvaluateAllSets();
  expectOneWarning("evaluation");
  EXPECT_EQ(St().SkippedSetCount, kSets);
  EXPECT_GE(St().ErrorCounters.DbErrorCount, kSets);  // every failure still counts

  St().ExportParts[0] = 1;
  St().ExportParts[1] = 0;
  ExportEvaluationText(path(QStringLiteral("export.txt")));
  expectOneWarning("export");

  for (int32_t& k : St().PrintIt) k = 0;
  St().PrintIt[3] = St().PrintIt[4] = 1;  // the value tables
  St().StartAtSet = 1;
  St().StopAtSet = kSets;
  RecordingPrintDevice device;
  PrintReportJob(device);
  expectOneWarning("print");

  RecalcEnergiesAllSets();
  expectOneWarning("energies");
}

// Failures inside nested batches wait for the outermost; a single failure is
// shown as it is, without a count.
TEST_F(SetLoopFailureTest, NestedBatchesReportOnceAtTheOutermostEnd) {
  const QString file = St().ProjectPath;
  {
    StoreFailureBatch outer;
    {
      StoreFailureBatch inner;
      ReportStoreFailure(5, QStringLiteral("Erster Grund"));
    }
    EXPECT_TRUE(boxes.shown.empty());
    ReportStoreFailure(4, QStringLiteral("Zweiter Grund"));
    ReportStoreFailure(4, QStringLiteral("Dritter Grund"));
    EXPECT_TRUE(boxes.shown.empty());
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(),
            QStringLiteral("Kann Datei nicht lesen!\r") + file + QStringLiteral("\rErster Grund.\rWeitere Fehler bei anderen Datensätzen: 2 "
                           "(nicht einzeln gemeldet)."));
  boxes.clear();
  {
    StoreFailureBatch once;
    ReportStoreFailure(5, QStringLiteral("Einziger Grund"));
  }
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.lastText(), QStringLiteral("Kann Datei nicht lesen!\r") + file + QStringLiteral("\rEinziger Grund."));
  boxes.clear();
  ReportStoreFailure(5, QStringLiteral("Ohne Schleife"));
  EXPECT_EQ(boxes.shown.size(), 1u);  // outside a loop: at once
}

}  // namespace

}  // namespace set_loop_failure_test_file
