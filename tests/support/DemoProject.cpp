#include "support/DemoProject.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>

#include "app/ProjectFiles.h"
#include "computation/Energies.h"
#include "computation/MachineFormulas.h"
#include "computation/MachineModel.h"
#include "computation/SetValues.h"
#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/ProgramState.h"
#include "core/TimeSchedule.h"
#include "instruments/SettingLists.h"
#include "instruments/iskra/IskraProtocol.h"
#include "machine/MachinePage.h"
#include "measurement/InstrumentPage.h"
#include "platform/Database.h"
#include "platform/VbRuntime.h"
#include "simulation/Simulation.h"
#include "store/AppendSets.h"
#include "store/MotorDb.h"
#include "store/ProjectDb.h"
#include "store/ProjectKeys.h"
#include "store/SetAccess.h"
#include "support/SimInstrument.h"

namespace demo_project {

using asmf::VarToDouble;

// The first 4-pole 5.5 kW machine with no-load data, in browse order.
bool ReadDemoMachine(const QString& motorDbPath, MachineData* out) {
  auto d = db::Database::open(motorDbPath, db::Database::Mode::ReadOnly);
  if (!d) return false;
  for (int32_t key : MotorKeysInBrowseOrder(*d)) {
    MachineData m;
    if (!ReadMotorRecord(*d, m, key)) return false;
    if (m.Polpaarzahl == 2 && m.Pmech && std::fabs(*m.Pmech - 5500) < 1 && m.Po && m.Uo && m.Io) {
      *out = m;
      return true;
    }
  }
  return false;
}

// The load as a fraction of the rated torque at set k of count: steps from
// almost no load through part load to a slight overload and back, each level
// reached over a short ramp, with a small ripple.
double LoadAt(int k, int count) {
  static const std::array<double, 7> levels = {0.1, 0.5, 0.75, 1.0, 1.1, 0.6, 0.25};
  const double u = double(k - 1) / std::max(count, 1) * levels.size();
  const size_t i = std::min(size_t(u), levels.size() - 1);
  const double previous = i == 0 ? levels[0] : levels[i - 1];
  const double w = std::min(1.0, (u - double(i)) / 0.2);
  return previous + (levels[i] - previous) * w + 0.02 * std::sin(k * 1.7);
}

// The sample an instrument reads at set k: voltage and frequency of the
// supply, the active power the machine model takes at the load torque, the
// reactive power between the no-load and the rated one; the derived values
// as the program computes them from U, I and P.
SetRecord SampleAt(int k, int count, const MachineData& m) {
  ProgramState& st = St();
  const double x = LoadAt(k, count);
  const double Un = VarToDouble(m.U), In = VarToDouble(m.I), cn = VarToDouble(m.cosphi);
  const double U = Un + 1.5 * std::sin(k / 4.0) - 3 * x;
  const double f = 50 + 0.02 * std::sin(k / 7.0);
  SimulateOperatingPoint(x * VarToDouble(m.M), U, f);
  const double P = st.SimulatedSet.P_sum;
  const double Qn = std::sqrt(3.0) * Un * In * std::sqrt(1 - cn * cn);
  const double S0 = std::sqrt(3.0) * VarToDouble(m.Uo) * VarToDouble(m.Io), P0 = VarToDouble(m.Po);
  const double Q0 = std::sqrt(std::max(0.0, S0 * S0 - P0 * P0)) * (U / VarToDouble(m.Uo)) * (U / VarToDouble(m.Uo));
  const double Q = Q0 + (Qn - Q0) * x * x;
  const double I = std::hypot(P, Q) / (std::sqrt(3.0) * U);
  ComputePowerTriangle(U, I, P, 1);
  SetRecord r;
  r.t = k - 1;
  r.U_sum = U;
  r.I_sum = I;
  r.f_sum = f;
  r.P_sum = P;
  r.S_sum = st.PowerTriangle.S;
  r.Q_sum = st.PowerTriangle.Q;
  r.cosphi_sum = st.PowerTriangle.cosphi;
  r.phi_sum = st.PowerTriangle.phi;
  return r;
}

// Stamps the sets of the file a second apart, the last one keeping its
// stamp, and puts the run's start, end and duration into the program state.
QString LayOutTimes(const QString& path, int sets) {
  auto d = db::Database::open(path);
  if (!d) return QStringLiteral("the project file could not be opened again");
  auto last = d->prepareUncached(QStringLiteral("SELECT MAX(\"Time\") FROM \"SampledValues\""));
  if (!last || !last->next()) return QStringLiteral("the last time stamp could not be read");
  const QString endText = last->value(0).toString();
  last.reset();
  const QDateTime end = QDateTime::fromString(endText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!end.isValid()) return QStringLiteral("the last time stamp is no date: ") + endText;
  if (!d->execute(QStringLiteral("UPDATE \"SampledValues\" SET \"Time\" = "
                                 "datetime(?, '-' || (? - \"Set\") || ' seconds')"),
                  {QVariant(endText), QVariant(sets)}))
    return QStringLiteral("the time stamps could not be laid out");
  auto& info = St().ProjectFileInfo;
  info.MeasureEnd = vb::FromDateTime(end);
  info.MeasureStart = vb::FromDateTime(end.addSecs(-(sets - 1)));
  info.MeasureDurationText =
      FormatSeconds(double(ScheduleSeconds(info.MeasureStart, info.MeasureEnd)), false);
  return QString();
}

// The smallest entry of page 3's list of scale ends k that is at least
// value; the largest entry when none is.
double ScaleEndHolding(int k, double value) {
  const StepRange range = ScaleEndRange(k);
  double end = 0;
  for (const QString& entry : StepList(range.start, range.largest)) {
    end = ScaleEndFromEntry(k, entry);
    if (end >= value) break;
  }
  return end;
}

}  // namespace demo_project

