// The window during long operations over a large project, with the main
// window as the program's start-up builds it: its events other than input
// keep running (the window gets a turn at least every 20 ms of the program's
// clock, also inside one long statement of the engine), input made meanwhile
// is dropped, and the instrument pages' timers start no tick inside the
// operation. The program's clock is one the test drives, so the turns are
// counted on the time the program itself read while it worked.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include <vector>

#include "app/ui/Form1.h"
#include "app/ui/Start.h"
#include "computation/MachineModel.h"
#include "core/NoWindowUi.h"
#include "core/ColumnOrder.h"
#include "core/LongOperation.h"
#include "core/PageModel.h"
#include "core/PageWidgets.h"
#include "core/Start.h"
#include "evaluation/Evaluation.h"
#include "evaluation/ExportFile.h"
#include "measurement/ValueEditor.h"
#include "platform/Database.h"
#include "platform/DatabaseFiles.h"
#include "platform/ExchangeScope.h"
#include "platform/ProgramClock.h"
#include "platform/RecordingPrintDevice.h"
#include "platform/ui/TickTimer.h"
#include "printing/ReportDrivers.h"
#include "printing/ValueTables.h"
#include "store/ProjectDb.h"
#include "store/Recompute.h"
#include "store/SetAccess.h"
#include "store/SetEditing.h"
#include "support/GeneratedProject.h"
#include "support/StartRig.h"
#include "support/SteppingClock.h"
#include "support/TestEnv.h"
#include "support/WindowTurns.h"
#include "store/StoreInternal.h"

// This file's names, kept apart from those of the other test files.
namespace long_operation_window_test_file {

namespace {

constexpr int kSets = 100000;

// A motor with every rated value the models need.
MachineData Motor() {
  MachineData m;
  m.Hersteller = QStringLiteral("Prüfling 4 kW");
  m.Pmech = 4000;
  m.U = 400;
  m.I = 8.5;
  m.cosphi = 0.82;
  m.f = 50;
  m.n = 1440;
  m.M = 26.5;
  m.Schaltungsart = QStringLiteral("D");
  return m;
}

// The large project, made once per test program: configuration 2, sets
// 1..kSets one second apart around the motor's rated point. The rows go in
// through two statements; the program made the file and its tables.
QString LargeProject() {
  return GeneratedProject(
      QStringLiteral("GROSS.MDB"), 2, kSets,
      {QStringLiteral("\"Set\", \"U sum\", \"I sum\", \"f sum\", \"P sum\", \"phi sum\", \"t\", \"Edit\""),
       QStringLiteral("n, 400 + n % 7, 6 + n % 5, 50, 3000 + 10 * (n % 300), 35, n - 1, 0"),
       QStringLiteral("\"Set\", \"Q sum\", \"S sum\", \"cosphi sum\", \"Wp\", \"Wp+\", \"Wp-\", \"Wq\", \"n\", "
                      "\"M\", \"Pmech\", \"eta\", \"Method\""),
       QStringLiteral("n, 2500, 4500, 0.8, 3000 * n, 3000 * n, 0, 2500 * n, 1450, 20, 3000, 0.8, 'P'")});
}

// While it lives, the engine's work shows on the program's clock: every call
// the engine makes during a statement reads the clock once.
struct EngineOnClock {
  EngineOnClock() { SetEngineWorkObserverForTests([] { ProgramClockNow(); }); }
  ~EngineOnClock() { SetEngineWorkObserverForTests(nullptr); }
  EngineOnClock(const EngineOnClock&) = delete;
  EngineOnClock& operator=(const EngineOnClock&) = delete;
};

// A click of the left mouse button posted to the middle of b.
void PostClick(QPushButton* b) {
  const QPointF at = b->rect().center();
  const QPointF global = b->mapToGlobal(at);
  for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        b, new QMouseEvent(t, at, global, Qt::LeftButton, t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                           Qt::NoModifier));
}

class LongOperationWindowTest : public StartFixture {
 protected:
  void SetUp() override {
    StartFixture::SetUp();
    // The program's own start-up builds and shows the main window.
    Main();
    window = Form1::Existing();
    ASSERT_TRUE(window && window->isVisible());
    file = LargeProject();
    ASSERT_FALSE(file.isEmpty());
    auto& s = St();
    s.iNetConfIndex = 2;
    BuildColumnList();
    s.ProjectPath = file;
    s.ProjectFlags.ProjectOpen = true;
    s.SetViewState.SetCount = kSets;
    s.SetViewState.ProgressThreshold = 100;
    s.Interval = 1;
    s.iCalcMethod = 1;
    s.MachineI = Motor();
    ComputeAsmModel();
    ASSERT_TRUE(s.MachineUsable);

    // A button on the main window, for the clicks made meanwhile.
    button = new QPushButton(QStringLiteral("Test"), window);
    button->setGeometry(10, 10, 120, 30);
    button->show();
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    QCoreApplication::processEvents();
  }

