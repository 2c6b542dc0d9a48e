/*
 * Generates measured projects of any size on disk and gives benchmarks the tools to run passes
 * over them. MeasuredProject first brings the global program state into shape through
 * PrepareState, then fills the project's two value tables. The resulting path goes straight to a
 * reader, to FreshCopy for a pass that changes the project, or to ReadWriteFloorPass for the
 * comparison value. For memory figures the order matters: make the input, call ResetMemoryPeak,
 * read StatusKiB, run the pass, then call MemoryCounters.
 */
#include "BenchProject.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "platform/SettingsStore.h"
#include "store/ProjectDb.h"

namespace bench {

// Created at the first call and deleted with its contents at normal process exit, so paths into it
// must not outlive the run.
QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

// Resident memory of the process now and at its peak, in KiB.
long StatusKiB(const char* key) {
  // The key must include its colon and stand at the start of a line. std::atol skips the blanks
  // after it and stops at the unit, so "VmRSS:   20480 kB" gives 20480. A missing file or key
  // gives -1.
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const size_t len = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, len) == 0) {
      value = std::atol(line + len);
      break;
    }
  std::fclose(f);
  return value;
}

void SetProjectMachine() {
  auto& s = St();
  s.iNetConfIndex = 2;
  s.iCalcMethod = 1;
  s.Interval = 1;
  s.SetViewState.ProgressThreshold = 100;
  // A 5.5 kW motor as project machine, so that the quality classes and the
  // utilisation are worked out for real.
  s.MachineI.U = 400;
  s.MachineI.f = 50;
  s.MachineI.I = 11;
  s.MachineI.Pmech = 5500;
  // Agrees with power and speed: 5500 W / (2 * pi * 1450 / 60) is about 36.2 Nm. Change the three
  // together.
  s.MachineI.M = 36.2;
  s.MachineI.n = 1450;
  s.MachineI.Mkipp_Mn = 2.8;
}

void PrepareState() {
  // Made again when another benchmark has reset the program state since (its
  // settings object is then no longer the one made here).
  static const clsProgSettings* made = nullptr;
  // The pointer is only compared, never followed, since a reset elsewhere may have destroyed the
  // object.
  if (made && St().ProgramSettings.get() == made) return;
  ResetProgramState();
  SetSettingsFileForTests(Folder().filePath(QStringLiteral("settings.ini")));
  SetDefaultTexts();
  auto& s = St();
  s.ProgramSettings = std::make_unique<clsProgSettings>();
  made = s.ProgramSettings.get();
  s.MethodCodes[0] = QStringLiteral("V");
  s.MethodCodes[1] = QStringLiteral("P");
  s.StateColours[0] = QStringLiteral("0");
  s.StateColours[1] = QStringLiteral("49152");
  s.StateColours[2] = QStringLiteral("40443");
  s.StateColours[3] = QStringLiteral("192");
  SetProjectMachine();
  // Fits the machine: 5500 / 6400 is about 0.86, the eta written to each set, and 2.8 * 36.2 is
  // about 101 for the next value.
  s.AsmResults.Pelec_n = 6400;
  s.AsmResults.Kippmoment = 101;
  s.MachineUsable = true;
}

