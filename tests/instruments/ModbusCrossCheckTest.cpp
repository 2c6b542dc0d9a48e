// The program's Modbus RTU frames against an independent implementation
// (libmodbus) acting as the instrument: libmodbus must accept every request
// as a valid frame, and the program must accept libmodbus's replies.
#include <modbus/modbus.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

#include "core/LangText.h"
#include "core/ProgramState.h"
#include "instruments/DeviceDispatcher.h"
#include "platform/SerialPort.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

// This file's names, kept apart from those of the other test files.
namespace modbus_cross_check_test_file {

namespace {

// Two pseudo-terminals joined master to master: the program opens one slave,
// libmodbus the other.
class PtyBridge {
 public:
  PtyBridge() {
    char a[256] = {}, b[256] = {};
    ok_ = ::openpty(&ma_, &sa_, a, nullptr, nullptr) == 0 && ::openpty(&mb_, &sb_, b, nullptr, nullptr) == 0;
    if (!ok_) return;
    pathA = QString::fromLocal8Bit(a);
    pathB = QString::fromLocal8Bit(b);
    for (int fd : {sa_, sb_}) {
      termios t{};
      ::tcgetattr(fd, &t);
      ::cfmakeraw(&t);
      ::tcsetattr(fd, TCSANOW, &t);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~PtyBridge() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : {ma_, sa_, mb_, sb_})
      if (fd >= 0) ::close(fd);
  }
  bool ok() const { return ok_; }
  QString pathA, pathB;
  // Bytes passed on from libmodbus's side to the program's.
  std::atomic<uint64_t> toA{0};

 private:
  void Run() {
    while (!stop_) {
      pollfd p[2] = {{ma_, POLLIN, 0}, {mb_, POLLIN, 0}};
      if (::poll(p, 2, 10) <= 0) continue;
      Copy(p[0], ma_, mb_);
      toA += Copy(p[1], mb_, ma_);
    }
  }
  static uint64_t Copy(const pollfd& p, int from, int to) {
    if (!(p.revents & POLLIN)) return 0;
    char buf[512];
    const ssize_t n = ::read(from, buf, sizeof buf);
    if (n <= 0) return 0;
    (void)!::write(to, buf, size_t(n));
    return uint64_t(n);
  }
  int ma_ = -1, sa_ = -1, mb_ = -1, sb_ = -1;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A Modbus RTU slave at address 33 served by libmodbus.
class LibmodbusInstrument {
 public:
  explicit LibmodbusInstrument(const QString& device) {
    ctx_ = modbus_new_rtu(device.toLocal8Bit().constData(), 9600, 'N', 8, 1);
    if (!ctx_) return;
    modbus_set_slave(ctx_, 33);
    modbus_set_indication_timeout(ctx_, 0, 50000);
    map_ = modbus_mapping_new_start_address(0, 0, 0, 0, 0, 32, 0, 8);
    if (modbus_connect(ctx_) != 0 || !map_) return;
    // Input registers 1..3 "MI7140", 4 the serial number; holding 15..18.
    map_->tab_input_registers[1] = ('M' << 8) | 'I';
    map_->tab_input_registers[2] = ('7' << 8) | '1';
    map_->tab_input_registers[3] = ('4' << 8) | '0';
    map_->tab_input_registers[4] = 0xBEEF;
    map_->tab_registers[15] = 50;
    map_->tab_registers[16] = 2 * 16384 + 2000;
    map_->tab_registers[17] = 100;
    map_->tab_registers[18] = 40;
    ok_ = true;
    thread_ = std::thread([this] { Run(); });
  }
  ~LibmodbusInstrument() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (map_) modbus_mapping_free(map_);
    if (ctx_) {
      modbus_close(ctx_);
      modbus_free(ctx_);
    }
  }
  bool ok() const { return ok_; }
  std::atomic<int> validRequests{0};
  std::atomic<int> badRequests{0};
  // Requests taken (valid or not; a valid one answered), and the bytes of
  // the answers.
  std::atomic<int> handled{0};
  std::atomic<uint64_t> replyBytes{0};
  uint16_t Holding(int reg) const { return map_->tab_registers[reg]; }