  QString file;
  Form1* window = nullptr;
  QPushButton* button = nullptr;
  int clicks = 0;
};

struct Operation {
  const char* name;
  std::function<void()> run;
  // True when the operation did its work (checked after each run).
  std::function<bool()> done;
};

}  // namespace

TEST_F(LongOperationWindowTest, WindowEventsRunAndInputIsDroppedDuringEveryLongOperation) {
  auto& s = St();
  const QString exported = path(QStringLiteral("Export.txt"));
  std::unique_ptr<RecordingPrintDevice> printed;
  const std::vector<Operation> operations = {
      {"evaluation", [] { EvaluateAllSets(); },
       [&] { return s.EvaluationValid == 1 && s.EvaluatedSetCount == kSets; }},
      {"export of all sets",
       [&] {
         QFile::remove(exported);
         s.ExportParts[0] = 1;
         s.ExportParts[1] = 1;
         ExportEvaluationText(exported);
       },
       [&] { return QFileInfo(exported).size() > 100LL * kSets; }},
      // The printed table on a recording device: the window's turns between
      // the rows and around every new page, without the time the PDF engine
      // takes to write out a finished page.
      {"printing of a value table",
       [&] {
         printed = std::make_unique<RecordingPrintDevice>();
         s.PageCounter = 0;
         ReportPrinter printer(*printed);
         PrintValueTable(printer, MeasuredTableTitle(), ValueTableListA(), 1, 1500);
       },
       [&] {
         return std::count_if(printed->Calls().begin(), printed->Calls().end(), [](const PrintCall& c) {
                  return c.kind == PrintCall::Kind::BeginPage;
                }) == (1500 + ValueTableRowsPerPage - 1) / ValueTableRowsPerPage;
       }},
      // A few statements over nearly all rows each: the window's turns come
      // from inside the engine.
      {"duplicating and deleting a block",
       [&] {
         s.MarkedBlockLength = 10;
         DuplicateMarkedSets(11);
         DeleteSetBlock(11);
       },
       [&] { return s.SetViewState.SetCount == kSets && CountSets() == kSets; }},
      {"recompute", [] { RecalcMechanicalAllSets(); },
       [&] { return OpenProjectDbChecked() && ReadSet(kSets) && s.SetViewState.SetBuffer.Edit == 255; }},
  };

  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    // A millisecond per read of the clock: the time passes with the loops'
    // reads of the operation and the engine's calls during its statements.
    SteppingClock clock(std::chrono::milliseconds(1));
    WindowTurns turns(clock, [] { return LongOperationRunning(); });
    TickTimer pageTick;  // the online page's timer, running meanwhile
    pageTick.setInterval(10);
    int ticksInside = 0;
    QObject::connect(&pageTick, &QTimer::timeout, [&] { ticksInside += LongOperationRunning(); });
    pageTick.start();
    // The first turn inside the operation: a click on a button of the
    // program's window and a tick of the page's timer arrive.
    turns.onRun = [&] {
      if (turns.Runs().size() != 1) return;
      PostClick(button);
      QCoreApplication::postEvent(&pageTick, new QTimerEvent(pageTick.timerId()));
    };
    clicks = 0;
    turns.Begin();
    op.run();
    turns.End();
    pageTick.stop();
    QCoreApplication::processEvents();
    EXPECT_TRUE(op.done());
    if (St().ProjectDb) CloseProjectDbChecked();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_FALSE(LongOperationRunning());
    // Long enough for the spacing to mean something: the operation read the
    // clock for many times the spacing (for the statements over all rows
    // nearly all of it from inside the engine).
    EXPECT_GE(turns.Length(), 10 * kWindowTurnSpacing);
    // A turn at least every 20 ms, none skipped; the step is the time a
    // read takes on this clock.
    EXPECT_LE(turns.LargestGap(), kWindowTurnSpacing + clock.Step())
        << turns.Runs().size() << " turns in " << turns.Length().count() << " ns";
    // The click and the tick came during the operation and did not run.
    EXPECT_FALSE(turns.Runs().empty());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ticksInside, 0);
    if (::testing::Test::HasFailure()) break;
  }

  // The same click outside an operation does run: the dropped ones were
  // real clicks.
  PostClick(button);
  QCoreApplication::processEvents();
  EXPECT_EQ(clicks, 1);
}