bool Exec(sqlite3* d, const char* sql) { return sqlite3_exec(d, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The program creates the file and its tables, the rows go in through the
// engine directly (much quicker than one append per set).
QString MeasuredProject(int sets) {
  PrepareState();
  const QString file = Folder().filePath(QStringLiteral("SETS%1.MDB").arg(sets));
  // The file itself marks the project as made. On this path ProjectPath is left alone, so callers
  // that need it set it themselves.
  if (QFile::exists(file)) return file;
  St().ProjectPath = file;
  if (!CreateProjectDb(file)) return QString();
  sqlite3* d = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &d, SQLITE_OPEN_READWRITE, nullptr);
  // One transaction for all rows; otherwise each INSERT would commit by itself.
  Exec(d, "BEGIN");
  sqlite3_stmt* sampled = nullptr;
  sqlite3_stmt* computed = nullptr;
  sqlite3_prepare_v2(d,
                     "INSERT INTO \"SampledValues\" (\"Set\", \"Time\", \"U sum\", \"I sum\", \"f sum\", "
                     "\"P sum\", \"phi sum\", \"t\", \"Edit\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &sampled, nullptr);
  sqlite3_prepare_v2(d,
                     "INSERT INTO \"ComputedValues\" (\"Set\", \"Q sum\", \"S sum\", \"cosphi sum\", \"Wp\", "
                     "\"Wp+\", \"Wp-\", \"Wq\", \"n\", \"M\", \"Pmech\", \"eta\", \"Method\") VALUES "
                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     -1, &computed, nullptr);
  double wp = 0, wq = 0;
  for (int n = 1; n <= sets; ++n) {
    const int sec = n - 1;
    char time[32];
    // For n = 1000000, sec is 999999 and the text is "2026-05-12 13:46:39".
    std::snprintf(time, sizeof time, "2026-05-%02d %02d:%02d:%02d", 1 + sec / 86400, sec / 3600 % 24,
                  sec / 60 % 60, sec % 60);
    // 7919 shares no factor with 1000, so the remainders take each value once per 1000 sets, in
    // scattered but repeatable order. Set 1 gives 919 and a load of 0.9433. The 64-bit product is
    // needed: at a million sets it exceeds an int.
    const double load = 0.3 + 0.7 * double((int64_t(n) * 7919) % 1000) / 1000.0;  // 30 % .. 100 % of rated
    const double P = 6400 * load, Q = 3000 + 1500 * load, S = std::sqrt(P * P + Q * Q);
    // Energy in watt-seconds at one set per second. The first set has no interval before it and
    // stays at 0.
    if (n > 1) {
      wp += P;
      wq += Q;
    }
    sqlite3_bind_int64(sampled, 1, n);
    // The buffer is rewritten for each set, so SQLite is told to take its own copy.
    sqlite3_bind_text(sampled, 2, time, -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(sampled, 3, 400 + n % 7);
    sqlite3_bind_double(sampled, 4, S / (400 * std::sqrt(3.0)));
    sqlite3_bind_double(sampled, 5, 49.9 + (n % 3) * 0.1);
    sqlite3_bind_double(sampled, 6, P);
    sqlite3_bind_double(sampled, 7, std::atan2(Q, P) * 180 / M_PI);
    sqlite3_bind_int64(sampled, 8, sec);
    // Set 1 must stay at 0: BM_RecomputeWithWindowTurns recognises a finished recompute by its
    // change to 255.
    sqlite3_bind_int64(sampled, 9, n % 50 == 0 ? 255 : 0);
    sqlite3_step(sampled);
    sqlite3_reset(sampled);
    sqlite3_bind_int64(computed, 1, n);
    sqlite3_bind_double(computed, 2, Q);
    sqlite3_bind_double(computed, 3, S);
    sqlite3_bind_double(computed, 4, P / S);
    sqlite3_bind_double(computed, 5, wp);
    sqlite3_bind_double(computed, 6, wp);
    sqlite3_bind_double(computed, 7, 0);
    sqlite3_bind_double(computed, 8, wq);
    // Falls linearly with load and would reach the rated 1450 at load 1.
    sqlite3_bind_double(computed, 9, 1500 - 50 * load);
    sqlite3_bind_double(computed, 10, 36.2 * load);
    sqlite3_bind_double(computed, 11, 5500 * load);
    sqlite3_bind_double(computed, 12, 0.86);
    sqlite3_bind_text(computed, 13, "P", -1, SQLITE_STATIC);
    sqlite3_step(computed);
    sqlite3_reset(computed);
  }
  sqlite3_finalize(sampled);
  sqlite3_finalize(computed);
  Exec(d, "COMMIT");
  sqlite3_close_v2(d);
  return file;
}

// Call it right after the pass, because the after and peak values are read here. Without an
// earlier ResetMemoryPeak the peak also covers making the input.
void MemoryCounters(benchmark::State& state, long before) {
  state.counters["rss_before_MiB"] = before / 1024.0;
  state.counters["rss_after_MiB"] = StatusKiB("VmRSS:") / 1024.0;
  state.counters["rss_peak_MiB"] = StatusKiB("VmHWM:") / 1024.0;
}

QString FreshCopy(const QString& file, const QString& name) {
  const QString copy = Folder().filePath(name);
  // QFile::copy does not overwrite, so an older copy has to go first.
  QFile::remove(copy);
  QFile::copy(file, copy);
  QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  // The copy goes to the disk now: left in the system's cache, its writeback
  // would land in the command measured next (the command's first flush of
  // the file waits for all of it).
  const int fd = ::open(QFile::encodeName(copy).constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return copy;
}

namespace {

// Preparing the statement is enough to know its columns; no row is read.
int ColumnCount(sqlite3* d, const char* table) {
  sqlite3_stmt* q = nullptr;
  const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" LIMIT 0";
  sqlite3_prepare_v2(d, sql.constData(), -1, &q, nullptr);
  const int n = sqlite3_column_count(q);
  sqlite3_finalize(q);
  return n;
}

// For three columns the text ends in "VALUES (?,?,?)". Without a column list the values go in
// table order, matching SELECT *. The caller finalizes the statement.
sqlite3_stmt* InsertAll(sqlite3* d, const char* table, int columns) {
  QByteArray sql = QByteArray("INSERT INTO \"") + table + "\" VALUES (?";
  for (int i = 1; i < columns; ++i) sql += ",?";
  sql += ")";
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(d, sql.constData(), -1, &q, nullptr);
  return q;
}

}  // namespace

int64_t ReadWriteFloorPass(const QString& file) {
  // The target: an empty project with the same tables, made by the program
  // beforehand so that only the engine's own work is timed below.
  const QString target = Folder().filePath(QStringLiteral("FLOOR.MDB"));
  QFile::remove(target);
  // Saved and put back, so that the pass leaves the current project path as it found it.
  const QString keep = St().ProjectPath;
  CreateProjectDb(target);
  St().ProjectPath = keep;

  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_open_v2(target.toUtf8().constData(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Set before BEGIN, as SQLite does not change these modes inside a transaction. FULL makes the
  // commit wait for the disk.
  Exec(to, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  const int sampled = ColumnCount(from, "SampledValues");
  const int computed = ColumnCount(from, "ComputedValues");
  sqlite3_stmt* scan = nullptr;
  sqlite3_prepare_v2(from,
                     "SELECT * FROM \"SampledValues\" INNER JOIN \"ComputedValues\" ON "
                     "SampledValues.\"Set\" = ComputedValues.\"Set\"",
                     -1, &scan, nullptr);
  sqlite3_stmt* putS = InsertAll(to, "SampledValues", sampled);
  sqlite3_stmt* putC = InsertAll(to, "ComputedValues", computed);
  Exec(to, "BEGIN");
  int64_t rows = 0;
  double sum = 0;
  while (sqlite3_step(scan) == SQLITE_ROW) {
    for (int i = 0; i < sampled + computed; ++i) sum += sqlite3_column_double(scan, i);
    for (int i = 0; i < sampled; ++i) sqlite3_bind_value(putS, i + 1, sqlite3_column_value(scan, i));
    // The join delivers the SampledValues columns first, so those of ComputedValues start at index
    // sampled. Binding the value itself keeps its type, including NULL and text.
    for (int i = 0; i < computed; ++i) sqlite3_bind_value(putC, i + 1, sqlite3_column_value(scan, sampled + i));
    sqlite3_step(putS);
    sqlite3_reset(putS);
    sqlite3_step(putC);
    sqlite3_reset(putC);
    ++rows;
  }
  Exec(to, "COMMIT");
  sqlite3_finalize(putS);
  sqlite3_finalize(putC);
  sqlite3_finalize(scan);
  sqlite3_close_v2(from);
  sqlite3_close_v2(to);
  // Keeps the compiler from dropping the column reads as unused.
  benchmark::DoNotOptimize(sum);
  return rows;
}

void ResetMemoryPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    // On Linux, writing 5 here sets VmHWM back to the current resident size. If the file cannot be
    // opened, the old peak stays.
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace bench
