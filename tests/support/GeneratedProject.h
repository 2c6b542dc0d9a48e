#pragma once
// A large project made cheaply for tests: the program creates the file and
// its tables in the given configuration, and two statements fill sets
// 1..sets, one row each in the measured and the computed table. The column
// lists and their values are the caller's, written over the numbers n.
// Made once per test program and name; empty on failure.
#include <QString>
#include <QTemporaryDir>
#include <map>

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "store/ProjectDb.h"

struct GeneratedRows {
  QString sampledColumns;  // e.g. "\"Set\", \"U sum\", …"
  QString sampledValues;   // e.g. "n, 400, …"
  QString computedColumns;
  QString computedValues;
};

inline QString GeneratedProject(const QString& name, int configuration, int sets, const GeneratedRows& rows) {
  static QTemporaryDir dir;
  static std::map<QString, QString> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  const QString path = dir.filePath(name);
  St().iNetConfIndex = configuration;
  if (!CreateProjectDb(path)) return {};
  St().ProjectPath = path;
  if (!OpenProjectDbChecked()) return {};
  db::Database& d = *St().ProjectDb;
  const QString numbers =
      QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %1) ").arg(sets);
  auto fill = [&](const char* table, const QString& columns, const QString& values) {
    return d.execute(numbers + QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %3 FROM k")
                                   .arg(QLatin1String(table), columns, values));
  };
  const bool ok = d.begin() && fill("SampledValues", rows.sampledColumns, rows.sampledValues) &&
                  fill("ComputedValues", rows.computedColumns, rows.computedValues) && d.commit();
  CloseProjectDbChecked();
  if (!ok) return {};
  made[name] = path;
  return path;
}

// Configuration 0, sets 1..1 000 000 one second apart, all alike.
inline QString MillionSetProject() {
  return GeneratedProject(
      QStringLiteral("MILLION.MDB"), 0, 1000000,
      {QStringLiteral("\"Set\", \"U sum\", \"I sum\", \"f sum\", \"P sum\", \"phi sum\", \"t\", \"Edit\""),
       QStringLiteral("n, 400, 6, 50, 3000, 35, n - 1, 0"),
       QStringLiteral("\"Set\", \"Q sum\", \"S sum\", \"cosphi sum\", \"Wp\", \"Wp+\", \"Wp-\", \"Wq\""),
       QStringLiteral("n, 2500, 4500, 0.8, 3000 * n, 3000 * n, 0, 2500 * n")});
}

