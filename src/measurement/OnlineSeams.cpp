#include "measurement/OnlineSeams.h"

#include "core/ProgramState.h"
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
  if (St().ProjectDb) ok = CloseProjectDbChecked() && ok;
  return ok;
}

bool ProjectOnlineStore::SaveSettings() {
  auto& flags = St().ProjectFlags;
  // A save that succeeds clears the flag; one that fails keeps it.
  flags.ProjectModified = true;
  SaveProjectSettings();
  return !flags.ProjectModified;
}

bool ProjectOnlineStore::CopyAtScheduleEnd() { return CopyProjectAtScheduleEnd(); }

bool ProjectOnlineStore::DeleteAllSets() {
  auto& s = St();
  if (!OpenProjectDbChecked()) return false;
  const bool deleted = DeleteAllValues();
  if (!deleted) ReportStoreFailure(4, s.DbErrorText);
  const bool closed = CloseProjectDbChecked();
  RefreshSetCount();
  return deleted && closed;
}
