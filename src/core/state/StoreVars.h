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

struct StoreVars {
  SetViewStateRec SetViewState;
  SetRecord AsmOperatingPoint;  // last operating point of the machine model
  SetRecord SimulatedSet;       // one simulated set of machine II

  // The open project database; none (null) between two operations.
  std::unique_ptr<db::Database> ProjectDb;
  QString SqlText;                   // the statement being assembled
  StoreRecordset AllSetsRecordset;   // where new rows are appended
  StoreRecordset OneSetRecordset;    // the one-set query of the set reader/writer
};
