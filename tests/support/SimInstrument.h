#pragma once
// A simulated instrument on a pseudo-terminal. The program opens the slave
// side as its serial port (COM<n> is pointed at it through the settings
// store); a thread on the master side cuts the incoming bytes into requests,
// logs every request, and answers through a family's responder. The
// simulator can be told to stay silent, garble a reply, break its check
// bytes, answer from another address, or send a reply of the test's choice.
//
// Another instrument family plugs in with its own SimResponder: it says how
// long the next request is (a frame length, or up to CR LF for text
// protocols) and what the instrument answers.
//
// The thread answers whenever the system schedules it, which on a busy
// machine can be after a driver's fixed reply wait has run out. Tests talk to
// the simulator through a LockstepPort: its output returns only when the
// simulator has taken every byte and written its answer, so the answer is on
// the line before the driver begins its wait.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>
#include <termios.h>

#include "instruments/iskra/IskraProtocol.h"
#include "platform/SerialPort.h"

class SimResponder {
 public:
  virtual ~SimResponder() = default;
  // Length of the first complete request in pending; 0 when more bytes are
  // needed.
  virtual int RequestLength(const QByteArray& pending) const = 0;
  // The instrument's answer to one request; empty = no answer.
  virtual QByteArray Answer(const QByteArray& request) = 0;
  // The reply as if it came from another bus address.
  virtual QByteArray FromOtherAddress(const QByteArray& reply) const;
  // The reply with broken check bytes.
  virtual QByteArray WithBrokenCheck(const QByteArray& reply) const;
};

enum class SimFault { None, Silent, Garble, BadCheck, OtherAddress };

class SimInstrument {
 public:
  explicit SimInstrument(std::unique_ptr<SimResponder> responder);
  ~SimInstrument();
  SimInstrument(const SimInstrument&) = delete;
  SimInstrument& operator=(const SimInstrument&) = delete;

  bool IsValid() const { return master_ >= 0; }
  QString SlavePath() const { return slavePath_; }
  // Points COM<n> at this simulator in the per-user settings ("Ports").
  void MapComPort(int n) const;

  // Every request received so far, in order.
  std::vector<QByteArray> Requests() const;
  void ClearLog();

  // A fault for every reply from now on (None ends it).
  void SetFault(SimFault fault);
  // A fault for the request with this index in the log (0-based).
  void SetFaultAt(int requestIndex, SimFault fault);
  // The reply to the request with this index, whatever the responder says.
  void SetReplyAt(int requestIndex, const QByteArray& reply);

  // The line settings of the slave side as the program left them.
  termios SlaveTermios() const;

  // The bytes taken from the line and handled so far: every complete request
  // among them answered (the whole answer written to the line) or left
  // unanswered, as the instrument would.
  uint64_t BytesHandled() const;
  // Waits until BytesHandled() reaches count, for a minute at the most (a
  // generous bound for a busy machine); false when it did not.
  bool AwaitBytesHandled(uint64_t count) const;
  // The simulator on the pseudo-terminal whose slave side is at path (nullptr
  // when there is none, for instance after it was ended).
  static SimInstrument* Serving(const QString& slavePath);

  template <class R>
  R& Responder() {
    return static_cast<R&>(*responder_);
  }
  // Runs f with the responder while the simulator thread keeps off it.
  template <class F>
  void WithResponder(F f) {
    std::lock_guard<std::mutex> lock(mutex_);
    f(*responder_);
  }

 private:
  void Run();
  void Handle(const QByteArray& request);

  std::unique_ptr<SimResponder> responder_;
  int master_ = -1;
  int slave_ = -1;
  QString slavePath_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<QByteArray> log_;
  SimFault fault_ = SimFault::None;
  std::map<int, SimFault> faultAt_;
  std::map<int, QByteArray> replyAt_;
  QByteArray pending_;
  uint64_t handled_ = 0;
  mutable std::condition_variable handledChanged_;
};

// The program's serial port as the tests give it to the drivers: the real
// port on the pseudo-terminal, in lockstep with the simulator behind it.
// After each output it waits until the simulator has handled the bytes: the
// answer, if the instrument gives one, is then on the line (the terminal hands
// what was written on one side to the other side's next poll), and one it
// does not give (a silent instrument, a request to another address) is not.
// A port opened on a path without a simulator behaves as the plain port.
class LockstepPort : public QtSerialTransport {
 public:
  bool Output(const QByteArray& bytes, QString* error) override;
};

