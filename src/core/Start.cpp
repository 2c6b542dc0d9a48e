#include "core/Start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

#include "Version.h"
#include "core/CurrentSet.h"
#include "core/FileCopy.h"
#include "core/GraphColours.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Symbols.h"
#include "core/state/DeviceState.h"
#include "core/TimeSchedule.h"
#include "platform/MessageBoxService.h"
#include "platform/SystemInfo.h"

void ClearProjectFlags() {
  auto& f = St().ProjectFlags;
  f.ProjectOpen = false;
  f.ProjectModified = false;
  f.WizardPage = 0;
}

void InitAppPath() {
  QString path = ProgramFolder();
  // A folder at the root of the file system becomes the empty text, so that
  // AppPath + "/NAME" always names a file inside it.
  while (path.endsWith(u'/') || path.endsWith(u'\\')) path.chop(1);
  St().ProjectFileInfo.AppPath = path;
}

void ReadDecimalSeparator() {
  auto& s = St();
  const QChar sep = LocaleDecimalSeparator();
  s.DecimalSep = sep.isNull() ? QChar(u',') : sep;
  s.OtherSep = (s.DecimalSep == u',') ? QChar(u'.') : QChar(u',');
}

void InitDefaults() {
  auto& s = St();
  s.ProjectFileInfo.DefaultProjectName = QStringLiteral("PROJECT1") + QStringLiteral(".QOR");
  s.ProjectFileInfo.ProjectTitle = ProjectsFolder();

  auto& v = s.SetViewState;
  SelectCurrentSet(1);
  // online grid, value editor, evaluation value table, simulation grid
  // (machine I and II side by side, as tall as the page gives them),
  // machine comparison, print selection
  const int32_t rows[6] = {5, 5, 16, 14, 17, 7};
  for (int i = 0; i < 6; ++i) {
    v.VisibleRows[i] = rows[i];
    v.ShownRows[i] = 0;
  }
  v.ProgressThreshold = 100;

  s.ErrorCounters.DbErrorCount = 0;
  s.ErrorCounters.RetryCounter = 5;
  s.EvaluationValid = 0;
  s.SimEvaluationValid = 0;

  s.TimeSchedule = std::make_unique<clsTimeSchedule>();
  s.GraphColourSet = std::make_unique<clsGraphColours>();
  s.SymbolSet = std::make_unique<clsSymbols>();
  InstallSettingsFailureReport();
  s.ProgramSettings = std::make_unique<clsProgSettings>();

  s.ComPort = 1;

  s.MethodCodes[0] = QStringLiteral("V");
  s.MethodCodes[1] = QStringLiteral("P");
  s.StateColours[0] = QStringLiteral("0");
  s.StateColours[1] = QStringLiteral("49152");
  s.StateColours[2] = QStringLiteral("40443");
  s.StateColours[3] = QStringLiteral("192");

  ProvideUserMotorDb();
  s.MotorDbPath = s.ProgramSettings->MotorDatabase();
}

bool ProvideUserMotorDb() {
  clsProgSettings& settings = *St().ProgramSettings;
  if (settings.MotorDatabaseStored()) return false;
  const QString shipped = ShippedMotorDatabase();
  const QString copy = UserMotorDatabase();
  if (!QFileInfo(copy).isFile()) {
    // A copy left from an earlier start is the user's data and is kept.
    if (!QFileInfo(shipped).isFile() || !QDir().mkpath(QFileInfo(copy).absolutePath())) return false;
    // An interrupted copy is never taken for the user's database.
    if (!CopyFileSafely(shipped, copy)) return false;
  }
  // The shipped file is read-only; the user's copy is written.
  QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ReadOwner | QFile::WriteOwner);
  settings.setMotorDatabase(copy);
  return true;
}

void ClearProjectResults() {
  auto& s = St();
  auto& v = s.SetViewState;
  v.SetBuffer = SetRecord{};
  v.SetCount = 0;
  for (int i = 0; i < 2; ++i) v.FirstVisibleSet[i] = v.ScrollScale[i] = 0;
  SelectCurrentSet(1);
  v.LastReadSet = 0;
  v.CorrectedSetCount = 0;
  s.AsmOperatingPoint = SetRecord{};
  s.SimulatedSet = SetRecord{};
  s.OnlineSampleState.SampleBuffer = SetRecord{};
  s.CurrentSetTimeText.clear();
  s.TimeWindow = 0;
  s.GraphHasNegative = false;
  s.MeasurementOwnSlot.reset();  // the online chart starts afresh

  // The results of the evaluation and of the simulation; the window buffer
  // limit is a setting of the program, not of a project.
  const int32_t windowBufferLimit = s.WindowBufferLimit;
  static_cast<EvaluationVars&>(s) = EvaluationVars{};
  s.WindowBufferLimit = windowBufferLimit;
  static_cast<SimulationVars&>(s) = SimulationVars{};

  // Machine II and the model of machine I belong to the project; the model
  // is identified again when the project's machine is loaded.
  s.MachineII = MachineData{};
  for (bool& k : s.AsmKnownFlags) k = false;
  s.AsmErrorCount = 0;
  s.AsmResults = AsmResultsRec{};
  s.AsmPointTerms = AsmPointTermsRec{};
  s.SetQuality = 0;
  s.QualityText.clear();
}

