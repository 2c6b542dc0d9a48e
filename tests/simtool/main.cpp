// A small stand-alone tool for sessions that drive the real program:
//
//   korvelta_simtool serve <log file> <valid samples>
//     Serves a simulated ISKRA MI71XX (address 33, 230 V, 5 A, 50 Hz) on a
//     pseudo-terminal until it is ended (SIGTERM, SIGINT). The first line on
//     standard output is the terminal's path. Every request is logged as one
//     line: "F <n>" for the n-th frequency reading, "R <hex>" for the others.
//     After <valid samples> frequency readings the instrument reports
//     2000 Hz, which the program does not store: a user who stops the run
//     after those samples does not race the next one.
//
//   korvelta_simtool prepare <project file> <port number>
//     Makes a new project file with the program's own store, as the
//     new-project command does, for that instrument on COM<port number>
//     with an interval of 1 s.
#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <memory>

#include "core/ProjectFiles.h"
#include "core/ProgramState.h"
#include "core/Start.h"
#include "instruments/DeviceNames.h"
#include "instruments/iskra/IskraProtocol.h"
#include "support/SimInstrument.h"

namespace {

class LoggingIskra : public IskraResponder {
 public:
  LoggingIskra(const QString& logPath, int validSamples) : log_(logPath), valid_(validSamples) {
    log_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    values[iskra::MVoltageLN] = "230.0 V";
    values[iskra::MCurrent + 1] = "  5.0 A";
    values[iskra::MFrequency] = " 50.0 Hz";
    values[iskra::MAngle] = "  0.0  ";
  }
  QByteArray Answer(const QByteArray& request) override {
    if (request.size() == 5 && uint8_t(request[1]) == iskra::FnValueRequest &&
        uint8_t(request[2]) == iskra::MFrequency) {
      ++frequencyReads_;
      if (frequencyReads_ > valid_) values[iskra::MFrequency] = "2000.0 Hz";
      log_.write("F " + QByteArray::number(frequencyReads_) + '\n');
    } else {
      log_.write("R " + request.toHex() + '\n');
    }
    return IskraResponder::Answer(request);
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
  SimInstrument sim(std::make_unique<LoggingIskra>(logPath, validSamples));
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
  auto& s = St();
  s.MeasurementDevice = QString::fromUtf16(DevNameIskra_1b);
  s.ComPort = port;
  s.Interval = 1;
  return CreateNewProject(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("serve")) return Serve(args[2], args[3].toInt());
  if (args.size() == 4 && args[1] == QStringLiteral("prepare")) return Prepare(args[2], args[3].toInt());
  std::fprintf(stderr, "usage: korvelta_simtool serve <log> <valid samples> | prepare <project> <port>\n");
  return 2;
}
