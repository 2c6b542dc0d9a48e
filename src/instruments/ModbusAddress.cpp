/*
 * Finds the Modbus address at which an instrument answers, by trying one typed address (Check) or
 * a range (Search). Both validate the family and the numbers first, then call RingForAddress,
 * which borrows the shared instrument name and address for one short exchange and puts them back.
 * A hit is kept in found_ only; the project's address changes when Confirm is called.
 */
#include "instruments/ModbusAddress.h"

#include <algorithm>
#include <cmath>

#include "core/Common.h"
#include "core/DeviceNames.h"
#include "core/LangText.h"
#include "core/ProgramState.h"
#include "core/UiBridge.h"
#include "instruments/DeviceDispatcher.h"
#include "instruments/SerialLink.h"
#include "platform/ExchangeScope.h"

namespace {

constexpr int kLowest = 1;
// Modbus reserves 1 to 247 for individual devices; 0 is the broadcast address.
constexpr int kHighest = 247;
constexpr int kDefaultAddress = 33;

// An empty optional, meaning an unusable number, counts as out of range too.
bool InRange(const std::optional<int>& a) { return a && *a >= kLowest && *a <= kHighest; }

// The project's instrument, kept over a probe that runs through another
// driver.
class KeepProjectInstrument {
 public:
  KeepProjectInstrument() : device_(St().MeasurementDevice), id_(St().MeasurementDeviceID) {}
  // Restoring in the destructor covers every way out of the probe. The ID must be kept as well,
  // because CmdReadDeviceId writes the probed instrument's model and serial number into it.
  ~KeepProjectInstrument() {
    St().MeasurementDevice = device_;
    St().MeasurementDeviceID = id_;
  }
  KeepProjectInstrument(const KeepProjectInstrument&) = delete;
  KeepProjectInstrument& operator=(const KeepProjectInstrument&) = delete;

 private:
  QString device_, id_;
};

}  // namespace

QString ModbusAddressFinder::DeviceFamily() { return QStringLiteral("ISKRA MI71XX"); }

QString ModbusAddressFinder::ProbeText(int address) {
  return LT(u"ModbusSearchTexts", 10).replace(u'#', QString::number(address));
}

ModbusAddressFinder::ModbusAddressFinder() {
  // 0 stands for "no address set" and is replaced in the shared state without marking the project
  // as modified.
  if (St().ModbusAddress == 0) St().ModbusAddress = kDefaultAddress;
}

std::optional<int> ModbusAddressFinder::ReadBoxNumber(const QString& text) {
  const double v = std::floor(TypedNumber(text));
  // The checks come before the cast because converting a non-finite or too large double to int is
  // undefined. Rounding is downwards: 33.7 becomes 33 and -0.5 becomes -1, which InRange then
  // rejects.
  if (!std::isfinite(v) || v < -32768 || v > 32767) return std::nullopt;
  return int(v);
}

bool ModbusAddressFinder::RingForAddress(int address, QString* portFailure) {
  auto& s = St();
  // The probe is one exchange: input made meanwhile waits until it is over.
  const ExchangeScope exchange;
  // Declared after the exchange scope and therefore destroyed before it, so the project's
  // instrument is back before waiting input is handled.
  const KeepProjectInstrument keep;
  // RunDeviceCommand picks the driver by this name, so it must be set before the first command.
  s.MeasurementDevice = QString::fromUtf16(DevNameIskra_1b);
  const int saved = s.ModbusAddress;
  s.ModbusAddress = address;
  // With messages off, a silent address raises no warning, and the error text stays readable for
  // portFailure.
  s.OnlineSampleState.ShowDeviceErrors = false;
  bool ok = RunDeviceCommand(CmdPortSettings);
  if (ok) ok = RunDeviceCommand(CmdOpenPort);
  // Filled only when the settings or the opening fail. An address that does not answer leaves it
  // empty, which is how the callers tell the two cases apart. The text is copied before the close
  // command below, since RunDeviceCommand clears it on entry.
  if (!ok && portFailure) {
    *portFailure = LT(u"TransformerTexts", 32) + QString::number(s.ComPort) + QStringLiteral(": ") +
                   s.OnlineSampleState.DeviceErrorText;
  }
  if (ok) ok = RunDeviceCommand(CmdReadDeviceId);
  if (ComPortIsOpen()) RunDeviceCommand(CmdClosePort);
  s.OnlineSampleState.ShowDeviceErrors = true;
  s.ModbusAddress = saved;
  return ok;
}

