#pragma once
// The serial port through which the instrument drivers talk to the power
// analyser. The drivers see one seam, SerialTransport: set the port
// properties, open and close, send a text, read everything received, and
// wait a fixed time while the port keeps receiving.
//
// Text mode: every character is one byte, 0 to 255, NUL included. At this
// seam a "text" is a QByteArray; nothing is ever encoded as UTF-8.
//
// Port numbers: COM<n> maps to the per-user setting "Ports"/"COM<n>" when
// present, else to /dev/ttyUSB<n-1>.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The properties of the port control, set in this order before the port is
// opened. They stay in force until they are set again.
struct ComPortSettings {
  int32_t CDTimeout = 0;
  int16_t CommPort = 1;
  int32_t CTSTimeout = 0;
  int32_t DSRTimeout = 0;
  bool DTREnable = true;
  int16_t Handshaking = 0;     // 0 = none (the only mode used)
  int16_t InBufferSize = 1024;
  int16_t InputLen = 0;        // 0: a read returns everything received
  int32_t Interval = 250;      // polling interval of the control, ms
  bool NullDiscard = false;    // NUL characters stay in the data
  int16_t OutBufferSize = 512;
  QString ParityReplace = QStringLiteral("?");
  int16_t RThreshold = 0;
  bool RTSEnable = false;
  QString Settings = QStringLiteral("9600,n,8,1");  // baud, parity, data bits, stop bits
  int16_t SThreshold = 0;
};

// The line settings of a "Settings" text such as "9600,n,8,1".
struct LineSettings {
  int32_t baud = 9600;
  char parity = 'n';  // n, e, o, m, s
  int dataBits = 8;
  double stopBits = 1;
  bool valid = false;
};
LineSettings ParseLineSettings(const QString& settings);

// The device path of port number n.
QString ComPortDevicePath(int n);
// Maps port number n to a device path (the per-user setting "Ports"/"COM<n>").
void SetComPortDevicePath(int n, const QString& path);
// The device paths of the serial ports of this computer, sorted: the
// devices ttyS*, ttyUSB*, ttyACM*, ttyAMA* and rfcomm* of the device folder,
// the names under its serial/by-id, and the ports Qt reports.
QStringList SystemSerialPorts();
// The folder the devices are looked for in: /dev.
QString SerialDeviceFolder();
// Puts another folder in place of /dev for the listing (tests; the ports Qt
// reports are then left out); an empty text restores /dev.
void SetSerialDeviceFolderForTests(const QString& folder);
// Replaces the system's list (tests); nullptr asks the system again.
void SetSystemSerialPortsForTests(const QStringList* ports);

// The one seam between the drivers and the port.
class SerialTransport {
 public:
  virtual ~SerialTransport() = default;
  // Takes the properties; they are applied when the port is opened. Setting
  // them while the port is open applies the line settings at once.
  virtual void Configure(const ComPortSettings& settings) = 0;
  virtual ComPortSettings Settings() const = 0;
  // PortOpen := true / false. Open returns false with a description of the
  // failure (it names the device path). Opening an open port is an error,
  // closing a closed one is not.
  virtual bool Open(QString* error) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Output: sends every byte. False with a description when the port is
  // closed or the bytes cannot be written.
  virtual bool Output(const QByteArray& bytes, QString* error) = 0;
  // Input: everything received since the last read (empty when nothing came).
  // False with a description when the port is closed.
  virtual bool Input(QByteArray* bytes, QString* error) = 0;
  // Wait of the given length. While it runs the port keeps receiving; the
  // wait is an exchange (ExchangeScope.h): the window processes its events
  // other than user input.
  virtual void Wait(double seconds) = 0;
};

// The transport of the program: a QSerialPort. Created on first use.
SerialTransport& ComPortTransport();
// Puts another transport in place (tests); nullptr restores the serial port.
void SetComPortTransportForTests(SerialTransport* transport);

// Seconds of the program's clock (ProgramClock.h), rounded to four places.
double PerfSeconds();

// A transport on QSerialPort (also used directly by tests).
class QSerialPort;
class QtSerialTransport : public SerialTransport {
 public:
  QtSerialTransport();
  ~QtSerialTransport() override;
  void Configure(const ComPortSettings& settings) override;
  ComPortSettings Settings() const override { return settings_; }
  bool Open(QString* error) override;
  void Close() override;
  bool IsOpen() const override;
  bool Output(const QByteArray& bytes, QString* error) override;
  bool Input(QByteArray* bytes, QString* error) override;
  void Wait(double seconds) override;

  // The device path opened last (empty before the first open).
  QString DevicePath() const { return path_; }

 private:
  bool ApplyLineSettings(QString* error);
  void Pump(int msecs);

  ComPortSettings settings_;
  QSerialPort* port_ = nullptr;
  QString path_;
  bool pseudoTerminal_ = false;
};

// The description of a port that cannot be opened: it names the device path
// and what the user can do (choose another device; for a denied access join
// the group that owns the device, SerialDeviceGroup).
enum class PortOpenFailure { NotFound, NoPermission, InUse, Other };
QString PortOpenFailureText(const QString& path, PortOpenFailure kind, const QString& detail = QString());

// The name of the group that owns the device at path (its number when the
// system has no name for it; "dialout", the usual one, when there is no
// such device).
QString SerialDeviceGroup(const QString& path);

// True when path names the slave side of a pseudo-terminal.
bool IsPseudoTerminal(const QString& path);
