#include "support/SimInstrument.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/iskra/IskraProtocol.h"
#include "platform/SettingsStore.h"

QByteArray SimResponder::FromOtherAddress(const QByteArray& reply) const {
  QByteArray r = reply;
  if (!r.isEmpty()) r[0] = char(uint8_t(r[0]) + 1);
  return r;
}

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
std::map<QString, SimInstrument*>& Registry() {
  static std::map<QString, SimInstrument*> r;
  return r;
}
}  // namespace

SimInstrument* SimInstrument::Serving(const QString& slavePath) {
  std::lock_guard<std::mutex> lock(RegistryMutex());
  auto it = Registry().find(slavePath);
  return it != Registry().end() ? it->second : nullptr;
}

SimInstrument::SimInstrument(std::unique_ptr<SimResponder> responder) : responder_(std::move(responder)) {
  char name[256] = {};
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
  thread_ = std::thread([this] { Run(); });
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry()[slavePath_] = this;
}

SimInstrument::~SimInstrument() {
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto it = Registry().find(slavePath_);
    if (it != Registry().end() && it->second == this) Registry().erase(it);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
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

void SimInstrument::SetReplyAt(int requestIndex, const QByteArray& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  replyAt_[requestIndex] = reply;
}

termios SimInstrument::SlaveTermios() const {
  termios t{};
  ::tcgetattr(slave_, &t);
  return t;
}

uint64_t SimInstrument::BytesHandled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handled_;
}

bool SimInstrument::AwaitBytesHandled(uint64_t count) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return handledChanged_.wait_for(lock, std::chrono::minutes(1), [&] { return handled_ >= count || stop_; }) &&
         handled_ >= count;
}

void SimInstrument::Run() {
  while (!stop_) {
    pollfd p{master_, POLLIN, 0};
    const int n = ::poll(&p, 1, 10);
    if (n <= 0 || !(p.revents & POLLIN)) continue;
    char buf[512];
    const ssize_t got = ::read(master_, buf, sizeof buf);
    if (got <= 0) continue;
    pending_.append(buf, int(got));
    for (;;) {
      int len = 0;
      {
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
      handled_ += uint64_t(got);
    }
    handledChanged_.notify_all();
  }
}

void SimInstrument::Handle(const QByteArray& request) {
  QByteArray reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const int index = int(log_.size());
    log_.push_back(request);
    SimFault fault = fault_;
    if (auto f = faultAt_.find(index); f != faultAt_.end()) fault = f->second;
    if (auto r = replyAt_.find(index); r != replyAt_.end()) {
      reply = r->second;
    } else {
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
    QByteArray r;
    r.append(char(address));
    r.append('M');
    r.append(char(reg));
    auto v = values.find(reg);
    r.append(v != values.end() ? v->second : QByteArray("  0.000 "));
    return AppendCrc16(r);
  }
  const uint16_t reg = uint16_t(uint8_t(request[2]) * 256 + uint8_t(request[3]));
  const uint16_t val = uint16_t(uint8_t(request[4]) * 256 + uint8_t(request[5]));
  QByteArray r;
  r.append(char(address));
  r.append(char(fn));
  if (fn == iskra::FnWriteRegister) {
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

QByteArray IskraResponder::FromOtherAddress(const QByteArray& reply) const {
  if (reply.size() < 2) return reply;
  QByteArray body = reply.left(reply.size() - 2);
  body[0] = char(uint8_t(body[0]) + 1);
  return AppendCrc16(body);
}

void PrepareInstrumentState(const QString& device, int comPort) {
  SetDefaultTexts();
  auto& s = St();
  s.Pi = 4.0 * std::atan(1.0);
  s.Sqrt3 = std::sqrt(3.0);
  s.TransRatio[0] = s.TransRatio[1] = 1.0;
  s.ComPort = comPort;
  s.ModbusAddress = 33;
  s.ErrorCounters.RetryCounter = 5;
  s.MeasurementDevice = device;
}

