#include "platform/SerialPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <vector>
#include <cerrno>
#include <cmath>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/ExchangeScope.h"
#include "platform/PlatformTexts.h"
#include "platform/ProgramClock.h"
#include "platform/SettingsStore.h"

namespace {
// The longest stretch of a wait without a look at the window.
constexpr int kWaitSliceMs = 5;
}  // namespace

LineSettings ParseLineSettings(const QString& settings) {
  LineSettings r;
  const QStringList parts = settings.split(u',');
  if (parts.size() != 4) return r;
  bool okBaud = false, okBits = false, okStop = false;
  r.baud = parts[0].trimmed().toInt(&okBaud);
  const QString p = parts[1].trimmed().toLower();
  r.parity = p.size() == 1 ? char(p[0].toLatin1()) : '?';
  r.dataBits = parts[2].trimmed().toInt(&okBits);
  r.stopBits = parts[3].trimmed().toDouble(&okStop);
  r.valid = okBaud && okBits && okStop && r.baud > 0 && QByteArray("neoms").contains(r.parity) &&
            r.dataBits >= 5 && r.dataBits <= 8 && (r.stopBits == 1 || r.stopBits == 1.5 || r.stopBits == 2);
  return r;
}

QString ComPortDevicePath(int n) {
  const QString key = QStringLiteral("COM%1").arg(n);
  const QString mapped = GetSetting(QStringLiteral("Ports"), key);
  if (!mapped.isEmpty()) return mapped;
  return QStringLiteral("/dev/ttyUSB%1").arg(n - 1);
}

void SetComPortDevicePath(int n, const QString& path) {
  SaveSetting(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n), path);
}

namespace {
const QStringList* g_systemPortsForTests = nullptr;
QString g_deviceFolderForTests;

// The names of serial devices in the device folder: the on-board ports, USB
// adapters (FTDI and the like), USB modems (CDC ACM), the ARM boards' UARTs
// and Bluetooth serial links.
const QStringList& SerialDeviceNameFilters() {
  static const QStringList filters{QStringLiteral("ttyS*"),   QStringLiteral("ttyUSB*"),
                                   QStringLiteral("ttyACM*"), QStringLiteral("ttyAMA*"),
                                   QStringLiteral("rfcomm*")};
  return filters;
}

// The entries of folder (devices, links and plain files; no folders) whose
// names match filters (all when empty), as paths.
QStringList DeviceEntries(const QString& folder, const QStringList& filters) {
  QDir dir(folder);
  if (!dir.exists()) return {};
  dir.setNameFilters(filters);
  dir.setFilter(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  QStringList out;
  for (const QString& name : dir.entryList()) out << dir.filePath(name);
  return out;
}
}  // namespace

QString SerialDeviceFolder() {
  return g_deviceFolderForTests.isEmpty() ? QStringLiteral("/dev") : g_deviceFolderForTests;
}

void SetSerialDeviceFolderForTests(const QString& folder) { g_deviceFolderForTests = folder; }

QStringList SystemSerialPorts() {
  QStringList out;
  if (g_systemPortsForTests) {
    out = *g_systemPortsForTests;
  } else {
    const QString folder = SerialDeviceFolder();
    out << DeviceEntries(folder, SerialDeviceNameFilters());
    // The stable names udev gives USB adapters: the same instrument keeps
    // its name whatever order the adapters were plugged in.
    out << DeviceEntries(folder + QStringLiteral("/serial/by-id"), {});
    if (g_deviceFolderForTests.isEmpty()) {
      for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) out << info.systemLocation();
    }
  }
  out.removeDuplicates();
  out.sort();
  return out;
}

void SetSystemSerialPortsForTests(const QStringList* ports) { g_systemPortsForTests = ports; }

bool IsPseudoTerminal(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
  if (!S_ISCHR(st.st_mode)) return false;
  // Unix98 pseudo-terminal slaves use the major numbers 136 to 143.
  const unsigned maj = major(st.st_rdev);
  return maj >= 136 && maj <= 143;
}

double PerfSeconds() { return std::round(double(ProgramClockNow().count()) / 1e5) / 1e4; }

// ---------------------------------------------------------------------------

QtSerialTransport::QtSerialTransport() = default;

QtSerialTransport::~QtSerialTransport() {
  Close();
  delete port_;
}