QString MakeOnlineProject(const QString& path, int port, const QString& motorDbPath) {
  using namespace demo_project;
  std::vector<SetRecord> cycle;
  const QString failure = DemoLoadCycle(DemoLoadCycleSamples, motorDbPath, &cycle);
  if (!failure.isEmpty()) return failure;
  // The largest U, I, power (active, reactive or apparent: one scale end
  // serves all three) and f that the wiring reads over the cycle.
  double largest[4] = {0, 0, 0, 0};
  for (const SetRecord& r : cycle) {
    const IskraReadings m = IskraReadingsOf({r.U_sum, r.f_sum, r.P_sum, r.Q_sum}, iskra::Wiring1b);
    largest[0] = std::max(largest[0], m.U_LN[0]);
    largest[1] = std::max(largest[1], m.I[0]);
    largest[2] = std::max({largest[2], std::fabs(m.P[0]), std::fabs(m.Q[0]), m.S[0]});
    largest[3] = std::max(largest[3], m.f);
  }
  ProgramState& s = St();
  s.MeasurementDevice = QString::fromUtf16(DevNameIskra_1b);
  s.ComPort = port;
  s.Interval = 1;
  for (int k = 0; k < 4; ++k) s.ScaleEndValues[k] = ScaleEndHolding(k, largest[k]);
  return CreateNewProject(path) ? QString() : QStringLiteral("the project file could not be made");
}

