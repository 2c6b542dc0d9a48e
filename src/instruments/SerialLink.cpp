/*
 * Gives the drivers plain port calls on one shared transport and turns its error texts into
 * DeviceFault. ConfigureComPort comes before OpenComPort; an exchange is then PortOutput,
 * WaitSeconds and PortInput, because PortInput is a single read of what has arrived. No state is
 * kept here.
 */
#include "instruments/SerialLink.h"

#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "platform/PlatformTexts.h"
#include "platform/SerialPort.h"

void ConfigureComPort(const QString& dataBits) {
  // The properties in the order the port control takes them.
  ComPortSettings s;
  const int32_t port = St().ComPort;
  // Tested before the narrowing to 16 bits, which would turn 65537 into port 1.
  if (port < -32768 || port > 32767)
    throw DeviceFault(PlatformText(PlatformTextId::PortBadNumber).arg(port));
  s.CDTimeout = 0;
  s.CommPort = int16_t(port);
  s.CTSTimeout = 0;
  s.DSRTimeout = 0;
  s.DTREnable = true;
  s.Handshaking = 0;
  s.InBufferSize = 1024;
  s.InputLen = 0;
  s.Interval = 250;
  s.NullDiscard = false;
  s.OutBufferSize = 512;
  s.ParityReplace = QStringLiteral("?");
  s.RThreshold = 0;
  s.RTSEnable = false;
  s.Settings = QStringLiteral("9600,n,") + dataBits + QStringLiteral(",1");
  s.SThreshold = 0;
  ComPortTransport().Configure(s);
}

void OpenComPort() {
  QString error;
  if (!ComPortTransport().Open(&error)) throw DeviceFault(error);
}

void CloseComPort() { ComPortTransport().Close(); }

bool ComPortIsOpen() { return ComPortTransport().IsOpen(); }

void PortOutput(const QByteArray& bytes) {
  QString error;
  if (!ComPortTransport().Output(bytes, &error)) throw DeviceFault(error);
}

QByteArray PortInput() {
  QByteArray bytes;
  QString error;
  if (!ComPortTransport().Input(&bytes, &error)) throw DeviceFault(error);
  return bytes;
}

void WaitSeconds(double seconds) {
  // Negated so that NaN returns here as well as zero and negative times.
  if (!(seconds > 0)) return;  // returns at its first comparison
  ComPortTransport().Wait(seconds);
}

void SignalBeep() { Ui().Beep(); }
