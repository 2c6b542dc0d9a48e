// A user's session on a disk that takes long for every flush, shortening and
// removal of a commit. The program's own start-up builds the window; the
// keys and clicks come through the X server of a virtual display, made by
// xdotool while a commit's call waits for the disk (ctest entry
// slow_disk_session_under_xvfb): what the user does meanwhile is carried out
// after the commit, in its order, as if the program had simply waited.
// Nothing of it is dropped, no box goes up, a run goes on and stays in the
// user's hands. Offscreen the suite is skipped.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "instruments/PortChoice.h"
#include "measurement/ui/FormF1.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "platform/DiskWaits.h"
#include "platform/ui/Grid.h"
#include "store/ProjectDb.h"
#include "store/SetAccess.h"
#include "store/SetGridPaging.h"
#include "instruments/ui/PortBoxUi.h"
#include "support/InstrumentSetUp.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"
#include "support/XInput.h"

// This file's names, kept apart from those of the other test files.
namespace slow_disk_session_test_file {

namespace {

using x_input::RunXdotool;
using x_input::TakeAllInput;
using x_input::TakeInputUntil;
using x_input::UnderX;

std::thread::id windowThread;

// The disk beside the window: every call takes callTime; the user's input
// armed for the next call (an xdotool command line) is made at its start,
// while the window waits for the commit.
struct SlowDisk {
  std::mutex lock;
  std::chrono::milliseconds callTime{0};
  std::vector<std::vector<std::string>> inputs;
  std::atomic<int> made{0};
  std::atomic<int> calls{0};

