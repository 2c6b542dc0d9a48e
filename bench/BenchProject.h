#pragma once
// What the benchmarks over large projects share: a temporary folder, the
// program state of a configuration-2 project with a 5.5 kW project machine,
// a project of measured sets made through the engine directly, the resident
// memory of the process, and the floor every pass over all sets is measured
// against (the join read once, the same number of sets written in one
// transaction, all through the SQLite C API).
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>

namespace bench {

constexpr int kMillion = 1000000;

QTemporaryDir& Folder();

// Resets the program state to a configuration-2 project at Interval 1 s whose
// machine is a 5.5 kW motor (rated, usable), default texts, a settings file
// in the temporary folder. Later calls do nothing while that state stands;
// after another benchmark reset the program state they make it again.
void PrepareState();
// The configuration, interval and project machine PrepareState sets.
void SetProjectMachine();

// A project of `sets` measured sets, one a second from 1 May 2026 00:00 (every
// 50th set edited), made once per count and kept for the run. Its path.
QString MeasuredProject(int sets);

// A copy of `file` under a new name in the temporary folder (replacing an
// older copy of that name), for passes that change the project.
QString FreshCopy(const QString& file, const QString& name);

// An old project of `sets` sets as the conversion command meets it: a 4 kW
// machine, a three-phase instrument, sets with angles, every tenth marked.
// Made once per count and kept for the run (RecomputeBench.cpp). Its path.
QString OldFile(int sets);

// Resident memory of the process ("VmRSS:") or its peak ("VmHWM:"), in KiB.
long StatusKiB(const char* key);
// Starts the peak of the resident memory ("VmHWM:") anew at the memory now,
// so that the peak a command reports is its own, not that of making its input.
void ResetMemoryPeak();
// rss_before_MiB, rss_after_MiB and rss_peak_MiB.
void MemoryCounters(benchmark::State& state, long beforeKiB);

bool Exec(sqlite3* d, const char* sql);

// The floor of a pass that reads every set and writes every set: one
// statement over the join of `file`, every column read as a double, and for
// each row one INSERT into each value table of an empty project with the
// same tables, in one transaction. Returns the number of sets written.
int64_t ReadWriteFloorPass(const QString& file);

}  // namespace bench
