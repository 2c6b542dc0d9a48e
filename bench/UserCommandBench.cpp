// The long operations as the user starts them, on the 1 000 000-set project,
// with the main window as the program's start-up builds and shows it: each
// benchmark calls what the menu, button or page change calls and measures
// the time and the longest gap between two turns of the window (a 5 ms
// timer of the window, which runs only when the window takes its events).
//  - BM_UserOpenGraphPage/1, /0: page 8 opened from page 6, the evaluation
//    up to date / out of date;
//  - BM_UserReopenTablePage: page 6 opened again from page 8, nothing changed;
//  - BM_UserOpenEditorPage: page 5 opened from page 6;
//  - BM_UserLeaveMachinePage: page 10 left for page 1 (the machine stored and
//    every set computed again);
//  - BM_UserResampleInterval: page 5's "Intervall [s]" from 1 s to 2 s;
//  - BM_UserResampleOldFile: the same on a file made before files returned
//    their free pages, which is rebuilt right after the command;
//  - BM_UserOpenOldFileRebuilt: "Öffnen..." of a file of 1 000 000 sets made
//    before files returned their free pages, of which half is free: the
//    opening rebuilds it;
//  - BM_UserExportAll: page 6's "Excel/ASCII Export" of all sets;
//  - BM_UserPrintValueTables: page 9's print to a PDF file of the machine
//    value table of sets 1..5000.
//  - BM_UserFirstPageAfterOpen/4, /5, /6, /8, /9: the page opened as the
//    first page after the project was opened through the menu (opened anew
//    for every iteration, so nothing of the project is known yet);
//  - BM_UserDuplicateBlock/5, BM_UserDeleteBlock/5: page 5's buttons on the
//    five rows of its grid marked from set 11 on; /10000: a block of 10 000
//    sets from set 11 on, handed to the buttons' command as they hand the
//    marked block (the grid marks at most the rows it shows);
//  - BM_UserCloseAfterEdits: "Schließen" with page 5 shown after an edit,
//    which stores the project and integrates the energies of every set again;
//  - BM_UserConvertOldFile: "Dateikonvertierung..." of an old file of
//    1 000 000 sets, with the memory above the program's before it.
// Every row also reports where the window's longest pause fell (its label:
// the store's steps around it) and the longest pause of a bare Qt program running
// beside the benchmark (korvelta_idle_probe, the same 5 ms timer), which
// tells a pause of the window from one of the whole machine. The commands
// that rewrite the file report its size beside that of a fresh file with the
// same content (the engine's VACUUM INTO a new file).
// The figures go beside the floors of the same run (BM_CApiScan and
// BM_CApiReadWriteFloor).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "BenchProject.h"
#include "app/ui/Form1.h"
#include "app/ui/ProjectCommands.h"
#include "app/ui/Start.h"
#include "core/ColumnOrder.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormF6.h"
#include "measurement/ValueEditor.h"
#include "measurement/ui/FormF5.h"
#include "platform/DatabaseFiles.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/Printers.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"
#include "platform/ui/Grid.h"
#include "printing/ui/FormF9.h"
#include "store/OldProjectImport.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/StoreInternal.h"

namespace {

using namespace bench;

// The window's turns during one command: the longest time without one (ms),
// and where it fell: the store's steps (db::PassStep) passed last before it
// began and during it.
class TurnWatch {
 public:
  TurnWatch() {
    timer_.setInterval(5);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(clock_.elapsed()); });
  }
  void Start() {
    QCoreApplication::processEvents();
    gap_ = 0;
    last_ = 0;
    stepAtTurn_ = lastStep_ = "start";
    where_.clear();
    db::SetStepHook([this](const char* step) { lastStep_ = step; });
    clock_.start();
    timer_.start();
  }
  // Stops the watch; the time of the command (ms).
  qint64 Stop() {
    const qint64 end = clock_.elapsed();
    timer_.stop();
    lastStep_ = lastStep_ + " (end)";
    Turn(end);
    db::SetStepHook({});
    return end;
  }
  qint64 LargestGap() const { return gap_; }
  const std::string& WhereLargestGap() const { return where_; }

 private:
  void Turn(qint64 now) {
    if (now - last_ > gap_) {
      gap_ = now - last_;
      where_ = stepAtTurn_ == lastStep_ ? "in " + lastStep_ : "from " + stepAtTurn_ + " to " + lastStep_;
    }
    last_ = now;
    stepAtTurn_ = lastStep_;
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0, gap_ = 0;
  std::string stepAtTurn_, lastStep_, where_;
};