  void Arm(std::vector<std::string> input) {
    std::lock_guard<std::mutex> hold(lock);
    inputs.push_back(std::move(input));
  }
  bool Armed() {
    std::lock_guard<std::mutex> hold(lock);
    return !inputs.empty();
  }
};
SlowDisk* theDisk = nullptr;

void SlowCall(DiskCallKind, int) {
  if (std::this_thread::get_id() == windowThread || !theDisk) return;
  SlowDisk& d = *theDisk;
  ++d.calls;
  std::vector<std::string> input;
  {
    std::lock_guard<std::mutex> hold(d.lock);
    if (!d.inputs.empty()) {
      input = std::move(d.inputs.front());
      d.inputs.erase(d.inputs.begin());
    }
  }
  if (!input.empty()) {
    std::vector<const char*> args;
    for (const std::string& a : input) args.push_back(a.c_str());
    if (RunXdotool(args)) ++d.made;
  }
  std::this_thread::sleep_for(d.callTime);
}

std::string Number(int n) { return std::to_string(n); }

// The global point of `at` in w, as xdotool's mousemove takes it.
std::vector<std::string> MoveTo(const QWidget* w, QPoint at) {
  const QPoint g = w->mapToGlobal(at);
  return {"mousemove", "--sync", Number(g.x()), Number(g.y())};
}
std::vector<std::string> MoveToCentre(const QWidget* w) { return MoveTo(w, w->rect().center()); }
std::vector<std::string> MoveToCell(const KGrid* grid, int row, int col) {
  return MoveTo(grid->viewport(), grid->visualRect(grid->model()->index(row, col)).center());
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

int ColumnOf(KGrid* grid, int code) {
  for (int c = 1; c < grid->Cols(); ++c)
    if (grid->ColData(c) == code) return c;
  return -1;
}

SetRecord ReadStoredSet(int n) {
  SetRecord out;
  if (!OpenProjectDbChecked()) return out;
  if (ReadSet(n)) out = St().SetViewState.SetBuffer;
  CloseProjectDbChecked();
  return out;
}

class SlowDiskSession : public StartWithPagesFixture {
 protected:
  void SetUp() override {
    StartWithPagesFixture::SetUp();
    if (!UnderX()) GTEST_SKIP() << "the user's input comes through an X server (slow_disk_session_under_xvfb)";
    ASSERT_NO_FATAL_FAILURE(startProgram(false));
    windowThread = std::this_thread::get_id();
    theDisk = &disk;
  }

  void TearDown() override {
    SetDiskCallObserverForTests(nullptr);
    theDisk = nullptr;
    if (f4 && f4->Online->Run().Active()) {
      f4->cmdSTART->click();
      EXPECT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); }));
    }
    StartWithPagesFixture::TearDown();
  }

  // The main window shown, active and with the keyboard's focus, as the
  // user has it.
  void ReadyTheUser() {
    QWidget* top = Form1::Existing();
    ASSERT_NE(top, nullptr);
    top->show();
    top->raise();
    ASSERT_TRUE(RunEventsUntil([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
    const std::string id = Number(int(top->winId()));
    ASSERT_TRUE(RunXdotool({"windowfocus", "--sync", id.c_str()}));
    ASSERT_TRUE(RunEventsUntil([&] { return top->isActiveWindow(); }));
    TakeAllInput();
  }

  // The slow disk from now on.
  void SlowDown(std::chrono::milliseconds perCall) {
    disk.callTime = perCall;
    SetDiskCallObserverForTests(&SlowCall);
  }

  // A new project measured from the simulated ISKRA ("1Ø2W (1b)") on page 4.
  void ReadyAMeasurement() {
    ASSERT_NO_FATAL_FAILURE(
        instrument_set_up::NewProjectOnPage4(dialogs, path(QStringLiteral("Messung")), sim, f4, boxes));
    // A sample a second; the run takes the interval as it starts.
    St().Interval = 1;
    boxes.clear();
  }

  SlowDisk disk;
  DialogRecorder dialogs;
  std::unique_ptr<SimInstrument> sim;
  FormF4* f4 = nullptr;
};

}  // namespace

// Page 5: the first value entered with Enter, and while its commit waits
// for the disk the user double-clicks the next set's cell, types a second
// value with Enter and clicks "Weiter". Both values are stored, and the
// page changes once both commits are done; no box.
TEST_F(SlowDiskSession, TwoEditsAndAPageChangeTypedDuringACommitAreAllCarriedOut) {
  ASSERT_NO_FATAL_FAILURE(openDemoProject(30, dialogs, boxes));
  UnloadAndOpenPage(5);
  auto* f5 = LoadedPage<FormF5>(5);
  ASSERT_NE(f5, nullptr);
  ASSERT_NO_FATAL_FAILURE(ReadyTheUser());
  const int cU = ColumnOf(f5->flxvalues, 0);
  ASSERT_GT(cU, 0);
  f5->flxvalues_DblClick(1, cU);
  ASSERT_FALSE(f5->txtEdit->isHidden());
  ASSERT_TRUE(f5->txtEdit->hasFocus());
  const int before3 = int(ReadStoredSet(3).U_sum);
  ASSERT_NE(before3, 402);
  boxes.clear();

  SlowDown(std::chrono::milliseconds(150));
  disk.Arm(MoveToCell(f5->flxvalues, 2, cU) + std::vector<std::string>{"click", "--repeat", "2", "1", "key", "ctrl+a",
                                                                       "4", "0", "2", "Return"} +
           MoveToCentre(f5->cmdForw) + std::vector<std::string>{"click", "1"});
  ASSERT_TRUE(RunXdotool({"key", "ctrl+a", "4", "0", "1"}));
  ASSERT_TRUE(TakeInputUntil([&] { return f5->txtEdit->text() == QStringLiteral("401"); }))
      << "the field holds '" << f5->txtEdit->text().toStdString() << "'";
  ASSERT_TRUE(RunXdotool({"key", "Return"}));
  EXPECT_TRUE(RunEventsUntil([&] { return St().ProjectFlags.WizardPage != 5; }))
      << "inputs made " << disk.made << ", box: " << boxes.lastText().toStdString();
  SetDiskCallObserverForTests(nullptr);
  EXPECT_EQ(disk.made, 1);
  EXPECT_EQ(ReadStoredSet(2).U_sum, 401);
  EXPECT_EQ(ReadStoredSet(3).U_sum, 402);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// Page 3: a device path typed into "Gerät", then one click on
// "Selbstdiagnose". The press takes the focus from the box, which stores the
// path in the settings (a small commit of the settings store); the release
// comes while that write waits for the disk. The self-diagnosis runs and
// the button is not left pressed.
TEST_F(SlowDiskSession, AClickWhoseReleaseComesDuringASettingsWriteIsWhole) {
  dialogs.answerFile(path(QStringLiteral("Diagnose")));
  mnuNew_Click();
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  sim = std::make_unique<SimInstrument>(std::make_unique<StandIskra>());
  ASSERT_TRUE(sim->IsValid());
  UnloadAndOpenPage(3);
  auto* f3 = LoadedPage<FormF3>(3);
  ASSERT_NE(f3, nullptr);
  const int wiring = f3->cboSelect->findText(QString::fromUtf16(DevNameIskra_1b));
  ASSERT_GE(wiring, 0);
  f3->cboSelect->setCurrentIndex(wiring);
  f3->cboSelect_Click();
  ASSERT_NO_FATAL_FAILURE(ReadyTheUser());
  QLineEdit* device = f3->portBox->cboComDevice->lineEdit();
  ASSERT_NE(device, nullptr);
  const std::vector<std::string> typing = MoveToCentre(device) +
                                          std::vector<std::string>{"click", "1", "key", "ctrl+a", "type",
                                                                   sim->SlavePath().toStdString()};
  {
    std::vector<const char*> args;
    for (const std::string& a : typing) args.push_back(a.c_str());
    ASSERT_TRUE(RunXdotool(args));
  }
  ASSERT_TRUE(TakeInputUntil([&] { return device->text() == sim->SlavePath(); }))
      << "the field holds '" << device->text().toStdString() << "'";
  ASSERT_FALSE(St().OnlineSampleState.DeviceIdentified);

  SlowDown(std::chrono::milliseconds(300));
  const std::vector<std::string> click = MoveToCentre(f3->cmdDiag) + std::vector<std::string>{"click", "1"};
  {
    std::vector<const char*> args;
    for (const std::string& a : click) args.push_back(a.c_str());
    ASSERT_TRUE(RunXdotool(args));
  }
  EXPECT_TRUE(TakeInputUntil([&] { return St().OnlineSampleState.DeviceIdentified && !f3->cmdDiag->isDown(); }))
      << "the release was lost: " << boxes.lastText().toStdString();
  SetDiskCallObserverForTests(nullptr);
  EXPECT_GT(disk.calls, 0) << "the settings were not written beside the window";
  EXPECT_FALSE(f3->cmdDiag->isDown());
  EXPECT_EQ(PortDevice(St().ComPort), sim->SlavePath());
}

// Page 4 during a run whose every sample's commit takes longer than the
// interval: the column-order dialog opened from the value grid's caption
// closes with Escape pressed during a commit, and "Messung STOP" pressed
// during a commit stops the run at that press.
TEST_F(SlowDiskSession, ARunWhoseCommitsOutlastTheIntervalStaysInTheUsersHands) {
  ASSERT_NO_FATAL_FAILURE(ReadyAMeasurement());
  ASSERT_NO_FATAL_FAILURE(ReadyTheUser());
  f4->cmdSTART->click();
  ASSERT_TRUE(f4->Online->Run().Active());
  ASSERT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount >= 1; }));
  // Five calls of 300 ms: a commit takes 1.5 s, the interval 1 s.
  SlowDown(std::chrono::milliseconds(300));

  // The dialog: a right click on the caption row, taken between samples or
  // kept through a reading. While it stands, the test's timer (which runs
  // in the dialog's loop) gives it the keyboard and arms the Escape for the
  // next commit.
  QPointer<QWidget> dialog;
  bool opened = false, closed = false, escapeLost = false;
  QElapsedTimer standing;
  QTimer watch;
  watch.setInterval(10);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!opened && modal && modal != Form1::Existing()) {
      opened = true;
      standing.start();
      dialog = modal;
      const std::string id = Number(int(modal->winId()));
      RunXdotool({"windowfocus", "--sync", id.c_str()});
      disk.Arm({"key", "Escape"});
    }
    if (opened && (!dialog || !dialog->isVisible())) closed = true;
    // The dialog's own loop holds the test: it is closed by the test after
    // a minute rather than never, and the test fails.
    if (opened && !closed && standing.hasExpired(60000)) {
      escapeLost = true;
      dialog->close();
    }
  });
  watch.start();
  {
    const std::vector<std::string> rightClick =
        MoveToCell(f4->flxHeader, 0, 1) + std::vector<std::string>{"click", "3"};
    std::vector<const char*> args;
    for (const std::string& a : rightClick) args.push_back(a.c_str());
    ASSERT_TRUE(RunXdotool(args));
  }
  EXPECT_TRUE(RunEventsUntil([&] { return closed; }))
      << (opened ? "the dialog did not close" : "no dialog opened") << ", inputs made " << disk.made;
  EXPECT_FALSE(escapeLost) << "the dialog did not close with Escape";
  watch.stop();
  EXPECT_TRUE(f4->Online->Run().Active());
  EXPECT_FALSE(disk.Armed());

  // STOP, pressed once during a commit.
  const int made = disk.made;
  disk.Arm(MoveToCentre(f4->cmdSTART) + std::vector<std::string>{"click", "1"});
  EXPECT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); })) << "the run did not stop";
  EXPECT_EQ(disk.made, made + 1);
  SetDiskCallObserverForTests(nullptr);
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// Page 4 during a run: the main window made smaller and larger again while
// samples' commits wait for the disk. No box, no refusal, the run goes on
// with sets one after the other, and the value grid fits the new height
// once each commit is done.
TEST_F(SlowDiskSession, ResizesDuringASamplesCommitLeaveTheRunGoingOn) {
  ASSERT_NO_FATAL_FAILURE(ReadyAMeasurement());
  ASSERT_NO_FATAL_FAILURE(ReadyTheUser());
  QWidget* top = Form1::Existing();
  top->resize(1024, 950);
  ASSERT_TRUE(TakeInputUntil([&] { return top->height() == 950; }));
  f4->cmdSTART->click();
  ASSERT_TRUE(f4->Online->Run().Active());
  ASSERT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount >= 1; }));
  const int rowsTall = GridRows(0);
  SlowDown(std::chrono::milliseconds(100));
  const std::string id = Number(int(top->winId()));
  for (int round = 0; round < 2; ++round) {
    for (const char* height : {"700", "950"}) {
      const int count = St().SetViewState.SetCount;
      disk.Arm({"windowsize", id, "1024", height});
      EXPECT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount >= count + 2 || !f4->Online->Run().Active(); }));
      ASSERT_TRUE(f4->Online->Run().Active()) << boxes.lastText().toStdString();
      // The new size comes from the X server; the grid fits it once the
      // commit under way is done.
      if (std::string(height) == "700")
        EXPECT_TRUE(TakeInputUntil([&] { return GridRows(0) < rowsTall; }))
            << "the grid did not fit the smaller window: " << GridRows(0) << " rows, window " << top->height();
      else
        EXPECT_TRUE(TakeInputUntil([&] { return GridRows(0) == rowsTall; }))
            << GridRows(0) << " rows of " << rowsTall << ", window " << top->height();
    }
  }
  EXPECT_EQ(disk.made, 4);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
  f4->cmdSTART->click();
  ASSERT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); }));
  SetDiskCallObserverForTests(nullptr);
  // Every sample read is stored, numbered without a gap, a second apart.
  const int32_t count = St().SetViewState.SetCount;
  EXPECT_EQ(CountSets(), count);
  EXPECT_DOUBLE_EQ(ReadStoredSet(count).t - ReadStoredSet(1).t, double(count - 1));
}

// Ctrl+W pressed while page 1's data is stored as the page is left: the
// project closes once the commit is done.
TEST_F(SlowDiskSession, CtrlWDuringACommitClosesTheProjectAfterIt) {
  ASSERT_NO_FATAL_FAILURE(openDemoProject(30, dialogs, boxes));
  UnloadAndOpenPage(1);
  auto* f1 = LoadedPage<FormF1>(1);
  ASSERT_NE(f1, nullptr);
  f1->txtName->setText(QStringLiteral("Geschlossen"));
  ASSERT_TRUE(St().ProjectFlags.ProjectModified);
  ASSERT_NO_FATAL_FAILURE(ReadyTheUser());
  SlowDown(std::chrono::milliseconds(100));
  disk.Arm({"key", "ctrl+w"});
  f1->cmdForw->click();
  EXPECT_TRUE(St().ProjectFlags.ProjectOpen) << "the project closed inside the commit";
  EXPECT_TRUE(TakeInputUntil([&] { return !St().ProjectFlags.ProjectOpen; }));
  SetDiskCallObserverForTests(nullptr);
  EXPECT_EQ(disk.made, 1);
}

}  // namespace slow_disk_session_test_file