 private:
  void Run() {
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
      const int n = modbus_receive(ctx_, query);
      if (n > 0) {
        ++validRequests;
        const int sent = modbus_reply(ctx_, query, n, map_);
        if (sent > 0) replyBytes += uint64_t(sent);
        ++handled;
      } else if (n < 0 && errno != ETIMEDOUT) {
        ++badRequests;
        modbus_flush(ctx_);
        ++handled;
      }
    }
  }
  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The program's port in lockstep with the instrument: each output (one
// request) returns when libmodbus has taken the request and its answer has
// been passed on to the program's side, so the answer is there before the
// driver's wait begins, however busy the machine.
class LockstepWithLibmodbus : public QtSerialTransport {
 public:
  LockstepWithLibmodbus(const PtyBridge& bridge, const LibmodbusInstrument& instrument)
      : bridge_(bridge), instrument_(instrument) {}
  bool Output(const QByteArray& bytes, QString* error) override {
    const int before = instrument_.handled;
    if (!QtSerialTransport::Output(bytes, error)) return false;
    // A minute at the most: a generous bound for a busy machine.
    QElapsedTimer limit;
    limit.start();
    while (!(instrument_.handled > before && bridge_.toA >= instrument_.replyBytes) && limit.elapsed() < 60000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }

 private:
  const PtyBridge& bridge_;
  const LibmodbusInstrument& instrument_;
};

class ModbusCrossCheck : public KorvTest {};

TEST_F(ModbusCrossCheck, FramesAgreeWithLibmodbus) {
  SetDefaultTexts();
  PtyBridge bridge;
  ASSERT_TRUE(bridge.ok());
  LibmodbusInstrument instrument(bridge.pathB);
  ASSERT_TRUE(instrument.ok());
  SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM2"), bridge.pathA);
  LockstepWithLibmodbus port(bridge, instrument);
  SetComPortTransportForTests(&port);
  auto& s = St();
  s.ComPort = 2;
  s.ModbusAddress = 33;
  s.MeasurementDevice = QStringLiteral("ISKRA MI71XX 3Ø4W (4u)");

  EXPECT_TRUE(RunDeviceCommand(CmdPortSettings));
  EXPECT_TRUE(RunDeviceCommand(CmdOpenPort)) << s.OnlineSampleState.DeviceErrorText.toStdString();
  EXPECT_TRUE(RunDeviceCommand(CmdIdentify)) << s.OnlineSampleState.DeviceErrorText.toStdString();
  EXPECT_EQ(s.OnlineSampleState.IdentifiedDevice, QStringLiteral("ISKRA MI71XX 3Ø4W (4u)"));
  EXPECT_TRUE(RunDeviceCommand(CmdReadTransformers)) << s.OnlineSampleState.DeviceErrorText.toStdString();
  EXPECT_DOUBLE_EQ(s.DevTransPrim[0], 20000.0);
  EXPECT_DOUBLE_EQ(s.DevTransSec[0], 100.0);
  EXPECT_DOUBLE_EQ(s.DevTransSec[1], 5.0);
  EXPECT_DOUBLE_EQ(s.DevTransPrim[1], 200.0);
  EXPECT_TRUE(RunDeviceCommand(CmdReadDeviceId)) << s.OnlineSampleState.DeviceErrorText.toStdString();
  EXPECT_EQ(s.MeasurementDeviceID, QStringLiteral("MI7140 48879"));
  s.DevTransPrim[0] = 230;
  s.DevTransSec[0] = 110;
  s.DevTransPrim[1] = 1000;
  EXPECT_TRUE(RunDeviceCommand(CmdWriteTransformers)) << s.OnlineSampleState.DeviceErrorText.toStdString();
  EXPECT_TRUE(RunDeviceCommand(CmdConfigure)) << s.OnlineSampleState.DeviceErrorText.toStdString();
  EXPECT_TRUE(RunDeviceCommand(CmdClosePort));
  SetComPortTransportForTests(nullptr);

  // 1 identify + 4 reads + 2 identity reads + 3 writes + 1 configure.
  EXPECT_EQ(instrument.validRequests.load(), 11);
  EXPECT_EQ(instrument.badRequests.load(), 0);
  EXPECT_EQ(instrument.Holding(16), 2300);
  EXPECT_EQ(instrument.Holding(17), 110);
  EXPECT_EQ(instrument.Holding(18), 200);
  EXPECT_EQ(instrument.Holding(19), 7);
}

}  // namespace

}  // namespace modbus_cross_check_test_file