// What the user does on a large project, each from its first statement to
// its last: opening the pages whose set-up counts the sets (as the first page
// after opening the project, when no count is known), and the commands that
// count before their pass and keep the books after it. The window gets a turn
// at least every 20 ms throughout, also while a count runs outside any long
// operation; input made meanwhile is dropped. The engine's work shows on the
// program's clock here: every call it makes during a statement reads the
// clock once, so a statement that holds the window shows as a long gap.
TEST_F(LongOperationWindowTest, PagesAndCommandsGiveTheWindowItsTurnsThroughoutAlsoWhileCounting) {
  // The commands change the sets: a copy of the project of its own.
  const QString copy = path(QStringLiteral("KOPIE.MDB"));
  ASSERT_TRUE(QFile::copy(file, copy));
  auto& s = St();
  s.ProjectPath = copy;
  EngineOnClock engineOnClock;
  // As just after opening the project: no count of the file is known.
  const auto opened = [&] {
    StoreOwn().CountedPath.clear();
    StoreOwn().CountedStamp.clear();
  };
  const auto onPage = [&](int page) { return s.ProjectFlags.WizardPage == page && s.SetViewState.SetCount == kSets; };

  struct Step {
    const char* name;
    std::function<void()> run;
    std::function<bool()> done;
    bool counts;  // the store's count of all sets runs on the way
  };
  // The commands' final commits are part of each run below; once a pass
  // spreads its writing and syncing over the pass, those phases are checked
  // here as well.
  const std::vector<Step> steps = {
      {"page 6",
       [&] {
         opened();
         s.EvaluationValid = 0;
         UnloadAndOpen(6);
       },
       [&] { return onPage(6) && s.EvaluationValid == 1; }, true},
      {"page 8", [&] { opened(); UnloadAndOpen(8); }, [&] { return onPage(8); }, true},
      {"page 9", [&] { opened(); UnloadAndOpen(9); }, [&] { return onPage(9); }, true},
      {"page 4", [&] { opened(); UnloadAndOpen(4); }, [&] { return onPage(4); }, true},
      // The value editor stays open for the commands that follow.
      {"page 5", [&] { opened(); UnloadAndOpen(5); }, [&] { return onPage(5); }, true},
      {"duplicating a block", [&] { RunBlockCommand(0, {11, 10}); },
       [&] { return s.SetViewState.SetCount == kSets + 10; }, false},
      {"deleting a block", [&] { RunBlockCommand(1, {11, 10}); }, [&] { return s.SetViewState.SetCount == kSets; },
       false},
      // Page 5 left after its sets were changed: the energy pass.
      {"leaving the value editor after edits",
       [&] {
         s.ProjectFlags.ProjectModified = true;
         UnloadCurrentPage();
       },
       [&] { return s.ProjectFlags.WizardPage == 0 && !s.ProjectFlags.ProjectModified; }, true},
      {"leaving page 10 after a machine change", [&] { MachinePageStored(); },
       [&] { return OpenProjectDbChecked() && ReadSet(kSets) && s.SetViewState.SetBuffer.Edit == 255; }, true},
      {"recompute after a change of the method", [&] { ChangeCalcMethod(s.iCalcMethod == 1 ? 0 : 1); },
       [&] { return s.SetViewState.SetCount == kSets; }, true},
      {"resampling",
       [&] {
         s.Interval = 2;
         ResampleSets();
       },
       [&] { return s.SetViewState.SetCount == kSets / 2; }, false},
  };

  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SteppingClock clock(std::chrono::milliseconds(1));
    // Every run counts: the step runs from Begin to End without returning to
    // the event loop, so whatever runs meanwhile is a turn it gave.
    WindowTurns turns(clock, [] { return true; });
    turns.onRun = [&] {
      if (turns.Runs().size() == 1) PostClick(button);
    };
    clicks = 0;
    const int32_t countsBefore = StoreOwn().SetCounts;
    turns.Begin();
    step.run();
    turns.End();
    QCoreApplication::processEvents();
    EXPECT_TRUE(step.done());
    if (St().ProjectDb) CloseProjectDbChecked();
    if (step.counts) {
      EXPECT_GT(StoreOwn().SetCounts, countsBefore);
    }
    EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
    EXPECT_FALSE(ExchangeRunning());
    EXPECT_FALSE(LongOperationRunning());
    // Long enough that a count holding the window would show as a gap.
    EXPECT_GE(turns.Length(), 2 * kWindowTurnSpacing);
    // A turn at least every 20 ms; besides the spacing, the few reads of the
    // clock that the check for a turn and the engine's call make.
    EXPECT_LE(turns.LargestGap(), kWindowTurnSpacing + 3 * clock.Step())
        << turns.Runs().size() << " turns in " << turns.Length().count() << " ns";
    EXPECT_EQ(clicks, 0);
    if (::testing::Test::HasFailure()) break;
  }
}

