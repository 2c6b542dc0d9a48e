#include "instruments/DeviceDispatcher.h"

#include <exception>

#include "core/Common.h"
#include "core/ProgramState.h"
#include "instruments/InstrumentTable.h"
#include "instruments/SerialLink.h"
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
  return vb::Val(text);
}
