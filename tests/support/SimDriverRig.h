#pragma once
// A rig for the instrument drivers against a simulated instrument: the port
// of the program in lockstep with the simulator (its answer is on the line
// before a driver's wait begins), with its fixed waits shortened by a factor,
// and a log of what the drivers did with the port: "settings", "open",
// "close" and every output.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/DeviceCommands.h"
#include "instruments/DeviceDispatcher.h"
#include "platform/SerialPort.h"
#include "support/SimInstrument.h"
#include "support/TestEnv.h"

class RecordingPort : public SerialTransport {
 public:
  // Waits become seconds * factor, at least minimum (0 keeps them as they are).
  double factor = 0.2;
  double minimum = 0.05;
  QStringList events;

  void Configure(const ComPortSettings& s) override {
    events << QStringLiteral("settings");
    inner.Configure(s);
  }
  ComPortSettings Settings() const override { return inner.Settings(); }
  bool Open(QString* error) override {
    events << QStringLiteral("open");
    return inner.Open(error);
  }
  void Close() override {
    events << QStringLiteral("close");
    inner.Close();
  }
  bool IsOpen() const override { return inner.IsOpen(); }
  bool Output(const QByteArray& bytes, QString* error) override {
    events << QStringLiteral("out:") + QString::fromLatin1(bytes);
    return inner.Output(bytes, error);
  }
  bool Input(QByteArray* bytes, QString* error) override { return inner.Input(bytes, error); }
  void Wait(double seconds) override {
    inner.Wait(factor > 0 ? std::max(minimum, seconds * factor) : seconds);
  }
  // Reads and drops whatever arrived late.
  void Drain() {
    inner.Wait(0.02);
    QByteArray ignored;
    if (inner.IsOpen()) inner.Input(&ignored, nullptr);
  }

  LockstepPort inner;
};

// The program's state for the drivers (texts, constants, ratios 1, COM3,
// RetryCounter 5) and a simulated instrument behind COM3.
class DriverRigTest : public KorvTest {
 protected:
  void StartRig(std::unique_ptr<SimResponder> responder, const QString& device) {
    PrepareInstrumentState(device, 3);
    sim = std::make_unique<SimInstrument>(std::move(responder));
    ASSERT_TRUE(sim->IsValid());
    sim->MapComPort(3);
    SetComPortTransportForTests(&port);
  }
  void TearDown() override {
    port.inner.Close();
    SetComPortTransportForTests(nullptr);
    sim.reset();
    KorvTest::TearDown();
  }
  // Commands 0 and 1; then the logs start empty.
  void OpenPort() {
    ASSERT_TRUE(RunDeviceCommand(CmdPortSettings));
    ASSERT_TRUE(RunDeviceCommand(CmdOpenPort)) << Error().toStdString();
    sim->ClearLog();
    port.events.clear();
  }
  // One sample as the measurement pages take it.
  bool Measure() {
    St().OnlineSampleState.SampleStatus = QStringLiteral("NNNN");
    return RunDeviceCommand(CmdMeasure);
  }
  QString Error() const { return St().OnlineSampleState.DeviceErrorText; }
  QString Status() const { return St().OnlineSampleState.SampleStatus; }
  SetRecord& Sample() { return St().OnlineSampleState.SampleBuffer; }
  // The requests of the simulator's log as text.
  QStringList Requests() const {
    QStringList r;
    for (const QByteArray& b : sim->Requests()) r << QString::fromLatin1(b);
    return r;
  }
  template <class R, class F>
  void Device(F f) {
    sim->WithResponder([&](SimResponder& r) { f(static_cast<R&>(r)); });
  }

  std::unique_ptr<SimInstrument> sim;
  RecordingPort port;
};

// Length of the first CR LF-terminated line in pending (0: incomplete).
inline int LineRequestLength(const QByteArray& pending) {
  const int at = int(pending.indexOf("\r\n"));
  return at < 0 ? 0 : at + 2;
}

// Replies for the fuzz runs: random bytes of any length, the instrument's
// good reply with a few bytes changed, cut short or lengthened, random text
// of the good reply's length, and now and then the good reply itself.
class ReplyFuzzer {
 public:
  explicit ReplyFuzzer(unsigned seed) : rng_(seed) {}
  QByteArray Next(const QByteArray& good) {
    const int mode = Pick(0, 9);
    QByteArray r;
    if (mode <= 2) {
      r.resize(Pick(0, 400));
      for (char& c : r) c = char(Pick(0, 255));
    } else if (mode <= 5) {
      r = good;
      const int n = Pick(1, 3);
      for (int i = 0; i < n && !r.isEmpty(); ++i) r[Pick(0, int(r.size()) - 1)] = char(Pick(0, 255));
    } else if (mode <= 7) {
      r = good;
      if (Pick(0, 1) && !r.isEmpty()) r.truncate(Pick(0, int(r.size()) - 1));
      else
        for (int i = Pick(1, 5); i > 0; --i) r.append(char(Pick(0, 255)));
    } else if (mode == 8) {
      r.resize(good.size());
      for (char& c : r) c = char(Pick(32, 126));
    } else {
      r = good;
    }
    return r;
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

// True when every character is printable ASCII, CR or LF.
inline bool PlainAscii(const QByteArray& b) {
  for (char c : b) {
    const uint8_t u = uint8_t(c);
    if (u != 13 && u != 10 && (u < 32 || u > 126)) return false;
  }
  return true;
}