// The bare Qt program beside the benchmark (korvelta_idle_probe): its longest
// time between two ticks of its own 5 ms timer since Reset, asked for over
// its standard input and output.
class IdleProbe {
 public:
  IdleProbe() {
    process_.start(QStringLiteral(KORVELTA_IDLE_PROBE), {});
    process_.waitForStarted();
  }
  void Reset() { Send("reset\n"); }
  // The longest gap since Reset (ms); -1 when the probe does not answer.
  qint64 Report() {
    Send("report\n");
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(5000)) return -1;
    return process_.readLine().trimmed().toLongLong();
  }

 private:
  void Send(const char* line) {
    process_.write(line);
    process_.waitForBytesWritten(1000);
  }
  QProcess process_;
};

// The project's file after a command beside a fresh file with the same
// content (the engine's VACUUM INTO a new file), in MB, and their ratio.
void FileCounters(benchmark::State& state, const QString& file) {
  const QString fresh = Folder().filePath(QStringLiteral("FRESH.MDB"));
  QFile::remove(fresh);
  sqlite3* d = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &d, SQLITE_OPEN_READONLY, nullptr);
  QByteArray into = fresh.toUtf8();
  into.replace("'", "''");
  const bool made = Exec(d, QByteArray("VACUUM INTO '" + into + "'").constData());
  sqlite3_close_v2(d);
  // A write-ahead log beside the file belongs to it.
  const double size = double(QFileInfo(file).size() + QFileInfo(file + QStringLiteral("-wal")).size());
  const double freshSize = made ? double(QFileInfo(fresh).size()) : 0;
  QFile::remove(fresh);
  state.counters["file_MB"] = size / 1e6;
  state.counters["fresh_file_MB"] = freshSize / 1e6;
  state.counters["file_to_fresh"] = freshSize > 0 ? size / freshSize : 0;
}

// The program as a user has it: the main window built and shown by the
// start-up, the user's folders and motor database in the benchmark's folder,
// message boxes and file dialogs answered by recorders (a box shown is an
// error of the benchmark).
struct UserSession {
  MessageBoxRecorder boxes;
  DialogRecorder dialogs;
  IdleProbe probe;
  QString project;

  UserSession() {
    const QString source = MeasuredProject(kMillion);
    const QDir home(Folder().filePath(QStringLiteral("home")));
    SetProgramFolderForTests(Folder().path());
    SetUserFoldersForTests(home.filePath(QStringLiteral("Documents")),
                           home.filePath(QStringLiteral(".local/share/KORVELTA")));
    QDir().mkpath(home.filePath(QStringLiteral("Documents/KORVELTA")));
    boxes.setDefault(MsgResult::No);
    SetOldProjectImporter(&ImportOldProject);  // as the program's main() does
    Main();
    project = source;
  }

  // The project opened at page `page`, machine and keys as PrepareState has
  // them, on a fresh copy when the command changes the file.
  void Open(const QString& file, int page) {
    auto& s = St();
    UnloadAndOpen(0);
    UseBenchMachine();
    s.ProjectPath = file;
    s.ProjectFlags.ProjectOpen = true;
    s.ProjectFlags.ProjectModified = false;
    s.EvaluationValid = 0;
    s.SetViewState.SetCount = 0;
    s.SetViewState.CurrentSet = 1;
    UnloadAndOpen(page);
  }

