// Page 9's two lists keep their fixed caption row at the top: moved to the
// bottom, the captions are drawn as before and every row below them as in
// the list that shows all its rows, and a click on a caption switches
// nothing (it did not before the move), while a click on a switch below
// switches the part or quantity of the row drawn there, in the program as a
// user runs it with a three-phase project of several thousand sets (whose
// many quantities make the list of diagrams longer than the page) in a main
// window of 800 x 600.
#include <QScrollBar>
#include <string>
#include <vector>

#include "core/ProgramState.h"
#include "platform/ui/Grid.h"
#include "printing/ui/FormF9.h"
#include "support/FixedCellsRig.h"
#include "evaluation/GraphProjectRig.h"
#include "store/ProjectKeys.h"

// This file's names, kept apart from those of the other test files.
namespace fixed_cells_page9_test_file {

namespace {

using namespace fixed_cell_shots;

class FixedCellsPage9 : public FixedCellsFixture {};

// Every switch of page 9: the report's parts, the quantities printed and
// those shown.
std::vector<int32_t> Switches() {
  const auto& s = St();
  std::vector<int32_t> out(std::begin(s.PrintIt), std::end(s.PrintIt));
  out.insert(out.end(), std::begin(s.QuantityPrinted), std::end(s.QuantityPrinted));
  out.insert(out.end(), std::begin(s.QuantityVisible), std::end(s.QuantityVisible));
  return out;
}

// The switch a click on cell (r, c) of a list turns: its index in Switches().
int SwitchOf(const FormF9& f9, const KGrid* g, int r, int c) {
  const auto& s = St();
  const int parts = int(std::size(s.PrintIt)), quantities = int(std::size(s.QuantityPrinted));
  if (g == f9.flxPrint) return c == 1 && r >= 1 ? int(g->RowData(r)) : -1;
  if (r == 1 && (c == 1 || c == 2)) return int(g->ColData(c));
  if (r >= 3 && (c == 1 || c == 2)) return parts + (c == 1 ? 0 : quantities) + int(g->RowData(r));
  return -1;
}

// The switches that differ between two states, "" when none.
std::string Changed(const std::vector<int32_t>& from, const std::vector<int32_t>& to) {
  std::string out;
  for (size_t i = 0; i < from.size() && i < to.size(); ++i)
    if (from[i] != to[i]) out += " switch " + std::to_string(i) + ": " + std::to_string(from[i]) + " to " + std::to_string(to[i]);
  return out;
}

}  // namespace

TEST_F(FixedCellsPage9, ListCaptionsStayOnTop) {
  ASSERT_NO_FATAL_FAILURE(startSmall());
  // Configuration 4: three phases with their own quantities, the neutral
  // current and the counter energies; stored with its column order.
  const QString file = path(QStringLiteral("Phases.MDB"));
  NewProjectData();
  graphrig::MakeProject(file, kSets, 4, [](SetRecord& r, int k) {
    r.U_1 = r.U_2 = r.U_3 = 231.5, r.I_1 = r.I_2 = r.I_3 = 1.25 + k % 7, r.P_1 = r.P_2 = r.P_3 = 333.3 * (k % 11);
  });
  ASSERT_FALSE(HasFatalFailure());
  SaveProjectSettings();
  ASSERT_NO_FATAL_FAILURE(openFile(file));
  ASSERT_EQ(St().iNetConfIndex, 4);
  FormF9* f9 = open<FormF9>(9);
  ASSERT_TRUE(f9);
  int scrolled = 0;
  for (KGrid* g : {f9->flxPrint, f9->flxPrintDiagrams}) {
    const std::string name = g->objectName().toStdString();
    SCOPED_TRACE(name);
    ASSERT_TRUE(g->isVisible());
    ASSERT_EQ(g->FixedRows(), 1);
    ASSERT_EQ(g->FixedCols(), 0);
    if (!Scrolls(g, Qt::Vertical)) continue;
    ++scrolled;
    ASSERT_TRUE(CheckFixedCells(g, name));

    const Reference ref = TakeReference(g, name);
    const QPoint captions[] = {CellPoint(g, 0, 1), CellPoint(g, 0, 2)};
    // The switch of the last row shown whole: below the captions after the
    // move as well.
    const QPoint below = CellPoint(g, g->FixedRows() + 1, 1);
    for (bool moved : {false, true}) {
      SCOPED_TRACE(moved ? "at the bottom" : "unmoved");
      if (moved) ToEnd(g, Qt::Vertical);
      const int down = g->verticalScrollBar()->value();
      const Cells shown = ExpectCellsAsReference(g, ref, name);
      const bool modified = St().ProjectFlags.ProjectModified;
      const std::vector<int32_t> before = Switches();
      for (const QPoint& p : captions) {
        EXPECT_EQ(ClickAt(g, p, Qt::LeftButton), g->viewport());
        EXPECT_EQ(Changed(before, Switches()), "") << "a click on a caption switches nothing";
        EXPECT_EQ(St().ProjectFlags.ProjectModified, modified);
      }
      const auto [r, c] = CellUnder(g, below, shown);
      const int which = SwitchOf(*f9, g, r, c);
      if (which >= 0) {
        EXPECT_EQ(ClickAt(g, below, Qt::LeftButton), g->viewport());
        std::vector<int32_t> want = before;
        want[size_t(which)] = before[size_t(which)] == 1 ? 0 : 1;
        EXPECT_EQ(Changed(want, Switches()), "") << "the switch of row " << r << ", column " << c;
        EXPECT_EQ(ClickAt(g, below, Qt::LeftButton), g->viewport());
        EXPECT_EQ(Changed(before, Switches()), "");
      }
      EXPECT_EQ(g->verticalScrollBar()->value(), down) << "the list stays where it was moved";
      St().ProjectFlags.ProjectModified = modified;
    }
    Home(g);
  }
  EXPECT_GT(scrolled, 0) << "neither list is longer than the page";
}

}  // namespace fixed_cells_page9_test_file
