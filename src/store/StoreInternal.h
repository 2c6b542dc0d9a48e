#pragma once
// The store's own working state: the read scopes, the memo of the set count,
// the read counters, the failure batch and the text of the last failure.
// Only the store's files (and its tests) include this; other folders ask the
// store through its functions (LastStoreFailureText, ShownProjectPath, ...).
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "core/ProgramState.h"

class SetReadScope;
class SimulatedReadScope;

namespace store {

// What the older-file import has read of a file's head: its version text
// (the field numbering), the configuration word and the validity of its
// no-load and breakdown data. Each import starts them afresh.
struct OldImportContext {
  QString OldFileVersion;
  int32_t OldConfigFlags = 0;
  bool OldNoLoadValid = false;
  bool OldBreakdownValid = false;
};

struct StoreOwnVars : FolderOwnState {
  QString DbErrorText;                // engine's description of the last failure
  SetReadScope* ReadScope = nullptr;  // the read scope ReadSet reads through, if any
  // The scope ReadSimulatedSet reads through, if any.
  SimulatedReadScope* SimReadScope = nullptr;
  // The file RefreshSetCountWhenChanged counted last, its change stamp then
  // and the count (no file: empty).
  QString CountedPath;
  QByteArray CountedStamp;
  int32_t CountedSets = 0;
  // Reads of the value tables since the state was reset: sets read one at a
  // time (ReadSet) and counts of all sets (CountSets). They show how often a
  // command reads the project.
  int64_t SetReads = 0;
  int32_t SetCounts = 0;
  // The store failures of a loop over sets (StoreFailureBatch): how many
  // batches are open, and the first failure's message and the count since
  // the outermost one began.
  int32_t FailureBatchDepth = 0;
  int32_t BatchedFailureCount = 0;
  QString FirstBatchedFailure;
  // The file the store's failure reports name in place of ProjectPath while
  // a ShownProjectPath lives (a project built under a temporary name).
  QString ShownProjectPath;
  OldImportContext OldImport;
  // The project file whose upkeep (db::Database::upkeep) could not be done:
  // not tried again before the project is next opened (none: empty).
  QString UpkeepRefusedPath;
  // The file's change counter before and after the last upkeep that ran
  // right after a command of the program's own, with no other program's
  // write in between: a command's count holds across it (NoteSetCount).
  QByteArray UpkeepCounterBefore;
  QByteArray UpkeepCounterAfter;
};

}  // namespace store

// The store's own state in the program state (cleared by its reset).
inline store::StoreOwnVars& StoreOwn() { return OwnState<store::StoreOwnVars>(St().StoreOwnSlot); }
