// The program's small commits on a disk that takes long for every flush,
// shortening and removal: the calls run beside the window, and the window
// simply waits for each of them, with no turn meanwhile (what the user does
// then runs after the commit). Through the program's own pages:
// a machine change on page 10 stored as the page is left, an edit on page 5,
// Save as, the project closed after page 1's data changed, and a sample of a
// measurement of the simulated instrument stored by page 4. And the program
// killed during such a commit leaves the project as it was or as the commit
// leaves it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/ui/ProjectCommands.h"
#include "core/DeviceNames.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "machine/MotorBrowser.h"
#include "machine/ui/FormF10.h"
#include "measurement/ui/FormF1.h"
#include "measurement/ui/FormF3.h"
#include "measurement/ui/FormF4.h"
#include "measurement/ui/FormF5.h"
#include "store/ProjectDb.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/DiskWaits.h"
#include "platform/ExchangeScope.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TickTimer.h"
#include "support/CrashRig.h"
#include "support/InstrumentSetUp.h"
#include "support/RunEvents.h"
#include "support/SimInstrument.h"
#include "support/StartRig.h"

extern char** environ;

// This file's names, kept apart from those of the other test files.
namespace disk_calls_beside_the_window_test_file {

namespace {

constexpr int kKinds = 4;  // DiskCallKind
const char* const kKindNames[kKinds] = {"flush", "shortening", "close", "removal"};

std::thread::id windowThread;
// Runs of the test's own timer on the window's thread (a timer that is no
// measurement tick): the window's sign of life.
std::atomic<int> timerRuns{0};
std::array<std::atomic<int>, kKinds> beside{}, onWindowThread{};
// Runs of that timer while a small commit's call was pending (outside a
// long operation, whose calls leave the window its turns).
int turnsInSmallCommits = 0;

// Every call is slow: one beside the window takes 25 ms, longer than a
// watched statement's 20 ms, after which a wait would have its turns; one
// on the window's thread is counted and runs at once.
void SlowDisk(DiskCallKind kind, int) {
  const int k = int(kind);
  if (std::this_thread::get_id() == windowThread) {
    ++onWindowThread[size_t(k)];
    return;
  }
  ++beside[size_t(k)];
  std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

int ColumnOf(KGrid* grid, int code) {
  for (int c = 1; c < grid->Cols(); ++c)
    if (grid->ColData(c) == code) return c;
  return -1;
}

void Press(QWidget* w, int key, const QString& text = QString()) {
  QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &e);
}

class DiskCallsBesideTheWindowTest : public StartWithPagesFixture {
 protected:
  void TearDown() override {
    SetDiskCallObserverForTests(nullptr);
    if (f4 && f4->Online->Run().Active()) {
      f4->cmdSTART->click();
      EXPECT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); }));
    }
    StartWithPagesFixture::TearDown();
  }

  // Runs one step of the user on the slow disk and checks what its calls
  // did: some ran beside the window, none of them (flushes, shortenings,
  // removals, closes) on its thread, and the window's timer ran during none
  // of a small commit's calls (a long operation's leave it its turns).
  void OnSlowDisk(const char* step, const std::function<void()>& run) {
    SCOPED_TRACE(step);
    windowThread = std::this_thread::get_id();
    for (auto& n : beside) n = 0;
    for (auto& n : onWindowThread) n = 0;
    turnsInSmallCommits = 0;
    QTimer life;
    life.setInterval(1);
    QObject::connect(&life, &QTimer::timeout, [] {
      ++timerRuns;
      if (DiskCallPending() && !LongCommandRunning()) ++turnsInSmallCommits;
    });
    life.start();
    SetDiskCallObserverForTests(&SlowDisk);
    run();
    SetDiskCallObserverForTests(nullptr);
    life.stop();
    int besideAll = 0;
    for (int k = 0; k < kKinds; ++k) {
      besideAll += beside[size_t(k)];
      EXPECT_EQ(onWindowThread[size_t(k)], 0) << kKindNames[k] << " on the window's thread";
    }
    EXPECT_GT(beside[size_t(DiskCallKind::Flush)], 0);
    EXPECT_GT(besideAll, 0);
    EXPECT_EQ(turnsInSmallCommits, 0) << "turns of the window during a small commit's call";
    EXPECT_FALSE(DiskCallPending());
    EXPECT_FALSE(ExchangeRunning());
  }

  DialogRecorder dialogs;
  std::unique_ptr<SimInstrument> sim;
  FormF4* f4 = nullptr;
};

}  // namespace

