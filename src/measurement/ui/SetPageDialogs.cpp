/*
 * Keeps one shared pointer to the installed dialogs, without owning them, and falls back to a
 * do-nothing object while it is null.
 */
#include "measurement/ui/SetPageDialogs.h"

namespace {
SetPageDialogs& none() {
  static SetPageDialogs d;
  return d;
}
SetPageDialogs*& installed() {
  static SetPageDialogs* d = nullptr;
  return d;
}
}  // namespace

void SetSetPageDialogs(SetPageDialogs* dialogs) { installed() = dialogs; }
SetPageDialogs& SetPageDialogsInUse() { return installed() ? *installed() : none(); }