ModbusAddressFinder::Outcome ModbusAddressFinder::Check(const QString& family, const QString& addressText,
                                                        const Progress& progress) {
  Outcome out;
  if (family != DeviceFamily()) {
    out.result = Result::UnknownDevice;
    out.info = LT(u"DeviceMessages", u"19b");
    return out;
  }
  const std::optional<int> address = ReadBoxNumber(addressText);
  if (!InRange(address)) {
    Ui().Beep();
    out.result = Result::OutOfRange;
    out.info = LT(u"ModbusSearchTexts", 17);
    return out;
  }
  out.address = *address;
  // The return value is ignored: a single check cannot be stopped.
  if (progress) progress(*address, 100.0);
  QString portFailure;
  if (RingForAddress(*address, &portFailure)) {
    // Set on success only, so a later failed check or search keeps the earlier hit for Confirm.
    found_ = *address;
    out.result = Result::Found;
    out.info = LT(u"ModbusSearchTexts", 11) + u'\r' + LT(u"ModbusSearchTexts", 16);
  } else {
    out.result = Result::NotFound;
    out.info = portFailure.isEmpty() ? LT(u"ModbusSearchTexts", 14) : portFailure;
  }
  return out;
}

ModbusAddressFinder::Outcome ModbusAddressFinder::Search(const QString& family, const QString& fromText,
                                                         const QString& toText, const Progress& progress) {
  Outcome out;
  if (family != DeviceFamily()) {
    out.result = Result::UnknownDevice;
    out.info = LT(u"DeviceMessages", u"19b");
    return out;
  }
  const std::optional<int> from = ReadBoxNumber(fromText);
  const std::optional<int> to = ReadBoxNumber(toText);
  if (!InRange(from) || !InRange(to)) {
    Ui().Beep();
    out.result = Result::OutOfRange;
    out.info = LT(u"ModbusSearchTexts", 18);
    return out;
  }
  // The bounds may be typed in either order.
  const int low = std::min(*from, *to);
  const int high = std::max(*from, *to);
  // Preset for the loop that runs out without an answer; a port failure keeps this result and
  // replaces only the text.
  out.result = Result::NotFound;
  out.info = LT(u"ModbusSearchTexts", 15);
  for (int a = low; a <= high; ++a) {
    // Counts the address about to be probed as done: in a search from 10 to 14, address 12 reports
    // 3 * 100 / 5 = 60.
    const double percent = float(double(a - low + 1) * 100.0 / double(high - low + 1));
    // Asked before each probe, so a stop takes effect between exchanges and never cuts one off.
    if (progress && !progress(a, percent)) {
      out.result = Result::Stopped;
      // The last address probed, or the lower bound when none was.
      out.info = LT(u"DialogTexts", u"ModbusSearchEnded").replace(u'#', QString::number(std::max(low, a - 1)));
      return out;
    }
    out.address = a;
    QString portFailure;
    if (RingForAddress(a, &portFailure)) {
      found_ = a;
      out.result = Result::Found;
      out.info = LT(u"ModbusSearchTexts", 12) + QString::number(a) + u'\r' + LT(u"ModbusSearchTexts", 16);
      return out;
    }
    if (!portFailure.isEmpty()) {
      // No address can answer through a port that does not open: the search
      // ends with the reason, once.
      out.info = portFailure;
      return out;
    }
  }
  return out;
}

void ModbusAddressFinder::Confirm() const {
  // found_ of 0 means nothing has answered yet. Confirming the address already in use does not
  // mark the project as modified.
  if (found_ != 0 && found_ != St().ModbusAddress) {
    St().ModbusAddress = found_;
    St().ProjectFlags.ProjectModified = true;
  }
}
