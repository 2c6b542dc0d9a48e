#pragma once
// The drivers' side of the serial port: the port settings of command 0, the
// port operations and the fixed busy waits. A failure of the port (it cannot
// be opened, is closed, cannot be written) ends the running driver at once:
// it throws DeviceFault, which RunDeviceCommand turns into DeviceErrorText.
#include <QByteArray>
#include <QString>
#include <stdexcept>

class DeviceFault : public std::runtime_error {
 public:
  explicit DeviceFault(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Sets the port: 9600 baud, no parity, dataBits ("8" or "7") data bits, one
// stop bit, no handshake, DTR on, RTS off, on port number ComPort.
void ConfigureComPort(const QString& dataBits);

// PortOpen := true / false, and its reading.
void OpenComPort();
void CloseComPort();
bool ComPortIsOpen();

// Output: sends every byte of the text. Input: everything received so far.
void PortOutput(const QByteArray& bytes);
QByteArray PortInput();

// Returns when at least that much time has passed. The port keeps receiving;
// the window repaints meanwhile, but the user's input does not run
// (platform/ExchangeScope.h).
void WaitSeconds(double seconds);

// The short sound after a sample (the project's acoustic beat).
void SignalBeep();
