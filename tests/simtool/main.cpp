// A small stand-alone tool for sessions that drive the real program:
//
//   korvelta_simtool serve <log file> <valid samples>
//     Serves a simulated ISKRA MI71XX (address 33) on a pseudo-terminal until
//     it is ended (SIGTERM, SIGINT). The instrument sits on the 400 V, 50 Hz
//     supply of the demo's machine (below) and answers every wiring the
//     program offers with the machine's operating point, the load stepping
//     through the demo's cycle, one step of it per sample (a cycle of 140
//     samples). The first line on standard output is the terminal's path.
//     Every request is logged as one line: "F <n>" for the n-th frequency
//     reading, "R <hex>" for the others. After <valid samples> frequency
//     readings the instrument reports 2000 Hz, which the program does not
//     store: a user who stops the run after those samples does not race the
//     next one.
//
//   korvelta_simtool prepare <project file> <port number>
//     Makes a new project file with the program's own store, as the
//     new-project command does, for that instrument in the wiring
//     "1Ø2W (1b)" on COM<port number> with an interval of 1 s, its diagram
//     scale ends fitted to what that wiring reads over the load cycle, and
//     says what it made.
//
//   korvelta_simtool demo <project file> <sets>
//     Makes a new project of the motor configuration (three-phase, one
//     machine): a 4-pole 5.5 kW motor of the shipped motor database as its
//     machine and <sets> sets one second apart under a load that steps
//     between no load and a slight overload, stored as an online run stores
//     them (derived values, operating point, energies), for trying the
//     evaluation pages by hand; says what it made.
//
//   korvelta_simtool oldqor <old project file> <sets>
//     Writes a project file of the predecessor program (".QOR", the newer
//     numbering): texts, a 4 kW motor, a YOKOGAWA WT130 and <sets> sets with
//     angles and edit marks, for trying the conversion command by hand.
#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/PageChanges.h"
#include "app/ProjectFiles.h"
#include "core/LangText.h"
#include "core/ProgSettings.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "instruments/iskra/IskraProtocol.h"
#include "support/DemoProject.h"
#include "support/OldProjectWriter.h"
#include "support/SimInstrument.h"

namespace {

void Say(const QString& text) {
  std::printf("%s\n", text.toLocal8Bit().constData());
  std::fflush(stdout);
}

// A configuration as page 2 shows it: its tab and its box.
QString ConfigurationText(int c) {
  const char16_t* tab = c == 6 ? u"TabD" : c % 3 == 0 ? u"TabA" : c % 3 == 1 ? u"TabB" : u"TabC";
  return QStringLiteral("configuration %1 (page 2, tab \"%2\", \"%3\")")
      .arg(c)
      .arg(LT(u"NetConfLabels", tab), LT(u"NetConfLabels", c));
}

class LoggingIskra : public MachineIskra {
 public:
  LoggingIskra(std::vector<MachinePoint> cycle, const QString& logPath, int validSamples)
      : MachineIskra(std::move(cycle)), log_(logPath), valid_(validSamples) {
    log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
  }
  QByteArray Answer(const QByteArray& request) override {
    QByteArray reply = MachineIskra::Answer(request);
    if (request.size() == 5 && uint8_t(request[1]) == iskra::FnValueRequest &&
        uint8_t(request[2]) == iskra::MFrequency) {
      ++frequencyReads_;
      if (frequencyReads_ > valid_ && !reply.isEmpty()) reply = ValueAnswer(iskra::MFrequency, "2000.0 Hz");
      log_.write("F " + QByteArray::number(frequencyReads_) + '\n');
    } else {
      log_.write("R " + request.toHex() + '\n');
    }
    return reply;
  }

 private:
  QFile log_;
  int valid_;
  int frequencyReads_ = 0;
};

int Serve(const QString& logPath, int validSamples) {
  // The signals that end the tool are taken by sigwait below, in this thread
  // only: the simulator's thread inherits the mask.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  // The machine's operating points, computed as the demo project's sets are.
  // No setting is written here (no language file is looked for): the
  // session that starts the tool may be writing the user's settings
  // meanwhile.
  SetDefaultTexts();
  ReadDecimalSeparator();
  InitDefaults();
  NewProjectData();
  std::vector<SetRecord> samples;
  const QString failure =
      DemoLoadCycle(DemoLoadCycleSamples, ShippedMotorDatabase(), &samples);
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    return 1;
  }
  std::vector<MachinePoint> cycle;
  for (const SetRecord& r : samples) cycle.push_back({r.U_sum, r.f_sum, r.P_sum, r.Q_sum});
  SimInstrument sim(std::make_unique<LoggingIskra>(std::move(cycle), logPath, validSamples));
  if (!sim.IsValid()) {
    std::fprintf(stderr, "no pseudo-terminal\n");
    return 1;
  }
  std::printf("%s\n", sim.SlavePath().toLocal8Bit().constData());
  std::fflush(stdout);
  int sig = 0;
  sigwait(&set, &sig);
  return 0;
}

