#pragma once
// The shared program state: one object that every subsystem reads and writes.
// Each subsystem's variables are declared in its group header in core/state/; this file
// holds the core's groups and joins them all into ProgramState.
//
// Conventions: flags are bool in memory (stored as -1/0 where a file or key
// needs it); the 32-bit switches with 1 = on stay int32_t; dates are vb::Date.
#include <QChar>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/LangText.h"
#include "core/state/EvaluationVars.h"
#include "core/state/InstrumentVars.h"
#include "core/state/MachineVars.h"
#include "platform/VbRuntime.h"
#include "core/state/PrintingVars.h"
#include "core/state/SimulationVars.h"
#include "core/state/StoreVars.h"

class clsTimeSchedule;
class clsGraphColours;
class clsSymbols;
class clsProgSettings;

constexpr int QuantityCount = 50;  // QuantityIndex 0..49

struct ProjectFlagsRec {
  bool ProjectOpen = false;
  bool ProjectModified = false;
  int16_t WizardPage = 0;
};

struct ProjectFileInfoRec {
  QString DefaultProjectName;
  QString ProjectTitle;
  QString AppPath;
  vb::Date MeasureStart = 0;
  vb::Date MeasureEnd = 0;
  QString MeasureDurationText;
};

struct ProgramInfoRec {
  QString AppTitle;
  QString VersionText;
  QImage LogoPicture;  // null when there is none
};

struct ErrorCountersRec {
  int16_t DbErrorCount = 0;
  int16_t RetryCounter = 0;
};

struct ProjectInfoRec {
  QString ProjectName;
  vb::Date ProjectCreated = 0;
  vb::Date ProjectSaved = 0;
  vb::Date PrintDate = 0;
  QString ProjectCompany;
  QString ProjectEditor;
  QString ProjectDescription;
};

struct CoreVars {
  // 1. Program-wide objects, created by InitDefaults.
  std::unique_ptr<clsTimeSchedule> TimeSchedule;
  std::unique_ptr<clsGraphColours> GraphColourSet;
  std::unique_ptr<clsSymbols> SymbolSet;
  std::unique_ptr<clsProgSettings> ProgramSettings;

  // 2. Program identity, folders and locale; 3. project status.
  ProjectFlagsRec ProjectFlags;
  ProjectFileInfoRec ProjectFileInfo;
  ProgramInfoRec ProgramInfo;
  ErrorCountersRec ErrorCounters;
  QChar DecimalSep = u',';
  QChar OtherSep = u'.';
  bool NetConfAvailable[7] = {};
  QString MotorDbPath;
  QString ProjectPath;
  int16_t RestartState = 0;
  bool OperationFailed = false;
  bool SuppressEvents = false;
  int32_t DialogTop = 0, DialogLeft = 0;
  bool DialogPlacedSinceStart = false;  // the first dialog opens centred on the main window
  // A settings file that is not read, or a change of the per-user settings
  // that could not be written, is told once a run; until the text table is
  // filled the file and the reason wait here.
  bool SettingsFailureTold = false;
  QString SettingsFailureFile;
  int SettingsFailureReason = -1;
  bool SettingsFailureNotRead = false;
  QString CurrentSetTimeText;
  double TimeWindow = 0;  // seconds; the evaluation's sliding window (ComputeTimeWindow)

  // 4. Project general data.
  ProjectInfoRec ProjectInfo;
  QString MeasurementDevice;
  QString MeasurementDeviceID;
  double Interval = 0;

  // 5. Measurement configuration and instrument settings.
  int16_t iNetConfIndex = 0;
  int16_t iCalcMethod = 0;
  bool bASMSim = false;
  bool ProjectMachinePresent = false;
  bool MachineUsable = false;
  int32_t ComPort = 0;
  int32_t ModbusAddress = 0;
  int32_t AcousticBeat = 0;
  double TransPrim[2] = {0, 0};
  double TransSec[2] = {0, 0};
  double TransRatio[3] = {0, 0, 0};
  double DevTransPrim[2] = {0, 0};
  double DevTransSec[2] = {0, 0};
  double ScaleEndValues[6] = {0, 0, 0, 0, 0, 0};
  double StartTrigger[2] = {0, 0};
  bool DeviceCaps[3] = {false, false, false};
  int16_t MinInterval = 0;

  // 6. Display, export and print selections.
  int32_t QuantityVisible[QuantityCount] = {};
  int32_t QuantityPrinted[QuantityCount] = {};
  double QuantityScale[QuantityCount] = {};
  std::vector<int16_t> ColumnOrder;
  int32_t ExportParts[2] = {0, 0};
  int32_t PrintIt[16] = {};
  int32_t PrintSetsOpt = 0;
  int32_t StartAtSet = 0, StopAtSet = 0;
  int32_t MarkedBlockLength = 0;
  bool GraphHasNegative = false;

  // 7. Fixed code tables.
  QString MethodCodes[2];
  QString StateColours[4];

  // 8. Numeric constants.
  double Pi = 0, Sqrt3 = 0, Ln10 = 0;

  // The text table.
  LangTextTable LangText;
  // The language files: LangFiles(0) is "standard", LangFiles(i) the file of
  // language menu item i; LangCount the highest index. LangSections holds the
  // sections of the loaded file for the whole run (entry k at index k).
  QStringList LangFiles;
  QStringList LangCaptions;  // the menu caption of each, "Deutsch" for 0
  int16_t LangCount = 0;
  std::map<QString, QStringList> LangSections;
  // The language of the interface as a locale code: "de" for the built-in
  // German, the language file's code otherwise ("" for English).
  QString InterfaceLanguage = QStringLiteral("de");
};

// The working state a folder keeps for itself (the store's read scopes and
// counters, the drivers' last answer, ...). The program state holds it, so
// that a reset clears it with everything else; only the folder that made it
// knows its type (see OwnState).
struct FolderOwnState {
  virtual ~FolderOwnState() = default;
};

struct FolderOwnSlots {
  std::unique_ptr<FolderOwnState> StoreOwnSlot;
  std::unique_ptr<FolderOwnState> InstrumentOwnSlot;
  std::unique_ptr<FolderOwnState> MeasurementOwnSlot;
  std::unique_ptr<FolderOwnState> ComputationOwnSlot;
  std::unique_ptr<FolderOwnState> AppOwnSlot;
};

struct ProgramState : CoreVars, StoreVars, InstrumentVars, MachineVars, EvaluationVars,
                      SimulationVars, PrintingVars, FolderOwnSlots {
  ProgramState();
  ~ProgramState();
  ProgramState(ProgramState&&) noexcept;
  ProgramState& operator=(ProgramState&&) noexcept;
};

// The one instance.
ProgramState& St();
// Back to the values of a freshly started process (tests).
void ResetProgramState();

// The folder's own state of type T in its slot, made on first use (and again
// after a reset).
template <class T>
T& OwnState(std::unique_ptr<FolderOwnState>& slot) {
  if (!slot) slot = std::make_unique<T>();
  return static_cast<T&>(*slot);
}

// SuppressEvents for the life of the object, restored afterwards.
class SuppressScope {
 public:
  SuppressScope() : old_(St().SuppressEvents) { St().SuppressEvents = true; }
  ~SuppressScope() { St().SuppressEvents = old_; }
  SuppressScope(const SuppressScope&) = delete;
  SuppressScope& operator=(const SuppressScope&) = delete;

 private:
  bool old_;
};