void QtSerialTransport::Configure(const ComPortSettings& settings) {
  settings_ = settings;
  if (IsOpen()) {
    QString ignored;
    ApplyLineSettings(&ignored);
  }
}

bool QtSerialTransport::IsOpen() const { return port_ && port_->isOpen(); }

QString SerialDeviceGroup(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
    // getgrgid_r: the buffer grows until the entry fits.
    std::vector<char> buffer(1024);
    struct group entry {};
    struct group* found = nullptr;
    int rc = 0;
    while ((rc = ::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
      buffer.resize(buffer.size() * 2);
    if (rc == 0 && found && found->gr_name && *found->gr_name) return QString::fromLocal8Bit(found->gr_name);
    return QString::number(st.st_gid);
  }
  return QStringLiteral("dialout");
}

QString PortOpenFailureText(const QString& path, PortOpenFailure kind, const QString& detail) {
  switch (kind) {
    case PortOpenFailure::NotFound:
      return PlatformText(PlatformTextId::PortNotFound).arg(path);
    case PortOpenFailure::NoPermission:
      return PlatformText(PlatformTextId::PortNoPermission).arg(path, SerialDeviceGroup(path));
    case PortOpenFailure::InUse:
      return PlatformText(PlatformTextId::PortInUse).arg(path);
    case PortOpenFailure::Other:
      break;
  }
  return PlatformText(PlatformTextId::PortCannotOpen).arg(path, detail);
}

static QString OpenFailureText(const QString& path, QSerialPort::SerialPortError err, const QString& detail) {
  switch (err) {
    case QSerialPort::DeviceNotFoundError:
      return PortOpenFailureText(path, PortOpenFailure::NotFound);
    case QSerialPort::PermissionError:
      // The same error comes for a device in use (locked by another program).
      if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) != 0)
        return PortOpenFailureText(path, PortOpenFailure::NoPermission);
      return PortOpenFailureText(path, PortOpenFailure::InUse);
    case QSerialPort::OpenError:
      return PortOpenFailureText(path, PortOpenFailure::InUse);
    default:
      return PortOpenFailureText(path, PortOpenFailure::Other, detail);
  }
}

bool QtSerialTransport::ApplyLineSettings(QString* error) {
  const LineSettings ls = ParseLineSettings(settings_.Settings);
  if (!ls.valid) {
    *error = PlatformText(PlatformTextId::PortBadSettings).arg(settings_.Settings);
    return false;
  }
  QSerialPort::Parity parity = QSerialPort::NoParity;
  switch (ls.parity) {
    case 'e': parity = QSerialPort::EvenParity; break;
    case 'o': parity = QSerialPort::OddParity; break;
    case 'm': parity = QSerialPort::MarkParity; break;
    case 's': parity = QSerialPort::SpaceParity; break;
    default: break;
  }
  const auto stop = ls.stopBits == 2 ? QSerialPort::TwoStop
                    : ls.stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                         : QSerialPort::OneStop;
  struct Step {
    PlatformTextId what;
    bool ok;
  };
  // Each step is tried on its own so that a refused one is named.
  const Step steps[] = {
      {PlatformTextId::PortBaudRate, port_->setBaudRate(ls.baud)},
      {PlatformTextId::PortDataBits, port_->setDataBits(QSerialPort::DataBits(ls.dataBits))},
      {PlatformTextId::PortParity, port_->setParity(parity)},
      {PlatformTextId::PortStopBits, port_->setStopBits(stop)},
      {PlatformTextId::PortHandshake, port_->setFlowControl(QSerialPort::NoFlowControl)},
  };
  for (const Step& s : steps) {
    if (s.ok) continue;
    if (pseudoTerminal_) {
      // A pseudo-terminal refuses some line settings (7 data bits, parity)
      // but carries every byte unchanged anyway: not an error there.
      port_->clearError();
      continue;
    }
    *error = PlatformText(PlatformTextId::PortSettingRefused)
                 .arg(path_, settings_.Settings, PlatformText(s.what), port_->errorString());
    return false;
  }
  return true;
}