int Prepare(const QString& path, int port) {
  InitLanguage();
  ReadDecimalSeparator();
  InitDefaults();
  InitProgramInfo();
  NewProjectData();
  const QString failure = MakeOnlineProject(path, port, ShippedMotorDatabase());
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    return 1;
  }
  const auto& s = St();
  Say(QStringLiteral("Made %1: a new project of %2 for \"%3\" on COM%4, interval 1 s, no sets.")
          .arg(path, ConfigurationText(s.iNetConfIndex), s.MeasurementDevice)
          .arg(port));
  Say(QStringLiteral("Diagram scale ends (page 3, tab \"Einstellungen\"): U %1 V, I %2 A, P %3 kW, f %4 Hz.")
          .arg(s.ScaleEndValues[0])
          .arg(s.ScaleEndValues[1])
          .arg(s.ScaleEndValues[2] / 1000)
          .arg(s.ScaleEndValues[3]));
  return 0;
}

int Demo(const QString& path, int sets) {
  InitLanguage();
  ReadDecimalSeparator();
  InitDefaults();
  InitProgramInfo();
  InstallPageChanges();  // as the program's start-up does
  NewProjectData();
  const QString failure = MakeDemoProject(path, sets, ShippedMotorDatabase());
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", failure.toLocal8Bit().constData());
    return 1;
  }
  const auto& s = St();
  Say(QStringLiteral("Made %1: a project of %2 with %3 sets one second apart.")
          .arg(path, ConfigurationText(s.iNetConfIndex))
          .arg(sets));
  Say(QStringLiteral("Machine: \"%1\" of the shipped motor database; the load steps from almost none to a "
                     "slight overload and back.")
          .arg(s.MachineI.Hersteller));
  Say(QStringLiteral("Open it with \"Datei\" / \"Öffnen\"."));
  return 0;
}

int OldQor(const QString& path, int count) {
  using oldqor::FieldId;
  oldqor::OldProjectWriter w;
  w.version()
      .text(FieldId("F1", 0), QStringLiteral("Altprojekt Prüfstand"))
      .text(FieldId("F1", 1), QStringLiteral("Montag, 12.03.2001, 14:22:05"))
      .text(FieldId("F1", 2), QStringLiteral("Dienstag, 13.03.2001, 08:05:00"))
      .text(FieldId("F1", 3), QStringLiteral("Elektro Müller GmbH"))
      .text(FieldId("F1", 4), QStringLiteral("J. Weiß"))
      .text(FieldId("F1", 5), QStringLiteral("Lastlauf mit Bremse"))
      .fourKilowattMotor()
      .text(FieldId("F3", 20), QStringLiteral("Beispiel 4 kW"))
      .int16(FieldId("F3", 21), 2)
      .text(FieldId("F3", 22), QStringLiteral("D"))
      .text(FieldId("F3", 30), QStringLiteral("YOKOGAWA WT130 3Ø3W"))
      .int32(FieldId("F3", 31), 1)
      .dbl(FieldId("F3", 33), 1);
  std::vector<oldqor::OldSet> sets;
  std::vector<int> marks;
  for (int n = 0; n < count; ++n) {
    const double load = 0.5 + 0.5 * std::sin(n / 7.0);
    oldqor::OldSet set;
    set.U = 400;
    set.I = float(4 + 5 * load);
    set.f = 50;
    set.P = float(1.7320508 * 400 * set.I * (0.6 + 0.25 * load));
    set.phi = float(std::acos(0.6 + 0.25 * load) * 180 / M_PI);
    set.t = float(n);
    sets.push_back(set);
    marks.push_back(n % 10 == 9 ? 255 : 0);
  }
  w.body(sets, true).marks(marks);
  return w.save(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("serve")) return Serve(args[2], args[3].toInt());
  if (args.size() == 4 && args[1] == QStringLiteral("prepare")) return Prepare(args[2], args[3].toInt());
  if (args.size() == 4 && args[1] == QStringLiteral("demo")) return Demo(args[2], args[3].toInt());
  if (args.size() == 4 && args[1] == QStringLiteral("oldqor")) return OldQor(args[2], args[3].toInt());
  std::fprintf(stderr, "usage: korvelta_simtool serve <log> <valid samples> | prepare <project> <port> | "
               "demo <project> <sets> | oldqor <old project> <sets>\n");
  return 2;
}
