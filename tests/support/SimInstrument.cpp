/*
 * Runs a simulated instrument on the master side of a pseudo-terminal and works out what it
 * answers. A worker thread reads the bytes, has the responder cut them into requests, and for each
 * one logs it, picks the answer and writes it back. Only then does the count of handled bytes
 * rise; LockstepPort::Output waits for that count, finding its simulator in a registry keyed by
 * slave path. One mutex per simulator guards log, planned faults and replies, byte count and
 * responder. The machine variant calculates its value texts from an operating point and the
 * wiring.
 */
#include "support/SimInstrument.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/iskra/IskraProtocol.h"
#include "platform/SettingsStore.h"

// Raises the first byte by one (33 becomes 34, 255 wraps to 0) and leaves the check bytes alone; a
// family whose check covers the address has to override this, as IskraResponder does.
QByteArray SimResponder::FromOtherAddress(const QByteArray& reply) const {
  QByteArray r = reply;
  if (!r.isEmpty()) r[0] = char(uint8_t(r[0]) + 1);
  return r;
}

// Inverts every bit of the last byte, so the result differs from the reply whatever that byte was.
// An empty reply stays empty.
QByteArray SimResponder::WithBrokenCheck(const QByteArray& reply) const {
  QByteArray r = reply;
  if (!r.isEmpty()) r[r.size() - 1] = char(uint8_t(r[r.size() - 1]) ^ 0xFF);
  return r;
}

namespace {
// The simulators running in this process, by the path of their slave side.
std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
// Callers hold RegistryMutex while they use the map. The pointers are not owned: each simulator
// enters itself once its terminal stands and takes itself out when it ends.
std::map<QString, SimInstrument*>& Registry() {
  static std::map<QString, SimInstrument*> r;
  return r;
}
}  // namespace

// The lock ends with the return, so the caller must see to it that the simulator outlives its use
// of the pointer.
SimInstrument* SimInstrument::Serving(const QString& slavePath) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(slavePath);
  return it != Registry().end() ? it->second : nullptr;
}

SimInstrument::SimInstrument(std::unique_ptr<SimResponder> responder) : responder_(std::move(responder)) {
  char name[256] = {};
  // On failure no thread starts and nothing is registered; both descriptors stay at -1, which is
  // what IsValid() reports.
  if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
    master_ = slave_ = -1;
    return;
  }
  slavePath_ = QString::fromLocal8Bit(name);
  // Raw line: every byte passes unchanged, no echo. The program's own port
  // settings apply on top while it holds the port open. The slave side stays
  // open here so the master never sees a hang-up between two opens.
  termios t{};
  ::tcgetattr(slave_, &t);
  ::cfmakeraw(&t);
  ::cfsetispeed(&t, B9600);
  ::cfsetospeed(&t, B9600);
  ::tcsetattr(slave_, TCSANOW, &t);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  // Started only now, when the line is raw and the master non-blocking, and in the constructor's
  // body, so that the members declared after thread_ already exist for Run.
  thread_ = std::thread([this] { Run(); });
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry()[slavePath_] = this;
}

// The order matters: out of the registry first, so no new output finds this simulator; then stop
// and wake the waiters; then join, and only after that close the descriptors the thread works on.
SimInstrument::~SimInstrument() {
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(slavePath_);
    if (it != Registry().end() && it->second == this) Registry().erase(it);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex although it is atomic: otherwise a waiter in AwaitBytesHandled could
    // test it, miss the notification and sleep on until its timeout.
    stop_ = true;
  }
  handledChanged_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

void SimInstrument::MapComPort(int n) const {
  SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n), slavePath_);
}

std::vector<QByteArray> SimInstrument::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

// Request indexes are positions in the log, so they start again at 0 here and the faults and
// replies planned by index go too. A fault set with SetFault stays.
void SimInstrument::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
  faultAt_.clear();
  replyAt_.clear();
}

void SimInstrument::SetFault(SimFault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  fault_ = fault;
}

void SimInstrument::SetFaultAt(int requestIndex, SimFault fault) {
  std::lock_guard<std::mutex> lock(mutex_);
  faultAt_[requestIndex] = fault;
}

// Takes precedence over any fault, and the responder is not asked at all: a register write
// answered this way changes no register. An empty reply means silence.
void SimInstrument::SetReplyAt(int requestIndex, const QByteArray& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replyAt_[requestIndex] = reply;
}