// The small commits of a user's session, on a disk that takes long for
// every call: none of them flushes, shortens or removes on the window's
// thread, and no timer of the window runs while a call waits. A measurement
// tick does not start while a call is pending.
TEST_F(DiskCallsBesideTheWindowTest, TheSmallCommitsOfTheProgramsPagesGiveTheWindowNoTurn) {
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  ASSERT_NO_FATAL_FAILURE(openDemoProject(30, dialogs, boxes));
  const QString demo = St().ProjectPath;

  // Page 10: another machine, stored as the page is left.
  UnloadAndOpenPage(10);
  auto* f10 = LoadedPage<FormF10>(10);
  ASSERT_NE(f10, nullptr);
  const auto machineBefore = St().MachineI.set_ID;
  f10->GridBemess->setCurrentIndex(f10->browser->index(f10->CurrentRow() == 0 ? 1 : 0, 0));
  ASSERT_NE(St().MachineI.set_ID, machineBefore);
  OnSlowDisk("page 10 left after a machine change", [] { UnloadAndOpenPage(1); });
  EXPECT_EQ(St().ProjectFlags.WizardPage, 1);

  // Page 5: one value edited and stored.
  UnloadAndOpenPage(5);
  auto* f5 = LoadedPage<FormF5>(5);
  ASSERT_NE(f5, nullptr);
  const int cU = ColumnOf(f5->flxvalues, 0);
  ASSERT_GT(cU, 0);
  f5->flxvalues_DblClick(1, cU);
  ASSERT_FALSE(f5->txtEdit->isHidden());
  f5->txtEdit->setText(QStringLiteral("401"));
  OnSlowDisk("an edit on page 5", [&] { f5->cmdEnter->click(); });
  EXPECT_TRUE(f5->txtEdit->isHidden()) << boxes.lastText().toStdString();

  // Save as, the page's changes stored into the copy.
  dialogs.answerFile(path(QStringLiteral("Kopie")));
  OnSlowDisk("Save as", [] { mnuSaveAs_Click(); });
  EXPECT_EQ(St().ProjectPath, path(QStringLiteral("Kopie.MDB")));
  EXPECT_EQ(crash_rig::ReadProject(St().ProjectPath).integrity.toStdString(), "ok");

  // Page 1: the name changed, then the project closed.
  UnloadAndOpenPage(1);
  auto* f1 = LoadedPage<FormF1>(1);
  ASSERT_NE(f1, nullptr);
  f1->txtName->setFocus();
  Press(f1->txtName, Qt::Key_X, QStringLiteral("x"));
  ASSERT_TRUE(St().ProjectFlags.ProjectModified);
  OnSlowDisk("the project closed after page 1 changed", [] { mnuClose_Click(); });
  EXPECT_FALSE(St().ProjectFlags.ProjectOpen);
  EXPECT_TRUE(crash_rig::ReadProject(path(QStringLiteral("Kopie.MDB"))).name.endsWith(u'x'));
  EXPECT_TRUE(QFile::exists(demo));

  // A measurement of the simulated instrument into a new project: the
  // sample a tick stores.
  ASSERT_NO_FATAL_FAILURE(
      instrument_set_up::NewProjectOnPage4(dialogs, path(QStringLiteral("Messung")), sim, f4, boxes));
  int ticksWhilePending = 0;
  QObject::connect(f4->Timer1, &QTimer::timeout, [&] { ticksWhilePending += DiskCallPending(); });
  f4->cmdSTART->click();
  ASSERT_TRUE(f4->Timer1->isActive());
  OnSlowDisk("a sample of a measurement stored", [&] {
    const int read = f4->Online->Run().SamplesRead();
    EXPECT_TRUE(RunEventsUntil([&] { return St().SetViewState.SetCount > read; }));
  });
  EXPECT_EQ(ticksWhilePending, 0);
  f4->cmdSTART->click();
  EXPECT_TRUE(RunEventsUntil([&] { return !f4->Online->Run().Active(); }));
}

