/*
 * Connects the run's seams to the device functions and the project file. The instrument calls are
 * passed straight on, while the store operations that open the project file also close it and
 * count a failed close as a failure.
 */
#include "measurement/OnlineSeams.h"

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/DeviceOperations.h"
#include "instruments/SerialLink.h"
#include "store/AppendSets.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"

bool DeviceInstrument::Command(DeviceCommand code) { return RunDeviceCommand(code); }
bool DeviceInstrument::PortOpen() { return ComPortIsOpen(); }
void DeviceInstrument::CheckRanges() { CheckMeasuredRanges(); }
void DeviceInstrument::StopMeasurement() { StopOnlineMeasurement(); }

bool ProjectOnlineStore::AppendSample() {
  bool ok = OpenProjectDbChecked() && OpenValuesRecordset() && AppendSampleSet();
  // Closes even after a failed step; the close stands first so that a false ok cannot skip it.
  if (St().ProjectDb) ok = CloseProjectDbChecked() && ok;
  return ok;
}

bool ProjectOnlineStore::SaveSettings() {
  auto& flags = St().ProjectFlags;
  // A save that succeeds clears the flag; one that fails keeps it.
  flags.ProjectModified = true;
  // The outcome is read from the flag afterwards.
  SaveProjectSettings();
  return !flags.ProjectModified;
}

bool ProjectOnlineStore::CopyAtScheduleEnd() { return CopyProjectAtScheduleEnd(); }

bool ProjectOnlineStore::DeleteAllSets() {
  if (!OpenProjectDbChecked()) return false;
  const bool deleted = DeleteAllValues();
  if (!deleted) ReportStoreFailure(4, LastStoreFailureText());
  const bool closed = CloseProjectDbChecked();
  // Runs after a failed deletion too.
  RefreshSetCount();
  return deleted && closed;
}

bool ProjectOnlineStore::DropMeasuredValues() {
  auto& s = St();
  if (!OpenProjectDbChecked()) return false;
  const bool simulation = s.bASMSim;
  bool dropped = false;
  QString error;
  {
    // The sets, the simulated table and the flag that names it go together.
    db::Transaction unit(*s.ProjectDb);
    // Cleared before WriteProjectKeys, so that the key is written with the new value.
    s.bASMSim = false;
    dropped = unit.active() && DeleteAllValues() && WriteProjectKeys({QStringLiteral("bASMSim")});
    // The text is fetched here, before the rollback and the close can touch the error state.
    if (!dropped) error = unit.active() ? LastStoreFailureText() : s.ProjectDb->errorText();
    if (dropped && !unit.commit()) {
      dropped = false;
      error = s.ProjectDb->errorText();
    }
  }  // an unfinished unit is rolled back here
  if (!dropped) {
    // The rollback restores only the file, so the flag in memory is put back by hand.
    s.bASMSim = simulation;
    ReportStoreFailure(4, error);
  }
  const bool closed = CloseProjectDbChecked();
  RefreshSetCount();
  return dropped && closed;
}
