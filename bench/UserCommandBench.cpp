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
//  - BM_UserExportAll: page 6's "Excel/ASCII Export" of all sets;
//  - BM_UserPrintValueTables: page 9's print to a PDF file of the machine
//    value table of sets 1..5000.
// The figures go beside the floors of the same run (BM_CApiScan and
// BM_CApiReadWriteFloor).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "BenchProject.h"
#include "app/ui/Form1.h"
#include "app/ui/Start.h"
#include "core/ColumnOrder.h"
#include "core/LangText.h"
#include "core/PageModel.h"
#include "core/ProgramState.h"
#include "core/ui/PageForm.h"
#include "evaluation/ui/FormF6.h"
#include "measurement/ui/FormF5.h"
#include "platform/DialogService.h"
#include "platform/MessageBoxService.h"
#include "platform/Printers.h"
#include "platform/SystemInfo.h"
#include "platform/UserFolders.h"
#include "printing/ui/FormF9.h"
#include "store/ProjectDb.h"

namespace {

using namespace bench;

// The window's turns during one command: the longest time without one (ms).
class TurnWatch {
 public:
  TurnWatch() {
    timer_.setInterval(5);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      gap_ = std::max(gap_, now - last_);
      last_ = now;
    });
  }
  void Start() {
    QCoreApplication::processEvents();
    gap_ = 0;
    last_ = 0;
    clock_.start();
    timer_.start();
  }
  // Stops the watch; the time of the command (ms).
  qint64 Stop() {
    const qint64 end = clock_.elapsed();
    timer_.stop();
    gap_ = std::max(gap_, end - last_);
    return end;
  }
  qint64 LargestGap() const { return gap_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0, gap_ = 0;
};

// The program as a user has it: the main window built and shown by the
// start-up, the user's folders and motor database in the benchmark's folder,
// message boxes and file dialogs answered by recorders (a box shown is an
// error of the benchmark).
struct UserSession {
  MessageBoxRecorder boxes;
  DialogRecorder dialogs;
  QString project;

  UserSession() {
    const QString source = MeasuredProject(kMillion);
    const QDir home(Folder().filePath(QStringLiteral("home")));
    SetProgramFolderForTests(Folder().path());
    SetUserFoldersForTests(home.filePath(QStringLiteral("Documents")),
                           home.filePath(QStringLiteral(".local/share/KORVELTA")));
    QDir().mkpath(home.filePath(QStringLiteral("Documents/KORVELTA")));
    boxes.setDefault(MsgResult::No);
    Main();
    project = source;
  }

  // The project opened at page `page`, machine and keys as PrepareState has
  // them, on a fresh copy when the command changes the file.
  void Open(const QString& file, int page) {
    auto& s = St();
    UnloadAndOpen(0);
    const QString motorDb = Folder().filePath(QStringLiteral("MOTOR_DB.MDB"));
    if (!QFileInfo::exists(motorDb)) QFile::copy(QStringLiteral(KORVELTA_BINARY_DIR "/MOTORDATABASE/MOTOR_DB.MDB"), motorDb);
    QFile::setPermissions(motorDb, QFile::ReadOwner | QFile::WriteOwner);
    s.MotorDbPath = motorDb;
    SetProjectMachine();
    s.MachineI.cosphi = 0.85;
    s.MachineI.Schaltungsart = QStringLiteral("D");
    s.MachineUsable = true;
    BuildColumnList();
    s.ProjectPath = file;
    s.ProjectFlags.ProjectOpen = true;
    s.ProjectFlags.ProjectModified = false;
    s.EvaluationValid = 0;
    s.SetViewState.SetCount = 0;
    s.SetViewState.CurrentSet = 1;
    UnloadAndOpen(page);
  }

  // Runs the command under the watch and reports its figures.
  void Measure(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& command,
               const std::function<bool()>& done) {
    qint64 time = 0, gap = 0;
    bool ok = true;
    QByteArray failure;
    for (auto _ : state) {
      state.PauseTiming();
      prepare();
      TurnWatch watch;
      watch.Start();
      state.ResumeTiming();
      command();
      state.PauseTiming();
      time = watch.Stop();
      gap = std::max(gap, watch.LargestGap());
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
        reads = St().SetReads;
        counts = St().SetCounts;
      },
      [] { UnloadAndOpen(8); },
      [&] { return St().ProjectFlags.WizardPage == 8 && St().EvaluationValid == 1; });
  state.counters["sets_read"] = double(St().SetReads - reads);
  state.counters["counts"] = double(St().SetCounts - counts);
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
}
BENCHMARK(BM_UserLeaveMachinePage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UserResampleInterval(benchmark::State& state) {
  UserSession& u = Session();
  FormF5* page = nullptr;
  u.Measure(
      state,
      [&] {
        u.Open(FreshCopy(u.project, QStringLiteral("RESAMPLE.MDB")), 5);
        page = LoadedPage<FormF5>(5);
        if (page) page->txtInterval->setText(QStringLiteral("2"));
        u.boxes.answer(MsgResult::Yes);  // the sets are replaced
      },
      [&] {
        if (page) page->txtInterval_LostFocus();
      },
      [] { return St().Interval == 2 && St().SetViewState.SetCount == kMillion / 2; });
}
BENCHMARK(BM_UserResampleInterval)->Unit(benchmark::kMillisecond)->Iterations(1);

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

}  // namespace
