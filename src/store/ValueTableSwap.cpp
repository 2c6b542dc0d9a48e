#include "store/ValueTableSwap.h"

#include "core/ProgramState.h"
#include "store/ProjectDb.h"

bool ReplaceValueTables(int configuration) {
  auto& s = St();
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
      if (!ok) error = s.DbErrorText;
      if (ok && !unit.commit()) {
        ok = false;
        error = d.errorText();
      }
    }
  }  // an unfinished unit is rolled back here
  CloseProjectDb();
  if (!ok) s.DbErrorText = error;
  return ok;
}
