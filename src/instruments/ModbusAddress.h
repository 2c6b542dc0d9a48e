#pragma once
// Finding the bus address of an ISKRA MI71XX, apart from its dialog: one
// address checked or a range searched upwards, each address probed with the
// device-identity command through the single-phase ISKRA driver. The
// project's instrument (MeasurementDevice, MeasurementDeviceID) is the same
// after a probe as before it.
#include <QString>
#include <functional>
#include <optional>

class ModbusAddressFinder {
 public:
  // The only instrument family that the dialog offers.
  static QString DeviceFamily();
  // "Prüfe Adresse 35 ...": the label while an address is probed.
  static QString ProbeText(int address);

  enum class Result { Found, NotFound, OutOfRange, UnknownDevice, Stopped };
  struct Outcome {
    Result result = Result::NotFound;
    QString info;     // the text for the information label of the tab
    int address = 0;  // the address found, or the last one probed
  };

  // Called before each probe with the address and the progress in percent
  // (0..100); false ends a search there (the address is not probed). A
  // check ignores the result.
  using Progress = std::function<bool(int address, double percent)>;

  // The dialog opens: a ModbusAddress of 0 becomes 33.
  ModbusAddressFinder();

  // The number at the start of a box's text ("," or "." as decimal point),
  // rounded down; 0 when the text starts with no number; nullopt when it
  // does not fit a 16-bit integer.
  static std::optional<int> ReadBoxNumber(const QString& text);

  // One address; the progress is called once before the probe.
  Outcome Check(const QString& family, const QString& addressText, const Progress& progress = {});
  // From the smaller to the larger bound, up to the first address that answers.
  Outcome Search(const QString& family, const QString& fromText, const QString& toText,
                 const Progress& progress = {});

  // The address found by the last successful check or search (0: none yet).
  int FoundAddress() const { return found_; }
  // OK: the address found becomes ModbusAddress (modified when it changes).
  void Confirm() const;

  // Probes one address: port settings, open, device identity, close. When
  // the port cannot be set up or opened, portFailure (if given) receives the
  // reason ("Fehler an Schnittstelle COM3: ..."); the check and the search
  // show it in place of "not found".
  static bool RingForAddress(int address, QString* portFailure = nullptr);

 private:
  int found_ = 0;
};