// Reads through the slave descriptor kept open here, so it also works after the program has closed
// its port.
termios SimInstrument::SlaveTermios() const {
  termios t{};
  ::tcgetattr(slave_, &t);
  return t;
}

uint64_t SimInstrument::BytesHandled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handled_;
}

// count is a running total since construction, not a number of further bytes. A stop ends the wait
// early, hence the second test of the count.
bool SimInstrument::AwaitBytesHandled(uint64_t count) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return handledChanged_.wait_for(lock, std::chrono::minutes(1), [&] { return handled_ >= count || stop_; }) &&
         handled_ >= count;
}

void SimInstrument::Run() {
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    // The 10 ms limit lets the loop notice stop_ on a quiet line.
    const int n = ::poll(&p, 1, 10);
    if (n <= 0 || !(p.revents & POLLIN)) continue;
    char buf[512];
    const ssize_t got = ::read(master_, buf, sizeof buf);
    if (got <= 0) continue;
    pending_.append(buf, int(got));
    for (;;) {
      int len = 0;
      {
        // Held for this call only: Handle takes the same mutex, which is not recursive. pending_
        // needs no lock, as only this thread touches it.
        std::lock_guard<std::mutex> lock(mutex_);
        len = responder_->RequestLength(pending_);
      }
      if (len <= 0 || len > pending_.size()) break;
      const QByteArray request = pending_.left(len);
      pending_.remove(0, len);
      Handle(request);
    }
    // Every request complete in these bytes is answered; the rest of an
    // incomplete one waits for its further bytes.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted after the answers are written, which is what the lockstep relies on. An 8-byte
      // request arriving as 3 and 5 bytes raises the count by 3 unanswered, then by 5 once its
      // answer is out.
      handled_ += uint64_t(got);
    }
    handledChanged_.notify_all();
  }
}

// Chooses the reply under the lock but writes it without, so a slow line does not hold up tests
// that read the log or plan faults.
void SimInstrument::Handle(const QByteArray& request) {
  QByteArray reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const int index = int(log_.size());
    log_.push_back(request);
    SimFault fault = fault_;
    // A fault planned for this index replaces the general one; planning None exempts a single
    // request.
    if (auto f = faultAt_.find(index); f != faultAt_.end()) fault = f->second;
    if (auto r = replyAt_.find(index); r != replyAt_.end()) {
      reply = r->second;
    } else {
      // Asked even when the fault is Silent: the instrument carries out the request and only its
      // reply is lost.
      reply = responder_->Answer(request);
      switch (fault) {
        case SimFault::None: break;
        case SimFault::Silent: reply.clear(); break;
        case SimFault::Garble:
          for (char& c : reply) c = char(uint8_t(c) ^ 0x5A);
          break;
        case SimFault::BadCheck: reply = responder_->WithBrokenCheck(reply); break;
        case SimFault::OtherAddress: reply = responder_->FromOtherAddress(reply); break;
      }
    }
  }
  const char* data = reply.constData();
  qsizetype left = reply.size();
  // The master is non-blocking and may take only part of the reply, so the rest is retried after a
  // short pause while the line is full; stop_ ends this too.
  while (left > 0 && !stop_) {
    const ssize_t w = ::write(master_, data, size_t(left));
    if (w > 0) {
      data += w;
      left -= w;
    } else if (errno == EAGAIN || errno == EINTR) {
      ::usleep(500);
    } else {
      break;
    }
  }
}

// ---------------------------------------------------------------------------

bool LockstepPort::Output(const QByteArray& bytes, QString* error) {
  SimInstrument* sim = SimInstrument::Serving(DevicePath());
  // Read before the output, because the thread may handle the bytes before the output returns.
  // With 40 handled so far and 8 sent, the wait is for 48.
  const uint64_t before = sim ? sim->BytesHandled() : 0;
  if (!QtSerialTransport::Output(bytes, error)) return false;
  if (!sim || sim->AwaitBytesHandled(before + uint64_t(bytes.size()))) return true;
  // The simulator is stuck: the output fails with a text that says so, and
  // the driver ends with it as with any port failure.
  const QString text = QStringLiteral("%1: the simulated instrument did not take the request within a minute")
                           .arg(DevicePath());
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  if (error) *error = text;
  return false;
}

// ---------------------------------------------------------------------------