void NewProjectData() {
  auto& s = St();
  ClearProjectResults();
  if (s.ModbusAddress == 0) s.ModbusAddress = 33;

  auto& info = s.ProjectInfo;
  info.ProjectName = LT(u"ProjectInfoLabels", 15);
  info.ProjectCreated = vb::Now();
  info.ProjectSaved = 0;
  info.ProjectCompany = LT(u"ProjectInfoLabels", 13);
  info.ProjectEditor = LT(u"ProjectInfoLabels", 14);
  info.ProjectDescription = LT(u"ProjectInfoLabels", 6);

  s.ProjectFileInfo.MeasureStart = 0;
  s.ProjectFileInfo.MeasureEnd = 0;
  s.ProjectFileInfo.MeasureDurationText.clear();

  s.iNetConfIndex = 0;

  // The machine's values become missing; the manufacturer text stays.
  MachineData& m = s.MachineI;
  m.set_ID.reset();
  m.Polpaarzahl = 1;
  for (auto* v : {&m.Pmech, &m.U, &m.M, &m.n, &m.I, &m.f, &m.cosphi, &m.eta, &m.Po, &m.Uo, &m.Io, &m.fo, &m.Rs,
                  &m.Mkipp_Mn, &m.Tth, &m.Masse})
    v->reset();
  m.Schaltungsart.reset();
  m.I_CL.reset();
  m.Mreib = false;

  s.iCalcMethod = 1;
  s.ProjectMachinePresent = false;
  s.MachineUsable = false;
  s.bASMSim = false;

  s.MeasurementDevice.clear();
  s.MeasurementDeviceID.clear();
  s.AcousticBeat = 0;
  s.ComPort = 1;

  for (double& r : s.TransRatio) r = 1.0;

  const double scaleEnds[6] = {500, 10, 50, 100, 50, 5000};
  for (int i = 0; i < 6; ++i) s.ScaleEndValues[i] = scaleEnds[i];
  s.StartTrigger[0] = s.StartTrigger[1] = 0;
  s.TransPrim[0] = s.TransPrim[1] = 1.0;
  s.TransSec[0] = s.TransSec[1] = 1.0;

  for (bool& c : s.DeviceCaps) c = false;
  s.Interval = 1.0;
  s.MarkedBlockLength = 1;
  s.ExportParts[0] = 1;
  s.ExportParts[1] = 0;

  for (int32_t& p : s.PrintIt) p = 1;

  // Elements 14 and 15 (Wp+, Wp-) keep the choice of the previous project.
  for (int i = 0; i <= 13; ++i) s.QuantityVisible[i] = 1;
  for (int i = 16; i < QuantityCount; ++i) s.QuantityVisible[i] = 0;
  s.QuantityVisible[37] = 1;
  for (int i = 0; i < QuantityCount; ++i) s.QuantityPrinted[i] = s.QuantityVisible[i];

  s.StartAtSet = 1;
  s.StopAtSet = 56;
  s.PrintSetsOpt = 0;

  ResetDeviceIdentified();
  s.EvaluationValid = 0;
  s.SimEvaluationValid = 0;

  s.Pi = 4.0 * std::atan(1.0);
  s.Sqrt3 = std::sqrt(3.0);
  s.Ln10 = std::log(10.0);
}

void LoadLogo(const QString& path) {
  QImageReader reader(path);
  QImage image;
  if (!reader.read(&image) || image.isNull()) return;  // no logo: nothing to say
  St().ProgramInfo.LogoPicture = image;
}

void InitProgramInfo() {
  auto& s = St();
  LoadLogo(s.ProjectFileInfo.AppPath + QStringLiteral("/LOGO.BMP"));
  s.ProgramInfo.AppTitle = QStringLiteral("KORVELTA") + u' ';
  // Message boxes shown without a title of their own carry the program's.
  SetMessageBoxDefaultTitle(s.ProgramInfo.AppTitle);
  s.ProgramInfo.VersionText = QStringLiteral("V%1.%2.%3")
                                  .arg(KORVELTA_VERSION_MAJOR)
                                  .arg(KORVELTA_VERSION_MINOR)
                                  .arg(KORVELTA_VERSION_PATCH);
  for (bool& offered : s.NetConfAvailable) offered = true;
}

QString ContactEmailAddress() { return QString::fromUtf16(KORVELTA_CONTACT_EMAIL); }

bool ChangeToProjectFolder() {
  const QString folder = St().ProjectFileInfo.ProjectTitle;
  if (folder.isEmpty()) return false;
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return false;
  return QDir::setCurrent(folder);
}
