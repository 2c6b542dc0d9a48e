#include "store/ValueTableSwap.h"

#include "core/LongOperation.h"
#include "core/ProgramState.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/StoreInternal.h"

bool ReplaceValueTables(int configuration) {
  auto& s = St();
  // Dropping the value tables of a large project takes long, and so does
  // giving their pages back to the disk as the file is closed.
  QuietWindow quiet;
  if (!OpenProjectDb()) return false;
  QString error;
  bool ok = false;
  {
    db::Database& d = *s.ProjectDb;
    db::Transaction unit(d);
    if (!unit.active()) {
      error = d.errorText();
    } else {
      // The tables are made for the configuration asked for; the program's
      // own configuration changes only once they stand in the file.
      const int16_t current = s.iNetConfIndex;
      s.iNetConfIndex = static_cast<int16_t>(configuration);
      ok = DropValueTables() && CreateValueTables();
      s.iNetConfIndex = current;
      // The key that names the tables' configuration changes with them, and
      // so does the flag of the simulation table that was dropped.
      KeyValues conf;
      conf.integer = static_cast<int16_t>(configuration);
      KeyValues noSimulation;
      noSimulation.flag = false;
      ok = ok && SettingIO(QStringLiteral("Settings"), 1, QStringLiteral("iNetConfIndex"), KeyType::Integer, conf) &&
           SettingIO(QStringLiteral("Settings"), 1, QStringLiteral("bASMSim"), KeyType::Flag, noSimulation);
      if (!ok) error = StoreOwn().DbErrorText;
      if (ok && !unit.commit()) {
        ok = false;
        error = d.errorText();
      }
    }
  }  // an unfinished unit is rolled back here
  CloseProjectDb();
  if (!ok) StoreOwn().DbErrorText = error;
  return ok;
}