int IskraResponder::RequestLength(const QByteArray& pending) const {
  if (pending.size() < 2) return 0;
  switch (uint8_t(pending[1])) {
    // Address, function, register and two check bytes make 5; the Modbus requests below carry two
    // 16-bit fields between function and check bytes, which makes 8.
    case iskra::FnValueRequest: return pending.size() >= 5 ? 5 : 0;
    case iskra::FnReadHolding:
    case iskra::FnReadInput:
    case iskra::FnWriteRegister: return pending.size() >= 8 ? 8 : 0;
    default: return int(pending.size());  // not understood: taken as one junk request
  }
}

QByteArray IskraResponder::Answer(const QByteArray& request) {
  // Another address or a broken frame: a bus device stays silent.
  if (uint8_t(request[0]) != address || !HasValidCrc(request)) return {};
  const uint8_t fn = uint8_t(request[1]);
  if (fn == iskra::FnValueRequest) {
    const int reg = uint8_t(request[2]);
    auto v = values.find(reg);
    return ValueAnswer(reg, v != values.end() ? v->second : QByteArray("  0.000 "));
  }
  const uint16_t reg = uint16_t(uint8_t(request[2]) * 256 + uint8_t(request[3]));
  // For the reads this is the number of registers wanted, for a write the value to store. Both
  // fields come high byte first: 0x01 0x2C is 300.
  const uint16_t val = uint16_t(uint8_t(request[4]) * 256 + uint8_t(request[5]));
  QByteArray r;
  r.append(char(address));
  r.append(char(fn));
  if (fn == iskra::FnWriteRegister) {
    // A reset is counted, not stored; MachineIskra compares this count to notice it.
    if (reg == iskra::RegResetCounters && val == 0xFFFF) ++resetCount;
    else registers[reg] = val;
    return request;  // the echo
  }
  auto put16 = [&](uint16_t v) {
    r.append(char(v >> 8));
    r.append(char(v & 0xFF));
  };
  if (fn == iskra::FnReadInput && reg == 1 && val == 3) {
    r.append(char(6));
    // Padded or cut to exactly 6 bytes, the three registers asked for.
    r.append(model.leftJustified(6, ' ', true));
  } else if (fn == iskra::FnReadInput && reg == 4 && val == 1) {
    r.append(char(2));
    put16(serial);
  } else if (fn == iskra::FnReadHolding && val == 1) {
    r.append(char(2));
    put16(registers.count(reg) ? registers.at(reg) : 0);
  } else {
    r[1] = char(fn | 0x80);  // exception: illegal data address
    r.append(char(2));
  }
  return AppendCrc16(r);
}

QByteArray IskraResponder::ValueAnswer(int reg, const QByteArray& text) const {
  QByteArray r;
  r.append(char(address));
  r.append('M');
  r.append(char(reg));
  r.append(text);
  return valueCheckBytes ? AppendCrc16(r) : r;
}

// Recalculates the check bytes over the changed address, so the frame is intact and only its
// sender is wrong.
QByteArray IskraResponder::FromOtherAddress(const QByteArray& reply) const {
  if (reply.size() < 2) return reply;
  QByteArray body = reply.left(reply.size() - 2);
  body[0] = char(uint8_t(body[0]) + 1);
  return AppendCrc16(body);
}

// ---------------------------------------------------------------------------