namespace {

// The commit's calls beside the window take a few milliseconds each.
void SlowCalls(DiskCallKind, int) {
  if (std::this_thread::get_id() != windowThread) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

// Page 1 left after its name changed stores the project's data in a commit
// on the open project's connection. A timer of the window that counts the
// sets (as a page's queued work would) and is due during that commit's
// calls runs only after the commit: it never finds a call pending, nothing
// is refused, no box goes up, and it counts all sets.
TEST_F(DiskCallsBesideTheWindowTest, ATimerDueDuringACommitRunsAfterItAndCountsTheSets) {
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  ASSERT_NO_FATAL_FAILURE(openDemoProject(30, dialogs, boxes));
  ASSERT_EQ(CountSets(), 30);
  UnloadAndOpenPage(1);
  auto* f1 = LoadedPage<FormF1>(1);
  ASSERT_NE(f1, nullptr);
  f1->txtName->setText(QStringLiteral("Gezählt"));
  ASSERT_TRUE(St().ProjectFlags.ProjectModified);
  boxes.clear();

  windowThread = std::this_thread::get_id();
  int runsWhilePending = 0;
  std::vector<int32_t> counted;
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    runsWhilePending += DiskCallPending();
    if (counted.empty()) counted.push_back(CountSets());
  });
  turn.start();
  SetDiskCallObserverForTests(&SlowCalls);
  f1->cmdForw->click();
  SetDiskCallObserverForTests(nullptr);
  EXPECT_TRUE(RunEventsUntil([&] { return !counted.empty(); }));
  turn.stop();

  EXPECT_EQ(runsWhilePending, 0);
  ASSERT_EQ(counted.size(), 1u);
  EXPECT_EQ(counted[0], 30);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  EXPECT_EQ(St().ErrorCounters.DbErrorCount, 0);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
  EXPECT_EQ(crash_rig::ReadProject(St().ProjectPath).name, QStringLiteral("Gezählt"));
}

// ---------------------------------------------------------------------------
// The program killed during a small commit beside the window. The process
// that is killed is the program started anew (a process made by fork alone
// runs its disk calls at once): this test program, run with only the test
// below, which does what a user does and is killed at the k-th call beside
// the window.