// The ISKRA MI71XX: Modbus RTU (functions 3, 4, 6) and the "M" value request.
class IskraResponder : public SimResponder {
 public:
  uint8_t address = 33;
  QByteArray model = "MI7130";
  uint16_t serial = 1234;
  // Holding registers 15..19 and 13; written values land here.
  std::map<uint16_t, uint16_t> registers{{15, 50}, {16, 2300}, {17, 100}, {18, 20}, {19, 1}};
  // The value text of each "M" register (what follows address, "M" and one
  // further character).
  std::map<int, QByteArray> values;
  // Whether an "M" answer ends with check bytes (the instrument may send
  // them or not).
  bool valueCheckBytes = true;
  int resetCount = 0;

  int RequestLength(const QByteArray& pending) const override;
  QByteArray Answer(const QByteArray& request) override;
  QByteArray FromOtherAddress(const QByteArray& reply) const override;

 protected:
  // The answer to an "M" request for reg with this value text.
  QByteArray ValueAnswer(int reg, const QByteArray& text) const;
};

// The ISKRA on a single-phase load of the stand: 230 V, 5 A, 50 Hz, in phase.
class StandIskra : public IskraResponder {
 public:
  StandIskra() {
    values[iskra::MVoltageLN] = "230.0 V";
    values[iskra::MCurrent + 1] = "  5.0 A";
    values[iskra::MFrequency] = " 50.0 Hz";
    values[iskra::MAngle] = "  0.0  ";
  }
};

// One operating point of a three-phase machine on its net: the line-to-line
// voltage and the frequency of the supply, the active power (W) and the
// reactive power (var) the machine takes.
struct MachinePoint {
  double U_LL = 0;
  double f = 0;
  double P = 0;
  double Q = 0;
};

// What an ISKRA MI71XX shows of a machine's point in one wiring (the code of
// register 19). Index 0 holds the overall value as the instrument gives it
// (voltages: the mean of the phases; current: the sum of the phase currents;
// powers: the sums, the apparent power and the angle those of the summed
// active and reactive power), 1..3 the phases; the line-to-line voltages
// 1..3 are U12, U23 and U31. Angles in degrees.
//
// Net and machine are slightly unbalanced, as real ones are: the phase
// voltages differ by a few tenths of a percent and the phases' shares of
// the load by about a percent, the sums being those of the point. The
// unbalanced wirings (3u, 4u) measure every phase. The balanced ones measure
// one phase and take the others to be equal to it: 4b phase 1 against the
// neutral, 3b the voltage U12 with the current of phase 1. The single-phase
// wiring (1b) measures phase 1 alone: the other phases and the line-to-line
// voltages are 0, and the neutral carries the phase current. Only 4u
// measures a neutral current of the three phases.
struct IskraReadings {
  double U_LN[4] = {};
  double U_LL[4] = {};
  double I[4] = {};
  double P[4] = {};
  double Q[4] = {};
  double S[4] = {};
  double PF[4] = {};
  double phi[4] = {};
  double I_N = 0;
  double f = 0;
};
IskraReadings IskraReadingsOf(const MachinePoint& point, uint16_t wiring);

// An ISKRA MI71XX on the supply of a loaded three-phase machine: it answers
// every "M" register in the wiring last written to register 19, from the
// machine's current operating point. The points follow the cycle given, one
// per sample and round again: a sample ends when the program asks for a
// register it already asked for since the sample began, as every measurement
// routine reads each register once. The energy counters count the measured
// active and reactive power over the time that passes; a reset clears them.
// Its transformer registers hold a direct connection to a 400 V net (voltage
// 400 / 400) and a current transformer 25 / 5.
class MachineIskra : public IskraResponder {
 public:
  explicit MachineIskra(std::vector<MachinePoint> cycle);
  QByteArray Answer(const QByteArray& request) override;
  // The point of the current sample; the samples begun so far.
  const MachinePoint& Point() const;
  int Samples() const { return samples_; }
  // The value text of an "M" register for the current point and wiring.
  QByteArray ValueText(int reg) const;

 private:
  uint16_t Wiring() const;
  void CountEnergy();

  std::vector<MachinePoint> cycle_;
  int samples_ = 0;
  std::set<int> readThisSample_;
  std::chrono::steady_clock::time_point counted_;
  double activeWh_ = 0;
  double reactiveVarh_ = 0;
};

// The program's state as the drivers expect it before a command: German
// texts, the numeric constants, transformer ratios 1, the port number, the
// Modbus address 33, RetryCounter 5 and the chosen instrument.
void PrepareInstrumentState(const QString& device, int comPort);

