// The cells of a set's row in the value grids: every column code with its
// rounding and prefix, the rating against the machine, and the operating
// point of the page's method.
#include <cmath>

#include "computation/MachineModel.h"
#include "core/ColumnOrder.h"
#include "core/PageWidgets.h"
#include "core/Start.h"
#include "machine/MachineTestUtil.h"
#include "measurement/GridRowCells.h"
#include "platform/SystemInfo.h"

// This file's names, kept apart from those of the other test files.
namespace grid_row_cells_test_file {

namespace {

class GridRowCellsTest : public MachineTest {
 protected:
  std::vector<QString> texts(const std::vector<ValueGridCell>& cells) {
    std::vector<QString> out;
    for (const auto& c : cells) out.push_back(c.text);
    return out;
  }
};

// Every column code of a row, with the rounding and prefix it takes.
TEST_F(GridRowCellsTest, RowCellsByColumnCode) {
  auto& s = St();
  s.iNetConfIndex = 4;
  SetRecord set;
  set.U_sum = 230.123;
  set.P_sum = 12345;
  set.f_sum = 49.987;
  set.cosphi_sum = -0.8765;
  set.phi_sum = 151.234;
  set.I_N = 0.0045;
  set.U_2 = 231.5;
  set.phi_3 = -12.346;
  set.Wp_plus = 7200;                // 2 Wh
  set.Wq_minus_rel = 3.6e8;          // 100 kWh
  set.Wp_abs = 3600;                 // a total: not shown
  set.t = 3725.4;
  const std::vector<int> codes = {0, 3, 2, 6, 11, 37, 17, 33, 14, 49, 38, ColSampleTime, ColTimeStamp};
  const std::vector<QString> want = {"230,123", "12,345k", "49,99", "-0,88", "151,23", "4,5m", "231,5",
                                     "-12,35",  "2",       "100k",  "",      "01:02:05", "01.02.2024 10:00:00"};
  EXPECT_EQ(texts(ValueGridRowCells(set, codes, 0, QStringLiteral("01.02.2024 10:00:00"))), want);
  // Under a "." locale only the separator changes.
  SetLocaleDecimalSeparatorForTests(QChar(u'.'));
  ReadDecimalSeparator();
  EXPECT_EQ(ValueGridRowCells(set, {0, 3}, 0, QString())[1].text, "12.345k");
  EXPECT_EQ(SetNumberText(7, 0), "7");
  EXPECT_EQ(SetNumberText(7, 255), "7*");
}

// In the machine configurations the row is rated against the machine: the
// "Modell" column shows the worst class of the values to its left, and n, M,
// Pmech and eta come from the operating point by the page's method, not from
// what was stored with the set.
TEST_F(GridRowCellsTest, MachineRowTakesModelQualityAndMethodOfThePage) {
  auto& s = St();
  s.iNetConfIndex = 2;
  s.MachineI = ExampleMotor();
  ComputeAsmModel();
  ASSERT_TRUE(s.MachineUsable);
  SetRecord set;
  set.U_sum = 400;
  set.I_sum = 8.5;
  set.f_sum = 50;
  set.P_sum = 4828.96;
  set.phi_sum = 34.9152;
  set.n = 9999;
  set.Method = QStringLiteral("V");
  const std::vector<int> codes = {ColModel, 0, ColModel, 7, ColMethod};
  std::vector<ValueGridCell> cells = ValueGridRowCells(set, codes, 1, QString());
  EXPECT_EQ(cells[0].text, "-");  // nothing rated to its left yet
  EXPECT_EQ(cells[1].colour, 49152);
  EXPECT_EQ(cells[2].text, "gut");
  EXPECT_EQ(cells[2].colour, 49152);
  EXPECT_EQ(cells[4].text, "P");
  ComputeAsmOperatingPoint(400, 8.5, 50, 4828.96, 34.9152, 1);
  const double nByP = s.AsmOperatingPoint.n;
  EXPECT_EQ(cells[3].text, GridNumberText(nByP, 1, 1, false));
  EXPECT_NE(cells[3].text, "9999");
  // The other method on the same set.
  cells = ValueGridRowCells(set, codes, 0, QString());
  EXPECT_EQ(cells[4].text, "V");
  ComputeAsmOperatingPoint(400, 8.5, 50, 4828.96, 34.9152, 0);
  EXPECT_EQ(cells[3].text, GridNumberText(s.AsmOperatingPoint.n, 1, 1, false));
  // A voltage 25 % off the rated one is "schlecht", in its colour.
  set.U_sum = 300;
  cells = ValueGridRowCells(set, codes, 1, QString());
  EXPECT_EQ(cells[1].colour, 192);
  EXPECT_EQ(cells[2].text, "schlecht");
  EXPECT_EQ(cells[2].colour, 192);
}

}  // namespace

}  // namespace grid_row_cells_test_file
