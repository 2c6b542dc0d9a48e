#include "instruments/DeviceDispatcher.h"

#include <cmath>
#include <exception>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "instruments/InstrumentTable.h"
#include "instruments/SerialLink.h"
#include "instruments/TextExchange.h"
#include "platform/VbRuntime.h"

bool RunDeviceCommand(DeviceCommand code) {
  auto& os = St().OnlineSampleState;
  os.DeviceErrorText.clear();
  bool result = true;

  const DeviceTableEntry* entry = FindDeviceEntry(St().MeasurementDevice);
  if (!entry) {
    // No driver: nothing is sent.
    os.DeviceErrorText = LT(u"DeviceMessages", 19) + St().MeasurementDevice;
  } else if (!entry->driver) {
    os.DeviceErrorText = DriverNotAvailableText(St().MeasurementDevice);
  } else {
    // The error trap of every driver: a failure ends the driver at once with
    // its description; what it wrote before stays written.
    try {
      entry->driver(code);
    } catch (const DeviceFault& fault) {
      os.DeviceErrorText = fault.text();
    } catch (const std::exception& e) {
      os.DeviceErrorText = QString::fromLocal8Bit(e.what());
    }
  }

  if (!os.DeviceErrorText.isEmpty()) {
    if (os.ShowDeviceErrors) {
      ShowWarning(LT(u"TransformerTexts", 32) + QString::number(St().ComPort) + QStringLiteral(": ") +
                  os.DeviceErrorText);
      os.DeviceErrorText.clear();
    }
    result = false;
  }
  return result;
}

void SetUnsupportedCommand(DeviceCommand code) {
  St().OnlineSampleState.DeviceErrorText = LT(u"DeviceMessages", 22) + QString::number(code);
}

void RunDriverCommand(DeviceCommand code, const DriverSteps& steps) {
  const auto run = [](const std::function<void()>& step) {
    if (step) step();
  };
  switch (code) {
    case CmdPortSettings: ConfigureComPort(steps.dataBits); break;
    case CmdOpenPort: OpenComPort(); break;
    case CmdIdentify: run(steps.identify); break;
    case CmdConfigure: run(steps.configure); break;
    case CmdStartMeasurement: run(steps.startMeasurement); break;
    case CmdMeasure: run(steps.measure); break;
    case CmdClosePort: CloseComPort(); break;
    default: SetUnsupportedCommand(code); break;
  }
}

void ReportWrongReplyLength(int received, int expected) {
  auto& os = St().OnlineSampleState;
  os.SampleStatus = QStringLiteral("EEEE");
  QString text = LT(u"DeviceMessages", 23);
  // The second placeholder first, so that the first one keeps its place.
  const int first = text.indexOf(u'#');
  const int second = first >= 0 ? text.indexOf(u'#', first + 1) : -1;
  if (second >= 0) text.replace(second, 1, QString::number(expected));
  if (first >= 0) text.replace(first, 1, QString::number(received));
  os.DeviceErrorText = text;
  if (St().ErrorCounters.RetryCounter >= 2) os.DeviceErrorText.clear();
}

namespace {

// True when the decimal number at the start of text, taken as the lenient
// reader takes it, lies beyond the range of a double ("1e999", "-1e999").
// A number too small to hold ("1e-999") is no overflow: it reads as 0.
bool DecimalOverflows(const QString& text) {
  const int n = int(text.size());
  auto digit = [&](int k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
  int i = 0;
  while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r')) ++i;
  QString num;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) num += text[i++];
  bool digits = false, dot = false;
  for (; i < n; ++i) {
    if (digit(i)) {
      digits = true;
    } else if (text[i] == u'.' && !dot) {
      dot = true;
    } else {
      break;
    }
    num += text[i];
  }
  if (!digits) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
    int j = i + 1;
    QString exponent = QStringLiteral("e");
    if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += text[j++];
    const int first = j;
    while (digit(j)) exponent += text[j++];
    if (j > first) num += exponent;
  }
  bool ok = false;
  const double v = num.toDouble(&ok);
  return !ok && std::isinf(v);
}

}  // namespace

double ReadNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  if (i + 1 < text.size() && text[i] == u'&' && (text[i + 1] == u'H' || text[i + 1] == u'h')) {
    // "&H" and hexadecimal digits; up to four digits form a 16-bit and up to
    // eight a 32-bit number with its sign bit, as the runtime reads them.
    uint64_t v = 0;
    int digits = 0;
    for (i += 2; i < text.size() && digits < 16; ++i, ++digits) {
      const int d = QStringView(text).mid(i, 1).toInt(nullptr, 16);
      const QChar c = text[i];
      const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
      if (!hex) break;
      v = v * 16 + uint64_t(d);
    }
    if (digits == 0) return 0.0;
    if (digits <= 4) return v > 0x7FFF ? double(int64_t(v) - 0x10000) : double(v);
    if (digits <= 8) return v > 0x7FFFFFFF ? double(int64_t(v) - 0x100000000LL) : double(v);
    return double(v);
  }
  return ReadDecimal(text);
}

double ReadDecimal(const QString& text) {
  const double v = vb::Val(text);
  // The runtime's reader fails on a number out of range where an unreadable
  // text merely reads as 0: the running driver ends with the overflow text.
  if (v == 0.0 && DecimalOverflows(text)) throw DeviceFault(OverflowText());
  return v;
}
