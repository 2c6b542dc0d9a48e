// The main window resized while a long operation's flush waits for the disk
// beside the window: the window has its turns, but page 6's value table is
// not fitted to the new height inside them (its refit reads the sets); it is
// fitted once, right after the operation.
#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "app/ui/Form1.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "evaluation/ui/FormF6.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "store/SetGridPaging.h"
#include "support/RunEvents.h"
#include "support/StartRig.h"

// This file's names, kept apart from those of the other test files.
namespace wait_refit_test_file {

namespace {

std::thread::id windowThread;
std::atomic<bool> resized{false};
std::atomic<int> heldCalls{0}, callsThatHeldTheWindow{0};

// A call beside the window waits until the window, in a turn, has been
// resized and has had a few more turns (10 s at most, then the test fails).
void HoldUntilResized(DiskCallKind, int) {
  if (std::this_thread::get_id() == windowThread || resized) return;
  ++heldCalls;
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!resized) {
    if (std::chrono::steady_clock::now() > guard) {
      ++callsThatHeldTheWindow;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

class WaitRefitTest : public StartWithPagesFixture {
 protected:
  DialogRecorder dialogs;
};

}  // namespace

// Page 6 of a demo project, the window tall; the export ("Excel/ASCII
// Export", a long operation) flushes its file beside the window, and while
// that flush waits the window is made smaller in a turn. The table's rows
// stay as they were through every later turn of the wait, and the table
// fits the smaller window once the export is over.
TEST_F(WaitRefitTest, AResizeDuringALongOperationsFlushFitsThePageOnceAfterIt) {
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  ASSERT_NO_FATAL_FAILURE(openDemoProject(60, dialogs, boxes));
  QWidget* top = Form1::Existing();
  ASSERT_NE(top, nullptr);
  top->resize(1024, 950);
  top->show();
  UnloadAndOpenPage(6);
  auto* f6 = LoadedPage<FormF6>(6);
  ASSERT_NE(f6, nullptr);
  ASSERT_TRUE(RunEventsUntil([&] { return GridRows(2) > 0; }));
  const int32_t rowsTall = GridRows(2);

  windowThread = std::this_thread::get_id();
  resized = false;
  heldCalls = callsThatHeldTheWindow = 0;
  int turnsAfterResize = 0;
  std::vector<int32_t> rowsInTurns;
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    if (!DiskCallPending()) return;
    if (top->height() != 700) {
      top->resize(1024, 700);
      return;
    }
    rowsInTurns.push_back(GridRows(2));
    if (++turnsAfterResize >= 5) resized = true;
  });
  turn.start();
  dialogs.answerFile(path(QStringLiteral("Export.xls")));
  SetDiskCallObserverForTests(&HoldUntilResized);
  f6->cmdExcel_Click();
  SetDiskCallObserverForTests(nullptr);
  turn.stop();

  EXPECT_EQ(callsThatHeldTheWindow, 0);
  ASSERT_GT(heldCalls, 0) << "no flush waited beside the window";
  ASSERT_TRUE(resized) << "no turn came during the flush";
  for (const int32_t rows : rowsInTurns) EXPECT_EQ(rows, rowsTall) << "the page was fitted inside the wait";
  EXPECT_TRUE(RunEventsUntil([&] { return GridRows(2) != rowsTall; })) << "the page was not fitted after the wait";
  EXPECT_LT(GridRows(2), rowsTall);
  EXPECT_FALSE(ExchangeRunning());
}

}  // namespace wait_refit_test_file