  // The project opened through the menu's "Öffnen...": the open project
  // closed, the file chosen in the dialog, read and shown at page 1; then the
  // machine of the other benchmarks (the measured project stores none).
  // False when the project did not open.
  bool OpenByMenu(const QString& file) {
    mnuClose_Click();
    dialogs.answerFile(file);
    Open_File(0, 0);
    UseBenchMachine();
    return St().ProjectFlags.ProjectOpen && St().ProjectFlags.WizardPage == 1 && St().ProjectPath == file;
  }

  // The measured project as the program leaves it after a session (made
  // once): its keys stored by the program, the measurement's duration among
  // them, so that opening it reads that duration instead of working it out.
  QString SavedProject() {
    const QString file = Folder().filePath(QStringLiteral("SAVED.MDB"));
    if (QFileInfo::exists(file)) return file;
    Open(FreshCopy(project, QStringLiteral("SAVED.MDB")), 0);
    UpdateMeasureDuration();
    SaveProjectSettings();
    return file;
  }

  // The motor database beside the benchmark and the project machine as
  // PrepareState has it.
  void UseBenchMachine() {
    auto& s = St();
    const QString motorDb = Folder().filePath(QStringLiteral("MOTOR_DB.MDB"));
    if (!QFileInfo::exists(motorDb)) QFile::copy(QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"), motorDb);
    QFile::setPermissions(motorDb, QFile::ReadOwner | QFile::WriteOwner);
    s.MotorDbPath = motorDb;
    SetProjectMachine();
    s.MachineI.cosphi = 0.85;
    s.MachineI.Schaltungsart = QStringLiteral("D");
    s.MachineUsable = true;
    BuildColumnList();
  }

  // Runs the command under the watch and reports its figures.
  void Measure(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& command,
               const std::function<bool()>& done) {
    qint64 time = 0, gap = 0, idleGap = 0;
    std::string where;
    bool ok = true;
    QByteArray failure;
    for (auto _ : state) {
      state.PauseTiming();
      prepare();
      TurnWatch watch;
      watch.Start();
      probe.Reset();
      state.ResumeTiming();
      command();
      state.PauseTiming();
      time = watch.Stop();
      if (watch.LargestGap() >= gap) where = watch.WhereLargestGap();
      gap = std::max(gap, watch.LargestGap());
      idleGap = std::max(idleGap, probe.Report());
      if (!boxes.shown.empty()) failure = boxes.lastText().toLocal8Bit();
      // The one question of the command is no failure.
      ok = ok && done() && std::all_of(boxes.shown.begin(), boxes.shown.end(), [](const MessageBoxRequest& r) {
             return r.buttons == MsgButtons::YesNo;
           });
      boxes.clear();
      state.ResumeTiming();
    }
    if (!ok) state.SkipWithError(failure.isEmpty() ? "the command did not do its work" : failure.constData());
    state.counters["command_ms"] = double(time);
    state.counters["largest_gap_ms"] = double(gap);
    state.counters["idle_probe_gap_ms"] = double(idleGap);
    state.SetLabel("longest pause " + where);
  }
};

UserSession& Session() {
  static UserSession* s = new UserSession;
  return *s;
}

void BM_UserOpenGraphPage(benchmark::State& state) {
  UserSession& u = Session();
  const bool upToDate = state.range(0) == 1;
  u.Open(u.project, 6);
  int64_t reads = 0;
  int32_t counts = 0;
  u.Measure(
      state,
      [&] {
        UnloadAndOpen(6);
        if (!upToDate) St().EvaluationValid = 0;
        reads = StoreOwn().SetReads;
        counts = StoreOwn().SetCounts;
      },
      [] { UnloadAndOpen(8); },
      [&] { return St().ProjectFlags.WizardPage == 8 && St().EvaluationValid == 1; });
  state.counters["sets_read"] = double(StoreOwn().SetReads - reads);
  state.counters["counts"] = double(StoreOwn().SetCounts - counts);
}
BENCHMARK(BM_UserOpenGraphPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserReopenTablePage(benchmark::State& state) {
  UserSession& u = Session();
  u.Open(u.project, 6);
  u.Measure(
      state, [] { UnloadAndOpen(8); }, [] { UnloadAndOpen(6); },
      [] { return St().ProjectFlags.WizardPage == 6 && St().SetViewState.SetCount == kMillion; });
}
BENCHMARK(BM_UserReopenTablePage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UserOpenEditorPage(benchmark::State& state) {
  UserSession& u = Session();
  u.Open(u.project, 6);
  u.Measure(
      state, [] { UnloadAndOpen(6); }, [] { UnloadAndOpen(5); },
      [] { return St().ProjectFlags.WizardPage == 5 && St().SetViewState.SetCount == kMillion; });
}
BENCHMARK(BM_UserOpenEditorPage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UserLeaveMachinePage(benchmark::State& state) {
  UserSession& u = Session();
  u.Measure(
      state, [&] { u.Open(FreshCopy(u.project, QStringLiteral("MACHINE.MDB")), 10); }, [] { UnloadAndOpen(1); },
      [] { return St().ProjectFlags.WizardPage == 1 && St().ErrorCounters.DbErrorCount == 0; });
  FileCounters(state, St().ProjectPath);
}
BENCHMARK(BM_UserLeaveMachinePage)->Unit(benchmark::kMillisecond)->Iterations(1);

// Page 5's "Intervall [s]" from 1 s to 2 s on the file that makeFile
// leaves, with the question answered yes.
void MeasureResampling(benchmark::State& state, const std::function<QString()>& makeFile) {
  UserSession& u = Session();
  FormF5* page = nullptr;
  u.Measure(
      state,
      [&] {
        u.Open(makeFile(), 5);
        page = LoadedPage<FormF5>(5);
        if (page) page->txtInterval->setText(QStringLiteral("2"));
        u.boxes.answer(MsgResult::Yes);  // the sets are replaced
      },
      [&] {
        if (page) page->txtInterval_LostFocus();
      },
      [] { return St().Interval == 2 && St().SetViewState.SetCount == kMillion / 2; });
  FileCounters(state, St().ProjectPath);
}

void BM_UserResampleInterval(benchmark::State& state) {
  MeasureResampling(state, [] { return FreshCopy(Session().project, QStringLiteral("RESAMPLE.MDB")); });
}
BENCHMARK(BM_UserResampleInterval)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same on a file made before files returned their free pages: the
// command frees half of the file, which is then rebuilt once.
void BM_UserResampleOldFile(benchmark::State& state) {
  MeasureResampling(state, [] {
    const QString file = FreshCopy(Session().project, QStringLiteral("RESAMPLE_OLD.MDB"));
    sqlite3* d = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &d, SQLITE_OPEN_READWRITE, nullptr);
    Exec(d, "PRAGMA auto_vacuum=NONE");
    Exec(d, "VACUUM");
    sqlite3_close_v2(d);
    return file;
  });
}
BENCHMARK(BM_UserResampleOldFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// A file of an older version that another program left half free (the sets
// of the second half deleted), opened through the menu: the opening rebuilds
// it as an operation of its own.
void BM_UserOpenOldFileRebuilt(benchmark::State& state) {
  UserSession& u = Session();
  const QString saved = u.SavedProject();
  QString file;
  u.Measure(
      state,
      [&] {
        mnuClose_Click();
        file = FreshCopy(saved, QStringLiteral("REBUILD_OLD.MDB"));
        sqlite3* d = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &d, SQLITE_OPEN_READWRITE, nullptr);
        Exec(d, "PRAGMA auto_vacuum=NONE");
        Exec(d, "VACUUM");
        Exec(d, "DELETE FROM \"SampledValues\" WHERE \"Set\" > 500000");
        Exec(d, "DELETE FROM \"ComputedValues\" WHERE \"Set\" > 500000");
        sqlite3_close_v2(d);
        u.dialogs.answerFile(file);
      },
      [] { Open_File(0, 0); },
      [&] { return St().ProjectFlags.ProjectOpen && St().ProjectPath == file && St().ErrorCounters.DbErrorCount == 0; });
  FileCounters(state, file);
}
BENCHMARK(BM_UserOpenOldFileRebuilt)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserExportAll(benchmark::State& state) {
  UserSession& u = Session();
  const QString file = Folder().filePath(QStringLiteral("EXPORT.xls"));
  u.Open(u.project, 6);
  FormF6* page = LoadedPage<FormF6>(6);
  u.Measure(
      state,
      [&] {
        QFile::remove(file);
        St().ExportParts[0] = St().ExportParts[1] = 1;
        u.dialogs.answerFile(file);
      },
      [&] {
        if (page) page->cmdExcel_Click();
      },
      [&] { return QFileInfo(file).size() > 100LL * kMillion; });
}
BENCHMARK(BM_UserExportAll)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserPrintValueTables(benchmark::State& state) {
  UserSession& u = Session();
  const QString file = Folder().filePath(QStringLiteral("TABELLEN.pdf"));
  u.Open(u.project, 9);
  FormF9* page = LoadedPage<FormF9>(9);
  SelectPrinter(PdfPrinterName());
  u.Measure(
      state,
      [&] {
        QFile::remove(file);
        auto& s = St();
        for (int32_t& k : s.PrintIt) k = 0;
        s.PrintIt[5] = 1;  // the machine value table
        s.PrintSetsOpt = 1;
        s.StartAtSet = 1;
        s.StopAtSet = 5000;
        u.dialogs.answerFile(file);
      },
      [&] {
        if (page) page->cmdPrint_Click();
      },
      [&] { return QFileInfo(file).size() > 100000; });
}
BENCHMARK(BM_UserPrintValueTables)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserFirstPageAfterOpen(benchmark::State& state) {
  UserSession& u = Session();
  const int page = static_cast<int>(state.range(0));
  const QString saved = u.SavedProject();
  int copies = 0;
  int64_t reads = 0;
  int32_t counts = 0, openCounts = 0;
  qint64 openTime = 0, openGap = 0;
  bool opened = true;
  u.Measure(
      state,
      [&] {
        // A copy under another name than the last: nothing the program
        // learnt about the file opened before applies to it, as after a
        // start of the program.
        const QString file = FreshCopy(saved, QStringLiteral("OPENED%1.MDB").arg(copies++ % 2));
        TurnWatch watch;
        watch.Start();
        const int32_t before = StoreOwn().SetCounts;
        opened = u.OpenByMenu(file) && opened;
        openCounts = StoreOwn().SetCounts - before;
        openTime = std::max(openTime, watch.Stop());
        openGap = std::max(openGap, watch.LargestGap());
        reads = StoreOwn().SetReads;
        counts = StoreOwn().SetCounts;
      },
      [&] { UnloadAndOpen(page); },
      [&] { return opened && St().ProjectFlags.WizardPage == page && St().ErrorCounters.DbErrorCount == 0; });
  state.counters["sets_read"] = double(StoreOwn().SetReads - reads);
  state.counters["counts"] = double(StoreOwn().SetCounts - counts);
  state.counters["open_ms"] = double(openTime);
  state.counters["open_largest_gap_ms"] = double(openGap);
  state.counters["open_counts"] = double(openCounts);
}
BENCHMARK(BM_UserFirstPageAfterOpen)->Arg(4)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UserFirstPageAfterOpen)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(1);

// Page 5's block button `button` (0 duplicate, 1 delete) on a fresh copy, on
// a block of state.range(0) sets from set 11 on.
void BlockButton(benchmark::State& state, int button) {
  UserSession& u = Session();
  constexpr int32_t kFirst = 11;
  const int32_t length = static_cast<int32_t>(state.range(0));
  FormF5* page = nullptr;
  bool marked = true;
  u.Measure(
      state,
      [&] {
        u.Open(FreshCopy(u.project, QStringLiteral("BLOCK.MDB")), 5);
        page = LoadedPage<FormF5>(5);
        if (!page) return;
        // The grid shows set 11 on (as after "go to set": the scroll bar
        // moves in steps of many sets here) and the rows of the block are
        // marked, as the user marks them.
        St().SetViewState.FirstVisibleSet[0] = kFirst;
        page->FillGridF5();
        const int rows = std::min<int>(length, page->flxvalues->Rows());
        page->flxvalues->setCurrentCell(0, 0);
        page->flxvalues->setRangeSelected(QTableWidgetSelectionRange(0, 0, rows - 1, page->flxvalues->Cols() - 1),
                                          true);
        int top = 0, bottom = 0;
        page->MarkedRows(top, bottom);
        marked = marked && St().SetViewState.FirstVisibleSet[0] == kFirst && top == 0;
      },
      [&] {
        if (!page) return;
        if (length <= page->flxvalues->Rows())
          page->cmdInsDel[size_t(button)]->click();
        else
          RunBlockCommand(button, MarkedBlock{kFirst, length});
      },
      [&] {
        return marked && page && St().ErrorCounters.DbErrorCount == 0 &&
               St().SetViewState.SetCount == (button == 0 ? kMillion + length : kMillion - length);
      });
  FileCounters(state, St().ProjectPath);
  // The energies are integrated again when the page is left: that is
  // BM_UserCloseAfterEdits, not part of the next benchmark's preparation.
  St().ProjectFlags.ProjectModified = false;
}

void BM_UserDuplicateBlock(benchmark::State& state) { BlockButton(state, 0); }
BENCHMARK(BM_UserDuplicateBlock)->Arg(5)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserDeleteBlock(benchmark::State& state) { BlockButton(state, 1); }
BENCHMARK(BM_UserDeleteBlock)->Arg(5)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserCloseAfterEdits(benchmark::State& state) {
  UserSession& u = Session();
  u.Measure(
      state,
      [&] {
        u.Open(FreshCopy(u.project, QStringLiteral("CLOSE.MDB")), 5);
        St().ProjectFlags.ProjectModified = true;  // as an edit of page 5 leaves it
      },
      [] { mnuClose_Click(); },
      [] { return !St().ProjectFlags.ProjectOpen && St().ErrorCounters.DbErrorCount == 0; });
  FileCounters(state, Folder().filePath(QStringLiteral("CLOSE.MDB")));
}
BENCHMARK(BM_UserCloseAfterEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

// Last: the conversion leaves the program state of the old file's project.
void BM_UserConvertOldFile(benchmark::State& state) {
  UserSession& u = Session();
  const QString source = OldFile(kMillion);
  const QString target = Folder().filePath(QStringLiteral("KONVERTIERT.MDB"));
  long before = 0, peakAbove = 0;
  u.Measure(
      state,
      [&] {
        mnuClose_Click();  // the menu offers the conversion without an open project
        QFile::remove(target);
        u.dialogs.answerFile(source);
        u.dialogs.answerFile(target);
        ResetMemoryPeak();
        before = StatusKiB("VmRSS:");
      },
      [] { mnuConvert_Click(); },
      [&] {
        peakAbove = std::max(peakAbove, StatusKiB("VmHWM:") - before);
        // The command ends with its message: converted.
        const bool converted = u.boxes.lastText() == LT(u"ConversionMessages", 2) && QFileInfo::exists(target);
        if (converted) u.boxes.clear();
        return converted && St().ErrorCounters.DbErrorCount == 0;
      });
  state.counters["rss_before_MiB"] = before / 1024.0;
  state.counters["rss_peak_above_before_MiB"] = peakAbove / 1024.0;
  FileCounters(state, target);
}
BENCHMARK(BM_UserConvertOldFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
