// Page 4's value grid while a run measures the simulated ISKRA instrument
// and the user changes the main window's size, in the program as it starts:
// a grid that showed the newest sets (or was not yet full) shows the newest
// sets after the resize, whether the resize gave it fewer or more rows, also
// after several resizes in a row and after a maximise and its undo, and the
// sets read afterwards come into view; a grid the user scrolled away from
// the end keeps its first set through the same resizes and samples.
#include <QApplication>
#include <QScrollBar>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "platform/DialogService.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TabStrip.h"
#include "store/SetGridPaging.h"
#include "support/InstrumentSetUp.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace online_grid_resize_test_file {

namespace {

const QSize kLarge(1024, 740);
const QSize kSmall(801, 600);

void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

class OnlineGridResizeTest : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    if (f4 && f4->Timer1->isActive()) {
      f4->cmdSTART->click();
      RunEventsUntil([this] { return !f4->Timer1->isActive(); });
    }
    StartWithPagesFixture::TearDown();
  }

  // The program started in a window of kLarge, a new project whose
  // instrument (the simulated one-phase ISKRA) page 3's self-diagnosis has
  // identified, and page 4 shown on its tab of the chart and the grid.
  void StartOnPage4() {
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    main = Form1::Existing();
    main->showNormal();
    main->resize(kLarge);
    Settle();
    boxes.setDefault(MsgResult::No);
    ASSERT_NO_FATAL_FAILURE(
        instrument_set_up::NewProjectOnPage4(dialogs, path(QStringLiteral("Groesse")), sim, f4, boxes));
    ASSERT_TRUE(f4->isVisible());
    f4->tabPage->SelectTab(QStringLiteral("B"));
    Settle();
    ASSERT_TRUE(f4->flxvalues->isVisible());
  }

  // The window at size, and the rows the value grid holds then.
  int ResizeTo(const QSize& size) {
    main->resize(size);
    Settle();
    EXPECT_EQ(main->size(), size);
    return GridRows(0);
  }

  // The set numbers the value grid shows, top to bottom.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (int r = 0; r < f4->flxvalues->Rows(); ++r) out.push_back(f4->flxvalues->TextMatrix(r, 0).toInt());
    return out;
  }

  static std::vector<int> Run(int first, int count) {
    std::vector<int> out;
    for (int n = first; n < first + count; ++n) out.push_back(n);
    return out;
  }

  // The grid shows the newest sets, as many as it holds, the last one
  // wholly in view.
  void ExpectNewest(const std::string& when) {
    SCOPED_TRACE(when);
    const int count = St().SetViewState.SetCount, rows = GridRows(0);
    ASSERT_GT(count, 0);
    const int n = std::min(count, rows);
    EXPECT_EQ(Shown(), Run(count - n + 1, n)) << "of " << count << " sets in " << rows << " rows";
    if (f4->flxvalues->Rows() == n) {
      const QRect last = f4->flxvalues->visualRect(f4->flxvalues->model()->index(n - 1, 0));
      EXPECT_LE(last.bottom(), f4->flxvalues->viewport()->height() - 1) << "the last set is cut off";
    }
  }

  // The grid shows its rows from set first on.
  void ExpectFrom(int first, const std::string& when) {
    SCOPED_TRACE(when);
    const int count = St().SetViewState.SetCount, rows = GridRows(0);
    ASSERT_LE(first + rows - 1, count) << "the test scrolled too near the end";
    EXPECT_EQ(Shown(), Run(first, rows)) << "of " << count << " sets in " << rows << " rows";
  }

  // Runs the window's events until the run has read another set.
  void NextSet() {
    const int before = St().SetViewState.SetCount;
    ASSERT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount > before || !f4->Timer1->isActive(); }));
    ASSERT_TRUE(f4->Timer1->isActive()) << "the run ended: " << boxes.lastText().toStdString();
    Settle();
  }

  // Runs the window's events until the run has read `count` sets.
  void SetsRead(int count) {
    while (St().SetViewState.SetCount < count) ASSERT_NO_FATAL_FAILURE(NextSet());
  }

  // The resizes of a grid that follows or was scrolled away, each with the
  // check of what it shows after the resize and after the next set.
  void ResizeInTurn(const std::function<void(const std::string&)>& expect) {
    struct Step {
      const char* name;
      std::function<void()> run;
    };
    const int large = GridRows(0);
    const Step steps[] = {
        {"made smaller", [&] { EXPECT_LT(ResizeTo(kSmall), large); }},
        {"made larger", [&] { EXPECT_EQ(ResizeTo(kLarge), large); }},
        {"several resizes in a row",
         [&] {
           const int rows[] = {ResizeTo(QSize(900, 660)), ResizeTo(kSmall), ResizeTo(QSize(980, 720))};
           EXPECT_NE(rows[0], rows[1]);
         }},
        // (Without a window manager, as on a bare X server, a maximise
        // leaves the window as it is.)
        {"maximised",
         [&] {
           const int before = GridRows(0);
           const QSize size = main->size();
           main->showMaximized();
           Settle();
           if (main->size() != size) {
             EXPECT_NE(GridRows(0), before) << "the maximised window holds as many rows";
           }
         }},
        {"maximise undone",
         [&] {
           const int before = GridRows(0);
           const QSize size = main->size();
           main->showNormal();
           Settle();
           if (main->size() != size) {
             EXPECT_NE(GridRows(0), before) << "the window holds as many rows as maximised";
           }
         }},
    };
    for (const Step& step : steps) {
      step.run();
      expect(std::string("window ") + step.name);
      ASSERT_NO_FATAL_FAILURE(NextSet());
      expect(std::string("a set after the window was ") + step.name);
    }
    ResizeTo(kLarge);
  }

  Form1* main = nullptr;
  FormF4* f4 = nullptr;
  DialogRecorder dialogs;
  std::unique_ptr<SimInstrument> sim;
};

}  // namespace

TEST_F(OnlineGridResizeTest, TheNewestSetsStayInViewThroughResizesAndAFirstSetScrolledToStays) {
  ASSERT_NO_FATAL_FAILURE(StartOnPage4());
  const int small = ResizeTo(kSmall), large = ResizeTo(kLarge);
  ASSERT_GE(large, small + 2) << "the windows differ too little in rows";
  f4->cmdSTART->click();
  ASSERT_TRUE(f4->Timer1->isActive());

  // Not yet full in the large window, more sets than the small one holds.
  ASSERT_NO_FATAL_FAILURE(SetsRead(small + 1));
  ExpectNewest("a grid not yet full");
  ResizeTo(kSmall);
  ExpectNewest("a grid not yet full made smaller");
  ASSERT_NO_FATAL_FAILURE(NextSet());
  ExpectNewest("a set after a grid not yet full was made smaller");
  ResizeTo(kLarge);
  ExpectNewest("made larger again");

  // Full in the large window, following the run.
  ASSERT_NO_FATAL_FAILURE(SetsRead(large + 2));
  ExpectNewest("a full grid");
  {
    SCOPED_TRACE("following the run");
    ResizeInTurn([&](const std::string& when) { ExpectNewest(when); });
  }

  // The user moves the grid up to its second set: it stays there.
  f4->ScrollFlex->setValue(2);
  Settle();
  ExpectFrom(2, "scrolled to the second set");
  {
    SCOPED_TRACE("scrolled away from the end");
    ResizeInTurn([&](const std::string& when) { ExpectFrom(2, when); });
  }
}

}  // namespace online_grid_resize_test_file
