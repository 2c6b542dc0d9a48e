// The tabular evaluation page without widgets: its tabs per configuration,
// the cells of a value-table row, the export-part rule and the label texts.
#include "evaluation/EvaluationPage.h"

#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/ProgSettings.h"
#include "core/Start.h"
#include "machine/MachineTestUtil.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace evaluation_page_test_file {

namespace {

class EvaluationPageTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    InitDefaults();
  }
};

TEST_F(EvaluationPageTest, TabsPerConfiguration) {
  const QStringList three = {"A", "B", "C"}, five = {"A", "B", "C", "D", "E"};
  const QStringList expected[7] = {three, three, five, three, three, five, {"A", "B"}};
  for (int conf = 0; conf < 7; ++conf) EXPECT_EQ(EvaluationPageTabKeys(conf), expected[conf]) << conf;
}

// A stored machine set shows its own n, M, Pmech and eta (no operating point
// is computed again), the project's method letter, and the "Modell" class of
// the cells to its left only: first in the row it is "-" in black.
TEST_F(EvaluationPageTest, RowCellsShowStoredValuesAndTheClassOfTheCellsToTheLeft) {
  auto& s = St();
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(s.MachineUsable);
  s.iNetConfIndex = 2;
  s.iCalcMethod = 1;
  SetRecord set;
  set.U_sum = 231;  // far below the rated 400 V: "schlecht"
  set.I_sum = 8.5;
  set.f_sum = 50;
  set.P_sum = 4800;
  set.phi_sum = 34.9;
  set.n = 1234;
  set.eta = 0.5;
  const std::vector<int> codes = {ColModel, 0, ColModel, 7, 10, ColMethod};
  const std::vector<ValueGridCell> cells = ValueTableRowCells(set, codes, QString());
  ASSERT_EQ(cells.size(), codes.size());
  EXPECT_EQ(cells[0].text, "-");
  EXPECT_EQ(cells[0].colour, 0);
  EXPECT_EQ(cells[2].text, "schlecht");
  EXPECT_EQ(cells[2].colour, 192);
  EXPECT_EQ(cells[3].text, "1234");
  EXPECT_EQ(cells[4].text, "0,5");
  EXPECT_EQ(cells[5].text, "P");
}

TEST_F(EvaluationPageTest, TheLastChosenExportPartStaysChosen) {
  auto& s = St();
  s.ExportParts[0] = 1;
  s.ExportParts[1] = 0;
  s.ProjectFlags.ProjectModified = false;
  EXPECT_TRUE(ExportPartClicked(1, true));
  EXPECT_TRUE(s.ProjectFlags.ProjectModified);
  EXPECT_FALSE(ExportPartClicked(0, false));
  // Unchecking the last one is undone.
  EXPECT_TRUE(ExportPartClicked(1, false));
  EXPECT_EQ(s.ExportParts[0], 0);
  EXPECT_EQ(s.ExportParts[1], 1);
  // A project that chose neither exports the value table.
  s.ExportParts[1] = 0;
  EnsureAnExportPart();
  EXPECT_EQ(s.ExportParts[0], 1);
}

TEST_F(EvaluationPageTest, LabelTexts) {
  EXPECT_EQ(TimeWindowLabelText(), "Zeitfenster: 00:15:00");
  EXPECT_EQ(CyclesLabelText(QStringLiteral("Anzahl der Zyklen: ")), "Anzahl der Zyklen:10");
  // The label is refreshed from its own caption.
  St().ProgramSettings->setCycles(3);
  EXPECT_EQ(CyclesLabelText(QStringLiteral("Anzahl der Zyklen:10")), "Anzahl der Zyklen:3");
  St().ProgramSettings->setTWindowSelection(1);
  St().ProgramSettings->setTWindowFactor(2.5);
  EXPECT_EQ(TimeWindowLabelText(), "Zeitfenster: 2,5 * Tth");
}

}  // namespace

}  // namespace evaluation_page_test_file
