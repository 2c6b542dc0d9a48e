// Page 8's legend grid keeps its fixed caption row: moved to the far right,
// each caption stands over its own column's legend and scale, drawn as in the
// grid that shows all its columns, and the caption row and the legend react
// to the mouse as before the move (the hint and the column order dialog over
// the captions, the legend's click showing or hiding the curve of the column
// under the mouse), in the program as a user runs it with the demo project of
// several thousand sets in a main window of 800 x 600.
#include <QScrollBar>
#include <string>
#include <vector>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "evaluation/ui/FormF8.h"
#include "evaluation/ui/FormH3.h"
#include "platform/ui/Grid.h"
#include "support/FixedCellsRig.h"
#include "support/ModalDialog.h"

// This file's names, kept apart from those of the other test files.
namespace fixed_cells_page8_test_file {

namespace {

using namespace fixed_cell_shots;

class FixedCellsPage8 : public FixedCellsFixture {};

std::vector<int32_t> Visible() {
  const auto& v = St().QuantityVisible;
  return std::vector<int32_t>(std::begin(v), std::end(v));
}

// The quantities whose curves are shown otherwise in to than in from, "" when none.
std::string Changed(const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
  std::string out;
  for (size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i] != to[i]) out += " quantity " + std::to_string(i) + ": " + std::to_string(from[i]) + " to " + std::to_string(to[i]);
  return out;
}

}  // namespace

TEST_F(FixedCellsPage8, LegendCaptionsStayOverTheirColumns) {
  ASSERT_NO_FATAL_FAILURE(startOnDemo());
  FormF8* f8 = open<FormF8>(8);
  ASSERT_TRUE(f8);
  KGrid* g = f8->flxInfo;
  ASSERT_TRUE(g->isVisible());
  ASSERT_TRUE(g->isEnabled());
  ASSERT_EQ(g->FixedRows(), 1);
  ASSERT_EQ(g->FixedCols(), 0);
  ASSERT_TRUE(Scrolls(g, Qt::Horizontal)) << "the legend of the demo's quantities is wider than the page";
  ASSERT_TRUE(CheckFixedCells(g, "flxInfo"));

  const QString hint = LT(u"GraphHelpTexts", 66);
  const Reference ref = TakeReference(g, "flxInfo");
  // Points over the second caption and the legend below it.
  const QPoint caption = CellPoint(g, 0, 1), legend = CellPoint(g, 1, 1);
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "at the far right" : "unmoved");
    if (moved) ToEnd(g, Qt::Horizontal);
    const int across = g->horizontalScrollBar()->value();
    const Cells shown = ExpectCellsAsReference(g, ref, "flxInfo");
    const bool modified = St().ProjectFlags.ProjectModified;
    const std::vector<int32_t> before = Visible();
    EXPECT_EQ(MoveTo(g, caption), g->viewport());
    EXPECT_EQ(g->toolTip(), hint);
    {
      WhenShown<FormH3> order([](FormH3& d) { d.cmdCancel_Click(); });
      EXPECT_EQ(ClickAt(g, caption, Qt::RightButton), g->viewport());
      EXPECT_TRUE(order.seen()) << "the right button over a caption opens the column order";
      activate(g->window());
    }
    // The left button on a caption changes nothing.
    EXPECT_EQ(ClickAt(g, caption, Qt::LeftButton), g->viewport());
    EXPECT_EQ(Changed(before, Visible()), "");
    EXPECT_EQ(St().ProjectFlags.ProjectModified, modified);
    // On the legend it switches the curve of the column under the mouse.
    const auto [r, c] = CellUnder(g, legend, shown);
    ASSERT_EQ(r, 1);
    const int code = int(g->ColData(c));
    ASSERT_TRUE(code >= 0 && code < int(before.size())) << c;
    EXPECT_EQ(ClickAt(g, legend, Qt::LeftButton), g->viewport());
    std::vector<int32_t> want = before;
    want[size_t(code)] = before[size_t(code)] == 1 ? 0 : 1;
    EXPECT_EQ(Changed(want, Visible()), "") << "the legend of column " << c;
    EXPECT_TRUE(St().ProjectFlags.ProjectModified);
    EXPECT_EQ(ClickAt(g, legend, Qt::LeftButton), g->viewport());
    EXPECT_EQ(Changed(before, Visible()), "");
    EXPECT_EQ(g->horizontalScrollBar()->value(), across) << "the legend stays where it was moved";
    St().ProjectFlags.ProjectModified = modified;
  }
  Home(g);
}

}  // namespace fixed_cells_page8_test_file