IskraReadings IskraReadingsOf(const MachinePoint& point, uint16_t wiring) {
  using Phasor = std::complex<double>;
  const double deg = std::acos(-1.0) / 180.0;
  const double sqrt3 = std::sqrt(3.0);
  // The net's phase voltages and the phases' shares of the load (each set
  // adds up to three).
  static constexpr double kVoltage[3] = {1.004, 0.997, 0.999};
  static constexpr double kActive[3] = {1.010, 0.992, 0.998};
  static constexpr double kReactive[3] = {1.012, 0.990, 0.998};
  auto at = [&](double magnitude, int phase) { return std::polar(magnitude, -120.0 * phase * deg); };
  Phasor u[3], power[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = at(point.U_LL / sqrt3 * kVoltage[k], k);
    // The shares split the point without changing its sums: 3000 W gives 1010, 992 and 998 W.
    power[k] = Phasor(point.P / 3 * kActive[k], point.Q / 3 * kReactive[k]);
  }
  // The phase current of the apparent power S = U * conj(I).
  auto current = [](Phasor s, Phasor v) { return std::abs(v) > 0 ? std::conj(s / v) : Phasor(); };
  Phasor i[3];
  for (int k = 0; k < 3; ++k) i[k] = current(power[k], u[k]);

  bool phaseMeasured[3] = {true, true, true};
  switch (wiring) {
    case iskra::Wiring4b:
      // Phase 1 against the neutral, taken for all three.
      for (int k = 1; k < 3; ++k) {
        // Phases 2 and 3 become turned copies of phase 1, so its imbalance enters the sums: a
        // point of 3000 W shows as 3 * 1010 = 3030 W.
        u[k] = at(std::abs(u[0]), k);
        i[k] = i[0] * std::polar(1.0, -120.0 * k * deg);
        power[k] = power[0];
      }
      break;
    case iskra::Wiring3b: {
      // U12 and the current of phase 1: the phase voltage is U12 / sqrt 3,
      // the phase's apparent power that voltage times the current, at the
      // angle of phase 1.
      const double uPhase = std::abs(u[0] - u[1]) / sqrt3;
      // At 400 V the voltage taken is about 231.06 V, while phase 1 itself has about 231.86 V, so
      // the powers differ slightly from those of 4b.
      const Phasor s1 = std::polar(uPhase * std::abs(i[0]), std::arg(power[0]));
      for (int k = 0; k < 3; ++k) {
        u[k] = at(uPhase, k);
        power[k] = s1;
        i[k] = current(s1, u[k]);
      }
      break;
    }
    case iskra::Wiring1b:
      for (int k = 1; k < 3; ++k) {
        u[k] = i[k] = power[k] = Phasor();
        // Keeps the two zero voltages out of the mean, which is then that of phase 1 alone.
        phaseMeasured[k] = false;
      }
      break;
    default:
      break;  // 3u, 4u: every phase as it is
  }

  IskraReadings r;
  r.f = point.f;
  int measured = 0;
  Phasor sum;
  for (int k = 0; k < 3; ++k) {
    const int n = k + 1;
    r.U_LN[n] = std::abs(u[k]);
    r.I[n] = std::abs(i[k]);
    r.P[n] = power[k].real();
    r.Q[n] = power[k].imag();
    r.S[n] = r.U_LN[n] * r.I[n];
    r.PF[n] = r.S[n] > 0 ? r.P[n] / r.S[n] : 0;
    r.phi[n] = r.S[n] > 0 ? std::arg(power[k]) / deg : 0;
    if (phaseMeasured[k]) {
      ++measured;
      r.U_LN[0] += r.U_LN[n];
    }
    r.I[0] += r.I[n];
    r.P[0] += r.P[n];
    r.Q[0] += r.Q[n];
    sum += i[k];
  }
  r.U_LN[0] /= measured;
  // Left out for 1b, where the zeroed phases would make U12 and U31 show the voltage of phase 1.
  if (wiring != iskra::Wiring1b) {
    for (int k = 0; k < 3; ++k) {
      r.U_LL[k + 1] = std::abs(u[k] - u[(k + 1) % 3]);
      r.U_LL[0] += r.U_LL[k + 1] / 3;
    }
  }
  // From the sums, not by adding the phases' S: 3000 W and 4000 var give 5000 VA, a power factor
  // of 0.6 and about 53.13 degrees.
  r.S[0] = std::hypot(r.P[0], r.Q[0]);
  r.PF[0] = r.S[0] > 0 ? r.P[0] / r.S[0] : 0;
  r.phi[0] = r.S[0] > 0 ? std::atan2(r.Q[0], r.P[0]) / deg : 0;
  if (wiring == iskra::Wiring4u)
    r.I_N = std::abs(sum);
  else if (wiring == iskra::Wiring1b)
    r.I_N = r.I[1];
  return r;
}

MachineIskra::MachineIskra(std::vector<MachinePoint> cycle) : cycle_(std::move(cycle)) {
  // Point() takes an index modulo the size, so the cycle must not be empty.
  if (cycle_.empty()) cycle_.push_back(MachinePoint());
  registers[iskra::RegVtPrimary] = EncodePrimaryVoltage(400);
  registers[iskra::RegVtSecondary] = 400;
  registers[iskra::RegCtSecondary] = 50;
  registers[iskra::RegCtRatio] = 5;
  counted_ = std::chrono::steady_clock::now();
}

const MachinePoint& MachineIskra::Point() const {
  // With three points, samples 1, 2, 3 and 4 show points 0, 1, 2 and 0; before the first sample it
  // is point 0 as well.
  return cycle_[size_t(std::max(samples_ - 1, 0)) % cycle_.size()];
}

uint16_t MachineIskra::Wiring() const {
  auto w = registers.find(iskra::RegWiring);
  return w != registers.end() ? w->second : 0;
}

