// Page 4's schedule grid: laid out and filled from the schedule at the page
// set-up, the row of the series to be measured highlighted, and a click on
// another row changing nothing.
#include <QDateTime>
#include <QLabel>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "measurement/OnlineRun.h"
#include "core/TimeSchedule.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF4.h"
#include "platform/ui/Grid.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace time_grid_ui_test_file {

namespace {

class TimeGridUiTest : public KorvTest {
 protected:
  void SetUp() override {
    KorvTest::SetUp();
    St().TimeSchedule = std::make_unique<clsTimeSchedule>();
  }
  QStringList Row(const KGrid& g, int r) {
    QStringList out;
    for (int c = 0; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  int Selected(const KGrid& g) {
    const auto rows = g.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
  }
};

TEST_F(TimeGridUiTest, DefaultScheduleShowsOneManualRowHighlighted) {
  FormF4 page;
  page.InitPage(1);
  const KGrid& g = *page.flxTimeControl;
  ASSERT_EQ(g.Rows(), 2);
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_EQ(Row(g, 0), QStringList({"", "Startzeit", "Endzeit", "Dauer"}));
  EXPECT_EQ(Row(g, 1), QStringList({"1", "Manuell", "Manuell", ""}));
  EXPECT_EQ(Selected(g), 1);
  EXPECT_TRUE(page.picTimer->isHidden());
  EXPECT_EQ(page.lblScheduledMeasurements->text(), QStringLiteral("Geplante Messreihen"));
}

TEST_F(TimeGridUiTest, NextValidSeriesIsHighlightedAndAClickChangesNothing) {
  const vb::Date now = vb::Now();
  const auto in = [now](double s) { return AddSeconds(now, s); };
  St().TimeSchedule->Series = {{StartTimed, StopTimed, in(-7200), in(-3600), 0},
                               {StartTimed, StopTimed, in(3600), in(7200), 0}};
  FormF4 page;
  page.InitPage(1);
  KGrid& g = *page.flxTimeControl;
  ASSERT_EQ(g.Rows(), 3);
  EXPECT_EQ(St().TimeSchedule->CurrentSet, 1);
  EXPECT_EQ(Selected(g), 2);
  EXPECT_FALSE(page.picTimer->isHidden());
  g.selectRow(1);
  emit g.cellClicked(1, 1);
  EXPECT_EQ(St().TimeSchedule->CurrentSet, 1);
  EXPECT_EQ(Selected(g), 2);
}

}  // namespace

}  // namespace time_grid_ui_test_file