// A file made before files returned their free pages is rebuilt once a
// command has freed a fifth of it. The rebuild gives the window its turns
// like the command before it: while the engine writes the compact copy (its
// work shows on the program's clock) and while the copy's pages go back into
// the file, a step at a time (each step takes 5 ms here).
TEST_F(LongOperationWindowTest, RebuildingAnOldFileGivesTheWindowItsTurnsBetweenItsSteps) {
  const QString copy = path(QStringLiteral("ALT.MDB"));
  ASSERT_TRUE(QFile::copy(file, copy));
  {
    auto d = db::Database::open(copy);
    ASSERT_TRUE(d && d->execute(QStringLiteral("PRAGMA auto_vacuum=NONE")) && d->execute(QStringLiteral("VACUUM")));
  }
  auto& s = St();
  s.ProjectPath = copy;
  EngineOnClock engineOnClock;
  // Steps of 16 pages, so that even this file goes back in many.
  struct SmallSteps {
    SmallSteps() { db::SetWriteSpreadBytes(256 << 10); }
    ~SmallSteps() { db::SetWriteSpreadBytes(qint64(4) << 20); }
  } smallSteps;
  SteppingClock clock(std::chrono::milliseconds(1));
  std::vector<std::string> steps;
  db::SetStepHook([&](const char* step) {
    steps.emplace_back(step);
    if (steps.back() == "rebuild-step") clock.Advance(std::chrono::milliseconds(5));
  });
  WindowTurns turns(clock, [] { return true; });
  turns.onRun = [&] {
    if (turns.Runs().size() == 1) PostClick(button);
  };
  clicks = 0;
  turns.Begin();
  RunBlockCommand(1, {11, kSets / 2});
  turns.End();
  db::SetStepHook({});
  QCoreApplication::processEvents();
  if (St().ProjectDb) CloseProjectDbChecked();
  EXPECT_EQ(s.SetViewState.SetCount, kSets / 2);
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
  // The file was rebuilt, in many steps, and returns its free pages now.
  EXPECT_GE(std::count(steps.begin(), steps.end(), std::string("rebuild-step")), 20);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), std::string("rebuild-committed")), 1);
  {
    auto d = db::Database::open(copy, db::Database::Mode::ReadOnly);
    ASSERT_TRUE(d);
    auto mode = d->prepareUncached(QStringLiteral("PRAGMA auto_vacuum"));
    ASSERT_TRUE(mode && mode->next());
    EXPECT_EQ(mode->value(0).toInt(), 2);
  }
  // Its compact copy, under whatever name, is gone.
  EXPECT_EQ(QFileInfo(copy).dir().entryList({QFileInfo(copy).fileName() + QStringLiteral("-compact*")},
                                            QDir::AllEntries | QDir::Hidden | QDir::System),
            QStringList());
  EXPECT_LE(turns.LargestGap(), kWindowTurnSpacing + 5 * clock.Step() + std::chrono::milliseconds(5))
      << turns.Runs().size() << " turns in " << turns.Length().count() << " ns";
  EXPECT_EQ(clicks, 0);
}

