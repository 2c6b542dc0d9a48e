#pragma once
// Crashes on purpose: file work run in a child process that is killed
// (SIGKILL) at a chosen step, a write of a database cut off half-way so that
// its journal is left beside it, and what a file holds afterwards.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Database.h"
#include "platform/DatabaseFiles.h"

namespace crash_rig {

// The steps the file work passes (db::PassStep), in order.
inline std::vector<std::string> RecordSteps(const std::function<void()>& work) {
  std::vector<std::string> steps;
  db::SetStepHook([&steps](const char* step) { steps.emplace_back(step); });
  work();
  db::SetStepHook({});
  return steps;
}

// Runs work in a child process that is killed at the k-th step it passes
// (counted from 1). True when the child died there; false when it ended by
// itself (the work passed fewer steps).
inline bool RunKilledAtStep(int k, const std::function<void()>& work) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    int passed = 0;
    db::SetStepHook([&passed, k](const char*) {
      if (++passed == k) raise(SIGKILL);
    });
    work();
    _exit(0);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A write of the project file at path cut off by a crash: a child process
// deletes the computed values and appends many sets, so that the engine
// writes into the file before the commit, and is killed before it commits.
// The file then holds half of that write and its journal the pages to roll
// back. True when the journal is there.
inline bool LeaveHotJournal(const QString& path) {
  fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    auto d = db::Database::open(path);
    if (!d || !d->execute(QStringLiteral("PRAGMA cache_size=10")) || !d->begin() ||
        !d->execute(QStringLiteral("DELETE FROM \"ComputedValues\"")) ||
        !d->execute(QStringLiteral("INSERT INTO \"SampledValues\" (\"Set\") WITH RECURSIVE n(x) AS "
                                   "(SELECT 100000 UNION ALL SELECT x + 1 FROM n WHERE x < 120000) "
                                   "SELECT x FROM n")))
      _exit(3);
    raise(SIGKILL);
    _exit(4);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) return false;
  return QFile(path + QStringLiteral("-journal")).size() > 0;
}

// What a project file holds, read the way the program opens it (a journal
// left beside it is rolled back first).
struct ProjectContents {
  QString integrity;  // "ok" for a sound file
  QString name;       // the key "Project Name"
  QList<qlonglong> sampled, computed;
  bool operator==(const ProjectContents& o) const {
    return integrity == o.integrity && name == o.name && sampled == o.sampled && computed == o.computed;
  }
};

inline QList<qlonglong> SetNumbers(db::Database& d, const char* table) {
  QList<qlonglong> out;
  auto q = d.prepareUncached(QStringLiteral("SELECT \"Set\" FROM \"%1\" ORDER BY \"Set\"").arg(QLatin1String(table)));
  while (q && q->next()) out.append(q->value(0).toLongLong());
  return out;
}

// The engine's integrity check of an open file ("ok" when sound).
inline QString IntegrityOf(db::Database& d) {
  auto check = d.prepareUncached(QStringLiteral("PRAGMA integrity_check"));
  QStringList lines;
  while (check && check->next()) lines.append(check->value(0).toString());
  if (!check || !check->ok()) lines.append(d.errorText());
  return lines.join(u'\n');
}

inline ProjectContents ReadProject(const QString& path) {
  ProjectContents c;
  QString error;
  auto d = db::Database::open(path, db::Database::Mode::ReadWrite, &error);
  if (!d) {
    c.integrity = QStringLiteral("cannot open: ") + error;
    return c;
  }
  c.integrity = IntegrityOf(*d);
  auto name = d->prepareUncached(QStringLiteral("SELECT \"Text\" FROM \"Overview\" WHERE \"Name\" = 'Project Name'"));
  if (name && name->next()) c.name = name->value(0).toString();
  name.reset();
  c.sampled = SetNumbers(*d, "SampledValues");
  c.computed = SetNumbers(*d, "ComputedValues");
  return c;
}

inline std::string Describe(const ProjectContents& c) {
  return QStringLiteral("integrity %1, name %2, %3 sampled, %4 computed")
      .arg(c.integrity, c.name)
      .arg(c.sampled.size())
      .arg(c.computed.size())
      .toStdString();
}

inline void PrintTo(const ProjectContents& c, std::ostream* os) { *os << Describe(c); }

}  // namespace crash_rig