bool QtSerialTransport::Open(QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  const QString path = ComPortDevicePath(settings_.CommPort);
  if (IsOpen()) {
    *error = PlatformText(PlatformTextId::PortAlreadyOpen).arg(path_);
    return false;
  }
  if (settings_.CommPort < 1) {
    *error = PlatformText(PlatformTextId::PortBadNumber).arg(settings_.CommPort);
    return false;
  }
  if (!port_) port_ = new QSerialPort;
  path_ = path;
  pseudoTerminal_ = IsPseudoTerminal(path);
  port_->setPortName(path);
  // Open with settings every terminal accepts; the configured ones follow.
  port_->setBaudRate(9600);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  port_->setReadBufferSize(0);
  if (!port_->open(QIODevice::ReadWrite)) {
    *error = OpenFailureText(path, port_->error(), port_->errorString());
    return false;
  }
  if (!ApplyLineSettings(error)) {
    port_->close();
    return false;
  }
  // The modem lines: DTR on, RTS off. A pseudo-terminal has none.
  const bool dtrOk = port_->setDataTerminalReady(settings_.DTREnable);
  const bool rtsOk = port_->setRequestToSend(settings_.RTSEnable);
  if (!(dtrOk && rtsOk)) {
    if (pseudoTerminal_) {
      port_->clearError();
    } else {
      *error = PlatformText(PlatformTextId::PortModemLines)
                   .arg(path_, port_->errorString());
      port_->close();
      return false;
    }
  }
  return true;
}

void QtSerialTransport::Close() {
  if (port_ && port_->isOpen()) port_->close();
}

static QString ClosedPortText() {
  return PlatformText(PlatformTextId::PortClosed);
}

bool QtSerialTransport::Output(const QByteArray& bytes, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  if (!IsOpen()) {
    *error = ClosedPortText();
    return false;
  }
  if (port_->write(bytes) != bytes.size()) {
    *error = PlatformText(PlatformTextId::PortCannotWrite).arg(path_, port_->errorString());
    return false;
  }
  // No event loop runs while a driver works: push the bytes out here. At
  // 9600 baud a frame takes about a millisecond per byte.
  QElapsedTimer t;
  t.start();
  const int limit = 2000 + bytes.size() * 2;
  while (port_->bytesToWrite() > 0 && t.elapsed() < limit) {
    if (!port_->waitForBytesWritten(int(limit - t.elapsed()))) break;
  }
  if (port_->bytesToWrite() > 0) {
    *error = PlatformText(PlatformTextId::PortCannotWrite).arg(path_, port_->errorString());
    return false;
  }
  return true;
}

void QtSerialTransport::Pump(int msecs) {
  // Takes what the driver of the device has received into the port's buffer.
  if (!IsOpen()) return;
  port_->waitForReadyRead(msecs);
  if (port_->error() == QSerialPort::TimeoutError) port_->clearError();
}

bool QtSerialTransport::Input(QByteArray* bytes, QString* error) {
  QString dummy;
  if (!error) error = &dummy;
  bytes->clear();
  if (!IsOpen()) {
    *error = ClosedPortText();
    return false;
  }
  // Reading does not wait: collect what has arrived by now.
  for (int i = 0; i < 64; ++i) {
    const qint64 before = port_->bytesAvailable();
    Pump(0);
    if (port_->bytesAvailable() == before) break;
  }
  *bytes = port_->readAll();
  return true;
}

void QtSerialTransport::Wait(double seconds) {
  if (!(seconds > 0)) return;
  // The wait is part of an exchange: the window keeps repainting in slices
  // of a few milliseconds, the user's input does not run meanwhile. Its
  // length is measured on the program's clock, read anew on every slice.
  ExchangeScope exchange;
  const double start = PerfSeconds();
  for (;;) {
    const double elapsed = PerfSeconds() - start;
    if (elapsed >= seconds) return;
    const int remaining = int(std::ceil((seconds - elapsed) * 1000.0));
    if (IsOpen()) {
      QElapsedTimer t;
      t.start();
      Pump(std::min(remaining, kWaitSliceMs));
      // A port in error returns at once: do not spin on it. Whether the
      // system returned at once is told by its own time, whatever clock
      // measures the wait.
      if (t.elapsed() == 0 && PerfSeconds() - start < seconds) QThread::usleep(200);
    } else {
      QThread::usleep(200);
    }
    ExchangeWaiting();
  }
}

// ---------------------------------------------------------------------------

namespace {
SerialTransport* g_override = nullptr;
}

SerialTransport& ComPortTransport() {
  if (g_override) return *g_override;
  // Lives for the whole run (destroyed with the process, after the
  // application object).
  static QtSerialTransport* port = new QtSerialTransport;
  return *port;
}

void SetComPortTransportForTests(SerialTransport* transport) { g_override = transport; }