// Charges the time since the last call at the power of the current point, so it has to run before
// the sample moves on. 3000 W over 1.2 s add 1 Wh; negative power adds nothing.
void MachineIskra::CountEnergy() {
  const auto now = std::chrono::steady_clock::now();
  const double hours = std::chrono::duration<double>(now - counted_).count() / 3600.0;
  counted_ = now;
  const IskraReadings r = IskraReadingsOf(Point(), Wiring());
  activeWh_ += std::max(r.P[0], 0.0) * hours;
  reactiveVarh_ += std::max(r.Q[0], 0.0) * hours;
}

QByteArray MachineIskra::ValueText(int reg) const {
  const IskraReadings r = IskraReadingsOf(Point(), Wiring());
  auto fixed = [](double v, int decimals, int width) {
    return QByteArray::number(v, 'f', decimals).rightJustified(width, ' ');
  };
  using namespace iskra;
  if (reg == MActiveEnergyPos) return fixed(activeWh_ / 1000, 4, 11) + " kWh";
  if (reg == MReactiveEnergyPos) return fixed(reactiveVarh_ / 1000, 4, 10) + "kvarh";
  if (reg == MActiveEnergyNeg) return fixed(0, 4, 11) + " kWh";
  if (reg == MReactiveEnergyNeg) return fixed(0, 4, 10) + "kvarh";
  // Gives the phase only for blocks of four registers that begin at a multiple of four.
  const int n = reg % 4;  // the phase, 0 = overall
  if (reg >= MActivePower && reg < MActivePower + 4) return fixed(r.P[n] / 1000, 3, 6) + "kW";
  // The number carries no sign; the letter tells the direction: -500 var reads " 0.500kvar C".
  if (reg >= MReactivePower && reg < MReactivePower + 4)
    return fixed(std::fabs(r.Q[n]) / 1000, 3, 6) + (r.Q[n] < 0 ? "kvar C" : "kvar L");
  if (reg >= MCurrent && reg < MCurrent + 4) return fixed(r.I[n], 3, 6) + " A";
  if (reg >= MVoltageLN && reg < MVoltageLN + 4) return fixed(r.U_LN[n], 1, 5) + " V";
  if (reg >= MApparentPower && reg < MApparentPower + 4) return fixed(r.S[n] / 1000, 3, 6) + "kVA";
  if (reg >= MPowerFactor && reg < MPowerFactor + 4) return fixed(r.PF[n], 4, 7) + " ";
  if (reg == MFrequency) return fixed(r.f, 2, 5) + " Hz";
  if (reg >= MAngle && reg < MAngle + 4) return fixed(r.phi[n], 2, 6) + " ";
  if (reg == MNeutralCurrent) return fixed(r.I_N, 3, 6) + " A";
  if (reg >= MVoltageLL && reg < MVoltageLL + 4) return fixed(r.U_LL[n], 1, 5) + " V";
  return "  0.000 ";
}

QByteArray MachineIskra::Answer(const QByteArray& request) {
  if (request.size() == 5 && uint8_t(request[0]) == address && uint8_t(request[1]) == iskra::FnValueRequest &&
      HasValidCrc(request)) {
    const int reg = uint8_t(request[2]);
    CountEnergy();
    // Asking for registers 1, 2, 1 makes the third request begin sample 2; the set then starts
    // again with that register.
    if (samples_ == 0 || readThisSample_.count(reg)) {
      ++samples_;
      readThisSample_.clear();
    }
    readThisSample_.insert(reg);
    return ValueAnswer(reg, ValueText(reg));
  }
  // The base class does the write; a changed count afterwards means it was a reset, which clears
  // both energies.
  const int resets = resetCount;
  const QByteArray reply = IskraResponder::Answer(request);
  if (resetCount != resets) activeWh_ = reactiveVarh_ = 0;
  return reply;
}

// ---------------------------------------------------------------------------

void PrepareInstrumentState(const QString& device, int comPort) {
  SetDefaultTexts();
  auto& s = St();
  s.Pi = 4.0 * std::atan(1.0);
  s.Sqrt3 = std::sqrt(3.0);
  s.TransRatio[0] = s.TransRatio[1] = 1.0;
  s.ComPort = comPort;
  // The same as the default address of IskraResponder, which stays silent to requests for any
  // other.
  s.ModbusAddress = 33;
  s.ErrorCounters.RetryCounter = 5;
  s.MeasurementDevice = device;
}