// A report job: the window gets a turn as the job begins (a file dialog
// closed just before the print is painted over at once) and after every page
// the printer has written out, before the next one is drawn.
TEST_F(LongOperationWindowTest, PrintingGivesTheWindowItsTurnAtOnceAndAfterEveryPage) {
  // Writing out a page takes the printer a while: 25 ms on the program's
  // clock, which moves on by a microsecond per read besides.
  SteppingClock clock(std::chrono::microseconds(1));
  struct SlowPrinter : RecordingPrintDevice {
    std::function<void()> onPage;
    SteppingClock* clock = nullptr;
    bool BeginPage() override {
      clock->Advance(std::chrono::milliseconds(25));
      if (onPage) onPage();
      return RecordingPrintDevice::BeginPage();
    }
  } printer;
  printer.clock = &clock;
  auto& s = St();
  for (int32_t& k : s.PrintIt) k = 0;
  s.PrintIt[0] = s.PrintIt[1] = s.PrintIt[2] = 1;  // overview, extremes, energies: a page each
  s.PageCounter = 0;
  // Window events posted before the job and at each page: the page the
  // printer was on when each ran, -1 outside the job.
  std::vector<int> ranOnPage;
  const auto post = [&] {
    QMetaObject::invokeMethod(
        qApp, [&] { ranOnPage.push_back(LongOperationRunning() ? printer.PageNumber() : -1); }, Qt::QueuedConnection);
  };
  printer.onPage = post;
  post();
  EXPECT_EQ(PrintReportJob(printer), QString());
  QCoreApplication::processEvents();
  ASSERT_EQ(printer.PageNumber(), 3);
  // The first ran before the first page, each page's after that page was
  // begun and before the next.
  EXPECT_EQ(ranOnPage, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(boxes.shown.empty()) << boxes.lastText().toStdString();
}

// Scopes nest: an inner operation (an evaluation inside an export) shows its
// fractions on the display of the outer one, which alone begins and removes
// it; the menus are locked once and restored once.
TEST_F(LongOperationWindowTest, NestedOperationsShareOneDisplayAndOneMenuLock) {
  struct Bridge : NoWindowUi {
    QStringList log;
    bool locked = false;
    void ProgressBegin() override { log << QStringLiteral("begin"); }
    void ProgressSet(int v, const QString&) override { log << QString::number(v); }
    void ProgressEnd() override { log << QStringLiteral("end"); }
    void LockMainMenus(bool restore) override {
      log << (restore ? QStringLiteral("unlock") : QStringLiteral("lock"));
      locked = !restore;
    }
    bool MainMenusLocked() const override { return locked; }
  } bridge;
  SetUiBridge(&bridge);
  {
    ProgressScope outer;
    outer.set(0.1);
    {
      ProgressScope inner;
      EXPECT_TRUE(LongOperationRunning());
      inner.set(0.5);
      inner.set(0.502);  // the same value: no change of the display
    }
    outer.set(0.2);
  }
  SetUiBridge(nullptr);
  EXPECT_EQ(bridge.log, QStringList({"lock", "begin", "10", "50", "20", "end", "unlock"}));
  EXPECT_FALSE(LongOperationRunning());
  EXPECT_FALSE(ExchangeRunning());
}

}  // namespace long_operation_window_test_file
