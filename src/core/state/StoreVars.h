#pragma once
// Program-wide variables of the project store.
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/Database.h"
#include "core/state/SetRecord.h"

// A recordset of the store: the query (or append target) it was opened on.
// Its statement belongs to ProjectDb and ends with it; "none" is !open.
struct StoreRecordset {
  bool open = false;
  QString source;                    // the statement text or table it was opened on
  db::Statement* statement = nullptr;  // owned by ProjectDb
  void release() {
    open = false;
    source.clear();
    statement = nullptr;
  }
};

class SetReadScope;
class SimulatedReadScope;

struct StoreVars {
  SetViewStateRec SetViewState;
  SetRecord AsmOperatingPoint;  // last operating point of the machine model
  SetRecord SimulatedSet;       // one simulated set of machine II

  // The open project database; none (null) between two operations.
  std::unique_ptr<db::Database> ProjectDb;
  QString SqlText;                   // the statement being assembled
  StoreRecordset AllSetsRecordset;   // where new rows are appended
  StoreRecordset OneSetRecordset;    // the one-set query of the set reader/writer
  QString DbErrorText;               // engine's description of the last failure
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

  // What the older-file import has read of the file's head: its version text
  // (the field numbering), the configuration word and the validity of its
  // no-load and breakdown data. Each import starts them afresh.
  QString OldFileVersion;
  int32_t OldConfigFlags = 0;
  bool OldNoLoadValid = false;
  bool OldBreakdownValid = false;
};