namespace {

const char* const kKillAt = "KORVELTA_KILL_AT_DISK_CALL";
const char* const kKilledProject = "KORVELTA_KILLED_PROJECT";

std::atomic<int> callsBeside{0};
int killAt = 0;

void KillAtCall(DiskCallKind, int) {
  if (std::this_thread::get_id() == windowThread) return;
  if (++callsBeside == killAt) ::kill(::getpid(), SIGKILL);
}

// Runs the test `test` of this program in a new process, with `env` added to
// its environment and its temporary files in `scratch`, its output into
// `log`. True when it was killed; *ended when it ended by itself with
// success.
bool RunKilledProgram(const std::string& test, const std::vector<std::string>& env, const QString& scratch,
                      const QString& log, bool* ended) {
  *ended = false;
  std::vector<std::string> vars;
  // The test run's own settings (its filter, its report file) are not the
  // child's.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "GTEST_", 6) != 0) vars.emplace_back(*e);
  vars.push_back("TMPDIR=" + scratch.toStdString());
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=" + test;
  std::string self = "/proc/self/exe";
  char* argv[] = {self.data(), filter.data(), nullptr};
  const int out = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (out < 0) return false;
  fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execve(argv[0], argv, envp.data());
    _exit(127);
  }
  ::close(out);
  if (child < 0) return false;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  *ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace

// The program as a user runs it, on the project the killing test names:
// page 1's name changed and the page left with its forward button, which
// stores the project's data in one small commit; killed at the call beside
// the window that the killing test names. Run by that test only.
TEST_F(DiskCallsBesideTheWindowTest, KilledProgram) {
  const char* at = std::getenv(kKillAt);
  const char* project = std::getenv(kKilledProject);
  if (!at || !project) GTEST_SKIP() << "the program that the test of a kill during a small commit starts";
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  dialogs.answerFile(QString::fromLocal8Bit(project));
  Open_File(0, 0);
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen) << boxes.lastText().toStdString();
  UnloadAndOpenPage(1);
  auto* f1 = LoadedPage<FormF1>(1);
  ASSERT_NE(f1, nullptr);
  f1->txtName->setFocus();
  f1->txtName->setText(QStringLiteral("Nach dem Speichern"));
  Press(f1->txtName, Qt::Key_End);
  ASSERT_TRUE(St().ProjectFlags.ProjectModified);
  windowThread = std::this_thread::get_id();
  killAt = std::atoi(at);
  SetDiskCallObserverForTests(&KillAtCall);
  f1->cmdForw->click();
  SetDiskCallObserverForTests(nullptr);
  EXPECT_FALSE(St().ProjectFlags.ProjectModified);
}

// Killed before each call of the commit beside the window in turn, the
// program leaves the project sound, with its data as before or as the
// commit stores it, as the next opening reads it (a journal the kill left
// is rolled back then). Run through to its end, it stores the new data.
TEST_F(DiskCallsBesideTheWindowTest, KilledDuringASmallCommitBesideTheWindowTheProjectIsOldOrNew) {
  ASSERT_NO_FATAL_FAILURE(startProgram(false));
  dialogs.answerFile(path(QStringLiteral("Absturz")));
  mnuNew_Click();
  ASSERT_TRUE(St().ProjectFlags.ProjectOpen);
  const QString project = St().ProjectPath;
  mnuClose_Click();
  const QString pristine = path(QStringLiteral("pristine.MDB"));
  ASSERT_TRUE(QFile::copy(project, pristine));
  const crash_rig::ProjectContents before = crash_rig::ReadProject(project);
  ASSERT_EQ(before.integrity.toStdString(), "ok");
  const QString scratch = path(QStringLiteral("scratch"));
  ASSERT_TRUE(QDir().mkpath(scratch));
  const std::string self =
      std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + ".KilledProgram";

  int kills = 0;
  bool ended = false;
  for (int k = 1; k <= 40 && !ended; ++k) {
    SCOPED_TRACE("killed at call " + std::to_string(k));
    db::RemoveCompanionFiles(project);
    QFile::remove(project);
    ASSERT_TRUE(QFile::copy(pristine, project));
    const QString log = path(QStringLiteral("killed-%1.log").arg(k));
    const bool killed = RunKilledProgram(
        self, {std::string(kKillAt) + "=" + std::to_string(k), std::string(kKilledProject) + "=" + project.toStdString()},
        scratch, log, &ended);
    ASSERT_TRUE(killed || ended) << "see " << log.toStdString();
    const crash_rig::ProjectContents found = crash_rig::ReadProject(project);
    EXPECT_EQ(found.integrity.toStdString(), "ok");
    if (ended) {
      EXPECT_EQ(found.name, QStringLiteral("Nach dem Speichern"));
    } else {
      ++kills;
      EXPECT_TRUE(found == before || found.name == QStringLiteral("Nach dem Speichern")) << crash_rig::Describe(found);
      if (found.name == QStringLiteral("Nach dem Speichern")) {
        crash_rig::ProjectContents expected = before;
        expected.name = found.name;
        EXPECT_EQ(found, expected);
      }
    }
  }
  EXPECT_TRUE(ended);
  // The commit's flushes and the journal's removal at least.
  EXPECT_GE(kills, 3);
}

}  // namespace disk_calls_beside_the_window_test_file