QString MakeDemoProject(const QString& path, int sets, const QString& motorDbPath) {
  using namespace demo_project;
  ProgramState& s = St();
  if (sets < 1) return QStringLiteral("no sets asked for");
  s.iNetConfIndex = 2;
  s.Interval = 1;
  // The machine page works on a writable copy, as on the user's copy of the
  // shipped database; the database given is only read.
  QTemporaryDir motorFolder;
  s.MotorDbPath = motorFolder.filePath(QStringLiteral("MOTOR_DB.MDB"));
  if (!motorFolder.isValid() || !QFile::copy(motorDbPath, s.MotorDbPath))
    return QStringLiteral("the motor database could not be copied: ") + motorDbPath;
  QFile::setPermissions(s.MotorDbPath, QFile::ReadOwner | QFile::WriteOwner);
  MachineData machine;
  if (!ReadDemoMachine(motorDbPath, &machine))
    return QStringLiteral("no 4-pole 5.5 kW machine in the motor database ") + motorDbPath;
  if (!CreateNewProject(path)) return QStringLiteral("the project file could not be made");
  s.ProjectFlags.ProjectOpen = true;

  // The machine page: the row becomes the project machine, identified, and
  // leaving the page stores it with the method its data allow.
  s.MachineI = machine;
  ComputeAsmModel();
  if (!s.MachineUsable) return QStringLiteral("the machine's model could not be identified");
  LeaveMachinePage();

  // The same machine's model gives the power it takes at each load.
  s.MachineII = machine;
  CalcSimMachineModel();
  if (s.AsmErrorCount != 0) return QStringLiteral("the machine's load model could not be set up");

  // The online run: a series from its first sample, each valid sample
  // appended with its energies and operating point.
  ResetEnergyAccumulators();
  QString failure;
  if (!OpenProjectDbChecked() || !OpenValuesRecordset()) {
    failure = QStringLiteral("the project file could not be opened");
  } else {
    db::Transaction all(*s.ProjectDb);
    for (int k = 1; k <= sets && failure.isEmpty(); ++k) {
      s.OnlineSampleState.SampleBuffer = SampleAt(k, sets, machine);
      s.OnlineSampleState.SampleCount = k;
      s.OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
      if (!AppendSampleSet()) failure = QStringLiteral("set %1 could not be stored").arg(k);
    }
    if (failure.isEmpty() && !all.commit()) failure = QStringLiteral("the sets could not be committed");
  }
  if (s.ProjectDb && !CloseProjectDbChecked() && failure.isEmpty())
    failure = QStringLiteral("the project file could not be closed");
  // A run at an interval of 1 s that ended with the last sample: the samples
  // are stamped a second apart up to it, and the project keeps the run's
  // start, end and duration.
  if (failure.isEmpty()) failure = demo_project::LayOutTimes(path, sets);
  if (failure.isEmpty()) {
    s.ProjectFlags.ProjectModified = true;
    SaveProjectSettings();
    if (s.ProjectFlags.ProjectModified) failure = QStringLiteral("the project settings could not be stored");
  }
  s.MachineII = MachineData();
  s.MotorDbPath.clear();
  return failure;
}

QString DemoLoadCycle(int count, const QString& motorDbPath, std::vector<SetRecord>* samples) {
  using namespace demo_project;
  ProgramState& s = St();
  samples->clear();
  if (count < 1) return QStringLiteral("no sets asked for");
  MachineData machine;
  if (!ReadDemoMachine(motorDbPath, &machine))
    return QStringLiteral("no 4-pole 5.5 kW machine in the motor database ") + motorDbPath;
  const MachineData keptMachine = s.MachineII;
  const SimMachineModelRec keptModel = s.SimMachineModel;
  const int16_t keptConfiguration = s.iNetConfIndex;
  // The motor configuration: the derived values of a three-phase net.
  s.iNetConfIndex = 2;
  s.MachineII = machine;
  CalcSimMachineModel();
  QString failure;
  if (s.AsmErrorCount != 0) failure = QStringLiteral("the machine's load model could not be set up");
  for (int k = 1; k <= count && failure.isEmpty(); ++k) samples->push_back(SampleAt(k, count, machine));
  s.MachineII = keptMachine;
  s.SimMachineModel = keptModel;
  s.iNetConfIndex = keptConfiguration;
  if (!failure.isEmpty()) samples->clear();
  return failure;
}
